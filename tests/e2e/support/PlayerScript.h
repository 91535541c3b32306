#pragma once
// Acts for one client as its screens would: the lobby's ready button (phases 1 and 3), the round button in
// strategy_main once the client has drained its packets, the battles through BattleScript. Hooks let a test
// hold a button or give orders first. Owned by the test or the headless player; the client must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BattleScript;
class Client;

class PlayerScript {
public:
    explicit PlayerScript(Client& client);
    ~PlayerScript();
    PlayerScript(const PlayerScript&) = delete;
    PlayerScript& operator=(const PlayerScript&) = delete;

    // Called once per frame after the client's update, with the frame's simulated seconds.
    void act(float dt);

    // In the lobby phases: true when the ready button may be pressed (default: at once).
    std::function<bool()> lobbyReady;
    // In each round's strategy_main, once the packets are drained, with the round number (1 for the first):
    // orders and digests go here; true when the round button may be pressed now (default: true). Called every
    // frame until it returns true, then not again that round.
    std::function<bool(int round)> strategyMain;

    // Rounds whose strategy_main has been reached (the first is 1).
    int round() const { return rounds; }
    // Every phase the client was in (from its state at construction on), consecutive repeats folded.
    const std::vector<int>& phasesSeen() const { return phases; }
    BattleScript& battles() { return *battle; }
    Client& client() { return player; }

    // The lobby's ready button and the main bar's round button: a game-flow message on channel 0 through the
    // client's own game-flow receiver, as the screens send it.
    static void pressReadyButton(Client& client);

private:
    class PhaseRecorder;

    void enterPhase(int phase);
    void actInStrategyMain();

    Client& player;
    std::unique_ptr<BattleScript> battle;
    std::vector<int> phases;
    // The phases come from the proxy's phase events: several may arrive within one frame.
    std::unique_ptr<PhaseRecorder> recorder;
    // The phase the script acted in during the previous frame.
    int actedPhase = -1;
    int rounds = 0;
    // The button of the current phase has been pressed (lobby ready, round button).
    bool pressed = false;
    // The proxy's packet count after the previous frame: unchanged means the frame brought nothing.
    uint64_t packetsBefore = 0;
};
