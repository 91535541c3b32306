/*
 * Sets up a fight between the fleets of a freshly built match and lets a test drive its physics
 * step by step. build() makes the match, picks a star system, declares the wars, copies an armed
 * design per faction, places the ships and starts a battle record with its physics world. After
 * that step() advances the world, and the counters read the outcome from the log, the physics
 * units and the match. Entry f of both layout lists belongs to the f-th faction in the match's
 * iteration order, which placing and layoutOf() depend on.
 */
#include "e2e/support/ArmedBattle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <OgreMath.h>

#include "e2e/support/MatchBuilder.h"
#include "core/ResourceMananger.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "statistics/BattleLogData.h"

namespace {

constexpr float SHIP_SPACING = 40.0f;
constexpr float END_TEST_DELAY = 1.0f;

// The shortest reach of the layout's weapons; 0 without weapons.
float shortestWeaponRange(const SpaceshipLayout& layout)
{
    std::vector<ComponentPlacement*> weapons;
    layout.collectComponents(weapons, SHIP_COMPONENT_WEAPON);
    float shortest = std::numeric_limits<float>::max();
    bool any = false;
    for (const ComponentPlacement* placement : weapons) {
        const auto* weapon = placement ? dynamic_cast<const WeaponComponent*>(placement->component) : nullptr;
        // Weapons with no positive reach are passed over, so the 0 returned at the end marks a
        // layout with nothing to shoot; armedDesignOf tests for exactly that.
        if (weapon && weapon->range > 0.0f) {
            shortest = std::min(shortest, weapon->range);
            any = true;
        }
    }
    return any ? shortest : 0.0f;
}

// The faction's own armed design (the ones the computer opponents build), else any armed ship it holds.
const SpaceshipLayout* armedDesignOf(const Faction& faction)
{
    const SpaceshipLayout* fallback = nullptr;
    for (const auto& category : faction.layoutCategories.getCategories())
        for (const auto& entry : category.second->layouts) {
            const SpaceshipLayout* layout = entry.second;
            if (!layout || layout->isStructure() || !layout->hull || shortestWeaponRange(*layout) <= 0.0f)
                continue;
            if (category.first == "_user_spaceships")
                return layout;
            if (!fallback)
                fallback = layout;
        }
    return fallback;
}

// The registry's beam weapon of the bullet weapon's race (its id's first part) and mount; null for none.
ShipComponent* beamFor(const WeaponComponent& bullet)
{
    ResourceTable<ShipComponent>* table = ResourceMananger::getSingleton()->getTable<ShipComponent>("ShipComponents");
    // The slash stays in the prefix, so "abc/gun" gives "abc/" and cannot match an id starting
    // with "abcd/".
    const std::string race = bullet.id.substr(0, bullet.id.find('/') + 1);
    for (ShipComponent* component = table ? table->first() : nullptr; component; component = table->next()) {
        const auto* weapon = dynamic_cast<const WeaponComponent*>(component);
        if (weapon && weapon->weaponType == 1 && weapon->mountType == bullet.mountType &&
            weapon->id.compare(0, race.size(), race) == 0)
            return component;
    }
    return nullptr;
}

// A copy of the design whose bullet weapons are the race's beams of the same mounts.
std::unique_ptr<SpaceshipLayout> beamVariant(const SpaceshipLayout& design)
{
    auto variant = std::make_unique<SpaceshipLayout>(design);
    std::vector<ComponentPlacement*> weapons;
    variant->collectComponents(weapons, SHIP_COMPONENT_WEAPON);
    for (ComponentPlacement* placement : weapons) {
        const auto* weapon = placement ? dynamic_cast<const WeaponComponent*>(placement->component) : nullptr;
        // Only weapons of type 0 are exchanged, and one for which beamFor finds nothing keeps its
        // bullets, so the variant can be a mixed or even unchanged design.
        if (weapon && weapon->weaponType == 0)
            if (ShipComponent* beam = beamFor(*weapon))
                placement->component = beam;
    }
    return variant;
}

} // namespace

