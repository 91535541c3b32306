// The editor's faction settings on the shipped editor screen: adding into a gap of ids, the race cycle,
// technology levels, the player choice across rebuilds, removing a faction with what refers to it, the camera
// start view, the colour chooser's presses and the name editor.
#include <memory>
#include <string>
#include <vector>

#include "EditorWorld.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gui/Button.h"

namespace {

// Fixture with a small set of technologies in the global resource manager: four human levels and
// one each for two other trees. Tests fire the panels' commands with the faction id as the action
// value, then compare the faction, the editor's fields and the rebuilt panels. The galaxy is not
// opened here, since one test creates its own.
class EditorFactionSettingsTest : public EditorTest {
protected:
    void SetUp() override
    {
        // Set before the base set-up so that the value is in place whenever the editor first reads
        // it. It gives the level combos the rows "0" to "5".
        setKey("research/technologies/maxLevel", "5");
        EditorTest::SetUp();
        // Human tree (core 2) levels 0..3, an xor one (core 0) and a laser one (core 4).
        int number = 1;
        // The counter runs on over all the trees, so no two technologies share a number.
        for (int level = 0; level <= 3; ++level)
            add(new Technology("human" + std::to_string(level), number++), 2, level);
        add(new Technology("xor0", number++), 0, 0);
        add(new Technology("laser0", number++), 4, 0);
    }

    // The editor is taken down first, while the technologies its factions refer to still exist.
    // The category is then released without deleting its entries, because `owned` frees them and a
    // second delete would follow otherwise.
    void TearDown() override
    {
        EditorTest::TearDown();
        ResourceMananger::getSingleton()->releaseCategory("Technologies", false);
    }

    // Ownership is taken at once; the resource manager gets a bare pointer, filed under the
    // technology's id.
    void add(Technology* technology, int core, int level)
    {
        owned.emplace_back(technology);
        technology->techCore = core;
        technology->level = level;
        ResourceMananger::getSingleton()->addResource("Technologies", technology->id, technology);
    }

    // Sends a command as a widget would. The id is mostly the faction's, or -1 for commands that
    // concern none; text is the chosen row, and source matters to handlers that check which widget
    // sent the event.
    void fire(const std::string& command, int32_t id, const std::string& text = "", VardaneContainer* source = nullptr)
    {
        ActionEvent event(command, id, source, text, std::wstring());
        editor->handleCommand(event);
    }

    Faction* faction(int32_t id) const { return editor->mGameData->getFaction(id); }

    // The resource manager points at these objects, so TearDown has to empty its category before
    // the fixture destroys them.
    std::vector<std::unique_ptr<Technology>> owned;

