/*
 * Mends damaged friends one at a time, driven by onRoundEnd: it checks the current target, repairs
 * or drops it, searches for another when none is left and docks the one found. The state kept
 * between rounds is targetUnitId and docked. The target is looked up by id again each round, so a
 * unit that has left the match is noticed instead of being reached through an old pointer. Changes
 * are made to the server's match first and then announced through RepairServices.
 */
#include "ships/RepairModuleInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/DockPosition.h"
#include "ships/FreePositionSearch.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/RepairModuleComponent.h"
#include "ships/RepairServices.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"

namespace {
// Returns the slot by reference, so install assigns through the call and get reads the same
// pointer; it is null until something is installed.
RepairServices*& servicesSlot()
{
    static RepairServices* installed = nullptr;
    return installed;
}

// The repair module types of the component data.
constexpr int32_t kRepairsShips = 1;
constexpr int32_t kRepairsStructures = 2;

bool isShipKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The hit points one round mends: the component's value truncated; nothing for a value a file got wrong.
int64_t repairAmount(const RepairModuleComponent& component)
{
    // Negated so that NaN, which fails every comparison, also gives 0.
    if (!(component.value > 0.0f))
        return 0;
    // The cap keeps infinity and huge values away from the cast, which would be undefined for
    // them; 12.9 mends 12.
    return component.value < static_cast<float>(std::numeric_limits<int32_t>::max())
               ? static_cast<int64_t>(component.value)
               : std::numeric_limits<int32_t>::max();
}
} // namespace

void RepairServices::install(RepairServices* services) { servicesSlot() = services; }
RepairServices* RepairServices::get() { return servicesSlot(); }

const char* const RepairModuleInstance::DOCK_POSE = "dockpos";

RepairModuleInstance::RepairModuleInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                                           const Ogre::Vector3& position)
    : ShipComponentInstance(position, counter, placement, owner)
{
}

RepairModuleInstance::RepairModuleInstance(const RepairModuleInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner), targetUnitId(source.targetUnitId), docked(false)
{
    // The copy has docked nothing yet: it docks its target again at the next round end.
}

ShipComponentInstance* RepairModuleInstance::clone(SpaceUnit* newOwner) const
{
    // Gives null instead of throwing when the object's memory cannot be allocated.
    return new (std::nothrow) RepairModuleInstance(*this, newOwner);
}

const RepairModuleComponent* RepairModuleInstance::repairComponent() const
{
    // Null when the component is absent or of another class; the callers then repair nothing.
    return dynamic_cast<const RepairModuleComponent*>(getComponent());
}

void RepairModuleInstance::onRoundEnd()
{
    if (!owner || owner->locationType != LOCATION_STARSYSTEM || !repairComponent())
        return;
    RepairServices* services = RepairServices::get();
    GameData* match = services ? services->getServerGameData() : nullptr;
    // A client's copy of the carrier leaves the docking to the server's.
    if (!match || match->getSpaceUnit(owner->id) != owner)
        return;
    if (targetUnitId != -1) {
        const SpaceUnit* target = match->getSpaceUnit(targetUnitId);
        if (!target || !isRepairable(*target))
            targetUnitId = -1;
        else
            repairStep(*match);
    }
    // Tested afresh, not as an else, because the step above may just have dropped or finished its
    // target. The next unit is then found and docked in the same round, and first mended in the
    // following one.
    if (targetUnitId == -1) {
        docked = false;
        targetUnitId = findTarget(*match);
    }
    // Also reached by a copy, which keeps the target's id but not the docking.
    if (targetUnitId != -1 && !docked)
        if (SpaceUnit* target = match->getSpaceUnit(targetUnitId))
            dock(*target);
}

