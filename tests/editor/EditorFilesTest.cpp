/*
 * Saves and loads galaxies through the editor with real files below data/ and then checks both the
 * text on disk and the editor's collections. Test data starts as the small galaxy, to which a
 * helper can add a fleet of loose ships. That makes two places for ships: placed ones go into the
 * galaxy file, loose ones and the fleets into a separate ships file. Tests read the XML back
 * through the helpers or load it into the editor again. Since a load replaces the game data,
 * pointers into it must be fetched again afterwards.
 */
#include "editor/EditorWorld.h"

#include "gamedata/SpaceUnitIDManager.h"
#include "core/SceneType.h"
#include "ships/Fleetmanager.h"
#include "ships/FormationTemplates.h"
#include "ships/SpaceshipGroup.h"
#include "ships/SpaceshipFleet.h"

namespace {
// The galaxy file without its head, whose time stamp changes from save to save, and without the galaxy's
// id counter, which every read moves on.
std::string withoutHead(std::string text)
{
    // The counter goes first and the head is searched for only afterwards, so the second pair of
    // positions fits the shortened text. The added 15 is the length of the closing counter tag and
    // the 7 below that of the closing head tag, so both tags vanish with their content.
    const size_t counter = text.find("<sIDSpaceUnit>");
    if (counter != std::string::npos)
        text.erase(counter, text.find("</sIDSpaceUnit>") + 15 - counter);
    const size_t start = text.find("<head>");
    const size_t end = text.find("</head>");
    if (start != std::string::npos && end != std::string::npos)
        text.erase(start, end + 7 - start);
    return text;
}

// Walks the siblings at document level, because the ships file has two roots side by side. A
// declaration, comment or stray text there yields the placeholder name, so a comparison with the
// expected list fails instead of overlooking it.
std::vector<std::string> topLevelNames(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<std::string> names;
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling())
        names.push_back(node->ToElement() ? node->Value() : "<not an element>");
    return names;
}

// Gives the ids in file order. A unit without a readable id counts as -1 and so still shows up in
// a comparison; a text without a spaceships root gives an empty list.
std::vector<int> shipIds(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::vector<int> ids;
    TiXmlElement* ships = document.FirstChildElement("spaceships");
    for (TiXmlElement* e = ships ? ships->FirstChildElement("spaceUnit") : nullptr; e;
         e = e->NextSiblingElement("spaceUnit")) {
        TiXmlElement* id = e->FirstChildElement("id");
        ids.push_back(id && id->GetText() ? std::atoi(id->GetText()) : -1);
    }
    return ids;
}
} // namespace

class EditorFilesTest : public EditorTest {
protected:
    // Two ships only the editor holds, in a fleet with the galaxy's placed ship.
    void addLooseFleet()
    {
        // The higher id goes in first, while the save test expects 10070 before 10090 in the file,
        // so the written order must not depend on the order of insertion.
        for (int32_t id : {10090, 10070}) {
            auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
            ship->id = id;
            ship->factionID = 0;
            editor->mSpaceships[id] = ship;
        }
        editor->mSpaceships[10020] = editor->getGameData()->getSpaceUnit(10020);
        Fleetmanager fleets(editor->mGroups, editor->mFleets, editor->mSpaceships);
        SpaceshipFleet* fleet = fleets.createFleet(L"Reserve");
        // A failed ASSERT leaves only this helper, not the test that called it; the test then runs
        // on without the fleet.
        ASSERT_NE(fleet, nullptr);
        SpaceshipGroup* group = fleet->createGroup(L"", FormationTemplates::createDefaultFormation("group"));
        ASSERT_NE(group, nullptr);
        // The cast is unchecked, so each of these ids must belong to a spaceship, including 10020,
        // which comes from the galaxy.
        for (int32_t id : {10070, 10090, 10020})
            group->addShip(static_cast<Spaceship*>(editor->mSpaceships[id]));
    }
};

