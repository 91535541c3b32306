// The editor's ships and fleets: the spawn panel's categories and layouts with their commands and dialogs,
// the fleet panel's ship rows, and ships leaving the galaxy for a fleet, on the shipped editor GUI.
#include "EditorWorld.h"

#include <algorithm>
#include <set>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Starsystem.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "screens/FleetManagerControl.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipGroup.h"

namespace {

// Works the editor's spawn panel and fleet panel through the commands, lists and dialogs a person
// would use, and compares the widgets with the editor's own tables. The first fixture puts a few
// layouts into categories, rebuilds the panel and then drives it with fire, pick, run and answer.
// The second one adds four ships that differ in where they are: in two star systems, in the
// editor's table alone, and in a group. Some commands change the tables at once and merely mark
// the panel as outdated, so those tests call the editor's update before they look at the rows
// again.
const char* const kCategoryList = "Editor/SpawnSpaceUnit/Selection/CategoryList";
const char* const kShipList = "Editor/FleetManagement/SpaceShips/List";
const char* const kCreatingButton = "Editor/SpawnSpaceUnit/Settings/CreatingMode/Button";

class EditorShipsTest : public EditorTest {
protected:
    // The categories are built from the galaxy first, then the test layouts are added, and the
    // panel is rebuilt last because its lists are made from the categories as they stand at that
    // moment.
    void SetUp() override
    {
        EditorTest::SetUp();
        loadShipsGlobals("EditorLayouts.xml");
        openSmallGalaxy();
        editor->buildShipLayoutCategories(editor->mGameData);
        // "wave" is the spawners' category; "Default" already holds a "Shared" of its own.
        raider = layout("wave", L"Raider", 1);
        // Two layouts named "Shared", here and in "Default", set up the name clash that the move
        // and category removal tests need.
        waveShared = layout("wave", L"Shared", 2);
        layout("wave", L"_hidden", 3);
        tanker = layout("Beta", L"Tanker", 4);
        defaultShared = layout("Default", L"Shared", 5);
        editor->rebuildSpawnPanel();
    }

    // The base is torn down while the Globals still exist. Destroying them afterwards keeps this
    // fixture's parameters from reaching the next test, as a singleton outlives the fixture.
    void TearDown() override
    {
        EditorTest::TearDown();
        Globals::destroySingleton();
    }

    // Replaces the parameters as a whole: the old singleton is destroyed first, so nothing from an
    // earlier load remains. The argument is stored as the path layouts are saved to, which lets a
    // test load again with another path.
    void loadShipsGlobals(const std::string& layoutsFile)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "ships-globals.xml",
            "<?xml version=\"1.0\"?>\n<unused/>\n"
            "<missionEditor><layoutManagement><defaultCategoryName string=\"Default\"/>"
            "<layoutsFilePath string=\"" + layoutsFile + "\"/></layoutManagement></missionEditor>"
            "<research><technologies><maxLevel value=\"3\"/></technologies></research>"));
    }

    // Puts a layout straight into the category table, creating the category if needed and using
    // the UTF-8 name as the key. The panel does not show it until it is rebuilt.
    SpaceshipLayout* layout(const std::string& category, const std::wstring& name, int32_t id)
    {
        auto* made = new SpaceshipLayout(name, id, nullptr);
        editor->mLayoutCategories.getOrCreateCategory(category)->putLayout(wideToUtf8(name), made, false);
        return made;
    }

    // Reads the names from the layouts themselves and not from the keys. Sorting goes by character
    // code, so "_hidden" comes after names that start with a capital letter. An unknown category
    // gives an empty list.
    std::vector<std::string> layoutNames(const std::string& category) const
    {
        std::vector<std::string> names;
        if (ShipLayoutCategory* found = editor->mLayoutCategories.findCategory(category))
            for (const auto& entry : found->layouts)
                names.push_back(wideToUtf8(entry.second->name));
        std::sort(names.begin(), names.end());
        return names;
    }

    // The open editor dialogs' names and titles.
    std::vector<std::pair<std::string, std::string>> dialogs() const
    {
        std::vector<std::pair<std::string, std::string>> open;
        // A dialog without a caption area is listed with an empty title. The sorted result does
        // not depend on the order in which dialogs were opened.
        for (MessageDialog* dialog : editor->mEditorDialogs)
            open.emplace_back(dialog->getId(),
                              dialog->getCaptionArea() ? wideToUtf8(dialog->getCaptionArea()->getSourceText()) : "");
        std::sort(open.begin(), open.end());
        return open;
    }

    // Returns the first open dialog with this id, or null when there is none.
    MessageDialog* dialog(const std::string& name) const
    {
        for (MessageDialog* each : editor->mEditorDialogs)
            if (each->getId() == name)
                return each;
        return nullptr;
    }

    // The dialog's button pressed as a person presses it.
    void answer(const std::string& name, const std::string& button)
    {
        MessageDialog* open = dialog(name);
        ASSERT_NE(open, nullptr) << name;
        ASSERT_NE(open->getButton(button), nullptr) << name << " " << button;
        // A click runs the dialog's own button handling, so the answer reaches the editor the way
        // a real press would.
        open->getButton(button)->click();
    }

    // A dialog counts as being on screen when its parent is the content panel of the glass pane;
    // after it is closed the same pointer gives false.
    bool inGlassPane(MessageDialog* open) const
    {
        ContentPane* glass = gui->getOverlay(GuiManager::GLASS_PANE);
        return glass && open && open->getParent() == glass->getContentPanel();
    }

    List* layoutList(const std::string& category) const
    {
        // Uses find and not the index operator, which would add an empty entry to the editor's map
        // for an unknown category.
        auto found = editor->mLayoutListsByCategory.find(category);
        return found == editor->mLayoutListsByCategory.end() ? nullptr : found->second;
    }

    // Gives null for a missing list, a missing item or an item that is not a ListRow, so tests can
    // use it directly to check that a row is gone.
    ListRow* row(List* list, const std::string& name) const
    {
        return list ? dynamic_cast<ListRow*>(list->findItem(name)) : nullptr;
    }

    static bool hasRemoveButton(ListRow* row) { return row && row->findChild("RemoveButton", false); }

    // Sends the event a list row would send, with the list as the source and the row's id as the
    // text. It does not change the list's selection, so a test that needs a selected row selects
    // it separately.
    void fire(const std::string& command, VardaneContainer* source, const std::string& text)
    {
        ActionEvent event(command, -1, source, text, std::wstring());
        editor->handleCommand(event);
    }

    // Kept so that tests can compare layouts by identity, which names cannot do for the two called
    // "Shared".
    SpaceshipLayout* raider = nullptr;
    SpaceshipLayout* waveShared = nullptr;
    SpaceshipLayout* tanker = nullptr;
    SpaceshipLayout* defaultShared = nullptr;
};

