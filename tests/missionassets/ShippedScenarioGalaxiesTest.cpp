// The galaxies of the shipped scenarios ("galaxies\<id>.xml" beside each graph file) are what
// tools/missionassets writes from tools/missionassets/missions.xml: each is regenerated and compared with the
// committed file, and each committed file loads as the game loads it, with what the description places (the
// player's starting stock among it; every mission grant is of a resource the main bar shows). After
// changing the description, run the tool from the repository root and commit its output.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "MissionAssetDescription.h"
#include "MissionAssetWriter.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/ResourceType.h"
#include "gamedata/Economy.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "missions/MissionManager.h"
#include "ships/FleetSpawnManager.h"
#include "ships/Fleetmanager.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Reads in binary mode so line endings reach the comparison unchanged. A file that cannot be
// opened gives an empty string instead of an error, so a caller has to notice that itself, by a
// failed comparison or a check for empty text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own freshly read description and a writer with the ship data loaded. A fatal
// failure in SetUp() makes gtest skip the test body, so the tests use both without checking again.
class ShippedScenarioGalaxies : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(description.read(std::string(VR_SOURCE_TOOLS_DIR) + "/../missionassets/missions.xml", error))
            << error;
        // The loops over the scenarios would pass on an empty list, so the exact number is pinned
        // here. Adding a scenario to the description means raising it.
        ASSERT_EQ(description.scenarios.size(), 14u);  // mission-01, the twelve episodes, the tutorial
        ASSERT_TRUE(writer.loadShipData(error)) << error;
    }
    void TearDown() override
    {
        // gtest calls TearDown() also after a fatal failure in SetUp(), so these releases can run
        // before the ship data was ever loaded.
        FleetSpawnManager::destroySingleton();
        MissionManager::destroySingleton();
        MissionAssetWriter::releaseShipData();
    }

    // Declared first, so it is constructed before the description and the writer and destroyed
    // after them.
    TempProfile profile{true};
    MissionAssetDescription description;
    MissionAssetWriter writer{VR_CONTENT_DIR};
};

} // namespace

TEST_F(ShippedScenarioGalaxies, TheCommittedFilesAreWhatTheToolWrites)
{
    for (const AssetScenario& scenario : description.scenarios) {
        SCOPED_TRACE(scenario.id);
        std::string text, error;
        // A scenario that cannot be generated ends the test, as there is no text to compare. A
        // mere difference is only an EXPECT, so one run names every outdated file.
        ASSERT_TRUE(writer.galaxyText(scenario, text, error)) << error;
        EXPECT_EQ(text, readFile(std::string(VR_CONTENT_DIR) + "/" + scenario.galaxyFile()))
            << "run build/bin/missionassets from the repository root and commit its output";
        // The same string is used again for each spawn file, so the comparison holds only if
        // spawnFileText() replaces its content and does not append to it. No separator is put
        // between folder() and the file name: folder() has to end with one.
        for (const AssetSpawnFile& file : scenario.spawnFiles) {
            ASSERT_TRUE(writer.spawnFileText(scenario, file, text, error)) << error;
            EXPECT_EQ(text, readFile(std::string(VR_CONTENT_DIR) + "/" + scenario.folder() + file.name + ".xml"))
                << file.name << ": run build/bin/missionassets from the repository root and commit its output";
        }
    }
}

