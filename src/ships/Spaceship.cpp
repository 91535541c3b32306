/*
 * Turns a layout of hulls and components into a flying ship and keeps the two in step when the
 * layout is read, streamed, copied or loses a part. computeLayoutValues takes the hull figures and
 * makes the component instances, buildFromComponents sorts those into shield, engines, reactor
 * sums and armour, and updateVelocities derives the speeds. The map of instances is the shared
 * state: the frame step, the mount poses, the queries and the saved condition all work on it. Its
 * instances point at placements inside the layout, so replacing a layout means freeing the body,
 * deleting the instances, swapping the layout and computing again, in that order.
 */
#include "ships/Spaceship.h"

#include <algorithm>
#include <utility>
#include <vector>
#include <cmath>
#include <limits>
#include <set>

#include <btBulletDynamicsCommon.h>
#include <tinyxml.h>

#include "core/Box.h"
#include "core/Globals.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/Sphere.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/ShipWreck.h"
#include "gamedata/SpaceshipVisualView.h"
#include "ships/DeepSpaceStructureComponent.h"
#include "ships/EnergyComponent.h"
#include "ships/EngineComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/ShipMotionState.h"
#include "ships/ShipShield.h"
#include "ships/SpaceshipControl.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipLayout.h"
#include "ships/SpaceshipMessageSender.h"
#include "ships/UnitAliasAssigner.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "transport/BitStream.h"

const char* const Spaceship::DEEP_SPACE_STRUCTURE_COMPONENT = "DeepSpaceStructureComponent";