// ---- the spawn panel ----

TEST_F(EditorShipsTest, BuildFillsTheSettingsTheCategoriesAndTheFactionRows)
{
    EXPECT_EQ((std::vector<std::string>{"Xor", "Arthrox", "Humans"}),
              rows("Editor/SpawnSpaceUnit/ShipEditor/Settings/Race/cb"));
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}),
              rows("Editor/SpawnSpaceUnit/ShipEditor/Settings/TechLevel/cb"));
    List* cores = gui->getList("Editor/SpawnSpaceUnit/ShipEditor/ExtraCores/List");
    ASSERT_NE(cores, nullptr);
    // The rows run from 4 to 11, which makes 11 - 4 + 1 = 8 of them.
    ASSERT_EQ(cores->getRows().size(), 8u);
    EXPECT_EQ(cores->getRows().front()->getId(), "4");
    EXPECT_EQ(dynamic_cast<ListRow*>(cores->getRows().back())->mValue, 11);
    // The categories in name order, the factions' own ones among them.
    std::vector<std::string> categories;
    for (Panel* each : gui->getList(kCategoryList)->getRows())
        categories.push_back(each->getId());
    // Name order here means character codes: capitals come first, then the underscore, then small
    // letters, which puts "wave" last.
    EXPECT_EQ((std::vector<std::string>{"Beta", "Default", "_faction_0", "_faction_1", "wave"}), categories);
    EXPECT_EQ(categories, rows("Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb"));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), rows("Editor/SpawnSpaceUnit/Settings/FactionID/cb"));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), rows("Editor/SpawnSpaceUnit/Settings/AddingMode/FactionID/cb"));
    // The first category is shown; its rows are in name order with the layouts as data.
    ASSERT_NE(editor->mCurrentLayoutCategory, nullptr);
    // Nothing has been chosen yet, so the panel falls back to the first category in that order.
    EXPECT_EQ(editor->mCurrentLayoutCategory->name, "Beta");
    List* wave = layoutList("wave");
    ASSERT_NE(wave, nullptr);
    // Selecting several rows at once is what the delete command for selected layouts relies on.
    EXPECT_TRUE(wave->highlightElements && wave->multiSelection && wave->isResizeable());
    ASSERT_EQ(wave->getRows().size(), 3u);
    EXPECT_EQ(wave->getRows()[0]->getId(), "Raider");
    // The row leads to the layout object itself and not to a copy of it.
    EXPECT_EQ(row(wave, "Raider")->mUserData, raider);
}

// A layout's row shows the words a player reads for it, as the ship's own panels do (a shipped layout's
// translation, else its name without underscores), sorted by them; the row keeps the layout's name.
TEST_F(EditorShipsTest, LayoutRowsShowThePlayersWordsForTheirLayouts)
{
    SpaceshipLayout* heavy = layout("Beta", L"Heavy_Raider", 6);
    editor->rebuildSpawnPanel();
    List* beta = layoutList("Beta");
    ASSERT_NE(beta, nullptr);
    ListRow* shown = row(beta, "Heavy_Raider");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->mUserData, heavy);
    // The visible text sits on the button inside the row, while the row's id keeps the underscore.
    // Commands that look a layout up by its row id therefore still find "Heavy_Raider".
    auto* caption = dynamic_cast<Button*>(shown->mItem);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->caption, L"Heavy Raider");
    ASSERT_EQ(beta->getRows().size(), 2u);
    EXPECT_EQ(beta->getRows()[0]->getId(), "Heavy_Raider") << "\"Heavy Raider\" before \"Tanker\"";
}

