#include "ai/AIClient.h"

#include <vector>

#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "core/ValueMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/ServerBase.h"

namespace {
const int BATTLE_READY_TO_RUMBLE = 2;
const int BATTLE_FACTION_READY = 3;
const int BATTLE_RESUME = 8;
// Battle requests of a participant carry this origin; the server checks them against the sender's faction.
const int ORIGIN_PARTICIPANT = 5;
}

AIClient::AIClient(const std::wstring& name) : SessionPlayer(name, COMPUTER_PLAYER) {}

AIClient::~AIClient()
{
    if (AIAgent* own = currentAgent())
        AISystem::getInstance()->removeAgent(own);
}

AIAgent* AIClient::currentAgent() const
{
    // The system may have gone (and another come) since the agent was made: its agents went with it.
    if (!agent || !AISystem::exists())
        return nullptr;
    AISystem* system = AISystem::getInstance();
    AIAgent* listed = system->getAgent(system->findAgentIndex(this));
    return listed == agent ? agent : nullptr;
}

void AIClient::update(float)
{
    ++updateCount;
    playBattles();
    if (holdingReady && !inUnfinishedBattle()) {
        holdingReady = false;
        sendReady();
    }
}

void AIClient::registerWithAISystem()
{
    if (!currentAgent() && AISystem::exists())
        agent = AISystem::getInstance()->createAgent(this);
}

bool AIClient::phaseHook(PhaseMessage& message)
{
    mPhase = message.channel;
    // The battles of a cycle end with the battle phases.
    if (mPhase != PHASE_BATTLE_PRE && mPhase != PHASE_BATTLE_MAIN)
        battles.clear();
    // A ready now would end battle_main at the next tick, and the battles with it, unfought.
    holdingReady = mPhase == PHASE_BATTLE_MAIN && inUnfinishedBattle();
    if (!holdingReady)
        sendReady();
    if (mPhase == PHASE_STRATEGY_MAIN)
        if (AIAgent* own = currentAgent())
            own->think();
    return false;
}

bool AIClient::constructionEvent(NetworkCommand& command)
{
    if (AIAgent* own = currentAgent())
        own->onConstructionDone(command);
    return false;
}

bool AIClient::unassignedConstructionEvent(NetworkCommand& command)
{
    if (AIAgent* own = currentAgent())
        own->onConstructionFailed(command);
    return false;
}

bool AIClient::BattleListenerNewBattle(ValueMessage& message)
{
    battles.insert(message.value2);
    sendBattleEvent(BATTLE_READY_TO_RUMBLE, message.value2);
    return false;
}

void AIClient::playBattles()
{
    // A copy: an answer may end a battle, and the server's answers may reach this participant again.
    const std::vector<int> ids(battles.begin(), battles.end());
    for (int battleId : ids) {
        const BattleRecord* battle = findBattle(battleId);
        if (!battle || humanTakesPart(*battle)) {
            // The human leads (or the record is out of sight): this side is always ready, so the human's "done"
            // ends the battle.
            sendBattleEvent(BATTLE_FACTION_READY, battleId);
            continue;
        }
        switch (battle->state) {
        case BattleRecord::STATE_CREATED:
        case BattleRecord::STATE_INITIALISED:
            sendBattleEvent(BATTLE_FACTION_READY, battleId);
            break;
        case BattleRecord::STATE_PAUSED:
            // Every battle starts paused; nobody else would resume this one. The server takes it in battle_main.
            if (mPhase == PHASE_BATTLE_MAIN)
                sendBattleEvent(BATTLE_RESUME, battleId);
            break;
        case BattleRecord::STATE_RUNNING:
            // Done once the fight is over (the battle then ends by itself) or has gone on for its full time:
            // ships that cannot reach each other would otherwise hold the round for ever. Earlier, a ready
            // mark would end the battle at once.
            if (battle->elapsed >= BATTLE_DONE_SECONDS)
                sendBattleEvent(BATTLE_FACTION_READY, battleId);
            break;
        default:
            break;
        }
    }
}

void AIClient::sendBattleEvent(int channel, int battleId)
{
    ValueMessage event(MSG_BATTLE_VALUE, mClientId, ORIGIN_PARTICIPANT, mFactionId, battleId);
    battleSource.broadcast(event, channel);
}

void AIClient::sendReady()
{
    PlayerReadyMessage ready(mClientId);
    gameFlowSource.broadcast(ready, 0);
}

const BattleRecord* AIClient::findBattle(int battleId) const
{
    if (!mServer)
        return nullptr;
    const auto& all = mServer->getBattles();
    const auto found = all.find(battleId);
    return found != all.end() ? found->second : nullptr;
}

bool AIClient::humanTakesPart(const BattleRecord& battle) const
{
    if (!mServer)
        return false;
    std::vector<SessionPlayer*> players;
    for (int32_t factionId : battle.factions) {
        mServer->getPlayersOfFaction(factionId, players);
        for (const SessionPlayer* player : players)
            if (player && player->mIsAI == 0)
                return true;
    }
    return false;
}

bool AIClient::inUnfinishedBattle() const
{
    for (int battleId : battles) {
        const BattleRecord* battle = findBattle(battleId);
        if (battle && battle->state != BattleRecord::STATE_ENDED)
            return true;
    }
    return false;
}