namespace {

// Keys into the faction's passive bonuses. A bonus is a fraction: hull hit points are multiplied
// by 1 + bonus and hull mass by 1 - bonus, so 0 leaves both as the layout gives them.
const int BONUS_HULL_HITPOINTS = 1;
const int BONUS_HULL_WEIGHT = 3;
const int BONUS_ENGINE_MAX_SPEED = 122;
const int BONUS_ENGINE_ACCELERATION = 123;
const int32_t DIPLOMACY_WAR = 4;

float globalNumber(const char* section, const std::string& key)
{
    return Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", section, key);
}

// A missing faction or one without a bonus holder counts as bonus 0, so ships built without game
// data go through the same formulas.
float bonusOf(const Faction* faction, int type)
{
    return faction && faction->passiveBonuses ? faction->passiveBonuses->getBonus(type) : 0.0f;
}

// Converts without undefined behaviour: casting a float that is NaN or outside the int32_t range
// has no defined result in C++, so those cases are answered before the cast.
int32_t truncated(float value)
{
    // NaN is the one value that does not equal itself.
    if (!(value == value))
        return 0;
    // The largest float below 2^31. INT32_MAX itself has no float form and would round up to
    // 2147483648, so the limit is tested one float step lower; this value and larger ones give
    // INT32_MAX.
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    // -2^31 does have an exact float form, so here the limit itself can be compared.
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The configured number of levels, held to MAX_LEVEL because initLevel loops up to it and looks up
// a stage for each level on the way. A smaller number, zero included, is passed on as it is.
int32_t maxLevel()
{
    const int32_t levels = truncated(globalNumber("experience", "maxLevel"));
    if (levels > Spaceship::MAX_LEVEL) {
        writeLog("Spaceship: spaceshipBaseParameter/experience/maxLevel " + std::to_string(levels) + " capped at " +
                     std::to_string(Spaceship::MAX_LEVEL),
                 "log.txt");
        return Spaceship::MAX_LEVEL;
    }
    return levels;
}

// The experience at which the given level begins. Returned in 64 bits so that comparing it with
// the unsigned experience neither wraps nor mixes signs.
int64_t levelStage(int32_t level)
{
    return truncated(Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "levelStages",
                                                              "level" + std::to_string(level)));
}

// Bullet takes x, y, z, w, while Ogre's own quaternion constructor puts w first; the components
// are named here so the order cannot slip.
btQuaternion toBullet(const Ogre::Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
btVector3 toBullet(const Ogre::Vector3& v) { return btVector3(v.x, v.y, v.z); }

} // namespace

// The same four kinds this code reads through bonusOf. A further kind read there belongs in this
// list too, or whoever asks for the list misses it.
std::vector<int> Spaceship::factionBonusKinds()
{
    return {BONUS_HULL_HITPOINTS, BONUS_HULL_WEIGHT, BONUS_ENGINE_MAX_SPEED, BONUS_ENGINE_ACCELERATION};
}

// ---- construction -----------------------------------------------------------------------------------

Spaceship::Spaceship(int32_t unitType)
    : MovableSpaceUnit(unitType), layout(new SpaceshipLayout())
{
    // The armour object exists even for an empty ship, since writeToBitStream uses it without a
    // null test.
    armor = std::make_unique<ShipArmor>(nullptr, layout);
    initLevel();
}

// A ship with an empty layout, to be filled by exchange or readFromBitStream. It comes from a
// plain new, so the caller owns it.
Spaceship* Spaceship::SpaceshipForLoading(int32_t unitType) { return new Spaceship(unitType); }

// With borrow the ship works on the caller's layout and the destructor leaves it alone, so that
// layout has to outlive the ship. Without a layout the ship makes its own empty one, and
// borrowedLayout stays false even if borrow was asked for, so this one does get deleted.
Spaceship::Spaceship(const SpaceUnit& prototype, GameData* gameData, SpaceshipLayout* shipLayout, bool borrow)
    : MovableSpaceUnit(prototype), borrowedLayout(borrow && shipLayout)
{
    unitType = SPACEUNIT_SPACESHIP;
    layout = !shipLayout ? new SpaceshipLayout() : (borrow ? shipLayout : new SpaceshipLayout(*shipLayout));
    armor = std::make_unique<ShipArmor>(nullptr, layout);
    // Without game data the layout is not evaluated: no instances are made, and the hit points
    // below come from the prototype's maximum.
    if (gameData) {
        computeLayoutValues(factionIn(gameData), true);
        if (const ShipHull* hull = getShipHull())
            personaRace = hull->personaRace;
    }
    // Only now, because the reactor capacity is summed while the layout values are computed.
    energy = reactorCapacity;
    hitpoints = hitpointsmax;
    destroyCountdown = modelExchangeDelay;
    initLevel();
}

// Takes a copy of the given layout, so the caller keeps its own and can drop it at once.
Spaceship::Spaceship(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID,
                     const Ogre::Vector3& position, const SpaceshipLayout* shipLayout)
    : MovableSpaceUnit(id, unitType, factionID, locationID, LOCATION_STARSYSTEM, position),
      layout(shipLayout ? new SpaceshipLayout(*shipLayout) : new SpaceshipLayout())
{
    armor = std::make_unique<ShipArmor>(nullptr, layout);
    // There is no game data to look the faction up in, so the ship starts without faction bonuses
    // until its values are computed again with one.
    computeLayoutValues(nullptr, true);
    if (const ShipHull* hull = getShipHull())
        personaRace = hull->personaRace;
    energy = reactorCapacity;
    destroyCountdown = modelExchangeDelay;
    initLevel();
}

// A deep copy: own layout, own structure layout, own instances. The event source is built afresh,
// so listeners of the original do not hear the copy, and the copy gets no rigid body. Maximum
// points and masses are copied because only buildFromComponents runs here, not
// computeLayoutValues.
Spaceship::Spaceship(const Spaceship& other, GameData* gameData)
    : MovableSpaceUnit(other), WeaponEventListener(), WeaponEventSource(), experience(other.experience),
      level(other.level), group(other.group), inOptimalAttackRange(other.inOptimalAttackRange),
      inService(other.inService), maximumHitpoints(other.maximumHitpoints), shipMass(other.shipMass),
      unarmouredMass(other.unarmouredMass), sensorRadius(other.sensorRadius), energy(other.energy),
      moduleRecords(other.moduleRecords), layout(new SpaceshipLayout(*other.layout)),
      carriedComponents(other.carriedComponents)
{
    if (const ShipHull* hull = getShipHull())
        personaRace = hull->personaRace;
    if (other.structureLayout)
        structureLayout = std::make_unique<SpaceshipLayout>(*other.structureLayout);
    armor = std::make_unique<ShipArmor>(nullptr, layout);
    // After the layout copy, whose placements the clones are tied to, and before the rebuild,
    // which walks the cloned instances.
    cloneInstancesOf(other);
    buildFromComponents(factionIn(gameData));
}

Spaceship::Spaceship(const Spaceship& other) : Spaceship(other, nullptr) {}

// The order matters: the body leaves the world before it is freed, and the instances go before the
// layout that holds their placements. A borrowed layout stays with its owner.
Spaceship::~Spaceship()
{
    delete shield;
    leavePhysics(physicsWorld);
    deleteInstances();
    if (!borrowedLayout)
        delete layout;
    // Going away: out of its group without a new call sign, and its visual out of the alias lists.
    if (group)
        group->forgetShip(this);
    if (UnitAliasAssigner* assigner = UnitAliasAssigner::getSingletonPtr())
        assigner->forgetVisual(SpaceUnit::getVisual());
}

const Faction* Spaceship::factionIn(GameData* gameData) const
{
    return gameData ? gameData->getFaction(factionID) : nullptr;
}

// Works in two mappings. Placements of both layouts are paired by position in the walk, the third
// of the source with the third of the copy, to tie each clone to its own layout. Source instances
// are then paired with their clones, so that the mount poses can be pointed at the copied weapons.
void Spaceship::cloneInstancesOf(const Spaceship& other)
{
    // The copy's placements are those of its own layout copy, in the same walk order as the source's.
    std::vector<ComponentPlacement*> sourcePlacements;
    std::vector<ComponentPlacement*> ownPlacements;
    other.layout->collectComponents(sourcePlacements, -1);
    layout->collectComponents(ownPlacements, -1);
    std::map<const ComponentPlacement*, const ComponentPlacement*> placementOf;
    // Stops at the shorter list. A source placement left without a partner makes its instance drop
    // out further down.
    for (size_t i = 0; i < sourcePlacements.size() && i < ownPlacements.size(); ++i)
        placementOf[sourcePlacements[i]] = ownPlacements[i];
    std::map<const ShipComponentInstance*, ShipComponentInstance*> cloneOf;
    for (const auto& entry : other.instances) {
        ShipComponentInstance* clone = entry.second->clone(this);
        if (!clone) {
            writeLog("Spaceship: a component instance of unit " + std::to_string(other.id) +
                         " could not be copied; the copy goes without it",
                     "log.txt");
            continue;
        }
        // The clone has to sit on a placement of this ship's layout; one of the source's would
        // dangle as soon as the source is gone or changes its layout.
        const auto found = placementOf.find(entry.second->placement);
        clone->placement = found == placementOf.end() ? nullptr : found->second;
        if (!clone->placement) {
            delete clone; // a placement the copy does not have cannot carry an instance
            continue;
        }
        clone->addListener(this);
        // The number is kept, so findComponentInstance finds the matching component on both ships
        // under the same number.
        instances[entry.first] = clone;
        cloneOf[entry.second] = clone;
    }
    // A pose is copied even when its weapon was dropped or absent; it then carries a null weapon.
    for (const WeaponMountPose& pose : other.mountPoses) {
        const auto found = cloneOf.find(pose.weaponInstance);
        mountPoses.emplace_back(pose, found == cloneOf.end() ? nullptr : found->second);
    }
}

// ---- layout values ----------------------------------------------------------------------------------

ShipHull* Spaceship::getShipHull() const { return layout ? layout->getHull() : nullptr; }

// Looks up the directory's record by the hull's id, as opposed to getShipHull, which hands out the
// layout's own hull object. Null without a hull.
const HullFacts* Spaceship::getHull() const
{
    const ShipHull* hull = getShipHull();
    return hull ? HullDirectory::find(hull->id) : nullptr;
}

// Without facts the profile is cleared rather than left alone, so a ship whose layout changed does
// not keep the wreck data of its former hull.
void Spaceship::takeHullFacts()
{
    const HullFacts* facts = getHull();
    if (!facts) {
        setDestructionProfile(nullptr, nullptr, 0.0f, 0.0f);
        return;
    }
    setDestructionProfile(facts->wreckSkeleton, facts->record, facts->cascadeDuration, facts->modelExchangeDelay);
}

// Recomputes everything that follows from the layout, starting from zero, so it can run any number
// of times. Pass false for resetHitPoints when the current points were just read and must survive;
// the maximum is renewed either way.
void Spaceship::computeLayoutValues(const Faction* faction, bool resetHitPoints)
{
    maximumHitpoints = hullHitpointBonus = shipMass = unarmouredMass = weightBonus = 0.0f;
    reactorOutput = reactorCapacity = totalThrust = warpSpeed = topSpeed = 0.0f;
    absorptionHeavy = absorptionMedium = absorptionLight = 0.0f;
    armorPoints = 0;
    sensorRadius = globalNumber("sensors", "sightRadius");
    hullHitpointBonus = bonusOf(faction, BONUS_HULL_HITPOINTS);
    // With a layout total of 1000, a hit point factor of 2 and a bonus of 0.25 this gives 1.25 * 2
    // * 1000 = 2500.
    maximumHitpoints = (hullHitpointBonus + 1.0f) * getHitpointsFactor() *
                       static_cast<float>(layout->getTotalHullHitpoints());
    hitpointsmax = truncated(maximumHitpoints);
    if (resetHitPoints)
        hitpoints = hitpointsmax;
    weightBonus = bonusOf(faction, BONUS_HULL_WEIGHT);
    // A weight bonus of 0.25 turns a hull mass of 100 into 75. This stays the mass before armour;
    // buildFromComponents puts the armour on top in shipMass.
    unarmouredMass = (1.0f - weightBonus) * layout->getTotalHullMass();
    shipMass = unarmouredMass;
    mass = shipMass;
    takeHullFacts();
    // Before buildFromComponents, which has nothing to sort until the instances exist, and after
    // hitpointsmax, which is shared out among them.
    makeInstances();
    moduleRecords.clear();
    std::vector<LayoutHullBinding*> modules;
    layout->collectModules(modules);
    // A module without a sub layout is recorded as -1 instead of being left out, so entry i keeps
    // belonging to module i of the layout's walk.
    for (const LayoutHullBinding* module : modules)
        moduleRecords.push_back(module && module->getSubLayout() ? module->getSubLayout()->id : -1);
    buildFromComponents(faction);
}

// Shield, engines and armour were handed pointers to these instances, so outside the destructor a
// buildFromComponents has to follow. The visual is fetched through the base class because the
// ship's own getVisual hides one already marked dead, and that one must let go of the weapons too.
void Spaceship::deleteInstances()
{
    // The visual may outlive its ship until the scene's next sync: its turrets let go of their weapons first.
    if (auto* shown = dynamic_cast<SpaceshipVisualView*>(SpaceUnit::getVisual()))
        shown->forgetComponentInstances();
    for (auto& entry : instances)
        delete entry.second;
    instances.clear();
    mountPoses.clear();
}

// A ship without a hull ends up with no instances at all; the callers carry on with an empty map.
void Spaceship::makeInstances()
{
    deleteInstances();
    if (!getShipHull())
        return;
    // The counter starts over with each build instead of running on from the last. Saved and
    // streamed conditions look instances up by their number, so the same layout has to give the
    // same numbers.
    int32_t counter = -1;
    layout->createShpComponentInstances(counter, instances, mountPoses, this, Ogre::Vector3::ZERO,
                                        Ogre::Quaternion::IDENTITY, 0);
    // The ship listens to each of its instances, which is how onWeaponEvent gets called.
    for (auto& entry : instances)
        entry.second->addListener(this);
    bindMountPoses();
}

void Spaceship::bindMountPoses()
{
    // The instantiation leaves the poses unbound; each gets the first weapon made on its mount.
    for (WeaponMountPose& pose : mountPoses) {
        // Cleared first, so a mount on which no weapon was made keeps null; users of the poses
        // have to expect that.
        pose.weaponInstance = nullptr;
        for (const auto& entry : instances) {
            const auto* weapon = dynamic_cast<const WeaponInstance*>(entry.second);
            if (weapon && weapon->mount == pose.mount) {
                pose.weaponInstance = entry.second;
                break;
            }
        }
    }
}

// Hands one instance to the part of the ship its component type belongs to and adds its board area
// to the running sum. An instance without a component adds nothing and later gets no hit points.
void Spaceship::sortInstance(ShipComponentInstance& instance, const Faction* faction, int32_t& boardArea)
{
    ShipComponent* component = instance.getComponent();
    if (!component)
        return;
    switch (component->type) {
    case SHIP_COMPONENT_SHIELD:
        // Made with the first generator, so a ship without generators has a null shield; that is
        // why the rest of the code tests for it.
        if (!shield)
            shield = new ShipShield(this);
        shield->addGenerator(&instance);
        break;
    case SHIP_COMPONENT_ENGINE:
        // An engine without power has no say in the sound. With several powered engines the last
        // one in instance order decides.
        if (const auto* engine = dynamic_cast<const EngineComponent*>(component))
            if (engine->power > 0.0f)
                engineSoundExtension = engine->soundCueExtension;
        engines.addEngine(&instance);
        break;
    case SHIP_COMPONENT_REACTOR:
        // Reactors add up: outputs 10 and 5 with capacities 100 and 50 make 15 per frame and 150
        // in store.
        if (const auto* reactor = dynamic_cast<const EnergyComponent*>(component)) {
            reactorOutput += reactor->output;
            reactorCapacity += reactor->capacity;
        }
        break;
    case SHIP_COMPONENT_DEEPSPACESTRUCTURE:
        if (auto* structure = dynamic_cast<DeepSpaceStructureComponent*>(component))
            structure->resolve(faction);
        break;
    case SHIP_COMPONENT_ARMOR:
        armor->addComponent(&instance);
        break;
    default:
        break;
    }
    // Outside the switch on purpose of the sum: types without a case of their own take up board
    // area too and so get their share of the hit points.
    boardArea += component->getBoardArea();
}

// Rebuilds shield, engines, armour and reactor sums from the instances as they are now. Everything
// it sums or hands pointers to is made anew first, so it can follow any change of the instances.
// It leaves them all at full hit points, so a condition that was read has to be applied after it.
void Spaceship::buildFromComponents(const Faction* faction)
{
    commandMask = 0;
    delete shield;
    shield = nullptr;
    engines = EngineSet();
    armor = std::make_unique<ShipArmor>(faction, layout);
    reactorOutput = reactorCapacity = 0.0f;
    int32_t boardArea = 0;
    for (auto& entry : instances)
        sortInstance(*entry.second, faction, boardArea);
    // From the unarmoured mass, so a rebuild never applies the armour twice.
    shipMass = unarmouredMass * (1.0f + armor->massFactor);
    mass = shipMass;
    // Maximum and absorption are read after the sorting loop, once the armour has all its
    // components.
    armorPoints = truncated(armor->maximum);
    absorptionHeavy = armor->getAbsorption(4, -1);
    absorptionMedium = armor->getAbsorption(3, -1);
    absorptionLight = armor->getAbsorption(2, -1);
    // Whole points per unit of board area: 1000 points over an area of 300 give 3, so a component
    // of area 50 gets 150, and the remainder of the division is not handed out. An area of 0 gives
    // everyone 0 instead of dividing by it.
    const int32_t share = boardArea > 0 ? hitpointsmax / boardArea : 0;
    for (auto& entry : instances) {
        const ShipComponent* component = entry.second->getComponent();
        const int32_t points = boardArea > 0 && component ? component->getBoardArea() * share : 0;
        entry.second->maxHitpoints = points;
        entry.second->hitpoints = points;
    }
    // After the mass is final, since the acceleration depends on it, and after the instances have
    // their points, since their condition bears on the engines; the shield reset follows for the
    // same reason.
    updateVelocities(faction);
    if (shield)
        shield->reset();
    commandMask = 1;
    layout->collectComponentFlags(commandMask);
    // Last, because sortInstance is what picks the extension.
    if (ShipHull* hull = getShipHull())
        hull->selectEngineSoundVariant(engineSoundExtension);
}

// Without a faction the bonuses already in the engine set stay as they are; they are not set to 0.
// The condition readers call this again once they have changed component hit points.
void Spaceship::updateVelocities(const Faction* faction)
{
    if (faction) {
        engines.maxSpeedBonus = bonusOf(faction, BONUS_ENGINE_MAX_SPEED);
        engines.accelerationBonus = bonusOf(faction, BONUS_ENGINE_ACCELERATION);
    }
    // Fills in the top speed and thrust that are read from the engine set below, so the bonuses
    // must be in place before it.
    engines.compute();
    topSpeed = engines.topSpeed;
    impulse = topSpeed;
    acceleration = engines.getAcceleration(shipMass);
    totalThrust = engines.totalThrust;
    // Warp speed scales with the top speed: a factor of 3 and a top speed of 50 give 150.
    warpSpeed = globalNumber("warp", "velocityFactor") * topSpeed;
}

// ---- levels -----------------------------------------------------------------------------------------

void Spaceship::initLevel()
{
    // The level is one below the first stage not yet reached. With stages 0, 100 and 300 for
    // levels 1 to 3, experience 150 passes the first two and fails the third, so the level is 2.
    const int32_t levels = maxLevel();
    for (int32_t c = 1; c <= levels; ++c)
        if (static_cast<int64_t>(experience) < levelStage(c)) {
            level = c - 1;
            return;
        }
}

void Spaceship::checkLevelUp()
{
    // At most one level per call. With 100 needed for level 2 and 300 for level 3, a level 1 ship
    // with 350 points becomes 2 now and 3 at the next call. The maximum is tested first, so no
    // stage beyond it is looked up.
    if (level < maxLevel() && static_cast<int64_t>(experience) >= levelStage(level + 1))
        levelUp();
}

void Spaceship::levelUp()
{
    // Does not check the experience; checkLevelUp does that. The visual is told only while there
    // is a living one.
    level += 1;
    if (SpaceshipVisualView* shown = getVisual())
        shown->showLevelUp();
}

// ---- the frame --------------------------------------------------------------------------------------

void Spaceship::update(GameData* gameData, float dt, bool authoritative)
{
    MovableSpaceUnit::update(gameData, dt, authoritative);
    // Tested after the base step, so a ship that is lost during it does nothing more in this
    // frame.
    if (dead || destroyed)
        return;
    // Only the authoritative side steps the shield, and the collision shape follows right after,
    // so the body matches the shield before any weapon of this ship acts.
    if (shield && authoritative) {
        shield->update(dt);
        swapShapesForShield();
    }
    // Before the instances update, so that each one finds its unpowered flag set for this frame.
    powerInstances();
    if (authoritative) {
        // commandStep takes only the time step, so the game data is lent to it through this member
        // and withdrawn afterwards; outside the step it is null.
        stepGameData = gameData;
        commandStep(dt);
        stepGameData = nullptr;
    }
    // Gathered once per ship and handed to each of its instances.
    std::vector<SpaceUnit*> enemies;
    collectEnemies(gameData, enemies);
    for (auto& entry : instances)
        entry.second->update(dt, gameData, enemies);
}

void Spaceship::powerInstances()
{
    // Once per frame, whatever its length; a drain too high leaves the instance unpowered even when a later,
    // cheaper one still fits.
    energy += reactorOutput;
    // Served in map order. With 10 units in store and drains of 8, 5 and 2, the first leaves 2,
    // the second goes unpowered and the third still runs, leaving 0.
    for (auto& entry : instances) {
        const ShipComponent* component = entry.second->getComponent();
        const float drain = component ? component->energyDrain : 0.0f;
        if (drain <= energy) {
            entry.second->unpowered = false;
            energy -= drain;
        } else {
            entry.second->unpowered = true;
        }
    }
    // The cap comes after the drains, so output beyond the capacity can still be used within the
    // frame: a full store of 100 with output 20 and drains of 30 ends at 90, not at 70.
    energy = std::min(energy, reactorCapacity);
}

// Appends the ships and structures in this ship's system that its faction is at war with. Without
// game data the list stays as it was.
void Spaceship::collectEnemies(GameData* gameData, std::vector<SpaceUnit*>& enemies) const
{
    if (!gameData)
        return;
    const auto consider = [&](SpaceUnit* unit) {
        // A unit of faction -1 is no one's enemy here, whatever the diplomacy says about it.
        if (!unit || unit->factionID == -1 || unit->factionID == factionID)
            return;
        if (unit->unitType != SPACEUNIT_SPACESHIP && unit->unitType != SPACEUNIT_DEEPSPACESTRUCTURE &&
            unit->unitType != SPACEUNIT_STRUCTURE)
            return;
        // Diplomacy is asked last, and so only for units that passed the cheaper tests.
        if (unit->dead || unit->destroyed || unit->ignored ||
            gameData->getDiplomacyStatus(factionID, unit->factionID) != DIPLOMACY_WAR)
            return;
        enemies.push_back(unit);
    };
    // A battle step holds its system's roster; elsewhere the whole match is walked, both in ascending id. In
    // the step the ships of one faction share one list: nothing a ship's own step does changes who is whose
    // enemy, and a unit that joins or leaves the system renews the lists.
    if (const std::vector<SpaceUnit*>* roster = gameData->getStarsystemRoster(locationID)) {
        bool fresh = false;
        std::vector<SpaceUnit*>* shared = gameData->getRosterList(factionID, fresh);
        // The first ship of a faction to ask fills the shared list and the others copy it. The
        // whole of enemies goes into it, so the vector has to come in empty on that path; update
        // passes a new one.
        if (fresh) {
            for (SpaceUnit* unit : *roster)
                if (unit->locationType == LOCATION_STARSYSTEM && unit->locationID == locationID)
                    consider(unit);
            *shared = enemies;
        } else {
            enemies.insert(enemies.end(), shared->begin(), shared->end());
        }
        return;
    }
    for (const auto& entry : gameData->getSpaceUnits()) {
        SpaceUnit* unit = entry.second;
        if (unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == locationID)
            consider(unit);
    }
}

// Relies on stepGameData, which update sets just around this call; called from elsewhere it would
// hand on null game data.
bool Spaceship::commandStep(float dt)
{
    SpaceshipControl::processCommand(*this, stepGameData, dt);
    return true;
}

// Returns the points restored on hull and components together. The sum runs in 64 bits and is
// capped at the end, so many large repairs cannot overflow the result.
int32_t Spaceship::repairFully()
{
    int64_t restored = SpaceUnit::repairFully();
    for (auto& entry : instances)
        restored += entry.second->repair();
    return static_cast<int32_t>(std::min<int64_t>(restored, std::numeric_limits<int32_t>::max()));
}

// Ends the round for the instances, resets the shield and refills the energy store, so nothing
// drained in battle carries over.
void Spaceship::activate()
{
    MovableSpaceUnit::activate();
    for (auto& entry : instances)
        entry.second->onRoundEnd();
    if (shield) {
        shield->reset();
        if (SpaceshipMessageSender* sender = SpaceshipMessageSender::getInstance())
            sender->sendShieldUpdate(*this, truncated(shield->capacity));
    }
    energy = reactorCapacity;
    inService = true;
}

void Spaceship::startWarp(bool authoritative)
{
    // Keeps a second call from sending the message or starting the effect again while the ship is
    // already warping.
    if (moveState == warping)
        return;
    // The authoritative side announces the warp and the other side shows it; a single call never
    // does both.
    if (authoritative) {
        if (SpaceshipMessageSender* sender = SpaceshipMessageSender::getInstance())
            sender->sendWarpStart(*this);
    } else if (SpaceshipVisualView* shown = getVisual()) {
        shown->applyWarpTemplate();
    }
    MovableSpaceUnit::startWarp(authoritative);
}

// Mirrors startWarp but has no test of the move state, so each authoritative call sends the
// message if there is a sender.
void Spaceship::endWarp(bool authoritative)
{
    if (authoritative) {
        if (SpaceshipMessageSender* sender = SpaceshipMessageSender::getInstance())
            sender->sendWarpEnd(*this);
    } else if (SpaceshipVisualView* shown = getVisual()) {
        shown->removeWarpEffect();
    }
    MovableSpaceUnit::endWarp(authoritative);
}

// Passes an event of any of its instances on to the ship's own listeners. They subscribe once to
// the ship and need not follow the instances, which are replaced whenever the layout is computed.
void Spaceship::onWeaponEvent(const WeaponEvent& event, int32_t kind) { notify(event, kind); }

// Also cuts the ship's own subscription to its instances, so no weapon event reaches onWeaponEvent
// until new instances are made.
void Spaceship::clearWeaponListeners()
{
    clearListeners();
    for (auto& entry : instances)
        entry.second->clearListeners();
}

// ---- queries ----------------------------------------------------------------------------------------

std::wstring Spaceship::getDisplayName() const
{
    // A name given to this unit wins, then the layout's name for ships of the local faction, then
    // the localized hull name. With none of these the result is empty.
    if (!name.empty())
        return name;
    // Faction -1 is ruled out separately, so an unowned ship does not pass for the player's own if
    // the local id is -1 as well.
    if (factionID != -1 && factionID == LocalFaction::getId())
        return layout->displayName();
    if (const ShipHull* hull = getShipHull())
        return parseLocalizationTemplate(wideToUtf8(hull->name), false);
    return std::wstring();
}

// Measures in the x-z plane and ignores height. Offsets of 3 and 4 make a distance of 5, which is
// seen with a radius of 6 but not with exactly 5. Whether both units are in the same system is not
// checked, so the caller has to see to that.
bool Spaceship::canSee(const SpaceUnit* other) const
{
    if (!other)
        return false;
    const float dx = other->position.x - position.x;
    const float dz = other->position.z - position.z;
    return std::sqrt(dx * dx + dz * dz) < sensorRadius;
}

// Without a hull the type is -1, which getAttackRange takes as nothing to aim at.
int32_t Spaceship::getTargetType() const
{
    const ShipHull* hull = getShipHull();
    return hull ? hull->targettype : -1;
}

// Appends one wreck per part of the hull's record, each told its part index. They are made with
// plain new, so they belong to whoever holds the list.
void Spaceship::createWrecks(std::vector<SpaceUnit*>& wrecks)
{
    const HullFacts* hull = getHull();
    if (!hull)
        return;
    for (size_t i = 0; i < hull->wreckParts.size(); ++i)
        wrecks.push_back(new ShipWreck(*this, hull, static_cast<int32_t>(i)));
}

// Centred on the destination, not on where the ship is now. Frigates and corvettes have radii of
// their own; any other hull, and a ship without one, gets 5.
Sphere Spaceship::getBoundingSphere() const
{
    const std::string& hull = layout->getHullId();
    const float radius = hull == "Humans/ShipHull/Frigate" ? 4.0f : (hull == "Humans/ShipHull/Corvette" ? 3.0f : 5.0f);
    return Sphere(destination, radius);
}

// An infinite or NaN cost becomes 0, since casting it to an integer is undefined.
int32_t Spaceship::getRace2Cost() const
{
    const float cost = layout->getCost(4);
    return std::isfinite(cost) ? static_cast<int32_t>(cost) : 0;
}

ShipComponentInstance* Spaceship::findComponentInstance(int32_t number) const
{
    const auto found = instances.find(number);
    return found == instances.end() ? nullptr : found->second;
}

// Hit points left as a fraction, 30 of 120 being 0.25. With several components of that number the
// last one in instance order counts. The result is 0 both for a destroyed component and for one
// the ship does not have.
float Spaceship::getComponentCondition(int32_t componentNumber) const
{
    const ShipComponentInstance* last = nullptr;
    for (const auto& entry : instances) {
        const ShipComponent* component = entry.second->getComponent();
        if (component && component->numberId == componentNumber)
            last = entry.second;
    }
    if (!last || last->maxHitpoints == 0)
        return 0.0f;
    return static_cast<float>(last->hitpoints) / static_cast<float>(last->maxHitpoints);
}

// Same rule as getComponentCondition, but matched by component class.
float Spaceship::getComponentClassHealth(int32_t componentClass) const
{
    const ShipComponentInstance* last = nullptr;
    for (const auto& entry : instances) {
        const ShipComponent* component = entry.second ? entry.second->getComponent() : nullptr;
        if (component && component->componentClass == componentClass)
            last = entry.second;
    }
    if (!last || last->maxHitpoints <= 0)
        return 0.0f;
    return static_cast<float>(last->hitpoints) / static_cast<float>(last->maxHitpoints);
}

float Spaceship::getShieldRatio() const { return shield ? shield->getRatio() : 0.0f; }

// How close the ship has to get to use the weapons best suited to the target. 0 means no answer:
// no target, a target without a type, or no weapons.
float Spaceship::getAttackRange(const SpaceUnit* target) const
{
    if (unitType != SPACEUNIT_SPACESHIP || !target)
        return 0.0f;
    const int32_t targetType = target->getTargetType();
    if (targetType == -1)
        return 0.0f;
    // Weapons sorted by fit: primary target type matches, only the secondary matches, neither
    // does. The first list that is not empty decides alone, so a poorly suited weapon never
    // shortens the range of a well suited one.
    std::vector<const ShipComponentInstance*> lists[3];
    for (const auto& entry : instances) {
        const auto* weapon = dynamic_cast<const WeaponComponent*>(entry.second->getComponent());
        if (!weapon || weapon->type != SHIP_COMPONENT_WEAPON)
            continue;
        const int list = weapon->targetPrimary == targetType ? 0 : (weapon->targetSecondary == targetType ? 1 : 2);
        lists[list].push_back(entry.second);
    }
    for (const auto& list : lists) {
        if (list.empty())
            continue;
        float range = std::numeric_limits<float>::max();
        // The shortest reach counts, so that every weapon in the list can fire. Each range is
        // reduced by the weapon's distance from the ship's centre: range 50 at 3 and range 40 at 2
        // give 47 and 38, so the result is 38.
        for (const ShipComponentInstance* instance : list) {
            // The static cast holds because only components that passed the dynamic cast above
            // were put in the lists.
            const auto* weapon = static_cast<const WeaponComponent*>(instance->getComponent());
            range = std::min(range, weapon->range - instance->position.length());
        }
        return range;
    }
    return 0.0f;
}

// The visual hears only of the change from false to true; repeated calls with true stay silent.
void Spaceship::setInOptimalAttackRange(bool flag)
{
    if (flag && !inOptimalAttackRange && unitType == SPACEUNIT_SPACESHIP)
        if (SpaceshipVisualView* shown = getVisual())
            shown->notifyInOptimalAttackRange();
    inOptimalAttackRange = flag;
}

// Null for a visual of another type and for one marked dead, so callers can use the result without
// asking further. Code that must reach a dead visual goes through SpaceUnit::getVisual.
SpaceshipVisualView* Spaceship::getVisual() const
{
    auto* shown = dynamic_cast<SpaceshipVisualView*>(SpaceUnit::getVisual());
    return shown && !shown->isVisualDead() ? shown : nullptr;
}

// The mean position of the units, which must not be null. An empty list gives the origin rather
// than a division by zero.
Ogre::Vector3 unitsCentre(const std::vector<SpaceUnit*>& units)
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (const SpaceUnit* unit : units)
        sum += unit->position;
    return units.empty() ? sum : sum / static_cast<float>(units.size());
}