TEST_F(EditorShipsTest, WithoutATechnologyLevelParameterTheLevelComboHoldsOnlyZero)
{
    // With the Globals destroyed there is no maxLevel parameter, and the highest level falls back
    // to 0.
    Globals::destroySingleton();
    editor->rebuildSpawnPanel();
    EXPECT_EQ((std::vector<std::string>{"0"}), rows("Editor/SpawnSpaceUnit/ShipEditor/Settings/TechLevel/cb"));
}

TEST_F(EditorShipsTest, OwnNamesAndTheDefaultCategoryGetNoRemoveButton)
{
    List* categories = gui->getList(kCategoryList);
    // A leading underscore or being the configured default category rules out the button; the
    // check after the loop shows the underscore rule for layouts too.
    const std::vector<std::pair<std::string, bool>> categoryCases = {
        {"wave", true}, {"Beta", true}, {"_faction_0", false}, {"Default", false}};
    for (const auto& entry : categoryCases)
        EXPECT_EQ(hasRemoveButton(row(categories, entry.first)), entry.second) << entry.first;
    EXPECT_TRUE(hasRemoveButton(row(layoutList("wave"), "Raider")));
    EXPECT_FALSE(hasRemoveButton(row(layoutList("wave"), "_hidden")));
}

TEST_F(EditorShipsTest, ABuildKeepsTheShownCategoryWhenItIsNotTheFirst)
{
    // Selecting the row and sending its command are two steps, since fire leaves the selection
    // alone.
    gui->getList(kCategoryList)->selectItem(row(gui->getList(kCategoryList), "wave"));
    fire(kCategoryList, gui->getList(kCategoryList), "wave");
    ASSERT_NE(editor->mCurrentLayoutCategory, nullptr);
    ASSERT_EQ(editor->mCurrentLayoutCategory->name, "wave");
    // Marking the panel as outdated makes the next update rebuild it. "Beta" comes first, so a
    // rebuild that forgot the choice would fall back to it.
    editor->mSpawnPanelDirty = true;
    editor->update(0.0f);
    ASSERT_NE(editor->mCurrentLayoutCategory, nullptr);
    EXPECT_EQ(editor->mCurrentLayoutCategory->name, "wave");
    Panel* center = gui->getElement("Editor/SpawnSpaceUnit/Layouts/CenterPanel");
    ASSERT_NE(center, nullptr);
    // The centre holds one list at a time. A second child would mean that a previous category's
    // list had not been taken out.
    ASSERT_EQ(center->getChildren().size(), 1u);
    EXPECT_EQ(center->getChildren().front(), layoutList("wave"));
}

// ---- new categories ----

TEST_F(EditorShipsTest, NewCategoryDialogAnswers)
{
    // One round of the dialog: the name typed, the button pressed, the dialogs open afterwards,
    // and whether a category was made.
    struct Case {
        std::wstring typed;
        std::string button;
        std::vector<std::pair<std::string, std::string>> dialogsAfter;
        bool created;
    };
    // Three outcomes are covered: a new category, a refusal with an information dialog, and a
    // quiet end. An empty name and a cancelled dialog both end quietly.
    const std::vector<Case> cases = {
        {L"Gamma", "OK", {}, true},
        // A taken name is checked before the "_" rule.
        {L"_faction_0", "OK", {{"NewLayoutCategory/CategoryExists", "Category exists"}}, false},
        {L"wave", "OK", {{"NewLayoutCategory/CategoryExists", "Category exists"}}, false},
        {L"_mine", "OK", {{"NewLayoutCategory/CategoryExists", "Invalide Name"}}, false},
        {L"Tab\tName", "OK", {{"NewLayoutCategory/CategoryExists", "Invalide Name"}}, false},
        {L"", "OK", {}, false},
        {L"Delta", "CANCEL", {}, false},
    };
    for (const Case& entry : cases) {
        // Counted afresh in each round, because "Gamma" from the first case stays in the table.
        const size_t before = editor->mLayoutCategories.getCategories().size();
        run({"NewLayoutCategory"});
        MessageDialog* input = dialog("NewLayoutCategory/InsertName");
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(inGlassPane(input));
        input->setInputText(entry.typed);
        answer("NewLayoutCategory/InsertName", entry.button);
        const std::string name = wideToUtf8(entry.typed);
        // Both kinds of refusal use the same dialog id and differ in the title alone, so the
        // titles have to be compared as well.
        EXPECT_EQ(dialogs(), entry.dialogsAfter) << name;
        EXPECT_FALSE(inGlassPane(input)) << name;
        // A refused name must neither add a category nor take one away.
        EXPECT_EQ(editor->mLayoutCategories.getCategories().size(), before + (entry.created ? 1 : 0)) << name;
        if (entry.created)
            EXPECT_NE(row(gui->getList(kCategoryList), name), nullptr);
        // The information dialog closes with its OK.
        if (!entry.dialogsAfter.empty())
            answer("NewLayoutCategory/CategoryExists", "OK");
        EXPECT_TRUE(dialogs().empty()) << name;
    }
}

