// The galaxies of the two shipped scenarios ("galaxies\<id>.xml" beside each graph file, with the
// scenario's ships file) are made here with the game's own types and writers, as the shipped galaxy is: the
// test builds each, saves it through the editor into a temporary tree and compares with the shipped files.
// After changing a galaxy below, run it once with VR_WRITE_SHIPPED_GALAXY=1: the files land in content/.
#include "editor/EditorWorld.h"

#include <cstdlib>

#include "core/RaceTypes.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Marker.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {

// Used in both directions: build() places a ship from it, and the loading test expects the same
// id, name, faction and system back. The position is used for building and is not compared after
// loading.
struct ShipPlacement {
    int32_t id;
    int32_t faction;
    int32_t system;
    const wchar_t* name;
    Ogre::Vector3 position;
};

// One scenario's galaxy: two systems joined by one lane with its gates, a planet of faction 0, a marker, a
// human player's faction 0 and a computer faction 1 of the Xor at war with it.
struct ScenarioGalaxy {
    // folderOf() reads the first character, so this must not be null, unlike otherPlanet.
    const char* campaign;  // empty: a single mission
    const char* scenario;
    // Index 0 names system 100 and index 1 names system 101.
    const wchar_t* systems[2];
    const wchar_t* homePlanet;
    const wchar_t* otherPlanet;  // null: none
    const wchar_t* marker;
    // One of the two ids build() creates, 100 or 101.
    int32_t markerSystem;
    std::vector<ShipPlacement> ships;
};

// Both tests loop over this table, so a new entry is covered by both, once its files have been
// written to the content folder. The two galaxies share ship, planet and system ids, which works
// because one is closed before the next is built.
const ScenarioGalaxy kGalaxies[] = {
    {"",
     "mission-01",
     {L"Aster", L"Kelvar"},
     L"AsterPrime",
     L"KelvarIV",
     L"KelvarOrbit",
     101,
     {{10020, 0, 100, L"Flagship", {60.0f, 0.0f, 40.0f}},
      {10021, 0, 100, L"Escort1", {80.0f, 0.0f, 60.0f}},
      {10022, 0, 100, L"Escort2", {40.0f, 0.0f, 60.0f}},
      {10030, 1, 101, L"Raider1", {-60.0f, 0.0f, 30.0f}},
      {10031, 1, 101, L"Raider2", {-80.0f, 0.0f, 50.0f}}}},
    {"human",
     "episode-01",
     {L"Haven", L"Tessar"},
     L"HavenPrime",
     nullptr,
     L"HavenDock",
     100,
     {{10020, 0, 100, L"Flagship", {60.0f, 0.0f, 40.0f}},
      {10021, 0, 100, L"Freighter", {80.0f, 0.0f, 60.0f}},
      {10030, 1, 101, L"Raider1", {-60.0f, 0.0f, 30.0f}},
      {10031, 1, 101, L"Raider2", {-80.0f, 0.0f, 50.0f}}}},
};

// The folder is relative and ends in a slash, so callers append file names directly: campaign
// "human" with scenario "episode-01" gives "data/missions/human/episode-01/".
std::string folderOf(const ScenarioGalaxy& galaxy)
{
    return std::string("data/missions/") + (*galaxy.campaign ? galaxy.campaign : "single_missions") + "/" +
           galaxy.scenario + "/";
}

// Without the head (its time stamp) and the galaxy's unit counter, which each write moves on.
std::string comparable(std::string text)
{
    for (const auto& tags : {std::make_pair("<head>", "</head>"), std::make_pair("<sIDSpaceUnit>", "</sIDSpaceUnit>")}) {
        const size_t start = text.find(tags.first);
        const size_t end = text.find(tags.second);
        if (start != std::string::npos && end != std::string::npos)
            text.erase(start, end + std::string(tags.second).size() - start);
    }
    // Formation ids need no masking here, since build() creates no fleets.
    return text;
}

} // namespace

