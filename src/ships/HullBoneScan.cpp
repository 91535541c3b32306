/*
 * Turns skeleton bones into parts of a hull, guided by the bones' names. run() finds the skeleton,
 * keeps the model's name and scaling for the handlers and passes the bones one by one to scanBone,
 * which splits the name and picks a handler. The handlers write straight into the hull; a name
 * that does not parse is logged and the scan goes on. Module bones also need a matching entry in
 * the declared list before they count.
 */
#include "ships/HullBoneScan.h"

#include <algorithm>
#include <cstdlib>

#include <OgreBone.h>
#include <OgreException.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>

#include "core/Logging.h"
#include "ships/NameParts.h"
#include "core/RaceTypes.h"
#include "ships/HullTables.h"
#include "ships/ShipModelView.h"

namespace {

// Text without leading digits gives 0 and trailing text is dropped, so "12a" becomes 12 and "x"
// becomes 0.
int32_t decimal(const std::string& text)
{
    return static_cast<int32_t>(std::atoi(text.c_str()));
}

} // namespace

Ogre::SkeletonPtr findSkeleton(const std::string& name)
{
    Ogre::SkeletonManager* manager = Ogre::SkeletonManager::getSingletonPtr();
    if (!manager || name.empty())
        return Ogre::SkeletonPtr();
    try {
        Ogre::SkeletonPtr skeleton = manager->getByName(name, Ogre::RGN_AUTODETECT);
        // A skeleton can be known by name before its bones are read in; manually loaded ones are
        // left as they are.
        if (skeleton && !skeleton->isLoaded() && !skeleton->isManuallyLoaded())
            skeleton->load();
        return skeleton;
    } catch (const Ogre::Exception&) {
        // A failed lookup or load ends as null, so run() leaves the hull as it was instead of
        // passing the exception up.
        return Ogre::SkeletonPtr();
    }
}


void HullBoneScan::run()
{
    if (!hull.model)
        return;
    Ogre::SkeletonPtr skeleton = findSkeleton(hull.model->getSkeletonName());
    if (!skeleton)
        return;
    // Set before the loop, since the handlers scale positions and name the model in their log
    // lines.
    modelName = hull.model->getName();
    scaling = hull.model->getScaling();
    for (unsigned short i = 0; i < skeleton->getNumBones(); ++i) {
        const Ogre::Bone* bone = skeleton->getBone(i);
        scanBone(Bone{bone->getName(), bone->getPosition(), bone->getOrientation()});
    }
}

void HullBoneScan::scanBone(const Bone& bone)
{
    const std::vector<std::string> parts = splitNameParts(bone.name, '-');
    if (parts[0] == "__dummy__")
        return;
    if (parts.size() != 2) {
        logSkipped(bone);
        return;
    }
    // The '-' is split first, so underscores can belong to the kind: "turret_light-3" gives kind
    // "turret_light" with args {"3"}, while "turret-light_3" gives "turret" with {"light", "3"}.
    const std::string& kind = parts[0];
    const std::vector<std::string> args = splitNameParts(parts[1], '_');
    if (kind == "turret")
        addTurret(bone, args);
    else if (kind == "turret_light" || kind == "turret_medium" || kind == "turret_heavy")
        addSizedTurret(bone, kind, parts[1], args);
    else if (kind == "module")
        addModule(bone, args);
    else if (kind == "engine")
        addExhaust(bone, args);
    else if (kind == "dockpos")
        setNamedPose(hull, "dockpos", bone.position, bone.orientation);
    else if (kind != "fighterbay" && kind != "lac" && kind != "muzzle" && kind != "biped" && kind != "sfx")
        logSkipped(bone);
}