// ---- move, copy, layout rows ----

TEST_F(EditorShipsTest, CopyNames)
{
    // The name is cut at the first "(" and the id is appended in brackets. "A(b)c(d)" with id 9
    // loses everything after the "A" and becomes "A (9)", while "(x)" has nothing before the
    // bracket and becomes " (2)".
    const std::vector<std::tuple<std::wstring, int32_t, std::wstring>> cases = {
        {L"Raider", 7, L"Raider (7)"},
        // The text before the first "(" is kept as it is, blank included.
        {L"Raider (3)", 12, L"Raider  (12)"},
        {L"A(b)c(d)", 9, L"A (9)"},
        {L"(x)", 2, L" (2)"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Editor::layoutCopyName(std::get<0>(entry), std::get<1>(entry)), std::get<2>(entry));
}

TEST_F(EditorShipsTest, MoveAndCopyTakeTheSelectedRowsIntoTheComboCategory)
{
    // Copy and move work on the selected rows of the category that is shown, so it has to be shown
    // before a row is selected.
    editor->showLayoutCategory("wave");
    layoutList("wave")->selectItem(row(layoutList("wave"), "Raider"));
    pick("Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb", "Beta", "SpawnSpaceUnitMoveTarget");
    // Resets the id counter so that the copy gets id 0, which makes its name predictable: "Raider
    // (0)".
    resetSpaceshipLayoutIds();
    run({"CopyLayoutIntoCategory"});
    EXPECT_EQ((std::vector<std::string>{"Raider (0)", "Tanker"}), layoutNames("Beta"));
    EXPECT_EQ((std::vector<std::string>{"Raider", "Shared", "_hidden"}), layoutNames("wave"));
    SpaceshipLayout* copy = editor->mLayoutCategories.findCategory("Beta")->layouts.at("Raider (0)");
    // The copy is an object of its own with its own id, and the original stays in "wave".
    EXPECT_NE(copy, raider);
    EXPECT_EQ(copy->id, 0);

    // Category, selection and target are set again and not expected to outlast the copy command.
    editor->showLayoutCategory("wave");
    layoutList("wave")->selectItem(row(layoutList("wave"), "Raider"));
    pick("Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb", "Beta", "SpawnSpaceUnitMoveTarget");
    run({"MoveLayoutIntoCategory"});
    EXPECT_EQ((std::vector<std::string>{"Raider", "Raider (0)", "Tanker"}), layoutNames("Beta"));
    // A move hands over the same object, unlike a copy, so pointers to the layout remain valid.
    EXPECT_EQ(editor->mLayoutCategories.findCategory("Beta")->layouts.at("Raider"), raider);
    EXPECT_EQ((std::vector<std::string>{"Shared", "_hidden"}), layoutNames("wave"));

    // A name the target already holds: the layout stays where it was rather than belong nowhere.
    editor->showLayoutCategory("wave");
    layoutList("wave")->selectItem(row(layoutList("wave"), "Shared"));
    pick("Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb", "Default", "SpawnSpaceUnitMoveTarget");
    run({"MoveLayoutIntoCategory"});
    // The two "Shared" layouts are compared by pointer, because the names alone would not tell
    // whether one had replaced the other.
    EXPECT_EQ(editor->mLayoutCategories.findCategory("wave")->layouts.at("Shared"), waveShared);
    EXPECT_EQ(editor->mLayoutCategories.findCategory("Default")->layouts.at("Shared"), defaultShared);
}

TEST_F(EditorShipsTest, LayoutListRowsChooseOrRemove)
{
    editor->showLayoutCategory("wave");
    List* wave = layoutList("wave");
    // The command ends in the category's name for a choice and in "/Remove" for a removal; the
    // event's text names the row.
    fire("LayoutManagement/LayoutList_wave", wave, "Raider");
    EXPECT_EQ(editor->mSpawnLayout, raider);
    EXPECT_EQ((std::vector<std::string>{"Raider", "Shared", "_hidden"}), layoutNames("wave"));
    // Only a layout list of the panel is heard, and only a row that is there.
    fire("LayoutManagement/LayoutList_wave/Remove", gui->getList(kCategoryList), "Shared");
    fire("LayoutManagement/LayoutList_wave/Remove", wave, "Nothing");
    EXPECT_EQ((std::vector<std::string>{"Raider", "Shared", "_hidden"}), layoutNames("wave"));
    fire("LayoutManagement/LayoutList_wave/Remove", wave, "Shared");
    EXPECT_EQ((std::vector<std::string>{"Raider", "_hidden"}), layoutNames("wave"));
    // Removing another layout leaves the one chosen for spawning as it was.
    EXPECT_EQ(editor->mSpawnLayout, raider);
    // The category changes at once, but the rows are rebuilt in the next update, so "Shared" is
    // looked for in the list after that.
    EXPECT_TRUE(editor->mSpawnPanelDirty);
    editor->update(0.0f);
    EXPECT_EQ(row(layoutList("wave"), "Shared"), nullptr);
}

TEST_F(EditorShipsTest, ALayoutRemovedWhileChosenForSpawningIsNoLongerOffered)
{
    editor->showLayoutCategory("wave");
    fire("LayoutManagement/LayoutList_wave", layoutList("wave"), "Raider");
    editor->mCreatingMode = true;
    // Shows that mode, layout and faction allow creation beforehand, so the null further down can
    // only come from the removal.
    ASSERT_EQ(editor->getLayoutToCreate(), raider);
    fire("LayoutManagement/LayoutList_wave/Remove", layoutList("wave"), "Raider");
    // The choice has to be dropped together with the layout, or the editor would go on pointing at
    // one that no category holds.
    EXPECT_EQ(editor->mSpawnLayout, nullptr);
    EXPECT_EQ(editor->getLayoutToCreate(), nullptr);
    editor->update(0.0f);
    // Carries out the removals the GUI has put off, so the rows are also checked after the old
    // widgets are really taken away.
    gui->processRemovals();
    EXPECT_EQ(row(layoutList("wave"), "Raider"), nullptr);
}

TEST_F(EditorShipsTest, TheLayoutToCreateNeedsModeLayoutAndAFactionOfTheGalaxy)
{
    // The conditions are changed one at a time: layout without mode gives null, both give the
    // layout, and a faction missing from the galaxy gives null again.
    editor->mSpawnLayout = tanker;
    editor->mCreatingMode = false;
    EXPECT_EQ(editor->getLayoutToCreate(), nullptr);
    editor->mCreatingMode = true;
    EXPECT_EQ(editor->getLayoutToCreate(), tanker);
    pick("Editor/SpawnSpaceUnit/Settings/FactionID/cb", "1", "SpawnSpaceUnitFaction");
    EXPECT_EQ(editor->getLayoutToCreate(), tanker);
    // The combo still holds "1" after this. The result turns null because the chosen id is checked
    // against the galaxy and not just read from the widget.
    editor->mGameData->removeFaction(1);
    EXPECT_EQ(editor->getLayoutToCreate(), nullptr);
}

// ---- deleting layouts and removing categories ----

TEST_F(EditorShipsTest, SelectedLayoutsAreDeletedOnlyAfterYesAndEveryAnswerClosesTheQuestion)
{
    editor->showLayoutCategory("wave");
    List* wave = layoutList("wave");
    wave->selectItem(row(wave, "Raider"));
    // The list allows multiple selection, so this adds a second row and keeps "Raider" selected.
    wave->selectItem(row(wave, "Shared"));
    run({"LayoutManagerDeleteSelectedLayouts"});
    EXPECT_EQ(dialogs(), (std::vector<std::pair<std::string, std::string>>{
                             {"LayoutManagerDeleteSelectedLayoutsConfirm", "Delete Layouts"}}));
    answer("LayoutManagerDeleteSelectedLayoutsConfirm", "NO");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ((std::vector<std::string>{"Raider", "Shared", "_hidden"}), layoutNames("wave"));

    // Nothing is selected again here: the selection outlives the answer NO, and the second
    // question covers the same two rows.
    run({"LayoutManagerDeleteSelectedLayouts"});
    answer("LayoutManagerDeleteSelectedLayoutsConfirm", "YES");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ((std::vector<std::string>{"_hidden"}), layoutNames("wave"));
    // The deletion goes by the category that is shown, so the layout of the same name in "Default"
    // stays.
    EXPECT_EQ((std::vector<std::string>{"Shared"}), layoutNames("Default"));
}

TEST_F(EditorShipsTest, RemovingACategoryAsksThenMovesItsLayoutsAndEmptiesItsSpawners)
{
    editor->showLayoutCategory("wave");
    // Chooses the very layout that will be lost in the removal, so the check for a cleared spawn
    // layout further down means something.
    fire("LayoutManagement/LayoutList_wave", layoutList("wave"), "Shared");
    fire("Editor/SpawnSpaceUnit/Selection/CategoryList/Remove", gui->getList(kCategoryList), "wave");
    MessageDialog* question = dialog("NewLayoutCategory/RemoveCategory");
    ASSERT_NE(question, nullptr);
    ASSERT_NE(question->getMessageArea(), nullptr);
    // The second sentence appears because spawners of the small galaxy name "wave" as their
    // category.
    EXPECT_EQ(wideToUtf8(question->getMessageArea()->getSourceText()),
              "Remove category 'wave' ? <br>There are one or more fleet spawners that reference this category.");
    answer("NewLayoutCategory/RemoveCategory", "NO");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_NE(editor->mLayoutCategories.findCategory("wave"), nullptr);

    fire("Editor/SpawnSpaceUnit/Selection/CategoryList/Remove", gui->getList(kCategoryList), "wave");
    answer("NewLayoutCategory/RemoveCategory", "YES");
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(editor->mLayoutCategories.findCategory("wave"), nullptr);
    // Its layouts are in the default category; the one whose name that held is gone with the category.
    ShipLayoutCategory* fallback = editor->mLayoutCategories.findCategory("Default");
    // "wave" held Raider, Shared and _hidden, and "Default" held Shared. The result has three
    // names and not four, as a clash keeps the layout of the default category.
    EXPECT_EQ((std::vector<std::string>{"Raider", "Shared", "_hidden"}), layoutNames("Default"));
    EXPECT_EQ(fallback->layouts.at("Raider"), raider);
    EXPECT_EQ(fallback->layouts.at("Shared"), defaultShared);
    EXPECT_EQ(editor->mSpawnLayout, nullptr);
    std::map<int32_t, FleetSpawnObject*> spawners;
    editor->mGameData->collectFleetSpawnObjects(spawners);
    ASSERT_EQ(spawners.size(), 2u);
    // The spawners are left without a category name; they are not redirected to "Default",
    // although the layouts went there.
    for (const auto& entry : spawners)
        EXPECT_EQ(entry.second->layoutCategoryName, "") << entry.first;
    // No update is called before this check, so answering YES already brings the category list up
    // to date.
    EXPECT_EQ(row(gui->getList(kCategoryList), "wave"), nullptr);
}

TEST_F(EditorShipsTest, TheDefaultCategoryIsNotRemoved)
{
    // This spawner refers to the default category. Had the removal gone through, its category name
    // would have been emptied like those of the other spawners.
    auto* spawner = new FleetSpawnObject(7, 0);
    spawner->layoutCategoryName = "Default";
    editor->mGameData->getGalaxy()->getStarsystem(100)->addFleetSpawnObject(spawner);
    fire("Editor/SpawnSpaceUnit/Selection/CategoryList/Remove", gui->getList(kCategoryList), "Default");
    // The question is asked for the default category as well; the refusal follows the answer YES
    // and shows in the log.
    answer("NewLayoutCategory/RemoveCategory", "YES");
    EXPECT_EQ((std::vector<std::string>{"Shared"}), layoutNames("Default"));
    EXPECT_EQ(spawner->layoutCategoryName, "Default");
    EXPECT_TRUE(logHas("the default layout category 'Default' cannot be removed"));
}

TEST_F(EditorShipsTest, LayoutsAreSavedOnlyToARelativePathWithoutParentSteps)
{
    const std::string outside = (root / "outside.xml").string();
    // Refused are an absolute path and paths with a ".." step, whether it stands in the middle or
    // at the start and whether slashes or backslashes separate it.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"EditorLayouts.xml", true}, {outside, false}, {"sub/../up.xml", false}, {"..\\up.xml", false}};
    for (const auto& entry : cases) {
        // The path is a parameter, so the Globals are loaded anew for each case before the save
        // command runs.
        loadShipsGlobals(entry.first);
        run({"LayoutManagerSaveLayouts"});
        // The message quotes the path, so each case finds its own refusal and not one left by an
        // earlier case.
        EXPECT_EQ(logHas("layouts file path '" + entry.first + "' refused"), !entry.second) << entry.first;
    }
    const std::string saved = readFile("EditorLayouts.xml");
    EXPECT_NE(saved.find("category=\"wave\""), std::string::npos);
    EXPECT_NE(saved.find("Raider"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "up.xml"));
}

// ---- modes ----

TEST_F(EditorShipsTest, CreatingModeFollowsTheFlagOfEachCreatedShip)
{
    // The round that keeps the mode comes first, so the second one starts with the button still
    // pressed.
    for (bool keep : {true, false}) {
        Button* button = gui->getButton(kCreatingButton);
        ASSERT_NE(button, nullptr);
        // Clicking a button that is already toggled would switch the mode off, so it is pressed
        // only when it is up.
        if (!button->isToggled())
            button->click();
        ASSERT_TRUE(editor->mCreatingMode);
        auto* ship = new Spaceship(SPACEUNIT_SPACESHIP);
        // The id has to be set before the ship is registered, because it becomes the key in the
        // editor's ship table.
        ship->id = keep ? 70001 : 70002;
        editor->registerCreatedShip(ship, keep);
        EXPECT_EQ(editor->mSpaceships.at(ship->id), ship);
        EXPECT_EQ(editor->mCreatingMode, keep);
        EXPECT_EQ(button->isToggled(), keep);
        // When the mode ends, the button must also return to its normal look and not just lose its
        // toggled flag.
        if (!keep)
            EXPECT_EQ(button->getState(), Button::NORMAL);
    }
}

// ---- the fleet panel ----

class EditorFleetPanelTest : public EditorShipsTest {
protected:
    void SetUp() override
    {
        EditorShipsTest::SetUp();
        // This ship comes with the small galaxy and stands in star system 100.
        placed = editor->mGameData->getSpaceUnit(10020);
        // One in star system 101, one only the editor knows, one in a group of a fleet.
        elsewhere = new Spaceship(SPACEUNIT_SPACESHIP);
        elsewhere->id = 10021;
        elsewhere->locationID = 101;
        elsewhere->locationType = 0;
        elsewhere->factionID = 0;
        // Of the three ships made here, this one alone is added to the galaxy; the other two are
        // known to the editor's tables and nowhere else.
        editor->mGameData->addSpaceUnit(elsewhere, false);
        loose = new Spaceship(SPACEUNIT_SPACESHIP);
        loose->id = 30001;
        grouped = new Spaceship(SPACEUNIT_SPACESHIP);
        grouped->id = 30002;
        group = new SpaceshipGroup(L"Wing", nullptr);
        // The group's id is set before the group is entered in the table, as it is used as the
        // key.
        group->id = 4;
        group->addShip(grouped, true);
        editor->mGroups[group->id] = group;
        for (SpaceUnit* unit : std::vector<SpaceUnit*>{placed, elsewhere, loose, grouped})
            editor->mSpaceships[unit->id] = unit;
        // The rows are made from mSpaceships, so the lists are refreshed after the four ships are
        // in it.
        editor->refreshFleetLists();
    }

    // Finds the row by the ship's id written as text and then the button inside it. The result is
    // null when either is missing.
    Button* eye(int32_t id) const
    {
        ListRow* shipRow = row(gui->getList(kShipList), std::to_string(id));
        VardaneContainer* found = shipRow ? shipRow->findChild("showbutton", true) : nullptr;
        return dynamic_cast<Button*>(found);
    }

    SpaceUnit* placed = nullptr;
    Spaceship* elsewhere = nullptr;
    Spaceship* loose = nullptr;
    Spaceship* grouped = nullptr;
    SpaceshipGroup* group = nullptr;
};

TEST_F(EditorFleetPanelTest, TheEyeShowsWhereAShipCanBeShown)
{
    struct Case {
        Starsystem* shown;
        int32_t ship;
        Editor::EyeLook look;
    };
    Starsystem* system100 = editor->mGameData->getGalaxy()->getStarsystem(100);
    // The same ship changes its look with the selected system: 10020 is Here while system 100 is
    // shown and Shown when no system is. Ship 10021 stands in system 101, and 30001 is in no
    // galaxy at all, which makes it Absent.
    const std::vector<Case> cases = {
        {system100, 10020, Editor::EyeLook::Here},
        {system100, 10021, Editor::EyeLook::Shown},
        {nullptr, 10020, Editor::EyeLook::Shown},
        {system100, 30001, Editor::EyeLook::Absent},
    };
    for (const Case& entry : cases) {
        editor->mSelectedStarsystem = entry.shown;
        editor->refreshFleetLists();
        // The button is looked up after the refresh, so it belongs to the rows made for the system
        // just selected.
        Button* button = eye(entry.ship);
        ASSERT_NE(button, nullptr) << entry.ship;
        EXPECT_EQ(editor->eyeLookOf(editor->mSpaceships.at(entry.ship)), entry.look) << entry.ship;
        EXPECT_EQ(button->isEnabled(), entry.look != Editor::EyeLook::Absent) << entry.ship;
        EXPECT_EQ(button->getState(), entry.look == Editor::EyeLook::Absent ? Button::DISABLED : Button::NORMAL);
        // Light green marks a ship in the system on view. White is shared by the other two looks,
        // which the enabled state tells apart.
        const Ogre::ColourValue expected =
            entry.look == Editor::EyeLook::Here ? Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f) : Ogre::ColourValue::White;
        EXPECT_EQ(button->getColour(), expected) << entry.ship;
        EXPECT_EQ(button->mActionCommand, "FleetManagementShowSpaceship");
        // A disabled eye carries its ship's id just as an enabled one does.
        EXPECT_EQ(button->mActionValue, entry.ship);
    }
    editor->mSelectedStarsystem = nullptr;
}

