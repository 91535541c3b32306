// The battle's world and its units: construction, joining and leaving, wrecks, the end test, teardown.
#include "ships/BulletDatas.h"

#include <cstdio>
#include <map>

#include <btBulletDynamicsCommon.h>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/HullFacts.h"
#include "gamedata/ShipWreck.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "ships/BattleRecord.h"
#include "ships/BeamProjectile.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/DataMessage.h"
#include "ships/PhysicsDebugDrawer.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponInstance.h"
#include "statistics/BattleLogData.h"

namespace {

constexpr int32_t WAR = 4;
constexpr int32_t TEMPORARY_WRECK = 1;

} // namespace

bool BattleUnitReceiver::handleMessage(GameMessage& message)
{
    relay.broadcast(message, message.channel);
    return false;
}

// These kinds count in the end test, are entered in the battle log and leave wrecks when removed.
bool BulletDatas::isShipKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

int32_t hullClassOf(const SpaceUnit* unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    return hull ? hull->shipclass : -1;
}

int32_t layoutIdOf(const SpaceUnit* unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const SpaceshipLayout* layout = ship ? ship->getLayout() : nullptr;
    return layout ? layout->id : -1;
}

// The receiver base gets a reference to this object's own relay base. That works because bases are
// constructed in declaration order and the relay is declared before the receiver.
BulletDatas::BulletDatas(GameData* gameData, BattleRecord* battle, BattleOutlet* network)
    : BattleUnitReceiver(static_cast<BattleRelayDispatcher&>(*this)),
      gameData(gameData),
      battle(battle),
      network(network)
{
    // Must come before the units are added, since addUnit hands each of them the world and
    // registers its body there.
    buildWorld();
    if (gameData && battle) {
        starsystem = gameData->getSpaceUnit(battle->starsystemId);
        GameData::UnitMap present;
        gameData->getSpaceUnitsInStarsystem(present, battle->starsystemId);
        for (const auto& entry : present)
            addUnit(entry.second);
    }
    debugDrawer = std::make_unique<PhysicsDebugDrawer>();
    world->setDebugDrawer(debugDrawer.get());
}

void BulletDatas::buildWorld()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_useEpaPenetrationAlgorithm = 1;
    // Dispatcher, solver and broadphase are passed on as raw pointers, so each part has to exist
    // before the one that uses it; the destructor frees them in reverse.
    collisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>(info);
    broadphase = std::make_unique<btDbvtBroadphase>();
    dispatcher = std::make_unique<btCollisionDispatcher>(collisionConfiguration.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      collisionConfiguration.get());
    // Bullet's default gravity pulls along negative y; in space nothing may fall.
    world->setGravity(btVector3(0, 0, 0));
}

void BulletDatas::addUnit(SpaceUnit* unit)
{
    if (!unit)
        return;
    units[unit->id] = unit;
    unit->addReceiver(&getReceiver(), false);
    const bool shipKind = isShipKind(unit->unitType);
    auto* ship = dynamic_cast<Spaceship*>(unit);
    if (shipKind && ship)
        ship->addListener(this);
    // rigidBody is read only after this call, so a body made on entering the world is registered
    // too.
    unit->enterPhysics(world.get());
    if (shipKind && battle && battle->log) {
        const SpaceshipLayout* layout = ship ? ship->getLayout() : nullptr;
        battle->log->addUnit(unit->id, unit->factionID, layoutIdOf(unit), layout);
    }
    if (unit->rigidBody) {
        // Group 1 with mask -1, that is all bits set: the unit's mask accepts every collision
        // group.
        world->addRigidBody(unit->rigidBody, 1, -1);
        // The way back from a ray's collision object to its unit. A unit without a body has no
        // entry and cannot be hit by a ray.
        bodyUnits[unit->rigidBody] = unit;
    }
}

void BulletDatas::removeUnit(SpaceUnit* unit)
{
    const int32_t id = unit->id;
    const int32_t kind = unit->unitType;
    if (unit->rigidBody) {
        // Erased before leavePhysics, while the body pointer that serves as the key is still at
        // hand.
        bodyUnits.erase(unit->rigidBody);
        unit->leavePhysics(world.get());
    }
    units.erase(id);
    unit->removeReceiver(&getReceiver());
    if (isShipKind(kind)) {
        // The ship keeps this listener until it is gone: its weapons' stop events take their beams along.
        if (battle && battle->log)
            battle->log->markUnit(id);
        // Must run before the ship is destroyed below, because the ship itself creates its wrecks.
        // It has already left units and the world by now.
        spawnWrecks(unit);
        if (gameData)
            gameData->removeAndDestroySpaceUnit(id, true);
    } else if (kind == SPACEUNIT_SHIPWRECK && gameData) {
        // A wreck is destroyed together with its battle entry; units of the remaining kinds only
        // leave the battle and stay in the game data.
        gameData->removeAndDestroySpaceUnit(id, true);
    }
}

void BulletDatas::removeDestroyedUnits()
{
    // Collected first: the wrecks they leave join the world meanwhile and wait for a next step, as in a step.
    std::vector<SpaceUnit*> destroyed;
    for (const auto& entry : units)
        if (entry.second->destroyed)
            destroyed.push_back(entry.second);
    for (SpaceUnit* unit : destroyed)
        removeUnit(unit);
}

