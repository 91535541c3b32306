#pragma once
// A computer opponent as a participant of the match. For now it answers "ready" in every phase and, for each
// battle it is told of, reports its faction ready on channel 3 at every step, so that a match with computer
// factions never stalls; it counts its updates. Created and deleted by the server.
#include <set>
#include <string>

#include "network/SessionPlayer.h"

class AIClient : public SessionPlayer {
public:
    // The computer-player type a computer opponent carries in mIsAI.
    static constexpr int COMPUTER_PLAYER = 3;

    explicit AIClient(const std::wstring& name);
    ~AIClient() override;

    // One step of play: the battle answers.
    void update(float dt) override;
    void registerWithAISystem();

    // Every phase: note it and answer ready on the game-flow source.
    bool phaseHook(PhaseMessage& message) override;
    // A battle that concerns this opponent's faction.
    bool BattleListenerNewBattle(ValueMessage& message) override;

    int getUpdateCount() const { return updateCount; }
    const std::set<int>& getBattles() const { return battles; }

private:
    void reportBattlesReady();

    int updateCount = 0;
    std::set<int> battles;
};