// ---- components -------------------------------------------------------------------------------------

bool Spaceship::removeComponentByName(GameData* gameData, const std::string& componentName)
{
    // Removes one component per call and prefers a mounted one; the first instance with that name
    // settles which placement goes.
    const ComponentPlacement* placement = nullptr;
    for (const auto& entry : instances) {
        const ShipComponent* component = entry.second->getComponent();
        if (component && component->id == componentName) {
            placement = entry.second->placement;
            break;
        }
    }
    // Nothing mounted has the name, so the carried list is tried. Carried names have no instances
    // and feed no values, so no rebuild is needed.
    if (!placement) {
        const auto carried = std::find(carriedComponents.begin(), carriedComponents.end(), componentName);
        if (carried == carriedComponents.end())
            return false;
        carriedComponents.erase(carried);
        return true;
    }
    // Every instance of the placement goes (symmetry copies too), and no pose keeps a deleted weapon.
    for (auto it = instances.begin(); it != instances.end();) {
        if (it->second->placement != placement) {
            ++it;
            continue;
        }
        for (WeaponMountPose& pose : mountPoses)
            if (pose.weaponInstance == it->second)
                pose.weaponInstance = nullptr;
        delete it->second;
        it = instances.erase(it);
    }
    // The placement may sit in a sub layout, so its own layout is asked to remove it, not the
    // ship's. The instances pointing at it are gone by now, and the pointer must not be used after
    // this.
    if (SpaceshipLayout* owner = placement->layout)
        owner->removeComponent(placement);
    // The shield, engines and armour were handed the deleted instances; the rebuild replaces them
    // with ones made from what is left.
    buildFromComponents(factionIn(gameData));
    return true;
}

