#include "ai/AIClient.h"

#include "ai/AISystem.h"
#include "core/ValueMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "network/GamePhase.h"

namespace {
const int BATTLE_FACTION_READY = 3;
}

AIClient::AIClient(const std::wstring& name) : SessionPlayer(name, COMPUTER_PLAYER) {}

AIClient::~AIClient()
{
    if (AISystem::exists())
        AISystem::getInstance()->unregisterClient(this);
}

void AIClient::update(float)
{
    ++updateCount;
    reportBattlesReady();
}

void AIClient::registerWithAISystem()
{
    if (AISystem::exists())
        AISystem::getInstance()->registerClient(this);
}

bool AIClient::phaseHook(PhaseMessage& message)
{
    mPhase = message.channel;
    // The battles of a cycle end with the battle phases.
    if (mPhase != PHASE_BATTLE_PRE && mPhase != PHASE_BATTLE_MAIN)
        battles.clear();
    PlayerReadyMessage ready(mClientId);
    gameFlowSource.broadcast(ready, 0);
    return false;
}

bool AIClient::BattleListenerNewBattle(ValueMessage& message)
{
    battles.insert(message.value2);
    return false;
}

void AIClient::reportBattlesReady()
{
    for (int battle : battles) {
        ValueMessage ready(MSG_BATTLE_VALUE, mClientId, 5, mFactionId, battle);
        battleSource.broadcast(ready, BATTLE_FACTION_READY);
    }
}