TEST_F(EditorFilesTest, LoadSaveLoadGivesTheSameGalaxyAndShipsFile)
{
    openSmallGalaxy();
    // A spawner of a faction the galaxy lacks is deleted by the load.
    auto* orphan = new FleetSpawnObject(3, 7);
    orphan->starsystemID = 102;
    editor->getGameData()->getGalaxy()->getStarsystem(102)->addFleetSpawnObject(orphan);
    addLooseFleet();
    ASSERT_TRUE(editor->saveGameData("", "", "first"));

    const std::string ships = readFile("data/galaxies/spaceships/first.xml");
    EXPECT_EQ(topLevelNames(ships), (std::vector<std::string>{"fleets", "spaceships"}));
    // With a start position of 0, rfind can match only at the very beginning, so npos means that
    // the text does not start with a declaration.
    EXPECT_EQ(ships.rfind("<?xml", 0), std::string::npos) << "no declaration";
    EXPECT_NE(ships.substr(0, 3), "\xEF\xBB\xBF");
    // 10020 is in the editor's ship map too, yet must be missing here, or it would be stored in
    // both files.
    EXPECT_EQ(shipIds(ships), (std::vector<int>{10070, 10090})) << "placed ships stay in the galaxy";
    EXPECT_FALSE(std::filesystem::exists("data/galaxies/spaceships.xml"));

    editor->loadGameData("", "", "first");
    ASSERT_NE(editor->getGameData(), nullptr);
    EXPECT_EQ(editor->getGameData()->getName(), "Editor");
    EXPECT_EQ(editor->mCurrentFile, "first");
    EXPECT_EQ(editor->mFleets.size(), 1u);
    EXPECT_EQ(editor->mSpaceships.count(10070) + editor->mSpaceships.count(10090) + editor->mSpaceships.count(10020),
              3u);
    // 10090 is the highest loose id in the ships file. A counter left below it could hand out an
    // id already in use.
    EXPECT_GE(SpaceUnitIDManager::getLastUsedID(), 10090) << "new units get ids above those read";
    std::map<int32_t, FleetSpawnObject*> spawners;
    editor->getGameData()->collectFleetSpawnObjects(spawners);
    EXPECT_EQ(spawners.size(), 2u);
    EXPECT_EQ(spawners.count(3), 0u);

    // The fixture's ships carry no layout id: the first read gives them one; from then on the texts stay.
    ASSERT_TRUE(editor->saveGameData("", "", "second"));
    // Loading between the two saves matters: the third text then comes from what was read out of
    // the second, not from the same objects written twice.
    editor->loadGameData("", "", "second");
    ASSERT_NE(editor->getGameData(), nullptr);
    ASSERT_TRUE(editor->saveGameData("", "", "third"));
    EXPECT_EQ(withoutHead(readFile("data/galaxies/third.xml")), withoutHead(readFile("data/galaxies/second.xml")));
    const std::string kept = readFile("data/galaxies/spaceships/second.xml");
    EXPECT_EQ(readFile("data/galaxies/spaceships/third.xml"), kept);
    // The fleet names its ship by id only; the ship itself is still written with the galaxy.
    EXPECT_NE(kept.find("<ID>10020</ID>"), std::string::npos) << "the fleet keeps its placed ship";
    // Each plain galaxy keeps its own ships file.
    EXPECT_EQ(readFile("data/galaxies/spaceships/first.xml"), ships);
}

