#pragma once
// A computer opponent as a participant of the match. It answers "ready" in every phase, goes through the
// battle handshake of each battle it is told of as a player does, lets its agent (when the AI system gave
// one) think once a round as strategy_main begins, and hands construction answers to the agent. In
// battle_main it sends every armed own unit of a running battle at the nearest unit of a faction at war, on
// every update, unless the unit holds that attack already. A battle no human takes part in is resumed by it
// and reported done after its full time, or at once when none of its units can reach a hostile one; its
// ready is held in battle_main while such a battle still runs. At strategy_main the battles' leftover
// attack and idle orders are cleared from its ships. Its own and its agent's unit orders go
// to the server's checked order handler under its client id. Created and deleted by the server.
#include <set>
#include <string>

#include "ai/AIBattleOrderRoute.h"
#include "ai/AIUnitOrderSink.h"
#include "core/EventSource.h"
#include "network/SessionPlayer.h"

class AIAgent;
class BattleRecord;

class AIClient : public SessionPlayer, public AIUnitOrderSink {
public:
    // The computer-player type a computer opponent carries in mIsAI.
    static constexpr int COMPUTER_PLAYER = 3;
    // Battle time after which a computer opponent in a battle without humans reports itself done, where the
    // match sets no combat turn length.
    static constexpr float BATTLE_DONE_SECONDS = 120.0f;

    explicit AIClient(const std::wstring& name);
    ~AIClient() override;

    // The full time of a battle without humans: the match's combat turn, BATTLE_DONE_SECONDS without one.
    float battleDoneSeconds() const;

    // One step of play: the battle tactics in battle_main, the resume and done marks of the battles it leads,
    // and a held ready once its battles are over.
    void update(float dt) override;
    // Asks the AI system (when there is one) for an agent with the default definition and keeps it.
    void registerWithAISystem();

    // Every phase: note it and answer ready on the game-flow source (held in battle_main, see above); then,
    // in strategy_main, the agent thinks.
    bool phaseHook(PhaseMessage& message) override;
    // Answers to construction orders: channel 0 done, -1 failed.
    bool constructionEvent(NetworkCommand& command) override;
    bool unassignedConstructionEvent(NetworkCommand& command) override;
    // The battle handshake: new battle (0), no more battles (1), initialisation (4), start (5), end (6).
    bool BattleListenerNewBattle(ValueMessage& message) override;
    bool BattleListenerNoMoreBattles(ValueMessage& message) override;
    bool BattleListenerInitBattle(ValueMessage& message) override;
    bool BattleListenerStartBattle(ValueMessage& message) override;
    bool BattleListenerEndBattle(ValueMessage& message) override;

    // To the server's order handler as this participant's own order; nothing without a server.
    void sendUnitOrder(const MoveUnitsMessage& order) override;

    int getUpdateCount() const { return updateCount; }
    const std::set<int>& getBattles() const { return battles; }
    bool isHoldingReady() const { return holdingReady; }
    // Null while the AI system gave none (no system, no tables, or a definition that failed) or after the
    // system that gave it went.
    AIAgent* getAgent() const { return currentAgent(); }

    // Battle orders leave here; connected to the server's order handler while a battle is set up.
    EventSource unitCommandSource;

private:
    AIAgent* currentAgent() const;
    void leadBattles();
    void fight();
    void fightBattle(const BattleRecord& battle);
    void sendBattleEvent(int channel, int battleId);
    void sendReady();
    void forgetBattle(int battleId);
    const BattleRecord* findBattle(int battleId) const;
    bool humanTakesPart(const BattleRecord& battle) const;
    bool inUnfinishedBattle() const;
    // Whether an own armed unit of the battle can reach a hostile one: it moves, or one is within its range.
    bool canFight(const BattleRecord& battle) const;
    // Strategy: every own ship whose queue holds only a battle's attacks and idle orders is stopped.
    void clearBattleOrders();

    AIAgent* agent = nullptr;
    int updateCount = 0;
    // Battle ids only: the server deletes its records on its own, so each use looks the record up again.
    std::set<int> battles;
    // The battles this side has reported done in (once each).
    std::set<int> doneSent;
    bool holdingReady = false;
    AIBattleOrderRoute orderRoute;
};