class ShippedScenarioGalaxiesTest : public EditorTest {
protected:
    // Runs once for each table entry within one test and puts a new GameData into the editor. The
    // caller must close the previous galaxy first, because mGameData is simply overwritten.
    void build(const ScenarioGalaxy& galaxy)
    {
        // Reset for each galaxy, so the second does not continue the numbering of the first and
        // its text does not depend on the table's order.
        SpaceshipGroup::setIdCounter(-1);
        SpaceshipFleet::setIdCounter(-1);
        auto data = std::make_unique<GameData>("Editor");
        data->setGalaxy(new GalaxyData(data.get()));
        addSystem(*data, 100, Ogre::Vector3(-300.0f, 0.0f, 0.0f))->name = galaxy.systems[0];
        addSystem(*data, 101, Ogre::Vector3(300.0f, 0.0f, 80.0f))->name = galaxy.systems[1];
        addLane(*data->getGalaxy(), 100, 101);
        data->getGalaxy()->registerStarlanes();
        // One lane gives one gate in each system; the loading test checks this for system 100.
        data->getGalaxy()->createStargates(10100);
        data->getGalaxy()->galaxyRadius = 500.0f;
        Faction* home = addFaction(*data, 0, L"Picket Fleet", RACE_HUMANS);
        home->playerType = 0;
        Faction* raiders = addFaction(*data, 1, L"Xor Raiders", RACE_XOR);
        raiders->playerType = 1;
        // Set once both factions exist; the loading test reads the war back.
        data->setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        addPlanet(*data->getGalaxy()->getStarsystem(100), 20000, 0)->name = galaxy.homePlanet;
        // Faction -1 means the planet belongs to nobody. A null name leaves the galaxy with the
        // home planet alone.
        if (galaxy.otherPlanet)
            addPlanet(*data->getGalaxy()->getStarsystem(101), 20001, -1)->name = galaxy.otherPlanet;
        for (const ShipPlacement& ship : galaxy.ships) {
            Spaceship* unit = place(*data, new Spaceship(SPACEUNIT_SPACESHIP), ship.id, ship.faction, ship.system);
            // Name and position are set after place(), so the table's values are the ones that
            // remain.
            unit->name = ship.name;
            unit->position = ship.position;
        }
        auto* marker = new Marker();
        marker->alias = galaxy.marker;
        marker->starsystemID = galaxy.markerSystem;
        marker->x = 120.0f;
        marker->z = -60.0f;
        data->getGalaxy()->addMarker(marker);
        editor->mGameData = data.release();
        editor->mGalaxyOpen = true;
    }
};

TEST_F(ShippedScenarioGalaxiesTest, TheShippedScenarioGalaxiesAreWhatTheGameWrites)
{
    const std::filesystem::path shipped = std::filesystem::path(VR_CONTENT_DIR);
    for (const ScenarioGalaxy& galaxy : kGalaxies) {
        // Adds the scenario's name to each failure message from this round of the loop.
        SCOPED_TRACE(galaxy.scenario);
        build(galaxy);
        // The scenario's id is also the galaxy's file name. A failed save ends the whole test, so
        // later scenarios are not compared.
        ASSERT_TRUE(editor->saveGameData(galaxy.campaign, galaxy.scenario, galaxy.scenario));
        // For "episode-01" these are "data/missions/human/episode-01/galaxies/episode-01.xml" and
        // "spaceships.xml" in the folder above it.
        const std::string files[] = {folderOf(galaxy) + "galaxies/" + galaxy.scenario + ".xml",
                                     folderOf(galaxy) + "spaceships.xml"};
        for (const std::string& file : files) {
            if (std::getenv("VR_WRITE_SHIPPED_GALAXY")) {
                // The scenario's folder may not have a galaxies folder yet, and copy_file() would
                // throw without it.
                std::filesystem::create_directories((shipped / file).parent_path());
                std::filesystem::copy_file(file, shipped / file, std::filesystem::copy_options::overwrite_existing);
            }
            EXPECT_EQ(comparable(readFile(file)), comparable(readFile((shipped / file).string()))) << file;
        }
        // Empties the editor for the next build().
        editor->closeGalaxy();
    }
}

// Reads the shipped files directly with the save game loader, without the editor or a temporary
// copy.
TEST_F(ShippedScenarioGalaxiesTest, TheShippedScenarioGalaxiesLoadWithTheirShipsAndMarkers)
{
    const std::filesystem::path shipped = std::filesystem::path(VR_CONTENT_DIR);
    for (const ScenarioGalaxy& galaxy : kGalaxies) {
        SCOPED_TRACE(galaxy.scenario);
        const std::string file = (shipped / (folderOf(galaxy) + "galaxies/" + galaxy.scenario + ".xml")).string();
        // Each loaded game is destroyed at the end of its round, before the next one with the same
        // ids is read.
        std::unique_ptr<GameData> data(loadSaveGameFile(file, false));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getGalaxy()->getStarsystems().size(), 2u);
        EXPECT_EQ(data->getGalaxy()->getStarlanes().size(), 1u);
        EXPECT_EQ(data->getGalaxy()->getStarsystem(100)->stargates.size(), 1u);
        ASSERT_NE(data->getFaction(1), nullptr);
        EXPECT_EQ(data->getFaction(0)->playerType, 0);
        EXPECT_EQ(data->getFaction(1)->playerType, 1);
        EXPECT_EQ(data->getDiplomacyStatus(0, 1), DIPLOMACY_WAR);
        EXPECT_NE(data->getGalaxy()->findMarkerByAlias(galaxy.marker), nullptr);
        for (const ShipPlacement& ship : galaxy.ships) {
            SpaceUnit* unit = data->getSpaceUnit(ship.id);
            // Stops here on a missing ship, as the lines below dereference it; the id in the
            // message tells which one.
            ASSERT_NE(unit, nullptr) << ship.id;
            EXPECT_EQ(unit->name, ship.name);
            EXPECT_EQ(unit->factionID, ship.faction);
            EXPECT_EQ(unit->locationID, ship.system);
        }
    }
}
