#pragma once
// A computer opponent as a participant of the match. It answers "ready" in every phase and goes through the
// battle handshake of each battle it is told of as a player does: it announces itself, reports its faction
// ready while the battle is set up, resumes a paused battle that no human takes part in and reports itself
// done after its full time, and holds its ready in battle_main while a battle it is in still runs. It counts
// its updates. Its agent, when the AI system gives it one, thinks once a round at the start of strategy_main
// and hears the answers to its construction orders. Created and deleted by the server.
#include <set>
#include <string>

#include "network/SessionPlayer.h"

class AIAgent;
class BattleRecord;

class AIClient : public SessionPlayer {
public:
    // The computer-player type a computer opponent carries in mIsAI.
    static constexpr int COMPUTER_PLAYER = 3;
    // Battle time after which a computer opponent in a battle without humans reports itself done.
    static constexpr float BATTLE_DONE_SECONDS = 120.0f;

    explicit AIClient(const std::wstring& name);
    ~AIClient() override;

    // One step of play: the battle answers, and a held ready once its battles are over.
    void update(float dt) override;
    // Asks the AI system (when there is one) for an agent with the default definition and keeps it.
    void registerWithAISystem();

    // Every phase: note it and answer ready on the game-flow source (held in battle_main, see above); then,
    // in strategy_main, the agent thinks.
    bool phaseHook(PhaseMessage& message) override;
    // Answers to construction orders: channel 0 done, -1 failed.
    bool constructionEvent(NetworkCommand& command) override;
    bool unassignedConstructionEvent(NetworkCommand& command) override;
    // A battle that concerns this opponent's faction: it announces itself as a participant.
    bool BattleListenerNewBattle(ValueMessage& message) override;

    int getUpdateCount() const { return updateCount; }
    const std::set<int>& getBattles() const { return battles; }
    bool isHoldingReady() const { return holdingReady; }
    // Null while the AI system gave none (no system, no tables, or a definition that failed) or after the
    // system that gave it went.
    AIAgent* getAgent() const { return currentAgent(); }

private:
    AIAgent* currentAgent() const;
    void playBattles();
    void sendBattleEvent(int channel, int battleId);
    void sendReady();
    const BattleRecord* findBattle(int battleId) const;
    bool humanTakesPart(const BattleRecord& battle) const;
    bool inUnfinishedBattle() const;

    AIAgent* agent = nullptr;
    int updateCount = 0;
    std::set<int> battles;
    bool holdingReady = false;
};
