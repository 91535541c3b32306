// The galaxy the game ships in content/data/galaxies/ ("Meridian" with its ships file) is made here, with the
// game's own types and writers: the test builds it, saves it through the editor into a temporary tree and
// compares the result with the shipped files. After changing the galaxy below, run it once with
// VR_WRITE_SHIPPED_GALAXY=1: the files land in the build folder's content mirror, from where they are copied
// into content/data/galaxies/.
#include "editor/EditorWorld.h"

#include <cstdlib>
#include <regex>

#include "gamedata/Marker.h"
#include "gamedata/StarsystemGroup.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "ships/FormationTemplates.h"
#include "ships/Fleetmanager.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {
// Both paths are relative, so one string serves twice: alone it names the file the editor wrote
// under the current directory, and joined to VR_CONTENT_DIR it names the shipped copy.
const char* const kGalaxy = "data/galaxies/Meridian.xml";
const char* const kShips = "data/galaxies/spaceships/Meridian.xml";

// Without the head (its time stamp) and the galaxy's unit counter, which each write moves on.
std::string comparable(std::string text)
{
    // Cuts from the opening tag through the end of the closing one. In "a<head>x</head>b" start is
    // 1 and end is 8, the closing tag has 7 characters, so 8 + 7 - 1 = 14 characters go and "ab"
    // is left.
    for (const auto& tags : {std::make_pair("<head>", "</head>"), std::make_pair("<sIDSpaceUnit>", "</sIDSpaceUnit>")}) {
        const size_t start = text.find(tags.first);
        const size_t end = text.find(tags.second);
        // A text without one of the tags stays as it is; erasing at npos would throw.
        if (start != std::string::npos && end != std::string::npos)
            text.erase(start, end + std::string(tags.second).size() - start);
    }
    // Formation templates take ids from a process-wide counter that other tests move on.
    return std::regex_replace(text, std::regex("(<formation>\\s*<id>)-?[0-9]+(</id>)"), "$1#$2");
}
} // namespace

// The first test builds the galaxy with buildMeridian() and saves it; the second reads the shipped
// files back and checks the counts and ids that buildMeridian() put in. A change to the builder
// usually needs the numbers in the second test changed as well.
class ShippedGalaxyTest : public EditorTest {
protected:
    // Leaves the finished galaxy in the editor's own members, ready for saveGameData(). The result
    // is compared as text, so ids, names and positions are fixed values here.
    void buildMeridian()
    {
        // These counters are shared by the whole process. Without the reset the fleet and group
        // ids would depend on which tests ran before, and the saved text would differ.
        SpaceshipGroup::setIdCounter(-1);
        SpaceshipFleet::setIdCounter(-1);
        auto data = std::make_unique<GameData>("Editor");
        data->setGalaxy(new GalaxyData(data.get()));
        const std::pair<int32_t, Ogre::Vector3> systems[] = {{100, {-520.0f, 0.0f, -160.0f}},
                                                             {101, {0.0f, 0.0f, 240.0f}},
                                                             {102, {480.0f, 0.0f, -200.0f}},
                                                             {103, {40.0f, 0.0f, -420.0f}}};
        // Matched to the systems by index: 100 is Arden, 101 Belis, 102 Corvan and 103 Dusk. A
        // fifth system needs an entry in both arrays and a higher loop bound.
        const wchar_t* names[] = {L"Arden", L"Belis", L"Corvan", L"Dusk"};
        for (size_t i = 0; i < 4; ++i)
            addSystem(*data, systems[i].first, systems[i].second)->name = names[i];
        // System 101 is the hub where all three lanes meet, hence the three lanes and the three
        // gates at 101 that the second test expects.
        addLane(*data->getGalaxy(), 100, 101);
        addLane(*data->getGalaxy(), 101, 102);
        addLane(*data->getGalaxy(), 101, 103);
        data->getGalaxy()->registerStarlanes();
        data->getGalaxy()->createStargates(10100);
        data->getGalaxy()->galaxyRadius = 700.0f;
        Faction* home = addFaction(*data, 0, L"Meridian League", 0);
        home->playerType = 0;
        Faction* rival = addFaction(*data, 1, L"Brood of Corvan", 1);
        rival->playerType = 1;
        rival->setHomeSystemId(102);
        addPlanet(*data->getGalaxy()->getStarsystem(100), 20000, 0);
        addPlanet(*data->getGalaxy()->getStarsystem(102), 20001, 1);
        place(*data, new Spaceship(SPACEUNIT_SPACESHIP), 10020, 0, 100);

        auto* group = new StarsystemGroup(L"Inner Reach");
        group->addStarsystem(data->getGalaxy()->getStarsystem(100));
        group->addStarsystem(data->getGalaxy()->getStarsystem(101));
        data->getGalaxy()->addStarsystemGroup(group);
        // The alias is what ties the spawner below to this marker: its destinationAlias must stay
        // the same text.
        auto* marker = new Marker();
        marker->alias = L"belis_gate";
        marker->starsystemID = 101;
        marker->x = 150.0f;
        marker->z = -80.0f;
        data->getGalaxy()->addMarker(marker);
        auto* spawner = new FleetSpawnObject(1, 1);
        // The system is given twice, here and by the addFleetSpawnObject() call below; both must
        // name 102.
        spawner->starsystemID = 102;
        spawner->alias = L"brood_raiders";
        spawner->destinationAlias = L"belis_gate";
        spawner->layoutCategoryName = "raiders";
        data->getGalaxy()->getStarsystem(102)->addFleetSpawnObject(spawner);
        // The category is stored with the faction under "spawner_" plus the name the spawner uses.
        // After loading, the second test finds it as "raiders" in the editor and no longer in the
        // faction.
        rival->layoutCategories.addCategory("spawner_raiders")
            ->putLayout("501", new SpaceshipLayout(L"Raider", 501, nullptr), false);
        auto* patrol = new WaypointList();
        patrol->name = "patrol";
        patrol->ordered = true;
        for (int32_t system : {100, 101}) {
            auto* point = new Waypoint();
            point->active = true;
            point->starsystemID = system;
            patrol->addWaypoint(point);
        }
        data->getGalaxy()->getWaypointLists().addList(patrol);
        // The unique_ptr gives up the game data here; until this line it would free the data if a
        // step threw.
        editor->mGameData = data.release();
        editor->mGalaxyOpen = true;

        // The reserve fleet: two ships placed nowhere, kept in the ships file.
        for (int32_t id : {10200, 10201}) {
            // These ships go straight into the editor's map and not through place(), so the game
            // data has no unit under their ids.
            auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
            ship->id = id;
            ship->factionID = 0;
            editor->mSpaceships[id] = ship;
        }
        // It works on the editor's own groups, fleets and ships, so the ships must be in the map
        // before they are looked up for the group below.
        Fleetmanager fleets(editor->mGroups, editor->mFleets, editor->mSpaceships);
        SpaceshipFleet* fleet = fleets.createFleet(L"Reserve");
        SpaceshipGroup* ships = fleet->createGroup(L"", FormationTemplates::createDefaultFormation("group"));
        for (int32_t id : {10200, 10201})
            ships->addShip(static_cast<Spaceship*>(editor->mSpaceships[id]));
    }
};

