#include "ai/AIClient.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/AISystem.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipComponentType.h"
#include "ships/Spaceship.h"
#include "ships/WeaponComponent.h"

namespace {
const int BATTLE_READY_TO_RUMBLE = 2;
const int BATTLE_FACTION_READY = 3;
const int BATTLE_RESUME = 8;
// Battle requests of a participant carry this origin; the server checks them against the sender's faction.
const int ORIGIN_PARTICIPANT = 5;
const int DIPLOMACY_WAR = 4;

// The unit's whole order is an attack on the target (an order sent to it replaces its queue with just that).
bool holdsAttackOn(const SpaceUnit& unit, int32_t targetId)
{
    const auto& commands = unit.getCommands();
    return commands.size() == 1 && commands.front().type == UNITCOMMAND_ATTACK && commands.front().targetID == targetId;
}

bool isArmedKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The farthest any of the unit's weapons reaches from its centre; 0 for a unit without weapons.
float weaponReach(const SpaceUnit& unit)
{
    const auto* armed = dynamic_cast<const Spaceship*>(&unit);
    float reach = 0.0f;
    if (!armed)
        return reach;
    for (const auto& entry : armed->getInstances()) {
        const auto* weapon = entry.second ? dynamic_cast<const WeaponComponent*>(entry.second->getComponent()) : nullptr;
        if (weapon && weapon->type == SHIP_COMPONENT_WEAPON)
            reach = std::max(reach, weapon->range + entry.second->position.length());
    }
    return reach;
}

// What a battle leaves in a queue: attacks and idle orders, nothing that takes the ship anywhere.
bool holdsOnlyBattleOrders(const SpaceUnit& unit)
{
    const auto& commands = unit.getCommands();
    if (commands.empty())
        return false;
    for (const UnitCommand& command : commands)
        if (command.type != UNITCOMMAND_ATTACK && command.type != UNITCOMMAND_IDLE)
            return false;
    return true;
}
} // namespace

AIClient::AIClient(const std::wstring& name) : SessionPlayer(name, COMPUTER_PLAYER), orderRoute(*this) {}

AIClient::~AIClient()
{
    unitCommandSource.removeReceiver(&orderRoute);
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
    leadBattles();
    if (mPhase == PHASE_BATTLE_MAIN)
        fight();
    if (holdingReady && !inUnfinishedBattle()) {
        holdingReady = false;
        sendReady();
    }
}

void AIClient::registerWithAISystem()
{
    if (!currentAgent() && AISystem::exists())
        agent = AISystem::getInstance()->createAgent(this);
    if (AIAgent* own = currentAgent())
        own->setUnitOrderSink(this);
}

bool AIClient::phaseHook(PhaseMessage& message)
{
    mPhase = message.channel;
    // The battles of a cycle end with the battle phases.
    if (mPhase != PHASE_BATTLE_PRE && mPhase != PHASE_BATTLE_MAIN) {
        battles.clear();
        doneSent.clear();
    }
    // A ready now would end battle_main at the next tick, and the battles with it, unfought.
    holdingReady = mPhase == PHASE_BATTLE_MAIN && inUnfinishedBattle();
    if (!holdingReady)
        sendReady();
    if (mPhase == PHASE_STRATEGY_MAIN) {
        clearBattleOrders();
        if (AIAgent* own = currentAgent())
            own->think();
    }
    return false;
}