TEST_F(EditorFleetPanelTest, ShipRowsCarryTheirShipAndTheInFleetMark)
{
    List* ships = gui->getList(kShipList);
    ASSERT_EQ(ships->getRows().size(), 4u);
    EXPECT_EQ(ships->getRows().front()->getId(), "10020");
    EXPECT_EQ(row(ships, "30002")->mUserData, grouped);
    EXPECT_TRUE(hasRemoveButton(row(ships, "30002")));
    VardaneContainer* mark = row(ships, "30002")->findChild("infleet", true);
    ASSERT_NE(dynamic_cast<Panel*>(mark), nullptr);
    GuiTextureInfo* highlighted =
        ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "Editor/Icon/InFleet/Highlighted");
    ASSERT_NE(highlighted, nullptr);
    // Compares the texture with the shared resource by pointer; the last check makes sure that a
    // ship outside a group does not have the same mark.
    EXPECT_EQ(dynamic_cast<Panel*>(mark)->getTextureInfo(), highlighted);
    EXPECT_NE(dynamic_cast<Panel*>(row(ships, "30001")->findChild("infleet", true))->getTextureInfo(), highlighted);
}

TEST_F(EditorFleetPanelTest, ShipsInAGroupAreNeverCollectedForAdding)
{
    List* ships = gui->getList(kShipList);
    ships->selectItem(row(ships, "30001"));
    // Both ships are selected, but the one in the group is filtered out, so it cannot end up in
    // two groups.
    ships->selectItem(row(ships, "30002"));
    pick("Editor/SpawnSpaceUnit/Settings/AddingMode/FactionID/cb", "1", "SpawnSpaceUnitAddingFaction");
    std::set<SpaceUnit*> units;
    // Starts at -1 so that the 1 expected below must have been read from the faction combo.
    int32_t faction = -1;
    editor->collectShipsToAdd(units, faction);
    EXPECT_EQ(units, (std::set<SpaceUnit*>{loose}));
    EXPECT_EQ(faction, 1);
}