// Follows one layout category: in the file it belongs to faction 0 as "spawner_wave", the load
// moves it into the editor as "wave", and the save returns it to the faction under the long name.
TEST_F(EditorFilesTest, SpawnerCategoriesMoveIntoTheEditorAndBackOnce)
{
    openSmallGalaxy();
    ASSERT_TRUE(editor->saveGameData("", "solo", "map"));
    ASSERT_TRUE(std::filesystem::exists("data/missions/single_missions/solo/galaxies/map.xml"));
    ASSERT_TRUE(std::filesystem::exists("data/missions/single_missions/solo/spaceships.xml"));

    editor->loadGameData("", "solo", "map");
    ASSERT_NE(editor->getGameData(), nullptr);
    Faction* faction = editor->getGameData()->getFaction(0);
    EXPECT_EQ(faction->layoutCategories.findCategory("spawner_wave"), nullptr);
    ShipLayoutCategory* wave = editor->mLayoutCategories.findCategory("wave");
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(wave->layouts.size(), 1u);
    // Kept so that the pointer can be compared after the save. Ownership passes with the pointer,
    // and a layout held by both sides would be deleted twice.
    SpaceshipLayout* layout = wave->layouts.begin()->second;

    ASSERT_TRUE(editor->saveGameData("", "solo", "map"));
    ShipLayoutCategory* handed = faction->layoutCategories.findCategory("spawner_wave");
    ASSERT_NE(handed, nullptr);
    ASSERT_EQ(handed->layouts.size(), 1u);
    EXPECT_EQ(handed->layouts.begin()->second, layout) << "the same layout, not a copy";
    size_t spawnerCategories = 0;
    // The comparison is true only for names that begin with the prefix and adds 1 for each, so a
    // second spawner category under another name would raise the sum above 1.
    for (const auto& entry : faction->layoutCategories.getCategories())
        spawnerCategories += entry.first.rfind("spawner_", 0) == 0;
    EXPECT_EQ(spawnerCategories, 1u);
    // A second save hands back nothing more; closing lets each side delete what it holds once.
    ASSERT_TRUE(editor->saveGameData("", "solo", "map"));
    EXPECT_EQ(faction->layoutCategories.findCategory("spawner_wave")->layouts.size(), 1u);
    editor->setActive(false);
    EXPECT_TRUE(editor->mLayoutCategories.getCategories().empty());
    // The faction is still read after the editor was made inactive, so this step must leave the
    // game data alive.
    EXPECT_NE(faction->layoutCategories.findCategory("spawner_wave"), nullptr);
}

TEST_F(EditorFilesTest, FailedLoadClosesTheGalaxyAndEmptiesTheCollections)
{
    openSmallGalaxy();
    addLooseFleet();
    editor->mCurrentFile = "kept";
    // Moves the counter well away from 9999, so the value checked at the end shows a real reset.
    SpaceUnitIDManager::raiseLastUsedID(12345);
    editor->loadGameData("", "", "missing");
    EXPECT_EQ(editor->getGameData(), nullptr);
    EXPECT_TRUE(editor->mSpaceships.empty());
    EXPECT_TRUE(editor->mFleets.empty());
    EXPECT_EQ(editor->mCurrentFile, "kept");
    EXPECT_EQ(SpaceUnitIDManager::getLastUsedID(), 9999);
    // Stops the test before back() could be called on an empty list.
    ASSERT_GE(host.scenes.views.size(), 2u);
    EXPECT_EQ(host.scenes.views.back(), IDLE);
}

TEST_F(EditorFilesTest, SharedShipsFileIsReadWhenAGalaxyHasNoOwnOne)
{
    openSmallGalaxy();
    addLooseFleet();
    ASSERT_TRUE(editor->saveGameData("", "", "old"));
    // After the rename the galaxy has no ships file of its own, so the fleet and ship 10070 can
    // come only from the shared one.
    std::filesystem::rename("data/galaxies/spaceships/old.xml", "data/galaxies/spaceships.xml");
    editor->loadGameData("", "", "old");
    EXPECT_EQ(editor->mFleets.size(), 1u);
    EXPECT_EQ(editor->mSpaceships.count(10070), 1u);
}

TEST_F(EditorFilesTest, LoadButtonLoadsTheShownNames)
{
    openSmallGalaxy();
    ASSERT_TRUE(editor->saveGameData("", "", "shown"));
    // With the galaxy closed, game data found after load_yes must come from the load and not from
    // the earlier opening.
    editor->closeGalaxy();
    run({"menu_open"});
    EXPECT_EQ(selected("Editor/LoadGameDataPanel/FileName/ComboBox"), "shown");
    run({"load_yes"});
    ASSERT_NE(editor->getGameData(), nullptr);
    EXPECT_FALSE(shown("Editor/LoadGameDataPanel"));
    EXPECT_EQ(editor->mCurrentScenario, "");
    EXPECT_EQ(editor->mCurrentFile, "shown");
    EXPECT_TRUE(editor->mGalaxyOpen);
}