void AIClient::clearBattleOrders()
{
    GameData* match = mServer ? mServer->getGameData() : nullptr;
    const Faction* own = match ? match->getFaction(mFactionId) : nullptr;
    if (!own)
        return;
    // The battles are over: an attack left in a queue would hold the ship where it stands for ever.
    MoveUnitsMessage stop(false, mClientId, -1, UNITCOMMAND_IDLE, -1);
    stop.unitIds.clear();
    for (const auto& entry : own->getRegisteredUnits()) {
        const SpaceUnit* unit = entry.second;
        if (unit && !unit->destroyed && unit->unitType == SPACEUNIT_SPACESHIP && holdsOnlyBattleOrders(*unit))
            stop.unitIds.push_back(unit->id);
    }
    if (!stop.unitIds.empty())
        sendUnitOrder(stop);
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

bool AIClient::BattleListenerNoMoreBattles(ValueMessage&)
{
    sendReady();
    return false;
}

bool AIClient::BattleListenerInitBattle(ValueMessage& message)
{
    unitCommandSource.addReceiver(&orderRoute, false);
    sendBattleEvent(BATTLE_FACTION_READY, message.value2);
    return false;
}

bool AIClient::BattleListenerStartBattle(ValueMessage& message)
{
    sendBattleEvent(BATTLE_FACTION_READY, message.value2);
    return false;
}

bool AIClient::BattleListenerEndBattle(ValueMessage& message)
{
    forgetBattle(message.value2);
    // Another battle of this side still being fought keeps the ready held (see phaseHook).
    if (holdingReady && inUnfinishedBattle())
        return false;
    holdingReady = false;
    sendReady();
    return false;
}

void AIClient::forgetBattle(int battleId)
{
    battles.erase(battleId);
    doneSent.erase(battleId);
    if (battles.empty())
        unitCommandSource.removeReceiver(&orderRoute);
}

void AIClient::sendUnitOrder(const MoveUnitsMessage& order)
{
    if (auto* server = dynamic_cast<Server*>(mServer))
        server->handleMoveUnits(order, mClientId);
}

void AIClient::leadBattles()
{
    // A copy: an answer may end a battle, and the server's answers may reach this participant again.
    const std::vector<int> ids(battles.begin(), battles.end());
    for (int battleId : ids) {
        const BattleRecord* battle = findBattle(battleId);
        if (!battle) {
            forgetBattle(battleId);
            continue;
        }
        const bool human = humanTakesPart(*battle);
        if (battle->state == BattleRecord::STATE_PAUSED && !human && mPhase == PHASE_BATTLE_MAIN) {
            // Every battle starts paused; nobody else would resume one without humans.
            sendBattleEvent(BATTLE_RESUME, battleId);
        } else if (battle->state == BattleRecord::STATE_RUNNING && !doneSent.count(battleId) &&
                   (human || battle->elapsed >= battleDoneSeconds() || !canFight(*battle))) {
            // Once: where a human leads, this side is done at once, so the human's "done" ends the battle;
            // without humans, after the full time, so ships that cannot reach each other never hold the round
            // for ever; and at once when none of its units can reach a hostile one (no armed unit, or only
            // fixed ones with every hostile out of range), as nothing it does changes the battle then.
            // The mark stays until the battle's state changes.
            doneSent.insert(battleId);
            sendBattleEvent(BATTLE_FACTION_READY, battleId);
        }
    }
}

void AIClient::fight()
{
    const std::vector<int> ids(battles.begin(), battles.end());
    for (int battleId : ids) {
        const BattleRecord* battle = findBattle(battleId);
        if (!battle) {
            forgetBattle(battleId);
            continue;
        }
        if (battle->state == BattleRecord::STATE_RUNNING)
            fightBattle(*battle);
    }
}

void AIClient::fightBattle(const BattleRecord& battle)
{
    GameData* match = mServer ? mServer->getGameData() : nullptr;
    const Faction* own = match ? match->getFaction(mFactionId) : nullptr;
    if (!own)
        return;
    GameData::UnitMap units;
    match->getSpaceUnitsInStarsystem(units, battle.starsystemId);
    std::map<int32_t, const SpaceUnit*> mine;
    std::map<int32_t, const SpaceUnit*> hostile;
    for (const auto& entry : units) {
        const SpaceUnit* unit = entry.second;
        if (!unit || unit->destroyed)
            continue;
        if (unit->factionID == mFactionId)
            mine[entry.first] = unit;
        else if (unit->factionID != -1 && own->getDiplomacyStatusTo(unit->factionID) == DIPLOMACY_WAR)
            hostile[entry.first] = unit;
    }
    if (hostile.empty())
        return;
    for (const auto& entry : mine) {
        const SpaceUnit* unit = entry.second;
        if (!isArmedKind(unit->unitType) || !unit->isCommandAllowed(UNITCOMMAND_ATTACK))
            continue;
        const SpaceUnit* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& candidate : hostile) {
            const float distance = unit->position.squaredDistance(candidate.second->position);
            if (!nearest || distance < best) {
                nearest = candidate.second;
                best = distance;
            }
        }
        // The unit already holds this very order: sent again it would only be forwarded and logged again,
        // on every tick of the battle.
        if (holdsAttackOn(*unit, nearest->id))
            continue;
        MoveUnitsMessage attack(false, mClientId, unit->id, UNITCOMMAND_ATTACK, nearest->id);
        sendMessage(attack, unitCommandSource);
    }
}

bool AIClient::canFight(const BattleRecord& battle) const
{
    GameData* match = mServer ? mServer->getGameData() : nullptr;
    const Faction* own = match ? match->getFaction(mFactionId) : nullptr;
    if (!own)
        return false;
    GameData::UnitMap units;
    match->getSpaceUnitsInStarsystem(units, battle.starsystemId);
    std::vector<const SpaceUnit*> mine;
    std::vector<const SpaceUnit*> hostile;
    for (const auto& entry : units) {
        const SpaceUnit* unit = entry.second;
        if (!unit || unit->destroyed)
            continue;
        if (unit->factionID == mFactionId)
            mine.push_back(unit);
        else if (unit->factionID != -1 && own->getDiplomacyStatusTo(unit->factionID) == DIPLOMACY_WAR)
            hostile.push_back(unit);
    }
    for (const SpaceUnit* unit : mine) {
        if (!isArmedKind(unit->unitType) || !unit->isCommandAllowed(UNITCOMMAND_ATTACK))
            continue;
        // A unit that moves can close in on whatever is there.
        if (!hostile.empty() && unit->isCommandAllowed(UNITCOMMAND_MOVE))
            return true;
        const float reach = weaponReach(*unit);
        for (const SpaceUnit* target : hostile)
            if (reach > 0.0f && unit->position.squaredDistance(target->position) <= reach * reach)
                return true;
    }
    return false;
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

float AIClient::battleDoneSeconds() const
{
    // The host's combat turn length is the battle's full time: a fixed two minutes cut the fight of the
    // shipped three-minute turn by a third, too short for the starting fleets to wear each other down.
    const GameCreationParameters* parameters = mServer ? mServer->getGameCreationParameters() : nullptr;
    const int length = parameters ? parameters->gameSettings.combatTurnLength : 0;
    return length > 0 ? static_cast<float>(length) : BATTLE_DONE_SECONDS;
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
