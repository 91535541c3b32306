/*
 * Runs one mounted weapon: each update picks a target, turns the turret to where that target is
 * expected to be and, when the timers allow, reports a shot through notify. Control passes from
 * update to chooseTarget and then to engage, which calls predictedPoint, turnTurret,
 * spreadDirection and fire in that order. The target id, the two timers, the shot count and the
 * charging flag carry the cycle from one update to the next. No projectile is created here; that
 * is left to the listeners. A free function at the end picks a faction's default weapon for a
 * mount type.
 */
#include "ships/WeaponInstance.h"

#include <cmath>

#include <OgreMath.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "ships/BeamProjectile.h"
#include "ships/BestTechnology.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponEvent.h"
#include "ships/WeaponMount.h"

WeaponInstance::WeaponInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                               const WeaponMount* mount, const Ogre::Vector3& moduleOffset, int32_t side)
    : ShipComponentInstance(moduleOffset, counter, placement, owner), mount(mount)
{
    // Only the mount's own position is mirrored, not the module offset: mount z 2 with offset z 5
    // gives 7, on side 1 it gives 3. Without a mount the weapon sits at the offset.
    Ogre::Vector3 onMount = mount ? mount->position : Ogre::Vector3::ZERO;
    if (side == 1)
        onMount.z = -onMount.z;
    position = onMount + moduleOffset;
}

// The beam stays with the battle physics and the model with the source's visual: the copy has neither.
WeaponInstance::WeaponInstance(const WeaponInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner), mount(source.mount), fireTimer(source.fireTimer),
      salveTimer(source.salveTimer), salveCount(source.salveCount), chargeOffset(source.chargeOffset),
      charging(source.charging), aimDirection(source.aimDirection), aimUp(source.aimUp), targetId(source.targetId)
{
}

WeaponInstance::~WeaponInstance()
{
    // Sent even without a current beam: older beams of this weapon may still be alive in the physics.
    WeaponEvent event;
    event.component = getComponent();
    event.ship = owner;
    event.weaponIndex = instanceNumber;
    event.weaponInstance = this;
    event.targetId = -1;
    event.beamId = currentBeam ? currentBeam->id : -1;
    // Has to run in this destructor: the listener list sits in a base class and is still intact
    // here. Listeners get a pointer to this object and must not keep it.
    notify(event, EVENT_STOPPED);
    currentBeam = nullptr;
    // The client's model is marked dead by its owner, the ship's visual, which outlives no instance.
    model = nullptr;
}

ShipComponentInstance* WeaponInstance::clone(SpaceUnit* newOwner) const { return new WeaponInstance(*this, newOwner); }

const WeaponComponent* WeaponInstance::getWeapon() const
{
    // Null covers both an absent component and one of another kind, so callers need a single test.
    const ShipComponent* component = getComponent();
    if (!component || component->type != SHIP_COMPONENT_WEAPON)
        return nullptr;
    return dynamic_cast<const WeaponComponent*>(component);
}

// ---- geometry ---------------------------------------------------------------------------------------

Ogre::Quaternion WeaponInstance::mountOrientation() const
{
    // A mount read without an orientation holds the zero quaternion: it means no turn.
    if (!mount)
        return Ogre::Quaternion::IDENTITY;
    // A copy, because the mount belongs to the hull and must not be changed by the normalising
    // below.
    Ogre::Quaternion orientation = mount->orientation;
    // Written as a negated comparison so that a NaN norm also ends as no turn.
    if (!(orientation.Norm() > 1e-6f) || orientation.isNaN())
        return Ogre::Quaternion::IDENTITY;
    orientation.normalise();
    return orientation;
}

Ogre::Vector3 WeaponInstance::getWorldDirection() const
{
    const Ogre::Quaternion ship = owner ? owner->getOrientation() : Ogre::Quaternion::IDENTITY;
    // The right-hand factor acts first: the aim is turned from the mount's frame into the ship's
    // and then into the world. Without an owner only the mount's turn applies.
    return (ship * mountOrientation()) * aimDirection;
}

bool WeaponInstance::isInRange(const SpaceUnit* unit) const
{
    const WeaponComponent* weapon = getWeapon();
    if (!unit || !weapon)
        return false;
    // Measured from the weapon, not from the ship's centre, so two weapons of one ship can differ
    // on the same unit. A unit exactly at the range counts as inside.
    return getWorldPosition().distance(unit->position) <= weapon->range;
}

