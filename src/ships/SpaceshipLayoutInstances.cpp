// The two walks of a layout tree for its unit: the component instances with the weapon mount poses, and
// the poses of the hull models' collision shapes. Both run depth first and skip modules without a mount.
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <OgreMath.h>

#include "core/Logging.h"
#include "core/Shape.h"
#include "core/Utilities.h"
#include "ships/MinerInstance.h"
#include "ships/ModuleMount.h"
#include "ships/RepairModuleInstance.h"
#include "ships/ShieldComponentInstance.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "ships/WeaponMountType.h"

namespace {
constexpr int32_t HULL_XOR_HULL = 3;

// A layout's unbound weapon is the same for every ship built on it: a match of thousands of such ships would
// write the same line thousands of times, so each distinct line is written once per run.
void logOnce(const std::string& line)
{
    static std::mutex mutex;
    static std::set<std::string> written;
    // Tested before the line is remembered: a line met while logging is off is not marked as
    // written and can still appear once logging is on.
    if (!isLoggingEnabled())
        return;
    {
        // The lock covers only the set. It is released before writeLog, so threads do not wait for
        // each other's file output here.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!written.insert(line).second)
            return;
    }
    writeLog(line, "log.txt");
}

constexpr int32_t HULL_XOR_MODULE = 4;
constexpr int32_t HULL_XOR_STRUCTURE = 5;

// On these hull types weapons are not bound to a mount by their board cell;
// createPlacementInstance passes them over and createXorWeapons deals them out in order instead.
bool isXorHullType(int32_t hulltype)
{
    return hulltype == HULL_XOR_HULL || hulltype == HULL_XOR_MODULE || hulltype == HULL_XOR_STRUCTURE;
}

// The map owns its instances. A new key starts as a null slot, for which delete does nothing; a
// number already present has its old instance destroyed, so pointers to that one become invalid.
void store(SpaceshipLayout::InstanceMap& instances, ShipComponentInstance* instance)
{
    ShipComponentInstance*& slot = instances[instance->instanceNumber];
    delete slot;
    slot = instance;
}

const Ogre::Quaternion& halfTurnAboutY()
{
    static const Ogre::Quaternion turn(Ogre::Degree(180.0f), Ogre::Vector3::UNIT_Y);
    return turn;
}
} // namespace

// Counter, instances and mountPoses are handed down by reference, so the whole tree fills one set.
// A layout handles its own placements first, then its modules, then its XOR weapons and mount
// poses; module poses therefore stand before those of the layout that carries them.
void SpaceshipLayout::createShpComponentInstances(int32_t& counter, InstanceMap& instances,
                                                  std::vector<WeaponMountPose>& mountPoses, SpaceUnit* owner,
                                                  const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                                  int32_t side) const
{
    // A layout whose hull was not found makes no instances: nothing would say where they sit.
    if (!hull)
        return;
    Ogre::Vector3 base = position;
    Ogre::Quaternion turn = orientation;
    if (const ModuleMount* own = hull->getOwnModuleMount()) {
        // Shifts the hull so that its own mount point, not its origin, lands on the given
        // position. With position (10,0,0), no rotation and an own mount at (0,0,5), base becomes
        // (10,0,-5). This must use the incoming turn, so it comes before turn is multiplied by the
        // mount's orientation.
        base = base + turn * (-1.0f * own->getPosition(hull->moduletype));
        turn = turn * own->getOrientation(hull->moduletype);
    }
    for (const auto& placement : components)
        createPlacementInstance(*placement, counter, instances, owner, base, side);
    for (const auto& binding : modules) {
        if (!binding->mount || !binding->subLayout)
            continue;
        const Ogre::Vector3 moduleOrigin = binding->mount->getPosition(binding->getModulePurpose()) + base;
        // A module takes the side of the mount it sits on, not the side passed to this layout.
        binding->subLayout->createShpComponentInstances(counter, instances, mountPoses, owner, moduleOrigin, turn,
                                                        binding->getMountSide());
    }
    // The weapons are collected from the modules as well, so one call on the carrying hull covers
    // the subtree.
    if (hull->hulltype == HULL_XOR_HULL)
        createXorWeapons(counter, instances, owner, base, side);
    ShipHull::MountLists mounts;
    hull->collectWeaponMounts(mounts);
    // Each mount of the hull gets a pose whether or not a weapon was bound to it.
    for (const auto& type : mounts)
        for (const WeaponMount* mount : type.second)
            mountPoses.emplace_back(base, mount, side);
}

void SpaceshipLayout::createPlacementInstance(const ComponentPlacement& placement, int32_t& counter,
                                              InstanceMap& instances, SpaceUnit* owner, const Ogre::Vector3& base,
                                              int32_t side) const
{
    switch (placement.component->type) {
    case SHIP_COMPONENT_WEAPON:
        // No instance is made here for a weapon on an XOR hull; making one would give the weapon a
        // second instance when createXorWeapons runs.
        if (!isXorHullType(hull->hulltype))
            createWeaponOnBoardMount(placement, counter, instances, owner, base, side);
        return;
    case SHIP_COMPONENT_SHIELD:
        store(instances, new ShieldComponentInstance(counter, &placement));
        return;
    case SHIP_COMPONENT_REPAIRMODULE:
        store(instances, new RepairModuleInstance(owner, counter, &placement, base));
        return;
    case SHIP_COMPONENT_MINER:
        store(instances, new MinerInstance(base, counter, &placement, owner));
        return;
    default:
        store(instances, new ShipComponentInstance(base, counter, &placement, owner));
        return;
    }
}