// Without game data the rebuild knows no faction, so the armour and engines are set up without its
// bonuses.
bool Spaceship::removeComponentByName(const std::string& componentName)
{
    return removeComponentByName(nullptr, componentName);
}

void Spaceship::addComponent(const std::string& componentName)
{
    // Further names are silently dropped. readCarried refuses a count above the same limit, so a
    // list kept within it here can be read back.
    if (static_cast<int32_t>(carriedComponents.size()) < MAX_COMPONENTS)
        carriedComponents.push_back(componentName);
}

bool Spaceship::hasComponent(const std::string& componentName) const
{
    if (std::find(carriedComponents.begin(), carriedComponents.end(), componentName) != carriedComponents.end())
        return true;
    for (const auto& entry : instances) {
        const ShipComponent* component = entry.second->getComponent();
        if (component && component->id == componentName)
            return true;
    }
    return false;
}

// Keeps a copy of the structure's layout, and puts its name on the carried list so that
// hasComponent reports it.
void Spaceship::mountDeepSpaceStructure(const SpaceshipLayout& carried)
{
    structureLayout = std::make_unique<SpaceshipLayout>(carried);
    addComponent(DEEP_SPACE_STRUCTURE_COMPONENT);
}

// A layout carried by the ship itself goes before that of a mounted component. The pointer stays
// the ship's or the component's property, and mounting another structure or reading the ship again
// makes it stale.
const SpaceshipLayout* Spaceship::getDeepSpaceStructureLayout() const
{
    if (structureLayout)
        return structureLayout.get();
    const DeepSpaceStructureComponent* component = layout->findDeepSpaceStructureComponent();
    return component ? component->getStructureLayout() : nullptr;
}

