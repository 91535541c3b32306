// A ship built on a hull read back from the hull cache carries the same weapon instances as one built on the
// hull from the XML and graph files: same count, numbers, mounts and positions, symmetry copies included.
// The hulls are built here (headless, the shipped hulls have no mounts: those come from model bones).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "support/HullWeapons.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullRecord.h"
#include "ships/SlotBoard.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "ships/WeaponMountPose.h"

namespace {

void releaseHullRegistries()
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"ShipHulls", "ShipHullGroups", "ShipModels", "ExplosionTemplates"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
}

std::unique_ptr<ShipHull> throughCache(const ShipHull& hull)
{
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (!file)
        return nullptr;
    EXPECT_TRUE(ShipHullRecord::write(file, hull));
    std::rewind(file);
    auto read = std::make_unique<ShipHull>();
    const bool ok = ShipHullRecord::read(file, *read);
    std::fclose(file);
    return ok ? std::move(read) : nullptr;
}

class CachedHullWeaponsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        releaseHullRegistries();
        Globals::destroySingleton();
        Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml");
        resetSpaceshipLayoutIds();
    }
    void TearDown() override
    {
        releaseHullRegistries();
        Globals::destroySingleton();
        resetSpaceshipLayoutIds();
    }

    std::vector<WeaponSeen> weaponsOf(ShipHull* hull) const { return weapons.weaponsOf(hull); }

    TempProfile profile{true};
    HullWeapons weapons{WEAPON_MOUNT_TURRET_LIGHT, WEAPON_MOUNT_TURRET_MEDIUM, WEAPON_MOUNT_TURRET_HEAVY,
                        WEAPON_MOUNT_FIGHTER_LIGHT, WEAPON_MOUNT_FIGHTER_HEAVY};
};

} // namespace

// A hull as the hull files give it: mounts with symmetry copies, one mount bound to two cells.
std::unique_ptr<ShipHull> mirroredHull(const std::string& id, int32_t hulltype, bool bindCells)
{
    auto hull = std::make_unique<ShipHull>(id);
    hull->hulltype = hulltype;
    hull->layoutBoard.resize(SlotBoard::layoutBoardCols(), SlotBoard::layoutBoardRows());
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 2; ++y)
            hull->layoutBoard.setCell(x, y, 1);
    struct MountSpec {
        int32_t id;
        int32_t type;
        Ogre::Vector3 position;
        bool mirrored;
    };
    for (const MountSpec& mountSpec : {MountSpec{0, WEAPON_MOUNT_TURRET_LIGHT, {1, 0, 2}, true},
                             MountSpec{1, WEAPON_MOUNT_TURRET_LIGHT, {-1, 0, 3}, false},
                             MountSpec{0, WEAPON_MOUNT_TURRET_HEAVY, {0, 2, 1}, true}}) {
        auto* mount = new WeaponMount(mountSpec.id, mountSpec.type);
        mount->position = mountSpec.position;
        mount->orientation = Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y);
        WeaponMount* copy = mountSpec.mirrored ? mount->createSymmetryMount(0) : nullptr;
        hull->addWeaponMount(mount);
        if (copy)
            hull->addWeaponMount(copy);
    }
    if (bindCells) {
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 0, 0, 0);
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_LIGHT, 1, 1, 0);
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_HEAVY, 0, 2, 0);
        hull->bindMountToCell(WEAPON_MOUNT_TURRET_HEAVY, 0, 3, 0);
    }
    return hull;
}

TEST_F(CachedHullWeaponsTest, AHullFromTheCacheArmsLikeTheHullItWasWrittenFrom)
{
    struct Case {
        const char* id;
        int32_t hulltype;
        bool bindCells;
        size_t weapons; // instances, symmetry copies included
    };
    // A ship hull with bound cells (the heavy mount on two cells gets two weapons), and a xor hull whose
    // weapons take the mounts, copies among them, one each in order.
    for (const Case& c : {Case{"Test/ShipHull/Mirrored", 0, true, 7}, Case{"Test/Xor/Mirrored", 3, false, 5}}) {
        std::unique_ptr<ShipHull> hull = mirroredHull(c.id, c.hulltype, c.bindCells);
        std::unique_ptr<ShipHull> cached = throughCache(*hull);
        ASSERT_NE(cached, nullptr) << c.id;
        const std::vector<WeaponSeen> fromFiles = weaponsOf(hull.get());
        const std::vector<WeaponSeen> fromCache = weaponsOf(cached.get());
        EXPECT_EQ(fromFiles.size(), c.weapons) << c.id;
        expectSameWeapons(fromCache, fromFiles, c.id);
    }
}
