// The shipped initial ships, read as a new match reads them (each race's file on the content's ship data,
// hull mounts bound from the models' bones on a headless engine root):
// nothing is logged but the units being added, and every ship can move, take hits and fire every weapon
// its layout places.
#include "scene/SceneShipTestSupport.h"
#include "ShippedShipData.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"
#include "network/MatchFounder.h"
#include "scene/ShipModels.h"
#include "ships/ComponentPlacement.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipComponentType.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponInstance.h"
#include "ships/WeaponTemplates.h"

namespace {

// The initialiser runs before main() starts the tests, which is when an environment has to be
// known to googletest. The framework takes ownership of the object, so nothing here deletes it;
// the bool only gives the lambda a place to run.
const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment());
    return true;
}();

// Runs from the content folder, as the game does, on the ship data the game loads.
class InitialShipsTest : public ShippedShipDataTest {
protected:
    // The logs are emptied after the base has loaded the ship data, so complaints() reports only
    // what founding the match writes.
    void SetUp() override
    {
        ShippedShipDataTest::SetUp();
        clearLogFiles();
    }
    void TearDown() override
    {
        // The ships point at hulls and components of the shared tables, so the match has to go
        // before the base class releases them.
        match.reset();
        ShippedShipDataTest::TearDown();
    }

    // The id is also the faction's index in the test's counters. A failing ASSERT leaves only this
    // helper, and the calling test carries on.
    void addFaction(int32_t id, int race)
    {
        FactionDefinition definition(id, id, L"Faction", race, 0, 1, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        ASSERT_TRUE(match->addFaction(new Faction(definition, match.get())));
    }

    // Returns the lines of both logs, those of log.txt first, leaving out the ones that report a
    // unit being added.
    static std::vector<std::string> complaints()
    {
        std::vector<std::string> lines;
        for (const char* file : {"log.txt", "logNetwork.txt"})
            for (const std::string& line : TempProfile::logLines(file))
                if (line.find("adding spaceunit") == std::string::npos)
                    lines.push_back(line);
        return lines;
    }

    // Walks the layout and, through its modules, each nested layout. The collected pointers refer
    // into the layout itself, so they hold only as long as it does; placements without a component
    // and modules without a layout are passed over.
    static void collectWeaponPlacements(const SpaceshipLayout& layout, std::vector<const ComponentPlacement*>& out)
    {
        for (const auto& placement : layout.getComponents())
            if (placement->component && placement->component->type == SHIP_COMPONENT_WEAPON)
                out.push_back(&*placement);
        for (const auto& module : layout.getModules())
            if (module->subLayout)
                collectWeaponPlacements(*module->subLayout, out);
    }

    // Members are built in this order, so the temporary profile is already in place when GameData
    // is constructed.
    TempProfile profile{true};
    std::unique_ptr<GameData> match = std::make_unique<GameData>("Server");
};

} // namespace

TEST_F(InitialShipsTest, EveryRaceStartsWithShipsThatMoveTakeHitsAndCarryTheirWeapons)
{
    // Each faction gets the id of its race, which lets the last loop read perFaction by race.
    addFaction(0, 0);
    addFaction(1, 1);
    addFaction(2, 2);
    MatchFounder(*match).loadInitialSpaceships();
    // Comparing whole lists makes a failure print the offending lines, not just their number.
    EXPECT_EQ(complaints(), std::vector<std::string>());

    int perFaction[3] = {0, 0, 0};
    for (const auto& entry : match->getSpaceUnits()) {
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        ASSERT_NE(ship, nullptr);
        // These two bounds protect the index into perFaction below.
        ASSERT_GE(ship->factionID, 0);
        ASSERT_LE(ship->factionID, 2);
        ++perFaction[ship->factionID];
        // Serves the failure messages only, with a substitute text for a ship without a layout.
        const std::string name(ship->getLayout() ? std::string(ship->getLayout()->name.begin(), ship->getLayout()->name.end())
                                            : std::string("no layout"));
        ASSERT_NE(ship->getShipHull(), nullptr) << name;
        EXPECT_GT(ship->hitpoints, 0) << name;
        EXPECT_EQ(ship->hitpoints, ship->hitpointsmax) << name;
        EXPECT_GT(ship->impulse, 0.0f) << name;
        EXPECT_GT(ship->acceleration, 0.0f) << name;
        // The hull sounds the engines of the ships built on it.
        const SoundSet& sounds = ship->getShipHull()->getSounds();
        const SoundSet::Sound* base = sounds.getBaseSound("engine");
        const SoundSet::Sound* active = sounds.getActiveSound("engine");
        ASSERT_NE(base, nullptr) << name;
        ASSERT_NE(active, nullptr) << name;
        ASSERT_FALSE(ship->engineSoundExtension.empty()) << name;
        // With a base sound "hum" and the extension "small", for example, the active sound has to
        // be "hum_small".
        EXPECT_EQ(active->second, base->second + "_" + ship->engineSoundExtension) << name;

        std::vector<const ComponentPlacement*> placements;
        collectWeaponPlacements(*ship->getLayout(), placements);
        EXPECT_FALSE(placements.empty()) << name;
        // A placement may put several weapons on the ship, so one is the minimum. The match is by
        // address: an instance has to refer to the placement in the ship's own layout, and an
        // equal copy would not count.
        for (const ComponentPlacement* placement : placements) {
            int weapons = 0;
            for (const auto& instance : ship->instances)
                if (instance.second->placement == placement && dynamic_cast<const WeaponInstance*>(instance.second))
                    ++weapons;
            EXPECT_GE(weapons, 1) << name << " " << placement->component->id;
        }
    }
    for (int race = 0; race < 3; ++race) {
        EXPECT_GE(perFaction[race], 2) << race;
        EXPECT_LE(perFaction[race], 3) << race;
    }
}