// ---- rigid body -------------------------------------------------------------------------------------

void Spaceship::enterPhysics(btDynamicsWorld* world)
{
    // Before physicsWorld changes, because freeBody takes an old body out of the world stored
    // there. This also makes a second call harmless to the first body's memory.
    freeBody();
    physicsWorld = world;
    if (!getShipHull())
        return; // no hull, no body
    buildHullShape();
    physicsMotionState = new ShipMotionState(&position, &face, &up);
    // Mass and inertia of 0 go with the kinematic flag below: Bullet does not push this body but
    // reads its pose from the motion state, which is tied to the ship's position, face and up. The
    // body is not added to the world here.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, physicsMotionState, hullShape, btVector3(0, 0, 0));
    rigidBody = new btRigidBody(info);
    rigidBody->setCollisionFlags(rigidBody->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A kinematic body that fell asleep would no longer have its motion state read, so sleeping is
    // turned off.
    rigidBody->setActivationState(DISABLE_DEACTIVATION);
    // A ship with a shield starts with the capsule even if the shield is empty; the next
    // authoritative update swaps in the shape that fits the shield's energy.
    if (shield) {
        buildShieldShape();
        rigidBody->setCollisionShape(shieldShape);
    }
}

// The world passed in may be null. Once the body is removed here it no longer counts as in a
// world, so freeBody does not remove it a second time.
void Spaceship::leavePhysics(btDynamicsWorld* world)
{
    if (world && rigidBody && rigidBody->isInWorld())
        world->removeRigidBody(rigidBody);
    freeBody();
    physicsWorld = nullptr;
}

// The body goes first, since it points at the motion state and the shapes and Bullet owns none of
// them; the children go after the compound that refers to them. Afterwards the ship has no body
// until enterPhysics is called again.
void Spaceship::freeBody()
{
    if (rigidBody && physicsWorld && rigidBody->isInWorld())
        physicsWorld->removeRigidBody(rigidBody);
    delete rigidBody;
    rigidBody = nullptr;
    delete physicsMotionState;
    physicsMotionState = nullptr;
    delete hullShape;
    hullShape = nullptr;
    delete shieldShape;
    shieldShape = nullptr;
    hullChildren.clear();
}

// Builds one compound from the boxes and spheres of the layout's parts, each placed by its pose.
void Spaceship::buildHullShape()
{
    auto* compound = new btCompoundShape();
    hullShape = compound;
    SpaceshipLayout::PartPoses poses;
    layout->computePartPoses(poses, nullptr);
    for (const auto& entry : poses) {
        const MountPose& pose = entry.second;
        btTransform transform;
        transform.setIdentity();
        if (const auto* box = dynamic_cast<const Box*>(entry.first)) {
            // Bullet wants half extents: a box of length 10, height 4 and width 6 becomes (5, 2,
            // 3).
            hullChildren.push_back(std::make_unique<btBoxShape>(
                btVector3(box->length * 0.5f, box->height * 0.5f, box->width * 0.5f)));
            btQuaternion rotation;
            if (box->usesQuaternion) {
                rotation = toBullet(box->quaternionOrientation);
            } else {
                // The pose's angles cross over into Bullet's as the model data expects them.
                const float rollAngle = pose.orientation.getRoll().valueDegrees() + box->orientation.x;
                const float yawAngle = pose.orientation.getYaw().valueDegrees() + box->orientation.y;
                const float pitchAngle = pose.orientation.getPitch().valueDegrees() + box->orientation.z;
                rotation.setEuler(Ogre::Math::DegreesToRadians(rollAngle), Ogre::Math::DegreesToRadians(yawAngle),
                                  Ogre::Math::DegreesToRadians(pitchAngle));
            }
            transform.setRotation(rotation);
            transform.setOrigin(toBullet(pose.position + box->position));
        } else if (const auto* sphere = dynamic_cast<const Sphere*>(entry.first)) {
            hullChildren.push_back(std::make_unique<btSphereShape>(sphere->radius));
            transform.setOrigin(toBullet(pose.position + sphere->center));
        } else {
            // A part of any other kind must not reach addChildShape: no child was made for it, so
            // back() would be the previous part's shape, or nothing at all in an empty list.
            continue;
        }
        // The compound keeps a bare pointer; hullChildren owns the shape. The shapes stay put when
        // that vector grows, because it holds pointers to them.
        compound->addChildShape(transform, hullChildren.back().get());
    }
}

void Spaceship::buildShieldShape()
{
    const ShipHull* hull = getShipHull();
    // Used as they are for the excepted race and for hulls without a model to measure.
    float radius = 2.5f;
    float height = 2.5f;
    if (hull && hull->race != RACE_XOR && hull->model) {
        const Ogre::Vector3 half = hull->model->getMeshHalfSize();
        // Bullet's capsule height runs between the centres of the end caps, so the full length is
        // the height plus twice the radius. Half sizes of 2, 1 and 5 give radius 2.4 and height 6,
        // in all 10.8 along z.
        radius = 1.2f * std::max(half.x, half.y);
        height = 1.2f * half.z;
    }
    shieldShape = new btCapsuleShapeZ(radius, height);
}

// Does nothing if the shape is already in use, so it can be called every frame.
void Spaceship::setBodyShape(btCollisionShape* shape)
{
    if (!rigidBody || !shape || rigidBody->getCollisionShape() == shape)
        return;
    // The world keeps bounds and contacts worked out from the old shape. Taking the body out and
    // adding it again makes Bullet build them anew; a body outside the world is left outside.
    const bool inWorld = physicsWorld && rigidBody->isInWorld();
    if (inWorld)
        physicsWorld->removeRigidBody(rigidBody);
    rigidBody->setCollisionShape(shape);
    if (inWorld)
        physicsWorld->addRigidBody(rigidBody);
}

void Spaceship::swapShapesForShield()
{
    if (!rigidBody || !shield)
        return;
    if (shield->energy > 0.0f) {
        // A shield that came with a rebuild after enterPhysics has no capsule yet, so it is made
        // when first needed.
        if (!shieldShape)
            buildShieldShape();
        setBodyShape(shieldShape);
    } else {
        setBodyShape(hullShape);
    }
}

// ---- forms ------------------------------------------------------------------------------------------

void Spaceship::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    MovableSpaceUnit::exchange(gameData, element, write);
    unsigned int points = experience;
    xmlExchangeUnsigned(element, "experience", points, write, 0);
    experience = points;
    // The file holds only the experience; the level is worked out from it.
    initLevel();
    if (write) {
        if (TiXmlElement* written = xmlExchangeChild(element, "layout", true))
            layout->exchange(written, true, true);
    } else {
        group = nullptr;
        // Without a layout element the ship gets an empty layout, and with it no hull and no
        // instances.
        auto* readLayout = new SpaceshipLayout();
        TiXmlElement* child = element ? element->FirstChildElement("layout") : nullptr;
        if (child && !readLayout->exchange(child, false, true))
            writeLog("Spaceship: the layout of unit " + std::to_string(id) + " was refused", "log.txt");
        // The old instances point into the old layout, so they have to go before it is deleted. A
        // borrowed layout is only let go, and from here on the ship owns the one it read.
        freeBody();
        deleteInstances();
        if (!borrowedLayout)
            delete layout;
        layout = readLayout;
        borrowedLayout = false;
        // Passes false so that the hit points read by the base class are kept. The maximum and the
        // instances this makes are what readCondition works with below.
        computeLayoutValues(factionIn(gameData), false);
    }
    xmlExchangeBool(element, "inOptimalAttackRange", inOptimalAttackRange, write, true);
    exchangeCarried(element, write);
    if (write)
        writeCondition(element);
    else
        readCondition(element, factionIn(gameData));
    if (!write)
        if (const ShipHull* hull = getShipHull())
            personaRace = hull->personaRace;
    unitType = SPACEUNIT_SPACESHIP;
    destroyCountdown = modelExchangeDelay;
    // A ship read as alive but without points is made whole. This has to come after readCondition,
    // which can still restore a small remainder that the scaled value in the file rounded down to
    // 0.
    if (!write && !destroyed && hitpoints <= 0)
        hitpoints = hitpointsmax;
}