TEST_F(EditorFleetPanelTest, OnlyAShipInNoSceneAndNoGroupIsDeletedFromTheList)
{
    struct Case {
        int32_t ship;
        bool deleted;
    };
    // Ship 10020 is in the galaxy and 30002 is in a group, so each refusal has its own reason;
    // 30001 is in neither and can go.
    for (const Case& entry : std::vector<Case>{{10020, false}, {30002, false}, {30001, true}}) {
        fire("Editor/FleetManagement/SpaceShips/List/Remove", gui->getList(kShipList), std::to_string(entry.ship));
        EXPECT_EQ(editor->mSpaceships.count(entry.ship) == 0, entry.deleted) << entry.ship;
        if (entry.deleted) {
            // A permitted deletion happens at once, without a question.
            EXPECT_TRUE(dialogs().empty());
        } else {
            EXPECT_EQ(dialogs(), (std::vector<std::pair<std::string, std::string>>{
                                     {"DeleteShipInScene", "Deletion not possible"}}));
            answer("DeleteShipInScene", "OK");
            EXPECT_TRUE(dialogs().empty());
        }
        // Lets the editor rebuild outdated rows before the next ship is tried.
        editor->update(0.0f);
    }
    EXPECT_EQ(row(gui->getList(kShipList), "30001"), nullptr);
}