void SpaceshipLayout::createWeaponOnBoardMount(const ComponentPlacement& placement, int32_t& counter,
                                               InstanceMap& instances, SpaceUnit* owner, const Ogre::Vector3& base,
                                               int32_t side) const
{
    // Null means that no mount of the hull matches this placement. The weapon then stays in the
    // layout but gets no instance.
    const WeaponMount* mount = isWeaponOnMount(placement);
    if (!mount) {
        // The line names only mount type, cell and hull, nothing of the single ship, so ships
        // built on the same layout produce identical text and logOnce can drop the repeats.
        logOnce("WeaponMountData for type '" + weaponMountTypeName(placement.component->mountType) + "' at point '" +
                "Point: (" + std::to_string(placement.x) + "," + std::to_string(placement.y) + ")" +
                "' not found on hull '" + hull->id + "'");
        return;
    }
    store(instances, new WeaponInstance(owner, counter, &placement, mount, base, side));
    // One placed weapon also appears on the mounts listed as symmetry copies, of the same mount
    // type. With two copy ids that both exist there are three instances, all pointing to the same
    // placement; an id the hull does not have is skipped.
    for (int32_t copyId : mount->symmetryCopies)
        if (const WeaponMount* copy = hull->getWeaponMount(mount->type, copyId))
            store(instances, new WeaponInstance(owner, counter, &placement, copy, base, side));
}

void SpaceshipLayout::createXorWeapons(int32_t& counter, InstanceMap& instances, SpaceUnit* owner,
                                       const Ogre::Vector3& base, int32_t side) const
{
    std::vector<ComponentPlacement*> weapons;
    collectComponents(weapons, SHIP_COMPONENT_WEAPON);
    ShipHull::MountLists mounts;
    hull->collectWeaponMounts(mounts);
    // Next free position per mount type, starting at 0. With two mounts of a type and three
    // weapons for it, the weapons draw 0, 1 and 2; the third finds no mount and gets no instance.
    std::map<int32_t, size_t> used;
    for (const ComponentPlacement* weapon : weapons) {
        const auto ofType = mounts.find(weapon->component->mountType);
        if (ofType == mounts.end())
            continue;
        // The position is used up even if its mount turns out to be null, so the next weapon moves
        // on to the following mount.
        const size_t slot = used[ofType->first]++;
        if (slot >= ofType->second.size())
            continue;
        const WeaponMount* mount = ofType->second[slot];
        if (!mount) {
            writeLog("Spaceshiplayout::createShpComponentInstances: weaponmount for slot '" + std::to_string(slot) +
                         "' on layout '" + wideToUtf8(name) + "' not found",
                     "log.txt");
            continue;
        }
        store(instances, new WeaponInstance(owner, counter, weapon, mount, base, side));
    }
}

// Works out poses relative to this layout's own frame. Each level receives its modules' poses in
// their frames and carries them into its own, so the outermost call ends with the poses for the
// whole tree. Without a hull nothing is added, not even for modules.
void SpaceshipLayout::computePartPoses(PartPoses& out, const LayoutHullBinding* binding) const
{
    if (!hull)
        return;
    // The unit's own layout has no binding: its hull's own purpose stands in for the binding's.
    const int32_t purpose = binding ? binding->getModulePurpose() : hull->moduletype;
    Ogre::Vector3 ownPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion ownTurn = Ogre::Quaternion::IDENTITY;
    const ModuleMount* own = hull->getOwnModuleMount();
    if (own) {
        ownTurn = own->getOrientation(hull->moduletype) * halfTurnAboutY();
        // Chosen so that the own mount point ends at the origin, where the parent's mount pose
        // then applies. With an identity mount orientation and a mount at (0,0,5), the half turn
        // gives (0,0,-5) and the position becomes (0,0,5); the mount point maps to (0,0,-5) +
        // (0,0,5) = 0.
        ownPosition = -(ownTurn * own->getPosition(purpose));
    }
    if (hull->model)
        for (size_t k = 0; k < hull->model->getCollisionShapeCount(); ++k)
            if (const Shape* shape = hull->model->getCollisionShape(k))
                out[shape] = MountPose(ownTurn, ownPosition);
    for (const auto& module : modules) {
        if (!module->mount || !module->subLayout)
            continue;
        Ogre::Vector3 place = Ogre::Vector3::ZERO;
        Ogre::Quaternion turn = Ogre::Quaternion::IDENTITY;
        // A module whose binding has no own mount keeps the zero offset and identity turn, so its
        // poses pass through unchanged.
        if (module->getOwnModuleMount()) {
            const int32_t modulePurpose = module->getModulePurpose();
            place = module->mount->getPosition(modulePurpose);
            turn = module->mount->getOrientation(modulePurpose);
            if (own) {
                const Ogre::Quaternion q = own->getOrientation(hull->moduletype) * halfTurnAboutY();
                const Ogre::Vector3 c = own->getPosition(purpose);
                place = turn * (-(q * c)) + place;
                turn = turn * q;
            }
        }
        // A separate map keeps the module's shapes apart. Had they been written straight into out,
        // the loop below would also move the shapes already placed for this hull and for earlier
        // modules.
        PartPoses inner;
        module->subLayout->computePartPoses(inner, module.get());
        // The inner pose is applied first, then the module's: turn the inner position, then add
        // the offset. With an identity turn, place (0,0,10) and inner position (0,0,5), the result
        // is (0,0,15).
        for (const auto& entry : inner)
            out[entry.first] = MountPose(turn * entry.second.orientation, turn * entry.second.position + place);
    }
}