ArmedBattle::ArmedBattle() = default;

ArmedBattle& ArmedBattle::withBeams()
{
    beams = true;
    return *this;
}

ArmedBattle::~ArmedBattle()
{
    // The physics releases the units before the match goes.
    battle.reset();
    // Reset in the body, because the members declared after the match, both layout lists among
    // them, would otherwise be destroyed before it, and the ships were built with plain pointers
    // to those layouts.
    game.reset();
}

// Call it once per object: system, layouts, beamLayouts and shipIds are filled but not cleared
// first. Every false return sets failure beforehand, and the battle is created only at the very
// end, so after a failure physics() is null and step() does nothing.
bool ArmedBattle::build(int factions, int shipsEach, float gap, int32_t homeOf)
{
    MatchBuilder builder;
    game = builder.factions(factions).galaxySize(factions > MatchBuilder::MAX_FACTIONS_OFF_SPIRAL ? 2 : 1).build();
    if (!game) {
        failure = builder.error();
        return false;
    }
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    if (const Faction* host = homeOf >= 0 ? game->getFaction(homeOf) : nullptr) {
        const SpaceUnit* planet = game->getSpaceUnit(host->homePlanetID);
        if (!planet) {
            failure = "faction " + std::to_string(homeOf) + " has no home planet";
            return false;
        }
        system = host->homeSystemID;
        centre = planet->position;
    }
    // A system no faction calls home: the battle holds only the ships placed here and the system's own bodies.
    for (Starsystem* candidate : game->getGalaxy()->getStarsystems()) {
        if (system != -1)
            break;
        bool home = false;
        for (const auto& entry : game->getFactions())
            home = home || candidate->isHomeSystemOf(*entry.second);
        GameData::UnitMap present;
        game->getSpaceUnitsInStarsystem(present, candidate->id);
        bool ships = false;
        for (const auto& unit : present)
            ships = ships || BulletDatas::isShipKind(unit.second->unitType);
        if (!home && !ships) {
            system = candidate->id;
            break;
        }
    }
    if (system == -1) {
        failure = "no free star system";
        return false;
    }
    std::set<int32_t> participants;
    range = std::numeric_limits<float>::max();
    for (const auto& a : game->getFactions()) {
        participants.insert(a.first);
        for (const auto& b : game->getFactions())
            if (a.first != b.first)
                game->setDiplomacyStatus(a.first, b.first, DIPLOMACY_WAR);
        const SpaceshipLayout* design = armedDesignOf(*a.second);
        if (!design) {
            failure = "faction " + std::to_string(a.first) + " has no armed design";
            return false;
        }
        layouts.push_back(std::make_unique<SpaceshipLayout>(*design));
        beamLayouts.push_back(beamVariant(*design));
        range = std::min(range, shortestWeaponRange(*design));
    }
    // The fleets' fronts on a ring around the centre: two fleets face each other `gap` ranges apart.
    const float frontRadius = 0.5f * gap * range;
    // Edge of the block the fleet is stacked in, rounded up so that all ships fit. Ten ships give
    // a cube root of about 2.15 and so an edge of 3: nine ships fill the front row, and the tenth,
    // i = 9, starts row 1 behind it.
    const int side = std::max(1, static_cast<int>(std::ceil(std::cbrt(static_cast<double>(shipsEach)))));
    int f = 0;
    for (const auto& entry : game->getFactions()) {
        // The fleets are spread evenly over the full circle. With two, the angles are 0 and pi, so
        // a gap of 0.5 and a range of 200 give a radius of 50 and fronts 100 apart.
        const float angle = Ogre::Math::TWO_PI * static_cast<float>(f) / static_cast<float>(factions);
        const Ogre::Vector3 outward(std::cos(angle), 0.0f, std::sin(angle));
        const Ogre::Vector3 across = Ogre::Vector3::UNIT_Y.crossProduct(outward);
        for (int i = 0; i < shipsEach; ++i) {
            SpaceshipLayout* layout =
                (beams && i % 2 == 1 ? beamLayouts : layouts)[static_cast<size_t>(f)].get();
            // Subtracting half of side - 1 centres columns and layers on the fleet's axis. With
            // side 3, ship 5 gets column 2 - 1 = 1, layer 1 - 1 = 0 and row 0: one spacing
            // sideways in the front row. Rows are not centred but grow outward, so no ship stands
            // nearer to the centre than the front.
            const float column = static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1);
            const float layer = static_cast<float>((i / side) % side) - 0.5f * static_cast<float>(side - 1);
            const float row = static_cast<float>(i / (side * side));
            const Ogre::Vector3 at = centre + outward * (frontRadius + row * SHIP_SPACING) + across * column * SHIP_SPACING +
                                     Ogre::Vector3::UNIT_Y * layer * SHIP_SPACING;
            const SpaceUnit prototype(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, entry.first, system,
                                      LOCATION_STARSYSTEM, at);
            auto* ship = new Spaceship(prototype, game.get(), layout, false);
            ship->locationType = LOCATION_STARSYSTEM;
            ship->setPosition(at);
            ship->face = -outward;
            ship->up = Ogre::Vector3::UNIT_Y;
            ship->movementDirection = -outward;
            // Read now, because a refused ship is deleted before its id goes into the error text.
            const int32_t id = ship->id;
            if (!game->addSpaceUnit(ship, true)) {
                delete ship;
                failure = "ship " + std::to_string(id) + " was refused";
                return false;
            }
            shipIds.push_back(id);
        }
        ++f;
    }
    // The record comes first, as the physics is handed a plain pointer to it. The record then owns
    // the physics, so dropping it drops both. All ships are in the match by this point.
    battle = std::make_unique<BattleRecord>(1, system, participants, false, END_TEST_DELAY, -1.0f, true);
    battle->physics = std::make_unique<BulletDatas>(game.get(), battle.get(), nullptr);
    battle->onBattleStart();
    battle->startPhysics();
    battle->state = BattleRecord::STATE_RUNNING;
    return true;
}