TEST_F(EditorFleetPanelTest, TheFleetManagerOpensOnTheEditorsTablesInEditorMode)
{
    // The screen has to exist and be initialised before the command, which opens the one already
    // registered and is not expected to make it.
    auto* screen = new FleetManagerControl(gui, gui->getOverlay(FleetManagerControl::SCREEN_NAME));
    screen->init();
    run({"OpenFleetManager"});
    ASSERT_NE(editor->mEditorFleetmanager, nullptr);
    EXPECT_EQ(screen->getFleetmanager(), editor->mEditorFleetmanager.get());
    EXPECT_TRUE(screen->isEditorMode());
    EXPECT_TRUE(screen->isActive());
    // The fleet manager works on the editor's own tables by pointer, so a change made on its
    // screen is seen by the editor without copying back.
    EXPECT_EQ(editor->mEditorFleetmanager->getUnits(), &editor->mSpaceships);
    EXPECT_EQ(editor->mEditorFleetmanager->groups, &editor->mGroups);
    // In editor mode no single faction stands behind the fleet manager, so this stays null.
    EXPECT_EQ(editor->mEditorFleetmanager->faction, nullptr);
}

TEST_F(EditorFleetPanelTest, AShipPutIntoAGroupLeavesTheGalaxyButNotTheEditor)
{
    // Unknown ids and units that are not spaceships change nothing.
    for (int32_t id : {424242, 10005}) {
        // Unit 10005 exists in the galaxy but is not a spaceship, so it must still be there after
        // the call.
        editor->removeShipFromFleet(id);
        EXPECT_EQ(editor->mGameData->getSpaceUnit(10005) != nullptr, true);
    }
    EXPECT_EQ(editor->mGameData->getSpaceUnit(10005)->factionID, -1);
    EXPECT_EQ(editor->mGameData->getSpaceUnit(10020), placed);
    // Takes the ship out of the galaxy and clears its faction without deleting it: the pointer
    // stays in the editor's table, where a group can go on using it.
    editor->removeShipFromFleet(10020);
    EXPECT_EQ(editor->mGameData->getSpaceUnit(10020), nullptr);
    EXPECT_EQ(placed->factionID, -1);
    EXPECT_EQ(editor->mSpaceships.at(10020), placed);
    // The rows follow in the update. The ship is now in no star system, so its eye is disabled.
    editor->update(0.0f);
    Button* button = eye(10020);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
}

} // namespace