void BulletDatas::spawnWrecks(SpaceUnit* ship)
{
    std::vector<SpaceUnit*> wrecks;
    ship->createWrecks(wrecks);
    for (SpaceUnit* wreck : wrecks) {
        // Joins the battle before the game data has accepted it, so a refusal has to undo the
        // registration by hand. On success the game data owns the wreck; otherwise it is deleted
        // here.
        addUnit(wreck);
        if (!gameData || !gameData->addSpaceUnit(wreck, true)) {
            // Refused (a taken id): the wreck leaves the battle again and is not kept.
            if (wreck->rigidBody)
                bodyUnits.erase(wreck->rigidBody);
            wreck->leavePhysics(world.get());
            units.erase(wreck->id);
            delete wreck;
            continue;
        }
        DataMessage announcement(wreck);
        // Reached only by accepted wrecks, so no listener is handed one that is about to be
        // deleted.
        BattleRelayDispatcher::broadcast(announcement, 0);
    }
}

bool BulletDatas::fightLeft() const
{
    if (!gameData || !battle)
        return false;
    GameData::UnitMap present;
    gameData->getSpaceUnitsInStarsystem(present, battle->starsystemId);
    // Per faction with ships here: has it a unit that can attack?
    std::map<int32_t, bool> factions;
    for (const auto& entry : present) {
        const SpaceUnit* unit = entry.second;
        // Faction -1, destroyed and dead units do not count, so a faction whose last ship is
        // marked destroyed drops out before that ship is removed.
        if (!unit || !isShipKind(unit->unitType) || unit->factionID == -1 || unit->destroyed || unit->isDead())
            continue;
        // A new entry starts as false, and one unit that can attack is enough for its whole
        // faction.
        bool& armed = factions[unit->factionID];
        armed = armed || unit->isCommandAllowed(UNITCOMMAND_ATTACK);
    }
    for (auto a = factions.begin(); a != factions.end(); ++a) {
        const Faction* faction = gameData->getFaction(a->first);
        if (!faction)
            continue;
        // Visits each pair once: factions 1, 2 and 3 give 1-2, 1-3 and 2-3. The status is read
        // from the lower id's side only. One armed side at war with an unarmed one counts as a
        // fight; two unarmed ones do not.
        for (auto b = std::next(a); b != factions.end(); ++b)
            if ((a->second || b->second) && faction->getDiplomacyStatusTo(b->first) == WAR)
                return true;
    }
    return false;
}

// Units outlive the battle, so everything that ties them to this object is undone here. Nothing
// may touch the unit after the last statement, which can destroy a temporary wreck; other wrecks
// stay in the system.
void BulletDatas::releaseUnit(SpaceUnit* unit)
{
    unit->removeReceiver(&getReceiver());
    if (isShipKind(unit->unitType))
        if (auto* ship = dynamic_cast<Spaceship*>(unit))
            ship->clearListeners();
    unit->destroyVisual(false);
    if (unit->rigidBody)
        bodyUnits.erase(unit->rigidBody);
    unit->leavePhysics(world.get());
    const auto* wreck = dynamic_cast<const ShipWreck*>(unit);
    if (unit->unitType == SPACEUNIT_SHIPWRECK && wreck && wreck->wreckPart &&
        wreck->wreckPart->type == TEMPORARY_WRECK && gameData)
        gameData->removeAndDestroySpaceUnit(unit->id, true);
}

BulletDatas::~BulletDatas()
{
    // The counts are kept for the whole bullet class, not for this battle, and are printed before
    // the remaining bullets go back to the pool.
    std::printf("BulletDatas instantiated: %lld\n", static_cast<long long>(BulletProjectile::constructedCount()));
    std::printf("BulletDatas deleted:      %lld\n", static_cast<long long>(BulletProjectile::destroyedCount()));
    std::fflush(stdout);
    // Works on a copy with units already emptied, so nothing called during the release finds a
    // half-released unit in the map or disturbs the loop.
    const std::map<int32_t, SpaceUnit*> remaining = units;
    units.clear();
    for (const auto& entry : remaining)
        releaseUnit(entry.second);
    for (BulletProjectile* bullet : bullets)
        BulletPool::getSingleton()->release(bullet);
    bullets.clear();
    for (auto& entry : beams) {
        // The ships live on, so a weapon must not keep a pointer to a beam deleted here.
        if (auto* weapon = entry.second->weaponInstance)
            if (weapon->currentBeam == entry.second)
                weapon->currentBeam = nullptr;
        delete entry.second;
    }
    beams.clear();
    // The world holds the drawer as a raw pointer and must let go of it before the drawer is
    // freed.
    if (world)
        world->setDebugDrawer(nullptr);
    debugDrawer.reset();
    // Goes before the solver, dispatcher, broadphase and configuration, all of which it still uses
    // while it is being destroyed.
    world.reset();
    solver.reset();
    dispatcher.reset();
    broadphase.reset();
    collisionConfiguration.reset();
}
