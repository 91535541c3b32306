/*
 * Plays one client's part in its pending battles, a frame at a time. act() takes the next unfought
 * battle from the client's pending list, announces the client ready, then watches the proxy's
 * BattleRecord: it resumes a paused battle once, gives attack orders while the battle runs, and
 * finally declares it done. Own and enemy ships are read from the client's game data, while orders
 * and announcements leave as messages through dispatchers. The fields on the current battle start
 * afresh with each announcement; the counters run on over all battles.
 */
#include "e2e/support/BattleScript.h"

#include <limits>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "core/ValueMessage.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "ships/BattleRecord.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"

namespace {

const int32_t FROM_LOCAL_SCREEN = 0;
const int32_t SENT_BY_CLIENT = 5;
const int32_t CHANNEL_READY_TO_RUMBLE = 2;
const int32_t CHANNEL_FACTION_READY = 3;

bool isShipKind(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// A ship that still fights, in the star system.
bool isFightingShipIn(const SpaceUnit* unit, int32_t starsystemId)
{
    // The null test comes first, so callers may pass the result of a unit lookup directly, even
    // for a ship that is gone.
    return unit && isShipKind(unit->unitType) && !unit->destroyed && !unit->isDead() &&
           unit->locationType == LOCATION_STARSYSTEM && unit->locationID == starsystemId;
}

} // namespace

BattleScript::BattleScript(Client& client) : player(client) {}

// A small state machine driven by `battle`: at -1 it looks for work, otherwise it steers that
// battle until the id leaves the pending list. Declaring done does not move on by itself; the next
// battle waits for that removal.
void BattleScript::act(float dt)
{
    if (battle != -1 && !isPending(battle)) {
        // The server ended it (159): the next one, if any.
        battle = -1;
    }
    if (battle == -1) {
        const int32_t next = nextPendingBattle();
        if (next != -1)
            announceReady(next);
        return;
    }
    BattleRecord* current = record();
    if (!current || declared)
        return;
    // 161 makes the battle the proxy's current one; 177 then tells its pause state.
    const bool started = player.getRemoteServer()->getCurrentBattleId() == battle;
    // `resumed` limits this to one request per battle, however many frames the record still says
    // paused.
    if (started && !resumed && current->state == BattleRecord::STATE_PAUSED) {
        player.resumeBattle(-1);
        resumed = true;
        ++resumes;
    }
    if (!started || current->state != BattleRecord::STATE_RUNNING)
        return;
    // Time counts only in frames where the battle runs, so waiting for the start or a pause does
    // not use up the limit. With frames of 0.05 seconds, 120 seconds are about 2400 running
    // frames.
    runningSeconds += dt;
    giveAttackOrders(current->starsystemId);
    if (!enemyShipsLeft(current->starsystemId) || runningSeconds >= GIVE_UP_SECONDS)
        declareDone();
}

// Clears `fought` too, so ids from this phase may be announced again in the next one. The totals
// `done`, `orders` and `resumes` stay, as callers read them over the whole match.
void BattleScript::reset()
{
    battle = -1;
    resumed = false;
    declared = false;
    runningSeconds = 0.0f;
    targets.clear();
    fought.clear();
}

int32_t BattleScript::nextPendingBattle() const
{
    for (int32_t id : player.mPendingBattles)
        if (!fought.count(id))
            return id;
    return -1;
}

bool BattleScript::isPending(int32_t battleId) const
{
    for (int32_t id : player.mPendingBattles)
        if (id == battleId)
            return true;
    return false;
}

BattleRecord* BattleScript::record() const
{
    RemoteServer* proxy = player.getRemoteServer();
    return proxy ? proxy->findBattle(battle) : nullptr;
}

void BattleScript::announceReady(int32_t battleId)
{
    battle = battleId;
    resumed = false;
    declared = false;
    runningSeconds = 0.0f;
    targets.clear();
    // Marked at the announcement rather than at the end, so a battle is announced at most once
    // until reset().
    fought.insert(battleId);
    // As the pre-battle screen: its battle sender reaches the client's battle listener.
    ValueMessage ready(MSG_BATTLE_VALUE, player.getClientId(), FROM_LOCAL_SCREEN, player.getFactionId(), battleId);
    MessageDispatcher screen;
    screen.addReceiver(&player.getBattleReceiver(), false);
    screen.broadcast(ready, CHANNEL_READY_TO_RUMBLE);
}

// Sorts the fighting units of the system into own and others, then gives each own spaceship
// without a valid target the nearest other unit. Structures can be targets but get no orders
// themselves. Every faction but the player's counts as an enemy here.
void BattleScript::giveAttackOrders(int32_t starsystemId)
{
    const GameData* data = player.getGameData();
    if (!data)
        return;
    std::vector<const SpaceUnit*> own;
    std::vector<const SpaceUnit*> enemies;
    for (const auto& entry : data->getSpaceUnits()) {
        const SpaceUnit* unit = entry.second;
        if (!isFightingShipIn(unit, starsystemId))
            continue;
        (unit->factionID == player.getFactionId() ? own : enemies).push_back(unit);
    }
    // As the battle view: its unit orders go to the client's server proxy.
    MessageDispatcher view;
    view.addReceiver(static_cast<UnitCommandListener*>(player.getRemoteServer()), false);
    for (const SpaceUnit* ship : own) {
        if (ship->unitType != SPACEUNIT_SPACESHIP)
            continue;
        // A ship keeps its target while that target still fights in this system, so orders are not
        // repeated each frame; once the target is destroyed or has left, a new one is chosen.
        auto given = targets.find(ship->id);
        if (given != targets.end() && isFightingShipIn(data->getSpaceUnit(given->second), starsystemId))
            continue;
        const SpaceUnit* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const SpaceUnit* enemy : enemies) {
            // Squared distances order the same way as real ones. On a tie the earlier unit stays:
            // with 400, 225 and 225 the second is taken.
            const float distance = ship->position.squaredDistance(enemy->position);
            if (distance < best) {
                best = distance;
                nearest = enemy;
            }
        }
        if (!nearest)
            continue;
        MoveUnitsMessage attack(false, player.getClientId(), ship->id, UNITCOMMAND_ATTACK, nearest->id);
        attack.targetPosition = nearest->position;
        sendMessage(attack, view);
        targets[ship->id] = nearest->id;
        ++orders;
    }
}

bool BattleScript::enemyShipsLeft(int32_t starsystemId) const
{
    // Without game data this reports no enemies, so act() then declares the battle done.
    const GameData* data = player.getGameData();
    if (!data)
        return false;
    for (const auto& entry : data->getSpaceUnits())
        if (isFightingShipIn(entry.second, starsystemId) && entry.second->factionID != player.getFactionId())
            return true;
    return false;
}

void BattleScript::declareDone()
{
    // As the client's own init step builds its channel-3 event; the proxy sends it as 160.
    ValueMessage finished(MSG_BATTLE_VALUE, player.getClientId(), SENT_BY_CLIENT, player.getFactionId(), battle);
    player.getBattleSender().broadcast(finished, CHANNEL_FACTION_READY);
    declared = true;
    ++done;
}