// Walks the description and looks up each described thing in the loaded data by its id, alias or
// name. The order of the loops matters: systems are confirmed first, and later loops use them
// without a null check.
TEST_F(ShippedScenarioGalaxies, EachLoadsWithWhatTheDescriptionPlaces)
{
    for (const AssetScenario& scenario : description.scenarios) {
        SCOPED_TRACE(scenario.id);
        // The test owns the loaded data, and the pointer releases it at the end of each round,
        // before the next scenario is loaded.
        std::unique_ptr<GameData> data(loadSaveGameFile(std::string(VR_CONTENT_DIR) + "/" + scenario.galaxyFile(), false));
        ASSERT_NE(data, nullptr);
        const GalaxyData* galaxy = data->getGalaxy();
        // The sizes catch surplus systems and lanes, which the lookups by id further down would
        // not notice.
        EXPECT_EQ(galaxy->getStarsystems().size(), scenario.systems.size());
        EXPECT_EQ(galaxy->getStarlanes().size(), scenario.lanes.size());
        for (const AssetSystem& system : scenario.systems) {
            const Starsystem* read = galaxy->getStarsystem(system.id);
            ASSERT_NE(read, nullptr) << system.id;
            EXPECT_EQ(read->name, system.name);
            // Compares pointers: the alias must lead to the very object found by id, so an alias
            // that resolves to another system fails.
            EXPECT_EQ(galaxy->findStarsystemByAlias(system.alias), read);
            // A lane adds one gate at each of its two systems. With lanes 1 to 2 and 1 to 3,
            // system 1 must have two gates and systems 2 and 3 one each.
            size_t laneEnds = 0;
            for (const AssetLane& lane : scenario.lanes)
                laneEnds += (lane.from == system.id ? 1u : 0u) + (lane.to == system.id ? 1u : 0u);
            EXPECT_EQ(read->stargates.size(), laneEnds) << "one gate per lane end";
        }
        for (const AssetFaction& faction : scenario.factions) {
            const Faction* read = data->getFaction(faction.id);
            ASSERT_NE(read, nullptr) << faction.id;
            EXPECT_EQ(read->name, faction.name);
            EXPECT_EQ(read->playerType, faction.playerType);
            ASSERT_NE(read->resources, nullptr);
            // Only resources named in the description's stock are compared here; one that it
            // leaves out may hold any amount.
            for (const auto& entry : faction.stock)
                EXPECT_EQ(read->resources->resources.get(resourceTypeFromString(entry.first)), entry.second)
                    << entry.first;
            // The player starts with something of every resource the main bar shows (types 1 to 4).
            if (faction.playerType == 0)
                for (ResourceType type = 1; type <= 4; ++type)
                    EXPECT_GT(read->resources->resources.get(type), 0.0f) << "resource " << type;
        }
        // The status is asked for in the order the description gives the pair; the opposite
        // direction is not looked at.
        for (const auto& war : scenario.wars)
            EXPECT_EQ(data->getDiplomacyStatus(war.first, war.second), DIPLOMACY_WAR);
        for (const AssetPlanet& planet : scenario.planets) {
            const SpaceUnit* read = data->getSpaceUnit(planet.id);
            ASSERT_NE(read, nullptr) << planet.id;
            EXPECT_EQ(read->name, planet.name);
            EXPECT_EQ(read->factionID, planet.faction);
            EXPECT_EQ(read->locationID, planet.system);
            // The fields above belong to the base class. The cast proves that the id leads to a
            // planet and not to some other unit, and gives access to the slots.
            const auto* settled = dynamic_cast<const Planet*>(read);
            ASSERT_NE(settled, nullptr);
            // The whole slot list is counted, whatever the type of the slots, so a planet that
            // loads with an extra one fails as well.
            EXPECT_EQ(settled->getSlots().size(), static_cast<size_t>(planet.surfaceSlots));
        }
        for (const AssetLane& lane : scenario.lanes)
            for (const auto& end : {std::make_pair(lane.from, lane.fromGateAlias), std::make_pair(lane.to, lane.toGateAlias)})
                if (!end.second.empty()) {
                    // The system is used unchecked because the first loop has asserted every
                    // described system, and the description refuses a lane that ends at an
                    // unlisted one. An end without a gate alias is skipped, as there is nothing to
                    // compare.
                    const Stargate* gate = galaxy->getStarsystem(end.first)->findStargateByStarlane(lane.id);
                    ASSERT_NE(gate, nullptr);
                    EXPECT_EQ(gate->aliasName, end.second);
                }
        for (const AssetShip& ship : scenario.ships) {
            // A dynamic_cast of a null pointer is null again, so the one assertion below covers
            // both a missing unit and a unit that is no ship.
            const auto* read = dynamic_cast<const Spaceship*>(data->getSpaceUnit(ship.id));
            ASSERT_NE(read, nullptr) << ship.id;
            EXPECT_EQ(read->name, ship.name);
            EXPECT_EQ(data->findSpaceUnitByAlias(ship.alias), read);
            EXPECT_EQ(read->factionID, ship.faction);
            EXPECT_EQ(read->locationID, ship.system);
            ASSERT_NE(read->getLayout(), nullptr);
            // The layout's name is a wide string while the description holds narrow text, hence
            // the conversion to UTF-8.
            EXPECT_EQ(wideToUtf8(read->getLayout()->name), ship.layout);
            EXPECT_NE(read->getLayout()->hull, nullptr) << "the layout's hull is a shipped one";
            EXPECT_FALSE(read->getLayout()->getComponents().empty());
            EXPECT_GT(read->hitpoints, 0) << "a ship of its layout at full strength";
        }
        for (const AssetMarker& marker : scenario.markers) {
            const Marker* read = galaxy->findMarkerByAlias(marker.alias);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->starsystemID, marker.system);
        }
        // Lists are matched by name and by their number of waypoints; the positions of the
        // waypoints are not compared.
        EXPECT_EQ(galaxy->getWaypointLists().getLists().size(), scenario.waypointLists.size());
        for (const AssetWaypointList& list : scenario.waypointLists) {
            const WaypointList* read = galaxy->getWaypointLists().findList(list.name);
            ASSERT_NE(read, nullptr) << list.name;
            EXPECT_EQ(read->getWaypoints().size(), list.waypoints.size());
        }
        for (const AssetSpawnPoint& point : scenario.spawnPoints) {
            EXPECT_EQ(galaxy->getStarsystem(point.system)->getFleetSpawnObjects().count(point.id), 1u) << point.id;
            // A point without a layout or a positive number of ships describes no fleet size, so
            // its presence in the right system is all that can be checked.
            if (point.layout.empty() || point.ships <= 0)
                continue;
            // The spawner's plan for the point's strength holds the described number of ships.
            const FleetSpawnObject* read = data->findFleetSpawnObjectById(point.id);
            ASSERT_NE(read, nullptr) << point.id;
            // Owner, category, strength and limit per ship are taken from the loaded object, not
            // from the description, so the plan rests on what was written to the file and read
            // back.
            Faction* owner = data->getFaction(read->factionID);
            ASSERT_NE(owner, nullptr);
            // The file stores the category's name without the "spawner_" prefix under which the
            // faction keeps it, so the prefix is added for the lookup.
            const ShipLayoutCategory* category =
                owner->layoutCategories.findCategory("spawner_" + read->layoutCategoryName);
            ASSERT_NE(category, nullptr) << read->layoutCategoryName;
            // The Fleetmanager is a temporary that is gone after this statement; the plan outlives
            // it because the test owns it.
            std::unique_ptr<Fleetmanager::FleetPlan> plan = Fleetmanager(owner).buildFleetPlan(
                *category, static_cast<float>(read->strength), static_cast<float>(read->maxStrengthPerShip));
            size_t planned = 0;
            // A plan is a list of groups, so the ships are added up over them: groups of 2 and 3
            // ships make 5 planned ships.
            for (const auto& group : *plan)
                planned += group.size();
            EXPECT_EQ(planned, static_cast<size_t>(point.ships)) << "spawn point " << point.id;
        }
    }
}