bool WeaponInstance::isBetterTarget(const SpaceUnit* current, const SpaceUnit* candidate) const
{
    if (!candidate)
        return false;
    if (!current)
        return true;
    const ShipComponent* component = getComponent();
    if (!component)
        return false;
    // The checks go down the ranks, so each return settles one tie: two primaries, two secondaries
    // or two others all keep the current target, while a primary candidate replaces a secondary
    // one.
    if (current->getTargetType() == component->targetPrimary)
        return false;
    if (candidate->getTargetType() == component->targetPrimary)
        return true;
    if (current->getTargetType() == component->targetSecondary)
        return false;
    return candidate->getTargetType() == component->targetSecondary;
}

// ---- targeting --------------------------------------------------------------------------------------

bool WeaponInstance::isStrikable(const SpaceUnit& unit)
{
    return unit.unitType == SPACEUNIT_SPACESHIP || unit.unitType == SPACEUNIT_STRUCTURE ||
           unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

SpaceUnit* WeaponInstance::orderedTarget(GameData* gameData) const
{
    if (!owner || !gameData || owner->getCommands().empty())
        return nullptr;
    // Only the command at the front counts; an attack order further back has no effect on the
    // weapon yet.
    const UnitCommand& command = owner->getCommands().front();
    if (command.type != UNITCOMMAND_ATTACK)
        return nullptr;
    SpaceUnit* unit = gameData->getSpaceUnit(command.targetID);
    // Only ships and structures have a body for a shot to strike: an order at a planet would have the weapon
    // fire at it for the whole battle without a hit while the enemy ships around go untouched; its weapons
    // choose among those instead, and the order still takes the ship there.
    if (!unit || !isStrikable(*unit))
        return nullptr;
    return isInRange(unit) ? unit : nullptr;
}

SpaceUnit* WeaponInstance::rememberedTarget(GameData* gameData)
{
    if (targetId == -1)
        return nullptr;
    // Looked up by id on each update, so a unit the game data no longer finds simply ends the
    // memory instead of leaving a stale pointer.
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(targetId) : nullptr;
    if (unit && !unit->destroyed && isInRange(unit))
        return unit;
    targetId = -1;
    return nullptr;
}

SpaceUnit* WeaponInstance::scannedTarget(const std::vector<SpaceUnit*>& candidates) const
{
    const ShipComponent* component = getComponent();
    const WeaponComponent* weapon = getWeapon();
    if (!weapon)
        return nullptr;
    // The muzzle stays put while the candidates are walked: measured from once, not once per candidate.
    const Ogre::Vector3 muzzle = getWorldPosition();
    SpaceUnit* firstSecondary = nullptr;
    SpaceUnit* firstOther = nullptr;
    // One pass in list order, not by distance: the first primary in range wins at once, else the
    // first secondary, else the first of the rest. With an other A, secondaries B and C in range
    // the result is B; a primary D after them would win instead.
    for (SpaceUnit* unit : candidates) {
        // The negated comparison also skips a unit whose distance is NaN.
        if (!unit || !(muzzle.distance(unit->position) <= weapon->range))
            continue;
        const int32_t type = unit->getTargetType();
        // component cannot be null here, since getWeapon found a weapon through it.
        if (type == component->targetPrimary)
            return unit;
        if (type == component->targetSecondary) {
            if (!firstSecondary)
                firstSecondary = unit;
        } else if (!firstOther) {
            firstOther = unit;
        }
    }
    return firstSecondary ? firstSecondary : firstOther;
}

SpaceUnit* WeaponInstance::chooseTarget(GameData* gameData, const std::vector<SpaceUnit*>& candidates)
{
    // An order outranks the remembered target. engage then stores the ordered unit's id, so after
    // the order ends the weapon stays with that unit while it lives and is in range.
    if (SpaceUnit* ordered = orderedTarget(gameData)) {
        targetId = -1;
        return ordered;
    }
    // Comes before the scan, so a weapon does not switch when a better type of target enters its
    // range.
    if (SpaceUnit* remembered = rememberedTarget(gameData))
        return remembered;
    return scannedTarget(candidates);
}

// ---- the firing routine -----------------------------------------------------------------------------

void WeaponInstance::update(float dt, GameData* gameData, const std::vector<SpaceUnit*>& candidates)
{
    // A dead beam is let go before anything else, so that its id is no longer reported as the
    // current one.
    if (currentBeam && currentBeam->isDead())
        currentBeam = nullptr;
    // The timers run without a target too and may fall far below zero, so an idle weapon goes on
    // reloading.
    fireTimer -= dt;
    salveTimer -= dt;
    const WeaponComponent* weapon = getWeapon();
    if (!weapon || !owner) {
        targetId = -1;
        return;
    }
    SpaceUnit* target = chooseTarget(gameData, candidates);
    // Needed although the candidates are enemies at war: an ordered or remembered unit does not
    // come from that list, and diplomacy can change while a target is held. A target that fails
    // ends this update without a second choice.
    if (!target || target->factionID < 0 || !gameData ||
        gameData->getDiplomacyStatus(owner->factionID, target->factionID) != DIPLOMACY_WAR) {
        targetId = -1;
        return;
    }
    engage(*weapon, target);
}

void WeaponInstance::engage(const WeaponComponent& weapon, SpaceUnit* target)
{
    targetId = target->id;
    // The cooldown starts in the first update with a target after the last shot of a salvo. With
    // salve 3, salveCooldown 0.5 and cooldown 4, three shots leave about 0.5 apart, then the timer
    // is set to 4.
    if (salveCount >= weapon.salve) {
        fireTimer = weapon.cooldown;
        salveCount = 0;
        // Shifts the start of the next salvo by up to 0.1 either way: with cooldown 4 and offset
        // 0.05 the weapon is ready after about 3.95.
        chargeOffset = static_cast<float>(randomInt(-100, 100)) * 0.001f;
    }
    // Charging is reported once per salvo, when the timer drops below chargeTime: with cooldown 4
    // and chargeTime 1.5, about 2.5 after the cooldown began. The flag stays set until a shot
    // leaves, even if the target changes. The first salvo of a new weapon has no charging event,
    // as its timer starts at 0.
    if (!charging && chargeOffset < fireTimer && 0.0f < weapon.chargeTime && weapon.chargeTime > fireTimer &&
        salveCount == 0) {
        WeaponEvent event;
        event.component = &weapon;
        event.ship = owner;
        event.weaponIndex = instanceNumber;
        event.weaponInstance = this;
        event.targetId = target->id;
        event.beamId = -1;
        notify(event, EVENT_CHARGING);
        charging = true;
    }
    const Ogre::Vector3 point = predictedPoint(weapon, target);
    turnTurret(point);
    const Ogre::Vector3 muzzle = getWorldPosition();
    Ogre::Vector3 aim = point - muzzle;
    // A target exactly at the muzzle gives no line: the turret's own direction stands in.
    aim = aim.squaredLength() > 0.0f ? aim.normalisedCopy() : getWorldDirection().normalisedCopy();
    // Drawn on each update with a target, whether or not a shot follows; moving it into the branch
    // below would change the sequence of random numbers.
    const Ogre::Vector3 direction = spreadDirection(weapon, aim);
    // fireTimer opens the salvo and stays below the offset during it, so salveTimer alone spaces
    // the remaining shots.
    if (fireTimer <= chargeOffset && salveTimer <= 0.0f) {
        ++salveCount;
        salveTimer = weapon.salveCooldown;
        charging = false;
        fire(weapon, target, muzzle, direction);
    }
}

Ogre::Vector3 WeaponInstance::predictedPoint(const WeaponComponent& weapon, const SpaceUnit* target) const
{
    const Ogre::Vector3 targetPosition = target->position;
    const float speed = target->unitType == SPACEUNIT_SPACESHIP ? target->velocity : 0.0f;
    // One estimate from the present distance, without refinement: a ship 100 away moving at 10,
    // shot at with velocity 50, gives a flight time of 2 and a point 20 ahead of it. A weapon
    // velocity of 0 means no lead.
    const float flightTime = weapon.velocity != 0.0f ? targetPosition.distance(owner->position) / weapon.velocity : 0.0f;
    const Ogre::Vector3 predicted = targetPosition + target->face * speed * flightTime;
    // A broken speed or facing from outside must not send a NaN shot.
    return predicted.isNaN() ? targetPosition : predicted;
}

void WeaponInstance::turnTurret(const Ogre::Vector3& point)
{
    const Ogre::Quaternion frame = owner->getOrientation() * mountOrientation();
    // aimDirection is kept in the mount's frame, so the world line is turned back through ship and
    // mount. The turret reaches it at once; there is no turning speed.
    Ogre::Vector3 local = frame.Inverse() * (point - getWorldPosition());
    if (!(local.squaredLength() > 0.0f) || local.isNaN())
        return;
    local.normalise();
    // The same turn is applied to aimUp, which keeps its angle to the aim direction; normalising
    // stops rounding errors from building up over many updates.
    const Ogre::Quaternion turn = aimDirection.getRotationTo(local);
    aimDirection = local;
    aimUp = turn * aimUp;
    aimUp.normalise();
}

Ogre::Vector3 WeaponInstance::spreadDirection(const WeaponComponent& weapon, const Ogre::Vector3& aim) const
{
    const float r = randomFloat(-1.0f, 1.0f);
    // With a variance of 4, r = 0.5 gives 2 degrees and r = -0.5 gives 0, so about half of the
    // shots keep the exact aim line.
    float angle = r * weapon.variance;
    if (angle < 0.0f)
        angle = 0.0f;
    std::string race = "unknown";
    if (const auto* ship = dynamic_cast<const Spaceship*>(owner)) {
        if (const ShipHull* hull = ship->getShipHull())
            race = raceTypeToString(hull->race);
    }
    const float v = Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "defaultWeaponVariance", race);
    const float x = randomFloat(-v, v);
    const float y = randomFloat(-v, v);
    const float z = randomFloat(-v, v);
    // After normalising only the axis's direction counts, not the size of v. When v is 0 the draw
    // is the zero vector, which cannot be normalised, so a fixed axis stands in.
    Ogre::Vector3 axis(x, y, z);
    if (axis.squaredLength() > 0.0f)
        axis.normalise();
    else
        axis = Ogre::Vector3::UNIT_X;
    // The angle is the most a shot can stray: an axis close to the aim line itself bends it less.
    return Ogre::Quaternion(Ogre::Degree(angle), axis) * aim;
}

