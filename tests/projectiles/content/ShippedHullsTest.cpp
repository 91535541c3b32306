// The shipped hulls as the game loads them (ship data, hull mounts bound from the models' bones on the
// headless engine root, the research tree): every row of the automatic layouts gives a layout to a faction
// that has researched everything, and every hull read back from the hull cache arms a ship exactly as the
// hull built from the XML and graph files does.
#include "scene/SceneShipTestSupport.h"
#include "ShippedShipData.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Technology.h"
#include "scene/ShipModels.h"
#include "ships/ComponentPlacement.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/ShipHullRecord.h"
#include "ships/SlotBoard.h"
#include "ships/SpaceshipLayout.h"
#include "ships/Techloader.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponMount.h"
#include "ships/WeaponMountPose.h"
#include "ships/WeaponMountType.h"
#include "ships/WeaponTemplates.h"

namespace {

// The headless engine root with the models' bones is registered once for this binary, by the initial ships'
// test beside this one (a second root would throw).

// What a weapon instance shows of its mount, independent of which hull object owns the mount.
struct WeaponSeen {
    int32_t number;
    int32_t mountType;
    int32_t mountId;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    size_t placement;
};

class ShippedHullsTest : public ShippedShipDataTest {
protected:
    ShippedHullsTest() : ShippedShipDataTest(true) {}

    TempProfile profile{true};
};

// ---- automatic layouts ----

TEST_F(ShippedHullsTest, EveryRowOfTheAutomaticLayoutsGivesALayoutWithEverythingResearched)
{
    GameData game("shipped");
    Faction faction(&game);
    ResourceTable<Technology>* technologies = ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    ASSERT_NE(technologies, nullptr);
    for (Technology* technology = technologies->first(); technology; technology = technologies->next())
        faction.addTechnology(technology);

    struct Row {
        int32_t race;
        int32_t hullType;
        const char* hull; // the hull's id, or the start of its group members' ids
    };
    const Row rows[] = {
        {RACE_HUMANS, 2, "Humans/ShipHull/Corvette"},
        {RACE_HUMANS, 3, "Humans/ShipHull/Frigate"},
        {RACE_HUMANS, 4, "Humans/ShipHull/Destroyer"},
        {RACE_HUMANS, 5, "Humans/ShipHull/Cruiser"},
        {RACE_HUMANS, 6, "Humans/ShipHull/Battleship"},
        {RACE_HUMANS, 66, "Humans/Structure/MilitaryStation1"},
        {RACE_HUMANS, 67, "Humans/Structure/MilitaryStation2"},
        {RACE_HUMANS, 68, "Humans/Structure/MilitaryStation3"},
        {RACE_HUMANS, 72, "Humans/Structure/WeaponPlatform1"},
        {RACE_HUMANS, 73, "Humans/Structure/WeaponPlatform2"},
        {RACE_HUMANS, 74, "Humans/Structure/WeaponPlatform3"},
        {RACE_ARTHROX, 12, "Arthrox/ShipHull/Light_Head"},
        {RACE_ARTHROX, 13, "Arthrox/ShipHull/Medium_Head"},
        {RACE_ARTHROX, 14, "Arthrox/ShipHull/Heavy_Head"},
        {RACE_ARTHROX, 15, "Arthrox/ShipHull/Giant_Head"},
        {RACE_ARTHROX, 96, "Arthrox/Structure/MilitaryStation1"},
        {RACE_ARTHROX, 97, "Arthrox/Structure/MilitaryStation2"},
        {RACE_ARTHROX, 98, "Arthrox/Structure/MilitaryStation3"},
    };
    for (const Row& row : rows) {
        faction.race = row.race;
        // Both the bare layout and one filled with weapons.
        for (int32_t minStrength : {0, -1}) {
            std::unique_ptr<SpaceshipLayout> layout(defaultRaceLayouts(0, &faction, row.hullType, minStrength));
            ASSERT_NE(layout, nullptr) << "race " << row.race << " hull class " << row.hullType << " strength "
                                       << minStrength;
            ASSERT_NE(layout->hull, nullptr) << row.hullType;
            EXPECT_EQ(layout->hull->id.rfind(row.hull, 0), 0u) << layout->hull->id << " for " << row.hull;
            EXPECT_EQ(layout->hull->race, row.race) << layout->hull->id;
            if (minStrength == -1) {
                EXPECT_GT(layout->getBattleStrength(), 0.0f) << layout->hull->id << " carries no weapon";
            }
        }
    }
}

// ---- hull cache ----

class ShippedHullCacheTest : public ShippedHullsTest {
protected:
    void SetUp() override
    {
        ShippedHullsTest::SetUp();
        for (int32_t type : {WEAPON_MOUNT_FIGHTER_LIGHT, WEAPON_MOUNT_FIGHTER_HEAVY, WEAPON_MOUNT_TURRET_LIGHT,
                             WEAPON_MOUNT_TURRET_MEDIUM, WEAPON_MOUNT_TURRET_HEAVY, WEAPON_MOUNT_LONGAXIS_LIGHT,
                             WEAPON_MOUNT_LONGAXIS_HEAVY}) {
            auto weapon = std::make_unique<WeaponComponent>("Test/Weapon/" + std::to_string(type));
            weapon->mountType = type;
            weapons.push_back(std::move(weapon));
        }
    }