void Spaceship::exchangeCarried(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    if (write) {
        for (std::string component : carriedComponents)
            xmlExchangeString(element, "component", component, true, "");
        if (structureLayout)
            structureLayout->exchange(xmlExchangeChild(element, "structureLayout", true), true, true);
        return;
    }
    // Emptied first, so that reading into a ship that already carries something replaces it
    // instead of adding to it. addComponent applies the limit here too.
    carriedComponents.clear();
    for (const TiXmlElement* child = element->FirstChildElement("component"); child;
         child = child->NextSiblingElement("component"))
        addComponent(getElementText(child));
    // A missing or refused element leaves the ship without a carried structure, not with its
    // former one.
    structureLayout.reset();
    if (TiXmlElement* child = element->FirstChildElement("structureLayout")) {
        auto readLayout = std::make_unique<SpaceshipLayout>();
        if (readLayout->exchange(child, false, true))
            structureLayout = std::move(readLayout);
    }
}

// The damage a ship carries: the file's "hitpoints" hold the points divided by the hit point factor, and the
// layout's rebuild on reading makes every component whole, so a damaged ship would come back with fewer
// points, full engines and a full shield. "condition" keeps the exact points and each component's own.
void Spaceship::writeCondition(TiXmlElement* element) const
{
    if (!element)
        return;
    // Built in place: a subtree built aside and inserted would be copied whole.
    TiXmlElement* condition = xmlExchangeChild(element, "condition", true);
    setXmlAttributeInt(condition, "hitpoints", hitpoints);
    // Whole components are written as well: readCondition gives up on the component entries as
    // soon as one of the ship's components is not named.
    for (const auto& entry : instances) {
        TiXmlElement* instance = xmlExchangeChild(condition, "instance", true);
        setXmlAttributeInt(instance, "id", entry.first);
        setXmlAttributeInt(instance, "hitpoints", entry.second->hitpoints);
    }
}