void HullBoneScan::addTurret(const Bone& bone, const std::vector<std::string>& args)
{
    const bool tagged = args.size() == 3;
    const std::string tag = tagged ? args[2] : std::string();
    if ((args.size() != 2 && !tagged) || (tagged && tag != "sym" && tag != "sym2" && tag != "sym3")) {
        writeLog("! ! ! Bone '" + bone.name + "' of model '" + modelName + "' skipped", "log.txt");
        return;
    }
    WeaponMount* mount = new WeaponMount(decimal(args[1]), weaponMountTypeFromName(args[0]));
    mount->position = bone.position * scaling;
    mount->orientation = bone.orientation;
    WeaponMount* copy = nullptr;
    // The pose is filled in by now, so the mount is complete when the copy is made; "sym" passes
    // 0, "sym2" 1 and "sym3" 2.
    if (tagged)
        copy = mount->createSymmetryMount(tag == "sym" ? 0 : tag == "sym2" ? 1 : 2);
    hull.addWeaponMount(mount);
    if (!tagged)
        return;
    if (!copy || !hull.addWeaponMount(copy))
        writeLog("Could not create SymmetryMount for bone '" + bone.name + "' at shiphull '" + hull.id + "'",
                 "log.txt");
}

void HullBoneScan::addSizedTurret(const Bone& bone, const std::string& kind, const std::string& mountId,
                                  const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        logSkipped(bone);
        return;
    }
    // The type is looked up by the whole kind, such as "turret_heavy", where addTurret passes only
    // the size word.
    WeaponMount* mount = new WeaponMount(decimal(mountId), weaponMountTypeFromName(kind));
    mount->position = bone.position * scaling;
    mount->orientation = bone.orientation;
    hull.addWeaponMount(mount);
}

void HullBoneScan::addModule(const Bone& bone, const std::vector<std::string>& args)
{
    // "medium_m_1_l" gives size 1, purpose 2, id 1 and side 0; the short form "medium_1" keeps
    // purpose 3 and side 4.
    int32_t size = 0, purpose = HULL_PURPOSE_ANY, mountId = 0, side = MOUNT_SIDE_NONE;
    if (args.size() == 4) {
        size = hullSizeFromName(args[0]);
        purpose = hullPurposeFromName(args[1]);
        mountId = decimal(args[2]);
        side = mountSideFromName(args[3]);
    } else if (args.size() == 2) {
        size = hullSizeFromName(args[0]);
        mountId = decimal(args[1]);
    } else {
        logSkipped(bone);
        return;
    }
    if (!isDeclared(size, mountId))
        return;
    // Bones that share size and id but differ in purpose add their poses to one mount; an existing
    // mount keeps the side it has.
    ModuleMount* mount = hull.getModuleMount(size, mountId);
    if (!mount) {
        mount = new ModuleMount(mountId, size, side);
        hull.addModuleMount(mount);
    }
    mount->positions[purpose] = bone.position * scaling;
    mount->orientations[purpose] = bone.orientation;
}

void HullBoneScan::addExhaust(const Bone& bone, const std::vector<std::string>& args)
{
    if (args.size() != 2 || exhaustSizeFromName(args[1]) == EXHAUST_SIZE_NONE) {
        logSkipped(bone);
        return;
    }
    if (!hull.exhaustSet)
        hull.exhaustSet.reset(new DefinitionGroup<ExhaustPoint>(raceTypeToString(hull.race) + "/EngineGlow", true));
    const int32_t exhaustId = decimal(args[0]);
    // The first bone with an id wins; a later one is logged and changes nothing.
    if (hull.exhaustSet->getItem(exhaustId)) {
        writeLog("Exhaustdata for id '" + args[0] + "' already exists on hull '" + hull.id + "'", "log.txt");
        return;
    }
    ExhaustPoint* point = new ExhaustPoint();
    // Stored as the skeleton gives it, without the scaling that weapon and module mounts receive.
    point->x = bone.position.x;
    point->y = bone.position.y;
    point->z = bone.position.z;
    point->size = exhaustSizeFromName(args[1]);
    hull.exhaustSet->setItem(exhaustId, point);
}

void HullBoneScan::logSkipped(const Bone& bone) const
{
    writeLog("Bone '" + bone.name + "' of model '" + modelName + "' skipped", "log.txt");
}

bool HullBoneScan::isDeclared(int32_t size, int32_t mountId) const
{
    return std::find(declaredModules.begin(), declaredModules.end(), ShipHull::DeclaredModule(size, mountId)) !=
           declaredModules.end();
}