    WeaponComponent* weaponFor(int32_t type) const
    {
        for (const auto& weapon : weapons)
            if (weapon->mountType == type)
                return weapon.get();
        return nullptr;
    }

    // A weapon on every board cell bound to a mount; a hull with mounts but no bound cells (xor) gets one
    // weapon per mount on the first row, which it hands out in mount order.
    void arm(SpaceshipLayout& layout, const ShipHull& hull) const
    {
        const int32_t cols = SlotBoard::layoutBoardCols();
        const int32_t rows = SlotBoard::layoutBoardRows();
        bool bound = false;
        for (const auto& type : hull.getBoardMounts())
            for (int32_t x = 0; x < cols; ++x)
                for (int32_t y = 0; y < rows; ++y)
                    if (hull.getBoardMount(type.first, x, y) && weaponFor(type.first) &&
                        layout.addComponent(x, y, weaponFor(type.first), 0))
                        bound = true;
        if (bound)
            return;
        int32_t x = 0;
        for (const auto& type : hull.getWeaponMounts())
            for (size_t i = 0; i < type.second.size() && weaponFor(type.first) && x < cols; ++i)
                layout.addComponent(x++, 0, weaponFor(type.first), 0);
    }

    std::vector<WeaponSeen> weaponsOf(ShipHull* hull) const
    {
        SpaceshipLayout layout(L"armed", nextSpaceshipLayoutId(), hull);
        arm(layout, *hull);
        int32_t counter = -1;
        SpaceshipLayout::InstanceMap instances;
        std::vector<WeaponMountPose> poses;
        layout.createShpComponentInstances(counter, instances, poses, nullptr, Ogre::Vector3::ZERO,
                                           Ogre::Quaternion::IDENTITY, 0);
        std::vector<WeaponSeen> seen;
        for (const auto& entry : instances) {
            const auto* weapon = dynamic_cast<const WeaponInstance*>(entry.second);
            if (weapon && weapon->mount) {
                size_t placement = 0;
                while (placement < layout.getComponents().size() &&
                       layout.getComponents()[placement].get() != weapon->placement)
                    ++placement;
                seen.push_back({weapon->instanceNumber, weapon->mount->type, weapon->mount->mountId,
                                weapon->position, weapon->mount->orientation, placement});
            }
            delete entry.second;
        }
        return seen;
    }

    std::vector<std::unique_ptr<WeaponComponent>> weapons;
};

TEST_F(ShippedHullCacheTest, EveryShippedHullReadFromTheCacheArmsAShipLikeTheHullItWasWrittenFrom)
{
    const std::string cachePath = profile.path() + "/SpaceshipHulls.bin";
    ASSERT_TRUE(ShipHullRecord::writeCache(cachePath));
    std::vector<std::unique_ptr<ShipHull>> cached;
    ASSERT_TRUE(ShipHullRecord::readCache(cachePath, cached));

    std::map<std::string, ShipHull*> fromFiles;
    ResourceTable<ShipHull>* table = ResourceMananger::getSingleton()->getTable<ShipHull>("ShipHulls");
    ASSERT_NE(table, nullptr);
    for (ShipHull* hull = table->first(); hull; hull = table->next())
        fromFiles[hull->id] = hull;
    ASSERT_EQ(cached.size(), fromFiles.size());

    size_t armedHulls = 0;
    size_t mirroredWeapons = 0;
    for (const std::unique_ptr<ShipHull>& read : cached) {
        const auto original = fromFiles.find(read->id);
        ASSERT_NE(original, fromFiles.end()) << read->id;
        const std::vector<WeaponSeen> expected = weaponsOf(original->second);
        const std::vector<WeaponSeen> seen = weaponsOf(read.get());
        ASSERT_EQ(seen.size(), expected.size()) << read->id;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(seen[i].number, expected[i].number) << read->id << " weapon " << i;
            EXPECT_EQ(seen[i].mountType, expected[i].mountType) << read->id << " weapon " << i;
            EXPECT_EQ(seen[i].mountId, expected[i].mountId) << read->id << " weapon " << i;
            EXPECT_EQ(seen[i].position, expected[i].position) << read->id << " weapon " << i;
            EXPECT_EQ(seen[i].orientation, expected[i].orientation) << read->id << " weapon " << i;
            EXPECT_EQ(seen[i].placement, expected[i].placement) << read->id << " weapon " << i;
        }
        armedHulls += !expected.empty();
        // Weapons on symmetry copies: the ones a cache without the copies would lose.
        const ShipHull::MountMap& mounts = original->second->getWeaponMounts();
        for (const WeaponSeen& weapon : expected) {
            const auto ofType = mounts.find(weapon.mountType);
            if (ofType != mounts.end())
                for (const auto& mount : ofType->second)
                    mirroredWeapons += mount.second->symmetryCopies.count(weapon.mountId);
        }
    }
    // The comparison means something only when the shipped hulls carry weapons, symmetry copies among them.
    EXPECT_GT(armedHulls, 0u);
    EXPECT_GT(mirroredWeapons, 0u);
}

} // namespace