// A mission's grant is of a resource the main bar shows, or the player never sees it arrive.
TEST_F(ShippedScenarioGalaxies, EveryGrantOfTheirMissionsIsOfAResourceTheBarShows)
{
    size_t grants = 0;
    for (const AssetScenario& scenario : description.scenarios) {
        const std::string graph = readFile(std::string(VR_CONTENT_DIR) + "/" + scenario.folder() + scenario.id + ".graphml");
        // readFile() returns empty text for a missing graph, in which the search would find no
        // grant and report no fault.
        ASSERT_FALSE(graph.empty()) << scenario.id;
        const std::string key = "AddResource(resourceType:";
        for (size_t at = graph.find(key); at != std::string::npos; at = graph.find(key, at + 1)) {
            const size_t start = at + key.size();
            // The name runs up to the next space or closing bracket:
            // "AddResource(resourceType:race1 amount:5)" yields "race1". If neither follows,
            // substr() takes the rest of the text.
            const std::string name = graph.substr(start, graph.find_first_of(" )", start) - start);
            const ResourceType type = resourceTypeFromString(name);
            EXPECT_TRUE(type >= 1 && type <= 4) << scenario.id << " grants " << name;
            ++grants;
        }
    }
    // Guards the search itself: if the graphs came to spell the action differently, the loop would
    // match nothing and every check above would be skipped.
    EXPECT_GE(grants, 3u);
}

// Each fragment is one broken scenario. read() must return false, and its message must contain the
// given words, not equal them.
TEST(MissionAssetDescriptionTest, RefusesNamesAndReferencesItCannotPlace)
{
    struct Case {
        const char* scenario;
        const char* error;
    };
    // Lane 1 ends at system 2, which its fragment does not list. The first ship 5 names a faction
    // that is not listed; the second has its faction but no layout.
    const Case cases[] = {
        {"<scenario id='../x'/>", "not a plain name"},
        {"<scenario campaign='a/b' id='x'/>", "not a plain name"},
        {"<scenario id='x'><system id='1'/><lane id='1' from='1' to='2'/></scenario>", "lane 1"},
        {"<scenario id='x'><system id='1'/><ship id='5' faction='0' system='1' layout='L'/></scenario>", "ship 5"},
        {"<scenario id='x'><system id='1'/><faction id='0'/><ship id='5' faction='0' system='1'/></scenario>",
         "ship 5"},
        {"<scenario id='x'><marker alias='m' system='3'/></scenario>", "marker"},
        {"<scenario id='x'><faction id='0' stock='ore:10 gold:5'/></scenario>", "unreadable stock"},
        {"<scenario id='x'><faction id='0' stock='ore:-1'/></scenario>", "unreadable stock"},
        {"<scenario id='x'><faction id='0' stock='race1:nan'/></scenario>", "unreadable stock"},
        {"<scenario id='x'><faction id='0' stock='race1'/></scenario>", "unreadable stock"},
    };
    TempProfile profile(false);
    const std::string path = profile.path() + "/missions.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before read() opens it. Opening it again for the next case discards the old
        // content.
        std::ofstream(path) << "<missionassets>" << c.scenario << "</missionassets>";
        // A new object for each case, so nothing read from an earlier fragment can affect the
        // result.
        MissionAssetDescription description;
        std::string error;
        EXPECT_FALSE(description.read(path, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