// Needs the instances and maximum already computed and the scaled points already read. It goes
// through the entries twice: once to see that they fit this ship, once to apply them.
void Spaceship::readCondition(const TiXmlElement* element, const Faction* faction)
{
    const TiXmlElement* condition = element ? element->FirstChildElement("condition") : nullptr;
    if (!condition)
        return;  // an older file: the ship as its layout builds it
    int exact = 0;
    // Only points that agree with the file's scaled "hitpoints": an edited value there wins.
    const float factor = getHitpointsFactor();
    // With a factor of 4, 103 points are saved as 25 and come back as 100; 103 lies less than 4
    // above that and is taken. Had the file's value been edited to 50, it would come back as 200,
    // and 103 would be refused.
    if (condition->QueryIntAttribute("hitpoints", &exact) == TIXML_SUCCESS && exact >= hitpoints &&
        exact <= hitpointsmax && static_cast<float>(exact - hitpoints) < factor)
        hitpoints = exact;
    // The game writes an entry for every component; entries written for another build of the layout (other
    // hull data, a tool that builds ships without the hull's weapon mounts) number other components, and
    // taken by number they would wear down whichever component now has that number: such a condition leaves
    // the components whole.
    std::set<int> named;
    for (const TiXmlElement* child = condition->FirstChildElement("instance"); child;
         child = child->NextSiblingElement("instance")) {
        int number = -1;
        if (child->QueryIntAttribute("id", &number) == TIXML_SUCCESS)
            named.insert(number);
    }
    // Each component of the ship has to be named; with components 0, 1 and 2 and entries for 0 and
    // 1 all three stay whole. Surplus entries do not count against the file and are skipped below.
    // Exact hit points accepted above stay in force.
    for (const auto& entry : instances)
        if (!named.count(entry.first)) {
            writeLog("Spaceship: the component condition of unit " + std::to_string(id) +
                         " does not name component " + std::to_string(entry.first) +
                         ": written for another build of its layout, its components are read whole",
                     "log.txt");
            return;
        }
    bool damaged = false;
    for (const TiXmlElement* child = condition->FirstChildElement("instance"); child;
         child = child->NextSiblingElement("instance")) {
        int number = -1;
        int points = 0;
        const auto found = child->QueryIntAttribute("id", &number) == TIXML_SUCCESS ? instances.find(number)
                                                                                    : instances.end();
        if (found == instances.end() || child->QueryIntAttribute("hitpoints", &points) != TIXML_SUCCESS) {
            writeLog("Spaceship: a component condition of unit " + std::to_string(id) + " names no component, ignored",
                     "log.txt");
            continue;
        }
        ShipComponentInstance& instance = *found->second;
        // Held between 0 and the component's own maximum: with a maximum of 120, a value of 150
        // becomes 120 and -5 becomes 0.
        instance.hitpoints = std::max(0, std::min(points, instance.maxHitpoints));
        damaged = damaged || instance.hitpoints != instance.maxHitpoints;
    }
    // With everything whole, the values from computeLayoutValues still hold.
    if (!damaged)
        return;
    // What the components' condition drives, as a hit leaves it.
    updateVelocities(faction);
    if (shield)
        shield->reset();
}