TEST_F(ShippedGalaxyTest, TheShippedGalaxyIsWhatTheGameWrites)
{
    buildMeridian();
    ASSERT_TRUE(editor->saveGameData("", "", "Meridian"));
    const std::filesystem::path shipped = std::filesystem::path(VR_CONTENT_DIR);
    // The presence of the variable counts, not its value: "0" rewrites the files too. The copy
    // comes before the comparison, so such a run compares the new files with themselves.
    if (std::getenv("VR_WRITE_SHIPPED_GALAXY")) {
        std::filesystem::create_directories(shipped / "data/galaxies/spaceships");
        for (const char* file : {kGalaxy, kShips})
            std::filesystem::copy_file(file, shipped / file, std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(comparable(readFile(kGalaxy)), comparable(readFile((shipped / kGalaxy).string())));
    EXPECT_EQ(comparable(readFile(kShips)), comparable(readFile((shipped / kShips).string())));
}

TEST_F(ShippedGalaxyTest, TheShippedGalaxyOpensWithEverythingInIt)
{
    // copy_file() does not create folders, so the target tree has to exist first.
    std::filesystem::create_directories("data/galaxies/spaceships");
    const std::filesystem::path shipped = std::filesystem::path(VR_CONTENT_DIR);
    for (const char* file : {kGalaxy, kShips})
        std::filesystem::copy_file(shipped / file, file);
    std::filesystem::create_directories("data/missions");
    // Opening the menu fills the combo box. No row is chosen before "load_yes", as Meridian is the
    // single entry.
    run({"menu_open"});
    EXPECT_EQ(rows("Editor/LoadGameDataPanel/FileName/ComboBox"), (std::vector<std::string>{"Meridian"}));
    run({"load_yes"});
    GameData* data = editor->getGameData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getGalaxy()->getStarsystems().size(), 4u);
    EXPECT_EQ(data->getGalaxy()->getStarlanes().size(), 3u);
    EXPECT_EQ(data->getGalaxy()->getStarsystem(101)->stargates.size(), 3u);
    ASSERT_NE(data->getFaction(0), nullptr);
    EXPECT_EQ(data->getFaction(0)->playerType, 0);
    EXPECT_EQ(data->getGalaxy()->getStarsystemGroups().size(), 1u);
    EXPECT_NE(data->getGalaxy()->findMarkerByAlias(L"belis_gate"), nullptr);
    EXPECT_EQ(data->getGalaxy()->getStarsystem(102)->getFleetSpawnObjects().size(), 1u);
    EXPECT_NE(editor->mLayoutCategories.findCategory("raiders"), nullptr);
    EXPECT_EQ(data->getFaction(1)->layoutCategories.findCategory("spawner_raiders"), nullptr);
    EXPECT_EQ(editor->mFleets.size(), 1u);
    // Each count is 0 or 1, so the sum is 2 when both reserve ships are there.
    EXPECT_EQ(editor->mSpaceships.count(10200) + editor->mSpaceships.count(10201), 2u);
    EXPECT_EQ(data->getSpaceUnit(10200), nullptr) << "the reserve is placed nowhere";
    EXPECT_NE(data->getSpaceUnit(10020), nullptr);
}