void WeaponInstance::fire(const WeaponComponent& weapon, SpaceUnit* target, const Ogre::Vector3& start,
                          const Ogre::Vector3& direction)
{
    WeaponEvent event;
    event.component = &weapon;
    event.ship = owner;
    event.weaponIndex = instanceNumber;
    // A bullet is described by its line of flight, a beam by its instance and target id, so the
    // spread direction does not reach beam listeners.
    if (weapon.weaponType == 0) {
        event.start = start;
        event.direction = direction;
        notify(event, EVENT_FIRED);
    } else if (weapon.weaponType == 1) {
        event.weaponInstance = this;
        event.targetId = target->id;
        event.beamId = -1;
        notify(event, EVENT_FIRED);
    }
    // Rockets run the same cycle but send no shot.
}

// ---- default weapon ---------------------------------------------------------------------------------

const ShipComponent* findDefaultWeapon(int32_t mountType, const Faction* faction)
{
    if (!faction)
        return nullptr;
    ResourceMananger* registry = ResourceMananger::getSingleton();
    ResourceTable<ShipComponent>* components = registry->getTable<ShipComponent>("ShipComponents");
    if (!components)
        return nullptr;
    // Collected first: the group look-ups must not run inside the table's walk.
    std::vector<ShipComponent*> fitting;
    for (ShipComponent* component = components->first(); component; component = components->next()) {
        if (component->type == SHIP_COMPONENT_WEAPON && component->mountType == mountType &&
            faction->hasTechnology(component->getTechnology()))
            fitting.push_back(component);
    }
    for (ShipComponent* component : fitting) {
        auto* group = registry->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", component->groupid);
        // A weapon whose group is not found, or whose group yields no researched member, is passed
        // over and the next fitting one is tried.
        if (!group)
            continue;
        // The result can differ from the component that fitted: that one only leads to the group,
        // and the group's best member is returned.
        if (const ShipComponent* best = findBestTechnologyUpToMaxLevel(*group, *faction))
            return best;
    }
    return nullptr;
}