// The order of the fields is the format: readFromBitStream takes them in this same sequence, so a
// change here needs its twin there. Unlike the file, the stream carries the level itself.
void Spaceship::writeToBitStream(BitStream& stream) const
{
    MovableSpaceUnit::writeToBitStream(stream);
    stream.writeBit(inOptimalAttackRange);
    stream.writeUInt32(experience);
    stream.writeInt32(level);
    layout->writeToBitStream(stream);
    armor->writeToBitStream(stream);
    writeCarried(stream);
    writeStreamCondition(stream);
}

bool Spaceship::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!MovableSpaceUnit::readFromBitStream(gameData, stream))
        return false;
    // Read into locals first: if the stream ends here or the layout is refused, the ship keeps its
    // experience, level, layout and instances, and only the base class has taken in new values.
    bool readInRange = true;
    uint32_t readExperience = 0;
    int32_t readLevel = 1;
    if (!stream.readBit(readInRange) || !stream.readUInt32(readExperience) || !stream.readInt32(readLevel)) {
        logNetwork("Spaceship: stream ended before the layout of unit " + std::to_string(id));
        return false;
    }
    std::unique_ptr<SpaceshipLayout> readLayout(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
    if (!readLayout) {
        logNetwork("Spaceship: layout of unit " + std::to_string(id) + " refused");
        return false;
    }
    inOptimalAttackRange = readInRange;
    experience = readExperience;
    level = readLevel;
    // The same teardown order as in exchange. The body is gone afterwards, so the ship has to
    // enter the physics world again.
    freeBody();
    deleteInstances();
    if (!borrowedLayout)
        delete layout;
    layout = readLayout.release();
    borrowedLayout = false;
    // Passes false so that the hit points from the stream stay. The instances it makes must exist
    // before the condition is read at the end.
    computeLayoutValues(factionIn(gameData), false);
    unitType = SPACEUNIT_SPACESHIP;
    // As the saved form has it: a client's copy of a ship comes from here, and its visual takes the time it
    // goes up after its loss from the unit when the visual is made (left at 0 it never explodes).
    destroyCountdown = modelExchangeDelay;
    // The armour as the server has it replaces the one just derived from the layout.
    auto readArmor = std::make_unique<ShipArmor>(stream, layout);
    // On failure the armour derived from the layout stays in place, so the ship is never left
    // without one.
    if (!readArmor->wasReadOk())
        return false;
    armor = std::move(readArmor);
    // The carried components come first because they were written first. If they fail, the
    // condition is not touched, as the stream position would no longer be right.
    return readCarried(stream) && readStreamCondition(stream, factionIn(gameData));
}

void Spaceship::writeStreamCondition(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(instances.size()));
    for (const auto& entry : instances) {
        stream.writeInt32(entry.first);
        stream.writeInt32(entry.second->hitpoints);
    }
}

bool Spaceship::readStreamCondition(BitStream& stream, const Faction* faction)
{
    int32_t count = 0;
    // An entry is two 32-bit integers, hence 64 bits. A refused count ends the read before any
    // memory is sized by it.
    if (!stream.readCount(count, MAX_CONDITION_ENTRIES, 64)) {
        logNetwork("Spaceship: component condition count of unit " + std::to_string(id) + " refused");
        return false;
    }
    // All entries are read before any is applied, so a stream that breaks off leaves the
    // components as they were.
    std::vector<std::pair<int32_t, int32_t>> read(static_cast<size_t>(count));
    for (auto& entry : read)
        if (!stream.readInt32(entry.first) || !stream.readInt32(entry.second)) {
            logNetwork("Spaceship: stream ended inside the component condition of unit " + std::to_string(id));
            return false;
        }
    bool damaged = false;
    // More lenient than readCondition: the entries need not name every component, and those that
    // do fit are applied even when others do not.
    for (const auto& entry : read) {
        const auto found = instances.find(entry.first);
        if (found == instances.end())
            continue;  // a component this copy's layout does not have
        ShipComponentInstance& instance = *found->second;
        instance.hitpoints = std::max(0, std::min(entry.second, instance.maxHitpoints));
        damaged = damaged || instance.hitpoints != instance.maxHitpoints;
    }
    // What the components' condition drives, as a hit leaves it.
    if (damaged) {
        updateVelocities(faction);
        if (shield)
            shield->reset();
    }
    return true;
}

void Spaceship::writeCarried(BitStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(carriedComponents.size()));
    for (const std::string& component : carriedComponents)
        stream.writeCompressedString(component);
    // Tells the reader whether a layout follows; without the bit it could not tell the structure
    // from the condition that comes next.
    stream.writeBit(structureLayout != nullptr);
    if (structureLayout)
        structureLayout->writeToBitStream(stream);
}

// Collects everything in locals and moves it over at the very end, so a false return leaves the
// carried components and structure unchanged.
bool Spaceship::readCarried(BitStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count, MAX_COMPONENTS, 8)) {
        logNetwork("Spaceship: carried component count of unit " + std::to_string(id) + " refused");
        return false;
    }
    std::vector<std::string> readComponents(static_cast<size_t>(count));
    for (std::string& component : readComponents)
        if (!stream.readCompressedString(component)) {
            logNetwork("Spaceship: stream ended inside the components of unit " + std::to_string(id));
            return false;
        }
    bool hasStructure = false;
    if (!stream.readBit(hasStructure)) {
        logNetwork("Spaceship: stream ended before the carried structure of unit " + std::to_string(id));
        return false;
    }
    std::unique_ptr<SpaceshipLayout> readStructure(hasStructure ? SpaceshipLayout::SpaceshipLayoutFromStream(stream)
                                                                : nullptr);
    // The bit promised a layout, so a refused one fails the read; without the bit, null is the
    // proper result and clears a structure carried before.
    if (hasStructure && !readStructure)
        return false;
    carriedComponents = std::move(readComponents);
    structureLayout = std::move(readStructure);
    return true;
}
