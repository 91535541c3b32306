// The shipped hulls as the game loads them (ship data, hull mounts bound from the models' bones on the
// headless engine root, the research tree): every row of the automatic layouts gives a layout to a faction
// that has researched everything, and every hull read back from the hull cache arms a ship exactly as the
// hull built from the XML and graph files does.
#include "scene/SceneShipTestSupport.h"
#include "ShippedShipData.h"
#include "support/HullWeapons.h"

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

class ShippedHullsTest : public ShippedShipDataTest {
protected:
    ShippedHullsTest() : ShippedShipDataTest(true) {}

    TempProfile profile{true};
};

// ---- the load ----

// A group is made by its first member: the look-up before that must not count as a missing record.
TEST_F(ShippedHullsTest, TheShippedShipDataLoadsWithoutAMissingRecord)
{
    ASSERT_NE(ResourceMananger::getSingleton()->getTable<DefinitionGroup<ShipHull>>("ShipHullGroups"), nullptr);
    ASSERT_NE(ResourceMananger::getSingleton()->getTable<DefinitionGroup<ShipComponent>>("ShipComponentGroups"),
              nullptr);
    for (const std::string& line : TempProfile::logLines("logResources.txt"))
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
}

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
    HullWeapons weapons{WEAPON_MOUNT_FIGHTER_LIGHT, WEAPON_MOUNT_FIGHTER_HEAVY, WEAPON_MOUNT_TURRET_LIGHT,
                        WEAPON_MOUNT_TURRET_MEDIUM, WEAPON_MOUNT_TURRET_HEAVY, WEAPON_MOUNT_LONGAXIS_LIGHT,
                        WEAPON_MOUNT_LONGAXIS_HEAVY};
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
        const std::vector<WeaponSeen> expected = weapons.weaponsOf(original->second);
        const std::vector<WeaponSeen> seen = weapons.weaponsOf(read.get());
        expectSameWeapons(seen, expected, read->id);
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