void ArmedBattle::step(float dt)
{
    if (battle && battle->physics)
        battle->physics->stepBattle(dt);
}

BulletDatas* ArmedBattle::physics() const
{
    return battle ? battle->physics.get() : nullptr;
}

size_t ArmedBattle::hits() const
{
    return battle && battle->log ? battle->log->hits.size() : 0;
}

size_t ArmedBattle::shots() const
{
    return battle && battle->log ? battle->log->shots.size() : 0;
}

double ArmedBattle::strengthOf(int32_t faction) const
{
    double strength = 0.0;
    if (!physics())
        return strength;
    for (const auto& entry : physics()->units) {
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        if (!ship || ship->factionID != faction || ship->destroyed)
            continue;
        strength += ship->hitpoints;
        if (const ShipShield* shield = ship->getShield())
            strength += shield->energy;
    }
    return strength;
}

size_t ArmedBattle::shipsLeft() const
{
    // Counts by id lookup. A ship flagged destroyed still counts until the match drops it, unlike
    // in strengthOf(). With no ships placed the match is not touched and the result is 0.
    size_t left = 0;
    for (int32_t id : shipIds)
        left += game->getSpaceUnit(id) != nullptr ? 1 : 0;
    return left;
}

const SpaceshipLayout* ArmedBattle::layoutOf(int32_t faction) const
{
    // Needs a successful build(). Walks the factions as build() did, so the count reaches the
    // index their layout was stored under. The bullet design is returned, also for a fleet with
    // beams; an unknown faction gives null.
    int f = 0;
    for (const auto& entry : game->getFactions()) {
        if (entry.first == faction)
            return layouts[static_cast<size_t>(f)].get();
        ++f;
    }
    return nullptr;
}