    // Sorted, so that a comparison does not depend on the order in which the faction holds its
    // technologies.
    static std::vector<std::string> technologyNames(const Faction& faction)
    {
        std::vector<std::string> names;
        for (const Technology* technology : faction.technologies)
            names.push_back(technology->id);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Searches again on every call, because a rebuild replaces the panels and a kept pointer would
    // go stale. It returns null for a missing panel, a missing child or a child that is no button.
    Button* panelButton(int32_t id, const std::string& name) const
    {
        auto panel = editor->mFactionPanels.find(id);
        if (panel == editor->mFactionPanels.end())
            return nullptr;
        VardaneContainer* found = panel->second->findByName(name);
        return found ? dynamic_cast<Button*>(found->asPanel()) : nullptr;
    }
};

// Ids 0 to 15 are available and the lowest gap is filled first: with 0, 1 and 3 taken, the new
// faction gets 2. Name, team and colour follow from the id as long as that colour is usable.
TEST_F(EditorFactionSettingsTest, AddTakesTheLowestFreeIdAndRefusesWhenAllSixteenAreTaken)
{
    openSmallGalaxy();
    addFaction(*editor->mGameData, 3, L"Third", 0);  // 0, 1 and 3 taken
    fire("cmd_add_faction", -1);
    Faction* added = faction(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, L"Player2");
    EXPECT_EQ(added->teamID, 2);
    EXPECT_EQ(added->primary, 2);
    // A freed slot 1 is added again, but not in black.
    fire("cmd_remove_faction", 1);
    ASSERT_EQ(faction(1), nullptr);
    fire("cmd_add_faction", -1);
    ASSERT_NE(faction(1), nullptr);
    EXPECT_TRUE(FactionDefinition::isReadablePrimary(faction(1)->primary));
    // A replacement colour must also differ from those the other factions wear.
    for (int32_t other : {0, 2, 3})
        EXPECT_NE(faction(1)->primary, faction(other)->primary) << other;
    EXPECT_EQ(added->secondary, 13);
    EXPECT_EQ(added->race, 0);
    EXPECT_EQ(added->playerType, 2);
    EXPECT_EQ(added->cameraStarsystemID, -1);
    EXPECT_EQ(added->minTechlevel, 0);
    // A minimum level of 0 still grants the technologies of level 0.
    EXPECT_EQ(technologyNames(*added), (std::vector<std::string>{"human0"}));
    EXPECT_NE(editor->mLayoutCategories.findCategory("_faction_2"), nullptr);
    EXPECT_EQ(editor->mFactionPanels.size(), 4u);
    EXPECT_EQ(editor->mFactionPanels.at(2)->getId(), "editorFactionPanel2");

    // Four factions exist here, so twelve more fill all sixteen ids.
    for (int i = 0; i < 12; ++i)
        fire("cmd_add_faction", -1);
    ASSERT_EQ(editor->mGameData->getFactions().size(), 16u);
    // Called directly to see the return value: -1 reports that no id was free, and the galaxy is
    // left as it was.
    EXPECT_EQ(editor->addNewFaction(), -1);
    EXPECT_EQ(editor->mGameData->getFactions().size(), 16u);
    EXPECT_TRUE(logHas("No free faction id (0-15)."));
}

// The button walks a fixed order that is not numeric, 0, 1, 2, 6, 5, 4, 7 and back to 0. Race 3 is
// not part of it.
TEST_F(EditorFactionSettingsTest, TheRaceCycleComesBackAndARaceOutsideItStays)
{
    openSmallGalaxy();
    Faction* human = faction(0);
    human->setRace(0);
    human->minTechlevel = 1;
    const std::vector<int> expected = {1, 2, 6, 5, 4, 7, 0};
    for (int race : expected) {
        fire("cmd_factions_select_race", 0);
        EXPECT_EQ(human->race, race);
    }
    // Back at race 0 the technologies are worked out afresh: minimum level 1 grants human levels 0
    // and 1.
    EXPECT_EQ(technologyNames(*human), (std::vector<std::string>{"human0", "human1"}));

    Faction* tellur = faction(1);
    tellur->race = 9;
    tellur->techTrees = {4};
    // Race 9 has no place in the cycle, so race and trees stay. The technologies are still
    // recomputed, here from tree 4, which holds only the laser one.
    fire("cmd_factions_select_race", 1);
    EXPECT_EQ(tellur->race, 9);
    EXPECT_EQ(tellur->techTrees, (std::vector<int>{4}));
    EXPECT_EQ(technologyNames(*tellur), (std::vector<std::string>{"laser0"}));
}

// A guild race empties the trees, and the technologies go with them. The minimum level is kept, so
// the way back to race 0 restores levels 0 to 2.
TEST_F(EditorFactionSettingsTest, AGuildRaceLeavesNoTreeAndNoTechnologyUntilHumansAgain)
{
    openSmallGalaxy();
    Faction* arthrox = faction(0);
    arthrox->setRace(2);
    arthrox->minTechlevel = 2;
    fire("cmd_factions_select_race", 0);  // arthrox -> guild_krogul
    EXPECT_EQ(arthrox->race, 6);
    EXPECT_TRUE(arthrox->techTrees.empty());
    EXPECT_TRUE(arthrox->technologies.empty());
    // From 6 the cycle runs over 5, 4 and 7 to 0, which takes four steps.
    for (int i = 0; i < 4; ++i)
        fire("cmd_factions_select_race", 0);
    EXPECT_EQ(arthrox->race, 0);
    EXPECT_EQ(technologyNames(*arthrox), (std::vector<std::string>{"human0", "human1", "human2"}));
}

// The minimum level decides what a faction starts with: all technologies of its trees up to and
// including that level. The maximum is only stored and grants nothing.
TEST_F(EditorFactionSettingsTest, TechnologyLevelsFromTheCombos)
{
    openSmallGalaxy();
    // The combos exist only inside the faction panels, so these are built before the search.
    editor->rebuildFactionPanels();
    Faction* human = faction(0);
    human->setRace(0);
    ComboBox* minBox = nullptr;
    ComboBox* maxBox = nullptr;
    Panel* panel = editor->mFactionPanels.at(0);
    minBox = dynamic_cast<ComboBox*>(panel->findByName("FactionsSettings/FactionPanel/TechlevelMin")->asPanel());
    maxBox = dynamic_cast<ComboBox*>(panel->findByName("FactionsSettings/FactionPanel/TechlevelMax")->asPanel());
    ASSERT_NE(minBox, nullptr);
    ASSERT_NE(maxBox, nullptr);
    EXPECT_EQ(minBox->getList()->getRows().size(), 6u);  // "0" .. "5"

    fire("cmd_faction_techlevel_min", 0, "3", minBox);
    EXPECT_EQ(human->minTechlevel, 3);
    EXPECT_EQ(technologyNames(*human), (std::vector<std::string>{"human0", "human1", "human2", "human3"}));
    // Lowering the level must also take technologies away, so the set is rebuilt and not just
    // added to.
    fire("cmd_faction_techlevel_min", 0, "1", minBox);
    EXPECT_EQ(technologyNames(*human), (std::vector<std::string>{"human0", "human1"}));

    fire("cmd_faction_techlevel_max", 0, "4", maxBox);
    EXPECT_EQ(human->maxTechlevel, 4);
    EXPECT_EQ(technologyNames(*human), (std::vector<std::string>{"human0", "human1"}));

    // A level the combo does not offer, a source that is no combo box, a faction the galaxy lacks: nothing.
    fire("cmd_faction_techlevel_min", 0, "9", minBox);
    fire("cmd_faction_techlevel_min", 0, "-1", minBox);
    // The handler insists on a combo box as the source; with null there is nothing to read the
    // choice from.
    fire("cmd_faction_techlevel_min", 0, "2", nullptr);
    fire("cmd_faction_techlevel_min", 7, "2", minBox);
    EXPECT_EQ(human->minTechlevel, 1);
}

// The choice is first held in mPlayerFactionId and written to the factions by the next rebuild:
// the chosen one gets type 0 and all others 2, which overrides the authored type 1.
TEST_F(EditorFactionSettingsTest, ThePlayerChoiceSurvivesRebuildsAndShowsPressed)
{
    openSmallGalaxy();
    faction(0)->playerType = 0;
    faction(1)->playerType = 1;  // an authored hard computer opponent
    fire("cmd_add_faction", -1);
    fire("cmd_factions_select_playerfaction", 2);
    EXPECT_EQ(editor->mPlayerFactionId, 2);
    fire("cmd_factions_close_select_color", -1);  // rebuilds at once
    EXPECT_EQ(faction(2)->playerType, 0);
    EXPECT_EQ(faction(0)->playerType, 2);
    EXPECT_EQ(faction(1)->playerType, 2);
    ASSERT_NE(panelButton(2, "FactionsSettings/FactionPanel/Player"), nullptr);
    EXPECT_TRUE(panelButton(2, "FactionsSettings/FactionPanel/Player")->isToggled());
    EXPECT_FALSE(panelButton(0, "FactionsSettings/FactionPanel/Player")->isToggled());

    // Without a choice the stored types stay through a rebuild.
    faction(1)->playerType = 1;
    // mPlayerFactionId still names 2, yet type 1 survives. A choice is applied by the rebuild that
    // follows it and not again by later ones, so authored types are not lost.
    editor->rebuildFactionPanels();
    EXPECT_EQ(faction(1)->playerType, 1);
    fire("cmd_factions_select_playerfaction", 9);  // no such faction
    // An id without a faction is refused and the earlier choice stands.
    EXPECT_EQ(editor->mPlayerFactionId, 2);
}

TEST_F(EditorFactionSettingsTest, ANewGalaxysLocalFactionIsFactionZero)
{
    // The size is picked before the galaxy is created, since creation reads the settings.
    pick("GalaxySettings/SystemSize/ComboBox", "[tiny]", "systemSize");
    run({"menu_new", "galaxySettingsOK"});
    ASSERT_NE(editor->mGameData, nullptr);
    ASSERT_FALSE(editor->mGameData->getFactions().empty());
    for (const auto& entry : editor->mGameData->getFactions()) {
        // Faction 0 is the player with type 0; the others get 2.
        EXPECT_EQ(entry.second->playerType, entry.first == 0 ? 0 : 2) << entry.first;
        EXPECT_EQ(entry.second->race, 0);
        EXPECT_EQ(entry.second->teamID, entry.first);
        // Each slot wears its own colour, and none is black on space.
        EXPECT_TRUE(FactionDefinition::isReadablePrimary(entry.second->primary)) << entry.first;
        for (const auto& other : editor->mGameData->getFactions())
            if (other.first != entry.first)
                EXPECT_NE(other.second->primary, entry.second->primary) << entry.first << " " << other.first;
    }
    EXPECT_EQ(editor->mGameData->getFaction(0)->primary, 0);
    ASSERT_NE(editor->mGameData->getFaction(1), nullptr);
    // Colour index 1 is too dark to be given out, so faction 1 cannot simply wear the colour of
    // its own id.
    EXPECT_NE(editor->mGameData->getFaction(1)->primary, 1);
    EXPECT_EQ(editor->mPlayerFactionId, 0);
    EXPECT_TRUE(panelButton(0, "FactionsSettings/FactionPanel/Player")->isToggled());
}

// Whatever names the removed faction has to be cleaned up with it: its spawners and layout
// category are deleted, while things that merely refer to it, such as planets and the player
// choice, fall back to -1.
TEST_F(EditorFactionSettingsTest, RemovingAFactionTakesItsSpawnersCategoryAndPlanets)
{
    openSmallGalaxy();
    editor->buildShipLayoutCategories(editor->mGameData);
    ASSERT_NE(editor->mLayoutCategories.findCategory("_faction_0"), nullptr);
    // This spawner belongs to faction 1 and only measures its strength against faction 0, so it
    // has to survive with that reference reset.
    auto* measuring = new FleetSpawnObject(3, 1);
    measuring->starsystemID = 102;
    measuring->strengthFactionID = 0;
    editor->mGameData->getGalaxy()->getStarsystem(102)->addFleetSpawnObject(measuring);
    editor->mPlayerFactionId = 0;

    fire("cmd_remove_faction", 0);
    EXPECT_EQ(faction(0), nullptr);
    EXPECT_EQ(editor->mLayoutCategories.findCategory("_faction_0"), nullptr);
    std::map<int32_t, FleetSpawnObject*> spawners;
    editor->mGameData->collectFleetSpawnObjects(spawners);
    ASSERT_EQ(spawners.size(), 1u);  // faction 0's two are gone
    EXPECT_EQ(spawners.begin()->second->strengthFactionID, -1);
    for (Planet* planet : editor->mGameData->getGalaxy()->getStarsystem(100)->planets)
        EXPECT_EQ(planet->factionID, -1);
    EXPECT_EQ(editor->mPlayerFactionId, -1);
    EXPECT_TRUE(editor->mFactionPanelDirty);

    // A later faction of that id starts without the old category's content.
    fire("cmd_add_faction", -1);
    ASSERT_NE(faction(0), nullptr);
    EXPECT_EQ(faction(0)->name, L"Player0");
}

// A start view is opened only if its system exists: -1 and 555 are turned down, and only the call
// with 101 reaches the recorded scenes.
TEST_F(EditorFactionSettingsTest, TheStartViewIsKeptOnlyWhenItNamesASystemAndIsFinite)
{
    openSmallGalaxy();
    fire("cmd_factions_camera_get", 0);  // camera start system -1
    EXPECT_TRUE(host.scenes.views.empty());
    faction(0)->cameraStarsystemID = 555;  // no such system
    fire("cmd_factions_camera_get", 0);
    EXPECT_TRUE(host.scenes.views.empty());
    faction(0)->cameraStarsystemID = 101;
    fire("cmd_factions_camera_get", 0);
    EXPECT_EQ(host.scenes.views, (std::vector<int>{2}));

    const Ogre::Vector3 before = faction(0)->position;
    // One NaN component is enough to refuse the whole view, so a broken camera never gets into the
    // faction's data.
    Editor::setFactionCamera(*faction(0), Ogre::Vector3(std::nanf(""), 0, 0), Ogre::Vector3::ZERO);
    EXPECT_EQ(faction(0)->position, before);
    Editor::setFactionCamera(*faction(0), Ogre::Vector3(1, 2, 3), Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(faction(0)->position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(faction(0)->pivot, Ogre::Vector3(4, 5, 6));
}

// Each row has 14 buttons, with the indices 0 to 13. Opening the chooser presses the buttons of
// the current colours, and that must not count as a choice: both colours are the same afterwards.
TEST_F(EditorFactionSettingsTest, OpeningTheChooserPressesTheCurrentColoursAndOkShowsThem)
{
    openSmallGalaxy();
    ASSERT_EQ(editor->mPrimaryColourButtons.size(), 14u);
    ASSERT_EQ(editor->mSecondaryColourButtons.size(), 14u);
    Faction* f = faction(1);
    f->primary = 3;
    f->secondary = 12;
    fire("cmd_factions_open_select_color", 1);
    EXPECT_TRUE(dynamic_cast<Button*>(editor->mPrimaryColourButtons.at(3))->isToggled());
    EXPECT_TRUE(dynamic_cast<Button*>(editor->mSecondaryColourButtons.at(12))->isToggled());
    EXPECT_EQ(f->primary, 3);
    EXPECT_EQ(f->secondary, 12);
    EXPECT_TRUE(shown("Editor/ColorChooser"));

    // A real click on the button, which has to reach the faction the chooser was opened for.
    dynamic_cast<Button*>(editor->mPrimaryColourButtons.at(8))->click();
    EXPECT_EQ(f->primary, 8);
    // Texts that are no colour index change nothing.
    for (const char* text : {"14", "-1", "3x", "", " 2"})
        fire("cmd_color_chooser_sec_selected", 1, text);
    // The index is parsed strictly: 14 is one past the end, and "3x" or " 2" are refused although
    // they contain a usable number.
    EXPECT_EQ(f->secondary, 12);
    fire("cmd_factions_close_select_color", -1);
    EXPECT_FALSE(shown("Editor/ColorChooser"));
    // Looked up after closing, because closing rebuilds the panels.
    Panel* swatch = editor->mFactionPanels.at(1)->findByName("FactionsSettings/ColorSelection/PrimaryColor")->asPanel();
    EXPECT_EQ(swatch->getColour(), f->getPrimaryTeamColor());

    // An index outside the table presses nothing of its row.
    f->primary = 40;
    fire("cmd_factions_open_select_color", 1);
    // Button 8 was pressed before, so opening must also release old presses, even when there is no
    // new button to press.
    for (auto& entry : editor->mPrimaryColourButtons)
        EXPECT_FALSE(dynamic_cast<Button*>(entry.second)->isToggled()) << entry.first;
    EXPECT_EQ(f->primary, 40);
}

TEST_F(EditorFactionSettingsTest, TheNameEditorKeepsAnEmptyNameOutAndCutsALongOne)
{
    openSmallGalaxy();
    editor->rebuildFactionPanels();
    fire("cmd_factions_edit_playername", 1);
    EXPECT_TRUE(shown("Editor/FactionSettings/EditName"));
    TextBox* box = gui->getTextBox("FactionSettings/EditName/Textbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), L"Brood");
    // The OK button carries the faction id as its value; that is how the closing command knows
    // whom to rename.
    EXPECT_EQ(gui->getButton("FactionSettings/EditName/OkBtn")->mActionValue, 1);

    // The rows build on each other: the empty text leaves the name from the first row, and 40
    // characters are cut to 32. Angle brackets are stored as typed.
    const struct {
        std::wstring typed;
        std::wstring stored;
    } cases[] = {{L"Lords of <b>", L"Lords of <b>"}, {L"", L"Lords of <b>"},
                 {std::wstring(40, L'x'), std::wstring(32, L'x')}};
    for (const auto& c : cases) {
        box->setTextWide(c.typed);
        fire("cmd_factions_close_edit_playername", 1);
        EXPECT_EQ(faction(1)->name, c.stored);
    }
    EXPECT_FALSE(shown("Editor/FactionSettings/EditName"));
    VardaneContainer* area = editor->mFactionPanels.at(1)->findByName("FactionsSettings/FactionPanel/FactionName");
    EXPECT_EQ(dynamic_cast<TextArea*>(area->asPanel())->getSourceText(), std::wstring(32, L'x'));
}

} // namespace

namespace {

// This namespace block is the same unnamed namespace as above, so the fixture is in reach. The
// test sends settings through a save and a load and checks that neither step replaces them with
// defaults.
TEST_F(EditorFactionSettingsTest, SaveAndOpenKeepWhatThePanelsSet)
{
    openSmallGalaxy();
    fire("cmd_add_faction", -1);
    fire("cmd_factions_select_race", 2);   // humans -> xor
    // The choice has to reach the player types before the file is written, as the loaded galaxy
    // knows only what was stored.
    fire("cmd_factions_select_playerfaction", 2);
    faction(2)->primary = 8;
    faction(1)->primary = 1;  // a dark colour the file holds is the file's
    faction(2)->secondary = 4;
    faction(2)->minTechlevel = 1;
    faction(2)->maxTechlevel = 3;
    faction(2)->name = L"Renamed";
    ASSERT_TRUE(editor->saveGameData("", "", "factions"));

    editor->loadGameData("", "", "factions");
    ASSERT_NE(editor->mGameData, nullptr);
    // Loading puts new game data in place, so the faction is fetched again and pointers from
    // before the load are not used.
    Faction* loaded = faction(2);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, L"Renamed");
    EXPECT_EQ(loaded->race, 1);
    EXPECT_EQ(loaded->primary, 8);
    EXPECT_EQ(faction(1)->primary, 1);
    EXPECT_EQ(loaded->secondary, 4);
    EXPECT_EQ(loaded->minTechlevel, 1);
    EXPECT_EQ(loaded->maxTechlevel, 3);
    EXPECT_EQ(loaded->playerType, 0);
    EXPECT_EQ(faction(0)->playerType, 2);
    // The loaded galaxy's panels show the stored player.
    EXPECT_TRUE(panelButton(2, "FactionsSettings/FactionPanel/Player")->isToggled());
}

} // namespace
