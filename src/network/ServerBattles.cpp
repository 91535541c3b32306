// The battles of a cycle: their start after the movement, the handshake with the participants, the physics
// step of each running battle and its end.
//
// Participants in this process answer inside the server's own sends, and an answer on channel 6 deletes a
// record. So every walk over the battles goes over a copy of their ids and looks each record up again after
// anything was sent, and every walk over a battle's clients or factions goes over a copy.
#include "network/Server.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/Logging.h"
#include "core/SequenceNumber.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/MissionManager.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/ServerNetwork.h"
#include "network/SessionPlayer.h"
#include "ships/BattleOutlet.h"
#include "ships/BulletDatas.h"

namespace {

// The battle event channels.
const int CHANNEL_NEW_BATTLE = 0;
const int CHANNEL_NO_MORE_BATTLES = 1;
const int CHANNEL_READY_TO_RUMBLE = 2;
const int CHANNEL_FACTION_READY = 3;
const int CHANNEL_INIT = 4;
const int CHANNEL_START = 5;
const int CHANNEL_END = 6;
const int CHANNEL_PAUSE = 7;
const int CHANNEL_RESUME = 8;
const int CHANNEL_RETREATED = 9;

// The second id of a battle event: made by the server, or by the receive loop from a network message.
const int ORIGIN_SERVER = 3;
const int ORIGIN_NETWORK = 5;

ValueMessage battleEvent(int clientId, int battleId, int factionId)
{
    return ValueMessage(MSG_BATTLE_VALUE, clientId, ORIGIN_SERVER, factionId, battleId);
}

template <class Container>
std::vector<int> idsOf(const Container& battles)
{
    std::vector<int> ids;
    ids.reserve(battles.size());
    for (const auto& entry : battles)
        ids.push_back(entry.first);
    return ids;
}

bool containsValue(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

BattleRecord* Server::findBattle(int battleId) const
{
    const auto found = mBattles.find(battleId);
    return found != mBattles.end() ? found->second : nullptr;
}

BattleRecord* Server::addBattle(int32_t starsystemId, const std::set<int32_t>& participants)
{
    const MissionManager* missions = MissionManager::getSingleton();
    const bool isMission = missions->getCurrentMissionName() != "null";
    float timeLimit = missions->getBattleTimeLimit();
    // Outside a mission the match's combat turn is the battle's time: without it a battle no side can end ran
    // on past its turn, as long as nobody ended the phase.
    const GameCreationParameters* parameters = getGameCreationParameters();
    const int combatTurn = parameters ? parameters->gameSettings.combatTurnLength : 0;
    if (!isMission && timeLimit < 0.0f && combatTurn > 0)
        timeLimit = static_cast<float>(combatTurn);
    auto* battle = new BattleRecord(nextSequenceNumber(), starsystemId, participants, isMission,
                                    missions->getBattleEndTestDelay(), timeLimit, true);
    delete findBattle(battle->id);
    mBattles[battle->id] = battle;
    return battle;
}

// ---- the cycle --------------------------------------------------------------------------------------------

void Server::startBattlePhase()
{
    mBattleMemberships.clear();
    detectBattles();
    std::vector<SessionPlayer*> players;
    for (int battleId : idsOf(mBattles)) {
        const BattleRecord* battle = findBattle(battleId);
        if (!battle)
            continue;
        const std::vector<int> factions = battle->factions;
        for (int factionId : factions) {
            getPlayersOfFaction(factionId, players);
            for (const SessionPlayer* player : players) {
                ValueMessage event = battleEvent(-1, battleId, -1);
                battleSource.sendToKey(event, CHANNEL_NEW_BATTLE, player->mClientId);
            }
        }
    }
    ValueMessage noMore = battleEvent(-1, -1, -1);
    battleSource.broadcast(noMore, CHANNEL_NO_MORE_BATTLES);
}

void Server::runBattles(float tickSeconds)
{
    for (int battleId : idsOf(mBattles)) {
        advanceBattle(battleId);
        stepBattlePhysics(battleId, tickSeconds);
    }
}

void Server::advanceBattle(int battleId)
{
    BattleRecord* battle = findBattle(battleId);
    if (!battle || !battle->allFactionsReady())
        return;
    switch (battle->state) {
    case BattleRecord::STATE_CREATED:
        battle->setState(BattleRecord::STATE_INITIALISED);
        initBattle(*battle);
        break;
    case BattleRecord::STATE_INITIALISED:
        battle->setState(BattleRecord::STATE_PAUSED);
        startBattle(*battle);
        break;
    case BattleRecord::STATE_RUNNING:
        battle->setState(BattleRecord::STATE_ENDED);
        endBattle(*battle);
        break;
    default: break;  // paused waits for a resume; ended is final
    }
}

void Server::stepBattlePhysics(int battleId, float tickSeconds)
{
    BattleRecord* battle = findBattle(battleId);
    if (!battle || !battle->physics)
        return;
    if (battle->physics->finished && battle->state != BattleRecord::STATE_ENDED) {
        battle->setState(BattleRecord::STATE_ENDED);
        endBattle(*battle);
        battle = findBattle(battleId);
        if (!battle || !battle->physics)
            return;
    }
    if (battle->physics->started)
        battle->physics->stepBattle(tickSeconds);
}

void Server::initBattle(BattleRecord& battle)
{
    battle.physics = std::make_unique<BulletDatas>(mGameData, &battle, dynamic_cast<BattleOutlet*>(mNetwork));
    sendToBattleClients(battle.id, CHANNEL_INIT);
}

void Server::startBattle(BattleRecord& battle)
{
    const int battleId = battle.id;
    battle.onBattleStart();
    battle.startPhysics();
    logNetwork("BATTLE START id " + std::to_string(battleId));
    sendUnknownUnits(battle);
    sendToBattleClients(battleId, CHANNEL_START);
    BattleRecord* started = findBattle(battleId);
    if (started && mNetwork)
        started->setState(BattleRecord::STATE_RUNNING);
    logNetwork("SERVER: START_BATTLE event fired for battle " + std::to_string(battleId));
    if (!started)
        return;
    // Every battle starts paused, the ready marks kept; a player's resume sets it running.
    started->state = BattleRecord::STATE_PAUSED;
    sendToBattleClients(battleId, CHANNEL_PAUSE);
}

void Server::sendUnknownUnits(const BattleRecord& battle)
{
    if (!mNetwork || !mGameData || !battle.physics)
        return;
    // Planets, gates and asteroids every client has from the match data; a ship sent once is known from then on,
    // so the next battle does not send it again. The faction's players mark it too (189), or their table and
    // the server's would differ.
    std::map<int, std::vector<UnitVisibilityRecord>> marked;
    for (const auto& entry : battle.physics->units) {
        const SpaceUnit* unit = entry.second;
        if (!unit || !BulletDatas::isShipKind(unit->unitType))
            continue;
        for (int factionId : battle.factions) {
            Faction* faction = mGameData->getFaction(factionId);
            if (!faction || faction->knowsSpaceUnit(unit->id))
                continue;
            mNetwork->sendSpaceUnit(factionId, *unit);
            faction->setSpaceUnitMembership(unit->id, 1);
            marked[factionId].push_back({unit->id, -1, true});
        }
    }
    for (const auto& entry : marked)
        mNetwork->sendUnitVisibility(entry.first, entry.second);
}

void Server::removeBattleHulks(BattleRecord& battle)
{
    if (battle.physics)
        battle.physics->removeDestroyedUnits();
}

void Server::endBattle(BattleRecord& battle)
{
    const int battleId = battle.id;
    removeBattleHulks(battle);
    battle.onBattleEnd();
    sendStatistics();
    sendToBattleClients(battleId, CHANNEL_END);
    logNetwork("SERVER: END_BATTLE event fired for battle " + std::to_string(battleId));
}

void Server::sendToBattleClients(int battleId, int channel)
{
    const BattleRecord* battle = findBattle(battleId);
    if (!battle)
        return;
    const std::vector<int> clients = battle->clients;
    for (int clientId : clients) {
        ValueMessage event = battleEvent(-1, battleId, -1);
        battleSource.sendToKey(event, channel, clientId);
    }
}

void Server::sendToBattlePlayers(int battleId, ValueMessage& message, int channel)
{
    const BattleRecord* battle = findBattle(battleId);
    if (!battle)
        return;
    const std::vector<int> factions = battle->factions;
    std::vector<SessionPlayer*> players;
    for (int factionId : factions) {
        getPlayersOfFaction(factionId, players);
        // A player may leave while it is told: only its id is kept.
        std::vector<int> clientIds;
        for (const SessionPlayer* player : players)
            clientIds.push_back(player->mClientId);
        for (int clientId : clientIds) {
            ValueMessage event = message;
            battleSource.sendToKey(event, channel, clientId);
        }
    }
}

void Server::pauseAllBattles(bool pause)
{
    for (int battleId : idsOf(mBattles)) {
        BattleRecord* battle = findBattle(battleId);
        // Only the running and paused battles: the handshake and an ended battle are not the mission's.
        if (!battle || (battle->state != BattleRecord::STATE_RUNNING && battle->state != BattleRecord::STATE_PAUSED))
            continue;
        battle->state = pause ? BattleRecord::STATE_PAUSED : BattleRecord::STATE_RUNNING;
        sendToBattleClients(battleId, pause ? CHANNEL_PAUSE : CHANNEL_RESUME);
    }
}

// ---- the participants' events -----------------------------------------------------------------------------

bool Server::acceptsBattleRequest(const ValueMessage& message) const
{
    if (message.secondId != ORIGIN_NETWORK)
        return true;
    const int battleId = message.value2;
    const BattleRecord* battle = findBattle(battleId);
    // Only the sender's own faction counts, whatever the body says; and only the requests a network message
    // can carry.
    const bool known = message.channel == CHANNEL_READY_TO_RUMBLE || message.channel == CHANNEL_FACTION_READY ||
                       message.channel == CHANNEL_PAUSE || message.channel == CHANNEL_RESUME;
    if (known && battle && battle->hasFaction(getFactionOfClient(message.firstId)))
        return true;
    logNetwork("SERVER: battle request for battle " + std::to_string(battleId) + " from client " +
               std::to_string(message.firstId) + " ignored");
    return false;
}

bool Server::BattleListenerReadyToRumble(ValueMessage& message)
{
    if (acceptsBattleRequest(message))
        onReadyToRumble(message);
    return false;
}

bool Server::BattleListenerSetParticipantFlag(ValueMessage& message)
{
    if (acceptsBattleRequest(message))
        onFactionReady(message);
    return false;
}

bool Server::BattleListenerEndBattle(ValueMessage& message)
{
    if (acceptsBattleRequest(message))
        onBattleRemoved(message);
    return false;
}

bool Server::BattleListenerFactionRetreated(ValueMessage& message)
{
    if (acceptsBattleRequest(message))
        onFactionRetreated(message);
    return false;
}

void Server::onReadyToRumble(ValueMessage& message)
{
    const int clientId = message.firstId;
    const int factionId = message.value1;
    const int battleId = message.value2;
    BattleRecord* battle = findBattle(battleId);
    if (!battle)
        return;
    const SessionPlayer* player = findClient(clientId);
    // A human takes part in one battle at a time; a computer player keeps all of its battles.
    if (player && player->mIsAI == 0)
        leaveOtherBattles(clientId, factionId, battleId);
    std::vector<int>& memberships = mBattleMemberships[clientId];
    if (!containsValue(memberships, battleId))
        memberships.push_back(battleId);
    if (!containsValue(battle->clients, clientId))
        battle->clients.push_back(clientId);
    std::vector<SessionPlayer*> players;
    getPlayersOfFaction(factionId, players);
    const bool allAnnounced = std::all_of(players.begin(), players.end(), [this](const SessionPlayer* member) {
        return mBattleMemberships.count(member->mClientId) != 0;
    });
    if (allAnnounced)
        battle->setReady(factionId, true);
    logNetwork("SERVER: READY_TO_RUMBLE event received from client: " + std::to_string(clientId) + " for battle " +
               std::to_string(battleId));
    ValueMessage told = battleEvent(clientId, battleId, factionId);
    sendToBattlePlayers(battleId, told, CHANNEL_FACTION_READY);
}

void Server::leaveOtherBattles(int clientId, int factionId, int battleId)
{
    const auto entry = mBattleMemberships.find(clientId);
    if (entry == mBattleMemberships.end())
        return;
    for (int otherId : entry->second) {
        BattleRecord* other = otherId != battleId ? findBattle(otherId) : nullptr;
        if (!other)
            continue;
        eraseFirstInt(clientId, other->clients);
        other->setReady(factionId, false);
    }
    const bool inBattle = containsValue(entry->second, battleId);
    entry->second.clear();
    if (inBattle)
        entry->second.push_back(battleId);
}

void Server::leaveBattle(int clientId, int battleId)
{
    const auto entry = mBattleMemberships.find(clientId);
    if (entry != mBattleMemberships.end())
        eraseFirstInt(battleId, entry->second);
}

void Server::onFactionReady(ValueMessage& message)
{
    if (BattleRecord* battle = findBattle(message.value2))
        battle->setReady(message.value1, true);
}

bool Server::BattleListenerPauseBattle(ValueMessage& message)
{
    if (!acceptsBattleRequest(message))
        return false;
    const int battleId = message.value2;
    BattleRecord* battle = findBattle(battleId);
    if (mPhase != PHASE_BATTLE_MAIN || !battle || battle->state != BattleRecord::STATE_RUNNING)
        return false;
    logNetwork("Server::BattleListenerPauseBattle() battle id " + std::to_string(battleId));
    battle->state = BattleRecord::STATE_PAUSED;
    ValueMessage event = battleEvent(-1, battleId, -1);
    battleSource.broadcast(event, CHANNEL_PAUSE);
    return false;
}

bool Server::BattleListenerResumeBattle(ValueMessage& message)
{
    if (!acceptsBattleRequest(message))
        return false;
    const int battleId = message.value2;
    BattleRecord* battle = findBattle(battleId);
    if (mPhase != PHASE_BATTLE_MAIN || !battle || battle->state != BattleRecord::STATE_PAUSED)
        return false;
    logNetwork("Server::BattleListenerResumeBattle() battle id " + std::to_string(battleId));
    battle->state = BattleRecord::STATE_RUNNING;
    ValueMessage event = battleEvent(-1, battleId, -1);
    battleSource.broadcast(event, CHANNEL_RESUME);
    return false;
}

void Server::onBattleRemoved(ValueMessage& message)
{
    const int battleId = message.value2;
    const auto found = mBattles.find(battleId);
    if (found == mBattles.end())
        return;
    // Out of the map before anybody is told: an answer on channel 6 finds no battle to remove again.
    std::unique_ptr<BattleRecord> battle(found->second);
    mBattles.erase(found);
    removeBattleHulks(*battle);
    ValueMessage event = battleEvent(-1, battleId, -1);
    battleSource.broadcast(event, CHANNEL_END);
    for (int clientId : battle->clients)
        leaveBattle(clientId, battleId);
}

void Server::onFactionRetreated(ValueMessage& message)
{
    const int factionId = message.value1;
    const int battleId = message.value2;
    BattleRecord* battle = findBattle(battleId);
    if (!battle)
        return;
    logNetwork("SERVER: FACTION_RETEATED event received from faction: " + std::to_string(factionId) +
               " for battle " + std::to_string(battleId));
    battle->setReady(factionId, true);
    ValueMessage told = battleEvent(-1, battleId, factionId);
    sendToBattlePlayers(battleId, told, CHANNEL_RETREATED);
}