void RepairModuleInstance::repairStep(GameData& gameData)
{
    SpaceUnit* target = gameData.getSpaceUnit(targetUnitId);
    const RepairModuleComponent* component = repairComponent();
    if (!target || !component) {
        targetUnitId = -1;
        return;
    }
    // Summed in 64 bits, since two large 32-bit values could overflow. With 90 of 100 hit points
    // and a value of 25.7, the sum is 115 and the target ends at 100.
    const int64_t mended = static_cast<int64_t>(target->hitpoints) + repairAmount(*component);
    target->hitpoints = static_cast<int32_t>(std::min<int64_t>(mended, target->hitpointsmax));
    if (RepairServices* services = RepairServices::get())
        services->sendHitpointUpdate(*target);
    if (target->hitpoints >= target->hitpointsmax) {
        // Only the id is cleared here; docked stays set until onRoundEnd sees that there is no
        // target.
        targetUnitId = -1;
        release(gameData, *target);
    }
}

int32_t RepairModuleInstance::findTarget(GameData& gameData) const
{
    if (!owner)
        return -1;
    GameData::UnitMap units;
    gameData.getSpaceUnitsInStarsystem(units, owner->locationID);
    // The first match wins, neither the nearest nor the most damaged unit.
    for (const auto& entry : units)
        if (entry.second && isRepairable(*entry.second))
            return entry.first;
    return -1;
}

bool RepairModuleInstance::isRepairable(const SpaceUnit& unit) const
{
    const RepairModuleComponent* component = repairComponent();
    if (!component || !owner || unit.factionID != owner->factionID)
        return false;
    // A module type other than 1 or 2, such as the default -1, matches no unit, so the module
    // never finds a target.
    const bool kindMatches =
        (unit.unitType == SPACEUNIT_SPACESHIP && component->repairModuleType == kRepairsShips) ||
        ((unit.unitType == SPACEUNIT_STRUCTURE || unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE) &&
         component->repairModuleType == kRepairsStructures);
    // A unit that has left the carrier's star system is out of reach whatever its coordinates say.
    if (!kindMatches || unit.locationType != owner->locationType || unit.locationID != owner->locationID)
        return false;
    // Squares are compared to avoid a root, and strictly: with radius 10, a unit exactly 10 away
    // fails, as 100 < 100 is false. The negation also turns away NaN coordinates.
    if (!(owner->position.squaredDistance(unit.position) < component->radius * component->radius))
        return false;
    // Compared without dividing: a maximum of 0 never qualifies.
    return unit.hitpointsmax > 0 && unit.hitpoints < unit.hitpointsmax;
}

void RepairModuleInstance::dock(SpaceUnit& target)
{
    // Set before the early returns, so that a carrier without a hull or dock pose is not tried
    // again every round.
    docked = true;
    // A null owner ends here too: the cast passes null on, no hull is found, and the owner is not
    // used below.
    const auto* carrier = dynamic_cast<const Spaceship*>(owner);
    const ShipHull* hull = carrier ? carrier->getShipHull() : nullptr;
    if (!hull)
        return;
    const auto pose = hull->getDockPositions().find(DOCK_POSE);
    // Without a dock the target is mended where it stands.
    if (pose == hull->getDockPositions().end())
        return;
    const Ogre::Quaternion turn = owner->getOrientation();
    // The pose is relative to the carrier, so its offset is turned before it is added. For a
    // carrier at (100, 0, 0) turned 90 degrees about y, a pose at (0, 0, 10) lands at (110, 0, 0).
    const Ogre::Vector3 place = owner->position + turn * pose->second.position;
    const Ogre::Quaternion orientation = turn * pose->second.orientation;
    target.setPosition(place);
    target.setOrientation(orientation);
    // Units that can move also get the dock as their destination, so that it agrees with their new
    // position.
    if (isShipKind(target.unitType))
        if (auto* mover = dynamic_cast<MovableSpaceUnit*>(&target))
            mover->setDestination(place);
    if (RepairServices* services = RepairServices::get())
        services->sendDockingUpdate(target, place, orientation);
}

void RepairModuleInstance::release(GameData& gameData, SpaceUnit& target)
{
    if (!owner)
        return;
    // The search gets the target's bounding radius, so the room sought fits its size; the
    // orientation is left as it is.
    target.setPosition(FreePositionSearch::find(gameData, owner->locationID, owner->position,
                                                target.getBoundingSphere().radius));
    if (RepairServices* services = RepairServices::get())
        services->sendDockingUpdate(target, target.position, target.getOrientation());
}
