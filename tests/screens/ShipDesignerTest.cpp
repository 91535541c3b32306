// The ship designer screen on the shipped overlay without a window: the board cell from the window width,
// the command table, showing twice, the race's lists and the buttons' rules, on hulls and components made
// in code with their technologies held by the local faction.
#include "ScreensFixture.h"

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"
#include "gui/ActionEvent.h"
#include "gui/CheckBox.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "screens/ComponentTooltip.h"
#include "screens/PlanetComponentTooltip.h"
#include "shipdesigner/ShipComponentButton.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/ComponentPlacement.h"
#include "ships/WeaponComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "audio/SoundMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "shipdesigner/LayoutBoard.h"
#include "shipdesigner/LayoutBoardIcon.h"
#include "ships/ModuleMount.h"
#include "core/Localization.h"
#include "core/Utilities.h"
#include "gui/TextArea.h"
#include "ships/EnergyComponent.h"
#include "support/TestFiles.h"

#include <regex>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "gamedata/ConsoleSink.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Button.h"
#include "gui/ConsumptionBar.h"
#include "gui/List.h"
#include "gui/TabbedPanel.h"
#include "gui/ProgressBar.h"
#include "screens/ConsolePanel.h"
#include "scene/SceneController.h"

namespace {

// Host that also answers for the window and the scene controller. A test changes size before the
// designer is initialised, because the cell size is worked out from it. listenerCalls keeps one
// entry per call, false for letting the view's listeners go and true for taking them back, so both
// the order and a doubled call show up.
struct WindowHost : FakeHost {
    std::pair<int, int> getWindowSize() const override { return size; }
    void setControllerListeners(bool attached) override { listenerCalls.push_back(attached); }
    SceneController* getCurrentController() const override { return controller; }
    SceneController* controller = nullptr;
    std::pair<int, int> size{1280, 720};
    std::vector<bool> listenerCalls;
};

// The helpers have an order. makeLocal comes first, because a known technology is added to
// windowHost.localFaction, and both hull and component make one. Definitions come before show,
// because the lists are filled when the screen is shown. makeDesigner itself may run before or
// after the definitions, as long as show follows both.
class ShipDesignerTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        ASSERT_FALSE(HasFailure());
        // The fixture's host is replaced by one that knows the window.
        windowHost.gameData = &data;
        windowHost.server = &server;
        // Both hosts point at the same game data and server, so factions and players made by the
        // base helpers are the ones the designer sees. Only the local faction has to be set on
        // each host separately.
        ScreenHost::set(&windowHost);
        Globals* globals = Globals::getSingleton();
        // With the default window of 1280 and a reference width of 1280 the scale is 1, so a cell
        // is 32 pixels and expected positions can be read as multiples of 32. A board of 4 x 2
        // cells is then 128 x 64 pixels. Tests that need another scale change the window size or
        // the reference width.
        globals->setNumberForTest("shipdesigner", "layoutBoard", "cellSize", 32.0f);
        globals->setNumberForTest("shipdesigner", "layoutBoard", "referenceScreenWidth", 1280.0f);
        globals->setNumberForTest("shipdesigner", "layoutBoard", "cols", 4.0f);
        globals->setNumberForTest("shipdesigner", "layoutBoard", "rows", 2.0f);
        globals->setNumberForTest("research", "technologies", "maxLevel", 10.0f);
    }

    void TearDown() override
    {
        // The screen manager owns the screen and frees it with the GUI.
        designer = nullptr;
        // The base class's host takes over again before the base TearDown runs, so the shared
        // clean-up starts from the state its own SetUp made.
        ScreenHost::set(&host);
        ScreensFixture::TearDown();
    }

    // addFaction fills in the local faction of the base host only, while the screens ask
    // windowHost, so it is set here as well. The id is 1, which is the "f1" in the requests the
    // saving tests compare.
    Faction* makeLocal(int race)
    {
        Faction* faction = addFaction(1, L"Local", 0);
        faction->race = race;
        windowHost.localFaction = faction;
        return faction;
    }

    // Constructing the control is enough to register it as "ShipDesigner" with the screen manager.
    // It is not initialised here: either a test calls init itself, or the first show does it.
    ShipDesignerControl* makeDesigner()
    {
        designer = new ShipDesignerControl(gui, gui->getOverlay("ShipDesigner"), &data);
        return designer;
    }

    // The designer shown for a human faction with one ship hull: that hull's button, or null.
    ShipComponentButton* showWithOneShipHull()
    {
        makeLocal(0);
        hull("H/Ship", 0, 0, 1);
        makeDesigner();
        show("ShipDesigner");
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // reported here and answered with null. Callers therefore check the pointer with ASSERT_NE
        // before they go on.
        EXPECT_EQ(designer->getHullButtons().size(), 1u);
        return designer->getHullButtons().size() == 1 ? designer->getHullButtons().front() : nullptr;
    }

    // Makes a technology of level 1 and, when known, gives it to the local faction; makeLocal must
    // have run by then. The number passed on is the count so far, so each technology of a test
    // gets its own. With known false the technology exists but the faction lacks it, which is how
    // tests make a hull or component that is not researched.
    Technology* technology(const std::string& id, bool known)
    {
        technologies.push_back(std::make_unique<Technology>(id, static_cast<int32_t>(technologies.size())));
        Technology* made = technologies.back().get();
        made->level = 1;
        if (known)
            windowHost.localFaction->addTechnology(made);
        return made;
    }

    // Registers one hull twice: by itself under "ShipHulls", and as item 1 of a group with the
    // same id under "ShipHullGroups". The type and race decide which list it belongs to, while
    // internal or an unknown technology keeps it out. Its 4 x 2 board gets the values 1 and 2 in
    // two cells of the first row and keeps the default elsewhere, so three different slot looks
    // occur on one board.
    ShipHull* hull(const std::string& id, int type, int race, int tier, bool internal = false, bool known = true)
    {
        auto* made = new ShipHull(id);
        made->hulltype = type;
        made->race = race;
        made->tier = tier;
        made->internal = internal;
        made->layoutBoard.resize(4, 2);
        made->layoutBoard.setCell(1, 0, 1);
        made->layoutBoard.setCell(2, 0, 2);
        made->setTechnology(technology(id, known));
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<ShipHull>("ShipHulls", id, made);
        auto* group = new DefinitionGroup<ShipHull>(id);
        group->setItem(1, made);
        registry->addResource<DefinitionGroup<ShipHull>>("ShipHullGroups", id, group);
        return made;
    }

    // Registers a component alone and in a group of its own, as hull does for hulls. commands is a
    // bit mask in which bit n stands for command type n, so 1u << 1 grants move. The technology is
    // added as known, so the local faction must already exist; a test that needs an unresearched
    // component gives it another technology afterwards.
    ShipComponent* component(const std::string& id, int componentClass, uint32_t commands,
                             const std::string& uniqueGroup = std::string())
    {
        auto* made = new ShipComponent(id, 3);
        made->componentClass = componentClass;
        made->unitCommands = commands;
        made->uniqueGroup = uniqueGroup;
        made->setTechnology(technology(id, true));
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<ShipComponent>("ShipComponents", id, made);
        auto* group = new DefinitionGroup<ShipComponent>(id);
        group->setItem(1, made);
        registry->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", id, group);
        return made;
    }

    // Hands the command straight to the designer with id -1 and no source control. Row commands
    // that need an id or a button build their own event instead.
    void command(const std::string& name)
    {
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        designer->handleAction(event);
    }

    // Reads the children of the panel rather than the designer's button list, so the placeholders
    // that fill empty places appear among the names in their order.
    std::vector<std::string> hullListNames() const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : element(ShipDesignerControl::HULLS)->getChildren())
            names.push_back(child->getName());
        return names;
    }

    WindowHost windowHost;
    ShipDesignerControl* designer = nullptr;
    // Hulls, components and the faction refer to technologies by plain pointer. They are kept in a
    // member, which outlives TearDown, and by unique_ptr, so their addresses do not change as the
    // vector grows.
    std::vector<std::unique_ptr<Technology>> technologies;
};

// The cell grows with the window: 1920 x 32 / 1280 = 48 and 1000 x 32 / 1280 = 25. A reference
// width of 0 or not a number gives the unscaled cell of 32, where a plain division would have no
// usable result. A cell of 0 stays 0 at any width in the table.
TEST(ShipDesignerCellSize, ScalesWithTheWindowAndGuardsTheReference)
{
    struct Case {
        int width;
        float cell;
        float reference;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& row : {Case{1920, 32, 1280, 48}, Case{1280, 32, 1280, 32}, Case{1000, 32, 1280, 25},
                            Case{1920, 32, 0, 32}, Case{1920, 32, nan, 32}, Case{1920, 0, 1280, 0}})
        EXPECT_EQ(ShipDesignerControl::computeCellSize(row.width, row.cell, row.reference), row.expected)
            << row.width << " " << row.cell << " " << row.reference;
}

// The window size is set before init, because init computes the cell size: 1920 / 1280 x 32 = 48.
// The six dialogs exist from then on but stay hidden until a command needs them. The save dialog
// has a text box and the publish check box, while the plain message box has no input.
TEST_F(ShipDesignerTest, InitScalesTheCellsAndMakesTheDialogs)
{
    makeLocal(0);
    windowHost.size = {1920, 1080};
    makeDesigner()->init();
    EXPECT_EQ(designer->getCellSize(), 48);
    EXPECT_EQ(designer->getRace(), 0);
    for (const char* name : {"SaveAsDialog", "SaveOverwriteDialog", "ArchiveOverwriteDialog", "ArchiveSaveAsDialog",
                             "MessageBox", "YesNoDialog"}) {
        MessageDialog* dialog = designer->getDialog(name);
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_FALSE(dialog->isVisible()) << name;
    }
    EXPECT_NE(designer->getDialog("SaveAsDialog")->findChild("CbPublish", true), nullptr);
    EXPECT_NE(designer->getDialog("SaveAsDialog")->getInputBox(), nullptr);
    EXPECT_EQ(designer->getDialog("MessageBox")->getInputBox(), nullptr);
    // Hulls page first; the Xor headline stays hidden for humans.
    EXPECT_TRUE(shown(ShipDesignerControl::HULLS));
    EXPECT_FALSE(shown(ShipDesignerControl::MODULES));
    EXPECT_FALSE(shown("ShipDesigner/Editor/HullsAndModules/North/Xor"));
    // No engine here: no texture, no scene, and the screen still works.
    EXPECT_FALSE(designer->hasRenderTexture());
}

// Runs the screen through its states: closed, shown three times, page commands, closed again. What
// show attaches must be attached once however often it is called: the key receiver, the drop
// target and the listeners of the view under it. Closing has to undo each of these exactly once,
// and closing a screen that is not shown must not touch the listeners at all.
TEST_F(ShipDesignerTest, CommandsShowingTwiceAndClosing)
{
    makeLocal(0);
    makeDesigner();
    ScreenManager* screens = ScreenManager::getSingleton();
    ASSERT_EQ(screens->getScreen("ShipDesigner"), designer);

    // Closing a screen that is not shown does nothing.
    command("close_overlay");
    EXPECT_FALSE(designer->isActive());
    EXPECT_TRUE(windowHost.listenerCalls.empty());

    // The view under the screen is switched off while it is shown, and on again after.
    SceneController view;
    // The controller has to be in the host before the show, since that is when the designer
    // switches it off.
    windowHost.controller = &view;
    show("ShipDesigner");
    EXPECT_FALSE(view.isActive()) << "the view under the designer still runs";
    show("ShipDesigner");
    EXPECT_TRUE(designer->isInitialised());
    // The drop target goes to the drag-and-drop overlay where the GUI has one.
    EXPECT_EQ(designer->getDropTargetRegistrations(), gui->getDragAndDrop() ? 1 : 0);
    // Counted when the designer is already registered, so a further show that added it again would
    // raise the number.
    const size_t keyReceivers = input.keyDispatcher.getReceiverCount();
    show("ShipDesigner");
    EXPECT_EQ(input.keyDispatcher.getReceiverCount(), keyReceivers);
    EXPECT_TRUE(input.keyDispatcher.hasReceiver(designer));
    // Three shows have run by now and the list still has a single false, so only the change from
    // hidden to shown lets go of the listeners.
    EXPECT_EQ(windowHost.listenerCalls, std::vector<bool>{false}) << "the view under it let go once";

    // Every matching row runs: the page switch.
    command("ShowShipModules");
    EXPECT_TRUE(shown(ShipDesignerControl::MODULES));
    EXPECT_FALSE(shown(ShipDesignerControl::HULLS));
    command("ShowDetails");
    EXPECT_TRUE(shown(ShipDesignerControl::DETAILS));
    // No edited layout: the auto-create dialog stays closed.
    command("ShowAutoCreateDialog");
    EXPECT_FALSE(shown("ShipDesigner/Editor/AutoCreateDialog"));
    // A command of no row changes nothing.
    command("NoSuchCommand");
    EXPECT_TRUE(designer->isActive());

    command("close_overlay");
    EXPECT_FALSE(designer->isActive());
    EXPECT_EQ(designer->getDropTargetRegistrations(), 0);
    EXPECT_EQ(windowHost.listenerCalls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(view.isActive()) << "the view under the designer back on";
    // view is a local and is gone before TearDown runs, so the host must not keep pointing at it.
    windowHost.controller = nullptr;
}

namespace {

// What the designer tells the music and sound managers: channel, name or object, and value.
struct AudioRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        // Music messages carry no object or value in this record, so they get -1 and 0. Messages
        // of neither kind are dropped, which lets the tests count entries without filtering.
        if (auto* music = dynamic_cast<MusicMessage*>(&message))
            heard.push_back({message.channel, music->name, -1, 0.0f});
        else if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            heard.push_back({message.channel, sound->cue, sound->objectId, sound->value});
        return false;
    }
    struct Heard {
        int channel;
        std::string name;
        int object;
        float value;
    };
    std::vector<Heard> heard;
};

} // namespace

// Both recorders are published before the designer is made. Showing sends the theme's name on
// music channel 4 and hiding sends one message on channel 8. The sounds are stopped on channel 12
// with the designer's own source id, so that sounds of other sources are not meant by it, and with
// the value 5.
TEST_F(ShipDesignerTest, ShowingPlaysTheDesignerThemeAndHidingStopsItsSoundsAndReturnsToTheRaceTheme)
{
    makeLocal(0);
    AudioRecorder music;
    AudioRecorder sounds;
    publishMusicManagerReceiver(&music);
    publishSoundManagerReceivers(&sounds, nullptr);
    makeDesigner();
    show("ShipDesigner");
    ASSERT_FALSE(music.heard.empty());
    EXPECT_EQ(music.heard.back().channel, 4);
    EXPECT_EQ(music.heard.back().name, "ShipDesigner");
    // Emptied so that the checks after closing see only what closing itself sends.
    music.heard.clear();
    sounds.heard.clear();

    command("close_overlay");
    ASSERT_EQ(music.heard.size(), 1u);
    EXPECT_EQ(music.heard[0].channel, 8);
    ASSERT_FALSE(sounds.heard.empty());
    const AudioRecorder::Heard& stop = sounds.heard.back();
    EXPECT_EQ(stop.channel, 12);
    EXPECT_EQ(stop.object, designer->getSoundSourceId());
    EXPECT_FLOAT_EQ(stop.value, 5.0f);

    // Shown again: the theme once more, from one dispatcher entry.
    music.heard.clear();
    // A second show must give one music message, not two: if each show added the music receiver to
    // the dispatcher again, the same message would arrive once per entry.
    show("ShipDesigner");
    EXPECT_EQ(music.heard.size(), 1u);
    command("close_overlay");
    // The recorders are locals of this test, so they are taken out of the published receivers
    // before they go out of scope.
    publishMusicManagerReceiver(nullptr);
    publishSoundManagerReceivers(nullptr, nullptr);
}

// All hulls stay registered for each race, so the lists depend only on the filter. Humans get
// ships in the left column and stations in the right, one row per place, sorted by tier. Row 0 is
// Ship/1 beside the station; rows 1 and 2 have no station left and get dummy1 and dummy2, named
// after their row. The internal station and the unresearched ship are missing from each list, and
// an unknown race such as 7 gets nothing at all.
TEST_F(ShipDesignerTest, ListsPerRace)
{
    struct Case {
        int race;
        std::vector<std::string> hulls;
        std::vector<std::string> modules;
    };
    const std::vector<Case> cases = {
        {0, {"H/Ship/1", "H/Station", "H/Ship/2a", "dummy1", "H/Ship/2b", "dummy2"}, {"H/Module"}},
        {1, {"X/Station", "dummy0"}, {"X/Module"}},
        {2, {"A/Ship", "A/Station"}, {"A/Module"}},
        {7, {}, {}},
    };
    Faction* local = makeLocal(0);
    hull("H/Ship/2a", 0, 0, 2);
    hull("H/Ship/1", 0, 0, 1);
    hull("H/Ship/2b", 0, 0, 2);
    hull("H/Station", 2, 0, 1);
    hull("H/Station/Internal", 2, 0, 1, true);
    hull("H/Ship/Unknown", 0, 0, 1, false, false);
    hull("H/Module", 1, 0, 1);
    hull("X/Station", 5, 1, 1);
    hull("X/Module", 4, 1, 1);
    hull("A/Ship", 6, 2, 1);
    hull("A/Station", 8, 2, 1);
    hull("A/Module", 7, 2, 1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.race);
        // The race is changed on the same faction and a new designer is made for it. The old one
        // is removed first, because the new one registers under the same screen name.
        local->race = row.race;
        if (designer)
            ScreenManager::getSingleton()->removeScreen("ShipDesigner");
        makeDesigner();
        show("ShipDesigner");
        std::vector<std::string> hulls = hullListNames();
        // Two hulls have tier 2, and either may come first. The exact comparison would depend on
        // the registry's order, so only the common start of the name is checked for that place.
        if (row.race == 0) {
            // The registry's order decides between equal tiers; the tiers and the columns are fixed.
            ASSERT_EQ(hulls.size(), 6u);
            EXPECT_EQ(hulls[0], "H/Ship/1");
            EXPECT_EQ(hulls[1], "H/Station");
            EXPECT_EQ(hulls[2].substr(0, 8), "H/Ship/2");
            EXPECT_EQ(hulls[3], "dummy1");
        } else {
            EXPECT_EQ(hulls, row.race == 7 ? std::vector<std::string>{} : row.hulls);
        }
        std::vector<std::string> modules;
        for (ShipComponentButton* button : designer->getModuleButtons())
            modules.push_back(button->getName());
        // Module buttons exist for each race with modules but are enabled at this point only for
        // race 1, since no layout is being edited and so there is no mount to put one on.
        EXPECT_EQ(modules, row.modules);
        // Xor modules may start a layout; the others wait for a mount.
        for (ShipComponentButton* button : designer->getModuleButtons())
            EXPECT_EQ(button->isEnabled(), row.race == 1);
        // A board per listed hull, kept for the next show: 4 x 2 cells of the three slot looks.
        if (row.race == 0) {
            // The map is keyed by the hull's id, and the board is named after it. The child count
            // of 8 is one panel per cell of the 4 x 2 board, including cells that are not slots.
            Panel* board = designer->getHullBoards().at("H/Ship/1");
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->getName(), "H/Ship/1/rasterBoard");
            EXPECT_EQ(board->getChildCount(), 8u);
            EXPECT_EQ(board->getSize(), (Panel::IntPair{4 * 32, 2 * 32}));
            EXPECT_NE(board->findChild("Slot7", false), nullptr);
            // The lists are laid out once they are filled: two columns of the hull list, the board's cells.
            std::vector<Panel::IntPair> at;
            for (VardaneContainer* child : element(ShipDesignerControl::HULLS)->getChildren())
                at.push_back(child->asPanel()->getPosition());
            ASSERT_EQ(at.size(), 6u);
            // The first two children share a row, the second to the right of the first; the third
            // starts the next row under the first. That holds only when the placeholders are real
            // children that take up a place.
            EXPECT_EQ(at[1].second, at[0].second);
            EXPECT_GT(at[1].first, at[0].first);
            EXPECT_EQ(at[2].first, at[0].first);
            EXPECT_GT(at[2].second, at[0].second);
            // Slots are numbered row by row from 0. With four columns, slot 5 is column 1 of row
            // 1, so it lies at 32, 32.
            EXPECT_EQ(board->findChild("Slot5", false)->asPanel()->getPosition(), (Panel::IntPair{32, 32}));
        }
        command("close_overlay");
        // Closing empties the panel and the module list. The next round therefore cannot pass on
        // names left over from the race before.
        EXPECT_TRUE(hullListNames().empty());
        EXPECT_TRUE(designer->getModuleButtons().empty());
    }
}

// With no hull known the list still gets one row, and both of its places are filled, the second
// with its own name "dummy0b" so that the two do not share one.
TEST_F(ShipDesignerTest, EmptyColumnsLeaveOnePlaceholderRow)
{
    makeLocal(0);
    makeDesigner();
    show("ShipDesigner");
    EXPECT_EQ(hullListNames(), (std::vector<std::string>{"dummy0", "dummy0b"}));
}

// Two rules are checked against the edited layout. A component that grants move is disabled on a
// station, which is hull type 2 here. A component with a unique group is disabled once the layout
// holds one of that group. With no layout edited, neither rule applies and all three buttons are
// on. The plain component has an empty group, which must not count as a group shared by all such
// components.
TEST_F(ShipDesignerTest, ComponentRulesFollowTheEditedLayout)
{
    makeLocal(0);
    ShipHull* station = hull("H/Station", 2, 0, 1);
    ShipHull* ship = hull("H/Ship", 0, 0, 1);
    ShipComponent* engine = component("Engine", 4, 1u << 1);
    ShipComponent* scanner = component("Scanner", 6, 0, "sensors");
    ShipComponent* plain = component("Armor", 1, 0);
    makeDesigner();
    show("ShipDesigner");
    // Looks the button up by its component, not by its place, so the order of the tabs does not
    // matter. A missing button is reported as a failure, because the returned false alone would
    // look like a disabled one.
    auto enabled = [&](const ShipComponent* shown) {
        for (ShipComponentButton* button : designer->getComponentButtons())
            if (button->getComponent() == shown)
                return button->isEnabled();
        ADD_FAILURE() << "no button for " << shown->id;
        return false;
    };
    // Each in its class's tab.
    ASSERT_EQ(designer->getComponentButtons().size(), 3u);
    EXPECT_EQ(designer->getComponentButtons().front()->getPicture()->mActionCommand, "ShipComponent");
    EXPECT_TRUE(enabled(engine) && enabled(scanner) && enabled(plain));

    struct Case {
        ShipHull* hull;
        bool withScanner;
        bool engineEnabled;
        bool scannerEnabled;
    };
    for (const Case& row : {Case{station, false, false, true}, Case{ship, false, true, true},
                            Case{ship, true, true, false}, Case{station, true, false, false}}) {
        // The designer takes the layout over by move, so each row builds a new one. The buttons
        // are then brought up to date by an explicit call.
        auto layout = std::make_unique<SpaceshipLayout>(L"test", 5, row.hull);
        if (row.withScanner)
            ASSERT_NE(layout->addComponent(0, 0, scanner, 0), nullptr);
        designer->setCurrentLayoutForTest(std::move(layout));
        designer->updateComponentButtons();
        EXPECT_EQ(enabled(engine), row.engineEnabled) << row.hull->id << row.withScanner;
        EXPECT_EQ(enabled(scanner), row.scannerEnabled) << row.hull->id << row.withScanner;
        EXPECT_TRUE(enabled(plain)) << "an empty unique group never disables";
    }
}

// The event names the button's picture as its source, as if the pointer had entered there.
// Entering makes a pending layout of the hull and marks the screen as previewing; leaving drops
// both. The hull's board stays hidden throughout. Entering a disabled button leaves no pending
// layout, so the check on isEnabled sits before the event is passed on.
TEST_F(ShipDesignerTest, HoveringAHullPreviewsItAndLeavingDropsThePreview)
{
    ShipComponentButton* button = showWithOneShipHull();
    ASSERT_NE(button, nullptr);
    GuiElementEvent event;
    event.source = button->getPicture();
    button->onGuiEvent(event, GUI_EVENT_ENTERED);
    ASSERT_NE(designer->getPendingLayout(), nullptr);
    EXPECT_EQ(designer->getPendingLayout()->getHull()->id, "H/Ship");
    EXPECT_TRUE(designer->isPreviewing());
    EXPECT_FALSE(designer->getHullBoards().at("H/Ship")->isVisible()) << "the board would cover the model";
    button->onGuiEvent(event, GUI_EVENT_EXITED);
    EXPECT_EQ(designer->getPendingLayout(), nullptr);
    EXPECT_FALSE(designer->isPreviewing());
    EXPECT_FALSE(designer->getHullBoards().at("H/Ship")->isVisible());
    // A disabled button passes nothing on.
    button->setEnabled(false);
    button->onGuiEvent(event, GUI_EVENT_ENTERED);
    EXPECT_EQ(designer->getPendingLayout(), nullptr);
}

// The lists' buttons outlive a close: the one under the pointer then must come back as a new one would.
TEST_F(ShipDesignerTest, AButtonHoveredAtClosingComesBackUnlitAndTheGuiHoldsNothingOfItMeanwhile)
{
    ShipComponentButton* button = showWithOneShipHull();
    ASSERT_NE(button, nullptr);
    // The pointer is put in the middle of the picture and sent as a mouse message, not as a
    // ready-made event, because the hover state of the picture and the hover element of the GUI
    // are both set on that path.
    const GuiRect rect = button->getPicture()->getScreenRect();
    MouseState state;
    state.x = rect.x + rect.w / 2;
    state.y = rect.y + rect.h / 2;
    MouseMessage over(&state, 0, nullptr, 1);
    button->handleMouseEvent(over);
    ASSERT_TRUE(button->getPicture()->isHovered());
    ASSERT_EQ(gui->getHoverElement(), button);

    command("close_overlay");
    // The button leaves the panel on closing but is kept for the next show. The GUI must drop its
    // pointer, or it would go on treating a button that is not on the screen as hovered.
    EXPECT_EQ(gui->getHoverElement(), nullptr);
    show("ShipDesigner");
    ASSERT_EQ(designer->getHullButtons().size(), 1u);
    // Each part has its own state: the button's hover flag, the picture's hover flag and the
    // picture's drawing state. All three must be back at rest, since no leave event came before
    // the close.
    ShipComponentButton* again = designer->getHullButtons().front();
    EXPECT_FALSE(again->isHovered());
    EXPECT_FALSE(again->getPicture()->isHovered());
    EXPECT_EQ(again->getPicture()->getState(), Button::NORMAL);
    EXPECT_TRUE(again->isEnabled());
}

// The hull of tier 2 is unknown at the first show, so tiers 1 and 3 take rows 0 and 1. Once it is
// learned, it takes row 1 and the third moves to row 2, still as the same button object. The
// placeholders are counted again from 0 to 2.
TEST_F(ShipDesignerTest, AHullLearnedBetweenShowsTakesItsPlaceAndTheKeptButtonsMoveWithTheirPartsInPlace)
{
    makeLocal(0);
    hull("H/Ship/1", 0, 0, 1);
    ShipHull* later = hull("H/Ship/2", 0, 0, 2, false, false);
    hull("H/Ship/3", 0, 0, 3);
    makeDesigner();
    show("ShipDesigner");
    // A name that is not in the list gives -1, -1, so the comparison fails with values instead of
    // going through a null pointer.
    auto place = [this](const std::string& name) {
        VardaneContainer* found = element(ShipDesignerControl::HULLS)->findChild(name, false);
        return found ? found->asPanel()->getPosition() : Panel::IntPair{-1, -1};
    };
    ShipComponentButton* third = designer->getHullButtons().back();
    const Panel::IntPair thirdBefore = place("H/Ship/3");
    const Panel::IntPair pictureInside = third->getPicture()->getPosition();
    const GuiRect pictureOnScreen = third->getPicture()->getScreenRect();
    command("close_overlay");

    windowHost.localFaction->addTechnology(later->getTechnology());
    show("ShipDesigner");
    EXPECT_EQ(hullListNames(), (std::vector<std::string>{"H/Ship/1", "dummy0", "H/Ship/2", "dummy1", "H/Ship/3",
                                                         "dummy2"}));
    EXPECT_EQ(designer->getHullButtons().back(), third);  // the same button, a row further down
    EXPECT_EQ(place("H/Ship/2"), thirdBefore);
    EXPECT_GT(place("H/Ship/3").second, thirdBefore.second);
    EXPECT_EQ(third->getPicture()->getPosition(), pictureInside);
    // The picture's place inside the button is unchanged, so on the screen it must have moved by
    // exactly as many pixels as the button did. A picture left behind at its old screen position
    // would break this while the check before it still passed.
    EXPECT_EQ(third->getPicture()->getScreenRect().y - pictureOnScreen.y, place("H/Ship/3").second - thirdBefore.second);
    EXPECT_FALSE(third->isLayoutSettled());
}

// Each row is one component and the badges its button should carry, in order. Generation 1 gives
// no stage badge, 2 and 3 do. In the table a salvo of 3 gives the salvo badge and 9 gives none.
// Core values 4, 5 and 7 give the core badge, while 1 and 6 do not. The size badge follows the
// shape: "110000 110000" is 2 x 2 cells and so "Size4block", while five cells in a row have no
// texture and get no badge.
TEST_F(ShipDesignerTest, BadgesByTheComponentsStageBoardSalvoAndCore)
{
    makeLocal(0);
    struct Case {
        const char* name;
        bool weapon;
        int componentClass;
        const char* shape;
        int salvo;
        int core;
        int stage;
        std::vector<std::string> badges;
        std::string sizeTexture;
    };
    const std::vector<Case> cases = {
        {"W", true, 0, "110000 110000", 3, 4, 2, {"stage", "RasterSizeIcon", "Salve", "Core"}, "Size4block"},
        {"E", false, 4, "111100", 1, 6, 1, {"RasterSizeIcon"}, "Size4up"},
        {"T", false, 4, "100000 100000 100000", 1, 5, 3, {"stage", "RasterSizeIcon", "Core"}, "Size3"},
        {"F", false, 2, "111110", 1, 7, 1, {"Core"}, ""},
        {"S", true, 0, "100000", 9, 1, 1, {"RasterSizeIcon"}, "Size1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ShipComponent> component;
        if (row.weapon) {
            auto weapon = std::make_unique<WeaponComponent>(row.name);
            weapon->setSalve(row.salvo);
            component = std::move(weapon);
        } else {
            component = std::make_unique<ShipComponent>(row.name, 3);
        }
        TiXmlDocument fields;
        fields.Parse((std::string("<c><layoutBoard>") + row.shape + "</layoutBoard></c>").c_str());
        ASSERT_NE(fields.RootElement(), nullptr);
        // The shape goes in through the same reader that takes it from a definition, so the
        // trailing empty cells of "110000" have to be left out of the used size. Class and stage
        // are set after the read, so that the row's values hold.
        component->readShipFields(*fields.RootElement());
        component->componentClass = row.componentClass;
        component->generation = row.stage;
        Technology* core = technology(std::string("core-") + row.name, true);
        core->techCore = row.core;
        component->setTechnology(core);
        // The picture height of 64 differs from the total height of 96, which leaves room for a
        // caption; equal heights would give none.
        ShipComponentButton button(64, component.get(), 96, 0, "ShipComponent", row.name);
        std::vector<std::string> badges;
        // Picture and caption are parts of the button, not badges. The remaining children are
        // compared with their order, so a badge added earlier than expected also fails.
        for (VardaneContainer* child : button.getChildren())
            if (child->getName() != "Icon" && child->getName() != "Caption")
                badges.push_back(child->getName());
        EXPECT_EQ(badges, row.badges);
        // Rows without a size badge skip this block; that the badge is missing was already settled
        // by the list of names above.
        if (auto* size = dynamic_cast<Panel*>(button.findChild("RasterSizeIcon", false))) {
            ASSERT_NE(size->getTextureInfo(), nullptr);
            EXPECT_EQ(size->getTextureInfo()->id, "Icon/ShipComponentInfo/" + row.sizeTexture);
            EXPECT_EQ(size->getColour(), row.componentClass == 0 ? Ogre::ColourValue(1.0f, 0.5f, 0.5f, 1.0f)
                                                                 : Ogre::ColourValue(0.5f, 0.7f, 1.0f, 1.0f));
            EXPECT_EQ(size->getZOrder(), ShipComponentButton::BADGE_ZORDER);
        }
        EXPECT_NE(button.getCaptionArea(), nullptr);
        // The tooltip is made when first asked for.
        EXPECT_NE(dynamic_cast<ComponentTooltip*>(button.getTooltip()), nullptr);
    }
}

// A planet component has a generation, and so a stage badge, but no ship board to take a size
// from. The picture is as high as the whole button, 64 of 64, so no room is left for a caption and
// its area is null.
TEST_F(ShipDesignerTest, PlanetComponentsGetNoBoardOrSalvoBadgeAndNoTooltipAndSquareButtonsNoCaption)
{
    makeLocal(0);
    PlanetComponentDefinition planet("P/Factory");
    planet.generation = 2;
    ShipComponentButton button(64, &planet, 64, 0, "ShipComponent", "P/Factory");
    std::vector<std::string> parts;
    for (VardaneContainer* child : button.getChildren())
        parts.push_back(child->getName());
    EXPECT_EQ(parts, (std::vector<std::string>{"Icon", "stage"})) << "equal heights: no caption";
    EXPECT_EQ(button.getCaptionArea(), nullptr);
    EXPECT_EQ(button.getTooltip(), nullptr);
}

// Captions have 96 pixels. The count of lines in the table is a minimum, since the exact breaks
// depend on the font, and only the one-line name is held to exactly one. The name without a space
// or other good break is the hard case: it has to be split inside the word and still keep each
// letter.
TEST_F(ShipDesignerTest, HullCaptionsWiderThanTheButtonWrapWithEveryLetterShown)
{
    makeLocal(0);
    const struct {
        const wchar_t* name;
        size_t lines;
    } cases[] = {
        {L"Corvette", 1},
        {L"WeaponPlatform", 2},
        {L"MilitaryStation1", 2},
        {L"Heavy Military Station", 2},
        // No place to break it well: broken where it must be.
        {L"Wwwwwwwwwwwwwwwwwwww", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.name));
        ShipHull shown("Test/Caption");
        shown.name = c.name;
        ShipComponentButton button(&shown, 96, 64, 0, "CreateNewLayout", shown.id);
        TextArea* caption = button.getCaptionArea();
        ASSERT_NE(caption, nullptr);
        std::wstring letters;
        for (const TextAreaLine& line : caption->getLines()) {
            // Collects the tokens of all lines without the spaces. Joined, they must equal the
            // name with its spaces taken out, so a letter lost, doubled or moved at a break is
            // noticed.
            EXPECT_LE(line.width, 96);
            for (const std::wstring& token : line.tokens)
                if (token != L" ")
                    letters += token;
        }
        std::wstring expected(c.name);
        expected.erase(std::remove(expected.begin(), expected.end(), L' '), expected.end());
        EXPECT_EQ(letters, expected);
        EXPECT_GE(caption->getLines().size(), c.lines);
        if (c.lines == 1)
            EXPECT_EQ(caption->getLines().size(), 1u);
    }
}

// The button's whole rectangle takes the pointer, not just its picture. Its edges are half open: x
// + w - 1 is still inside, x + w is not. Asking containsPoint has a side effect that the test
// relies on: a hit also makes the button the GUI's hover element, unless the container around it
// suppresses hover.
TEST_F(ShipDesignerTest, TheWholeButtonTakesThePointerAndBecomesTheHoverElementUnlessHoverIsSuppressed)
{
    makeLocal(0);
    ShipHull shown("Test/Hover");
    Panel holder("Test/HoverHolder", "Test/HoverHolder");
    auto* button = new ShipComponentButton(&shown, 96, 64, 0, "CreateNewLayout", shown.id);
    holder.add(button, -1, false);
    holder.setPosition(100, 50);
    // Positions are worked out by validating the tree, so the screen rectangle may be read only
    // after this; all points below are taken from it.
    holder.validateTree();
    const GuiRect rect = button->getScreenRect();
    ASSERT_EQ(rect.w, 96);
    MouseState state;
    const struct {
        int x, y;
        bool inside;
    } points[] = {
        // The caption's corner, outside the picture but inside the button; the far corner; just outside.
        {rect.x, rect.y + rect.h - 1, true},
        {rect.x + rect.w - 1, rect.y + rect.h - 1, true},
        {rect.x + rect.w, rect.y, false},
        {rect.x, rect.y - 1, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // Cleared for each point, because a hit on an earlier point would otherwise still be set
        // and hide a miss.
        gui->setHoverElement(nullptr);
        state.x = p.x;
        state.y = p.y;
        MouseMessage moved(&state, 0, nullptr, 1);
        EXPECT_EQ(button->containsPoint(moved), p.inside);
        EXPECT_EQ(gui->getHoverElement(), p.inside ? button : nullptr);
    }
    // The tooltip is made when the hover element's timer asks for it.
    EXPECT_NE(dynamic_cast<PlanetComponentTooltip*>(button->getTooltip()), nullptr);
    // Inside a container that suppresses hover: the pointer is taken, the hover element is not set.
    holder.hoverSuppressed = true;
    gui->setHoverElement(nullptr);
    state.x = rect.x + 10;
    state.y = rect.y + 10;
    MouseMessage moved(&state, 0, nullptr, 1);
    EXPECT_TRUE(button->containsPoint(moved));
    EXPECT_EQ(gui->getHoverElement(), nullptr);
    // The holder and its button end with this test, so the GUI must be left without a pointer to
    // either.
    gui->setHoverElement(nullptr);
}

// The texture is chosen by the number of cells used and not by the direction: 1 x 4 and 4 x 1 both
// give "Size4up". Only 2 x 2 differs, as the block of the same count. A count without a texture,
// such as 5 or 0, gives an empty string and not the bare folder prefix, so a caller can test for
// empty.
TEST(ShipDesignerBoardSize, TexturesByUsedCells)
{
    struct Case {
        int width;
        int height;
        const char* texture;
    };
    for (const Case& row : {Case{1, 1, "Size1"}, Case{2, 1, "Size2"}, Case{1, 3, "Size3"}, Case{2, 2, "Size4block"},
                            Case{1, 4, "Size4up"}, Case{4, 1, "Size4up"}, Case{3, 2, "Size6"}, Case{5, 2, "Size10"},
                            Case{5, 1, ""}, Case{0, 0, ""}})
        EXPECT_EQ(ShipComponentButton::boardSizeTexture(row.width, row.height),
                  row.texture[0] ? std::string("Icon/ShipComponentInfo/") + row.texture : std::string())
            << row.width << "x" << row.height;
}


// ---- editing on the boards ----

// The cues the screen sends and the channels they go on.
struct SoundLog : MessageReceiver {
    // Writes each cue as "channel:cue", which makes a start and a stop of the same cue different
    // entries. In the drag test, 0 comes with cues that begin and 3 with the loop that ends. The
    // cue "confirmed_03" is left out so that the expected lists hold only the cues of dragging.
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sound = dynamic_cast<SoundMessage*>(&message))
            if (sound->cue != "confirmed_03")
                cues.push_back(std::to_string(message.channel) + ":" + sound->cue);
        return false;
    }
    std::vector<std::string> cues;
};

// Adds what is needed to place things: hulls whose whole board is usable, components with a shape,
// and mouse messages at a chosen pixel.
class ShipDesignerEditingTest : public ShipDesignerTest {
protected:
    // A hull of the race's list with a board of cols x 2 cells, all slots.
    ShipHull* boardHull(const std::string& id, int type, int race, int cols, int moduleSize = 5)
    {
        // hull makes a 4 x 2 board with only some cells marked; here it is resized and each cell
        // set to 1, so that a refused placement comes from the position or from another component,
        // not from a gap in the hull.
        ShipHull* made = hull(id, type, race, 1);
        made->modulesize = moduleSize;
        made->layoutBoard.resize(cols, 2);
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < 2; ++y)
                made->layoutBoard.setCell(x, y, 1);
        return made;
    }

    ShipComponent* shaped(const std::string& id, const std::string& shape)
    {
        // The shape string is read as a definition's would be: six characters are a row and a
        // space starts the next one. The class is put back to 0 after the read, so these
        // components behave alike in the class tabs.
        ShipComponent* made = component(id, 0, 0);
        TiXmlDocument fields;
        fields.Parse(("<c><layoutBoard>" + shape + "</layoutBoard></c>").c_str());
        made->readShipFields(*fields.RootElement());
        made->componentClass = 0;
        return made;
    }

    MouseMessage mouseAt(int x, int y, int button, int channel)
    {
        // The state is a member, so the pointer passed to the message is still good after this
        // returns. Each call writes the same state anew, so a message should be made just before
        // it is sent. On channel 3, the release, the state has no button held down although the
        // message still names the one that was let go.
        mouse.x = x;
        mouse.y = y;
        mouse.buttons = channel == 3 ? 0 : button;
        MouseMessage message(&mouse, button, nullptr, channel);
        message.channel = channel;
        return message;
    }

    // A board's place in the "ActualLayout" panel, by the clone's name.
    Panel::IntPair boardAt(const std::string& clone) const
    {
        // A missing board gives a position far outside the panel, so the comparison fails and
        // shows the name instead of following a null pointer.
        VardaneContainer* found = designer->getActualLayoutPanel()->findChild(clone, false);
        return found ? found->asPanel()->getPosition() : Panel::IntPair{-9999, -9999};
    }

    MouseState mouse;
};

// A clone is named by hull id, mount id and running number, with -1 where there is no mount:
// "R/Module/2_1" is the first module, on mount 2. A centred board of 128 x 64 starts at -64, -32
// from the middle, and a raster offset is added to that, so 100, 40 gives 36, 8. For race 2 each
// board takes half a cell more than its width: 4.5 + 2.5 + 3.5 = 10.5 cells or 336 pixels. The row
// is filled from its right end at +168: 168 - 128 = 40, then 40 - 16 - 64 = -40, then -40 - 16 -
// 96 = -152.
TEST_F(ShipDesignerEditingTest, BoardsOfTheLayoutAndItsModulesArePlacedByRace)
{
    struct Case {
        int race;
        std::vector<std::string> clones;
        std::vector<Panel::IntPair> offsets;  // from the middle of the panel
    };
    // The boards are 4 x 2 cells of 32 pixels: 128 x 64.
    const std::vector<Case> cases = {
        // Humans: the root's place for the module's size and mount, none for a mount without one.
        {0, {"R/Ship/-1_0", "R/Module/2_1", "R/Module/3_2"}, {{-64, -32}, {100 - 64, 40 - 32}, {-64, -32}}},
        // Xor: the n-th module of a size takes the n-th place; the root hull has no listed board.
        {1, {"X/Module/5_1", "X/Module/7_2"}, {{10 - 64, 20 - 32}, {-64, -32}}},
        // Arthrox: one row of widths 4, 2 and 3 cells around the middle (total 10.5).
        {2, {"A/Ship/-1_0", "A/Module/-1_1", "A/Module2/-1_2"}, {{40, -32}, {-40, -32}, {-152, -32}}},
    };
    Faction* local = makeLocal(0);
    ShipHull* humanRoot = boardHull("R/Ship", 0, 0, 4);
    ShipHull* humanModule = boardHull("R/Module", 1, 0, 4, 1);
    ModuleMount* withPlace = new ModuleMount(2, 1, 0);
    ModuleMount* withoutPlace = new ModuleMount(3, 1, 0);
    humanRoot->addModuleMount(withPlace);
    humanRoot->addModuleMount(withoutPlace);
    // The fields are module size, place, x and y. For race 0 the place is the mount's id, here 2,
    // so mount 3 finds none and its board is centred. For race 1 it is the running number among
    // modules of that size, so place 0 serves the first module, although that one sits on mount 5.
    humanRoot->addRasterOffset(RasterOffset{1, 2, 100, 40});
    ShipHull* xorRoot = boardHull("X/Root", 5, 1, 4);
    ShipHull* xorModule = boardHull("X/Module", 4, 1, 4, 1);
    xorRoot->internal = true;  // not listed: no board of its own
    xorRoot->addRasterOffset(RasterOffset{1, 0, 10, 20});
    xorRoot->addModuleMount(new ModuleMount(5, 1, 0));
    xorRoot->addModuleMount(new ModuleMount(7, 1, 0));
    ShipHull* arthroxRoot = boardHull("A/Ship", 6, 2, 4);
    ShipHull* arthroxModule = boardHull("A/Module", 7, 2, 2, 1);
    ShipHull* arthroxModule2 = boardHull("A/Module2", 7, 2, 3, 1);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.race);
        local->race = row.race;
        if (designer)
            ScreenManager::getSingleton()->removeScreen("ShipDesigner");
        makeDesigner();
        show("ShipDesigner");
        std::unique_ptr<SpaceshipLayout> layout;
        // The three races attach modules differently: race 0 and 1 through a mount of the root,
        // race 2 with no mount, which is why its clones carry -1.
        if (row.race == 0) {
            layout = std::make_unique<SpaceshipLayout>(L"", 1, humanRoot);
            layout->addModule(humanModule, withPlace);
            layout->addModule(humanModule, withoutPlace);
        } else if (row.race == 1) {
            layout = std::make_unique<SpaceshipLayout>(L"", 1, xorRoot);
            layout->addModule(xorModule, xorRoot->getModuleMount(1, 5));
            layout->addModule(xorModule, xorRoot->getModuleMount(1, 7));
        } else {
            layout = std::make_unique<SpaceshipLayout>(L"", 1, arthroxRoot);
            layout->addModule(arthroxModule, nullptr);
            layout->addModule(arthroxModule2, nullptr);
        }
        designer->setCurrentLayoutForTest(std::move(layout));
        designer->buildLayoutBoards();
        Panel* actual = designer->getActualLayoutPanel();
        ASSERT_NE(actual, nullptr);
        // The positions are measured from the middle of the panel that holds the boards. While
        // that has no width of its own, the viewport's content size stands in for it, and the
        // expected values must use the same one.
        Panel::IntPair area = actual->getContentSize();
        if (area.first <= 0)
            area = element(ShipDesignerControl::VIEWPORT)->getContentSize();
        ASSERT_EQ(designer->getBoardClones().size(), row.clones.size());
        ASSERT_EQ(designer->getLayoutBoards().size(), row.clones.size());
        for (size_t i = 0; i < row.clones.size(); ++i) {
            const Panel::IntPair at = boardAt(row.clones[i]);
            EXPECT_EQ(at, (Panel::IntPair{area.first / 2 + row.offsets[i].first, area.second / 2 + row.offsets[i].second}))
                << row.clones[i];
            // Its board widget lies on it, under both names.
            VardaneContainer* widget = actual->findChild("LayoutBoardWodget" + row.clones[i], false);
            // The widget is found by its name, while its id is spelled differently; both strings
            // are part of what other code can look up. Widget and clone have to share one
            // position, or the icons would be drawn beside the cells.
            ASSERT_NE(widget, nullptr) << row.clones[i];
            EXPECT_EQ(widget->getId(), "LayouBoardWidget" + row.clones[i]);
            EXPECT_EQ(widget->asPanel()->getPosition(), at);
            EXPECT_EQ(static_cast<LayoutBoard*>(widget->asPanel())->getCellSize(), 32);
        }
        // Moduled layouts from files may carry more modules than places: nothing is indexed by them.
        if (row.race == 1) {
            // Five more modules without a mount, on a hull that has two mounts and one raster
            // offset. Each still gets a board: 2 + 5 = 7, with none for the unlisted root.
            for (int i = 0; i < 5; ++i)
                designer->getCurrentLayout()->addModule(xorModule, nullptr);
            designer->buildLayoutBoards();
            EXPECT_EQ(designer->getLayoutBoards().size(), 7u);
        }
        // Clearing must remove the clones and the widgets from the panel as well as from the
        // designer's own maps, or the next race's round would start with old children in it.
        designer->clearEditor();
        EXPECT_TRUE(designer->getLayoutBoards().empty());
        EXPECT_EQ(actual->getChildCount(), 0u);
    }
}

// The cell is the smaller of width / cols and height / rows in whole pixels. For 7 x 4 in 300 x
// 200 that is min(42, 50) = 42, and the board then shrinks to 294 x 168. For 4 x 4 the height
// decides: min(75, 50) = 50. With 0 columns there is nothing to divide by, so cell and size become
// 0. The counts come from the settings, as the hull of this test has no board of its own.
TEST_F(ShipDesignerEditingTest, SetLayoutTakesWholeCellsOfTheLayoutsBoardInsideTheContent)
{
    struct Case {
        int cols;
        int rows;
        int width;
        int height;
        int cell;
    };
    Globals* globals = Globals::getSingleton();
    for (const Case& row : {Case{6, 4, 300, 200, 50}, Case{7, 4, 300, 200, 42}, Case{4, 4, 300, 200, 50},
                            Case{0, 4, 300, 200, 0}}) {
        globals->setNumberForTest("shipdesigner", "layoutBoard", "cols", static_cast<float>(row.cols));
        globals->setNumberForTest("shipdesigner", "layoutBoard", "rows", static_cast<float>(row.rows));
        ShipHull hull("Cells/Hull");
        SpaceshipLayout layout(L"", 1, &hull);
        LayoutBoard board("board", "board", GuiRect{0, 0, row.width, row.height}, nullptr, 0);
        board.setLayout(&layout);
        EXPECT_EQ(board.getCellSize(), row.cell) << row.cols << "x" << row.rows;
        EXPECT_EQ(board.getSize(), (Panel::IntPair{row.cell * std::max(row.cols, 0), row.cell * row.rows}));
        EXPECT_TRUE(board.getIcons().empty());
    }
}

// The cell shown while dragging and the cell used on dropping are found by two different calls,
// and they must agree. For each cell and three points in it the test lets the filter snap the
// icon, then drops it at the same mouse position. It does not name the cell it expects; it demands
// that the snapped position, the stored placement and the icon's new name all give the same one.
TEST_F(ShipDesignerEditingTest, WhereverTheIconSnapsTheDropLands)
{
    makeLocal(0);
    ShipHull* ship = boardHull("D/Ship", 0, 0, 4);
    ShipComponent* gun = shaped("D/Gun", "1");
    // A board with insets: its content (the cells) starts 5 right and 3 down of its corner.
    LayoutBoard board("D/board", "D/board", GuiRect{100, 50, 4 * 32 + 7, 2 * 32 + 7}, nullptr, 0);
    board.setInsets(5, 3, 2, 4);
    const int originX = 105;
    const int originY = 53;
    // Offset from the cursor to the icon's corner: half of a 32 pixel cell, to the left and up.
    const int half = -16;
    for (int cellX = 0; cellX < 4; ++cellX)
        for (int cellY = 0; cellY < 2; ++cellY)
            for (int inCell : {0, 9, 31}) {
                // A new, empty layout for each point, since the cell filled by the point before
                // would refuse the next drop.
                SpaceshipLayout layout(L"", 1, ship);
                board.setLayout(&layout);
                ASSERT_EQ(board.getCellSize(), 32);
                board.setDraggedComponent(gun);
                auto* dragged = new LayoutBoardIcon(gun, "D/Gun", {0, 0}, nullptr, 0);
                dragged->dragClass = LayoutBoard::DRAG_CLASS;
                // The cursor holds the icon at its middle.
                MouseMessage at = mouseAt(originX + cellX * 32 + inCell, originY + cellY * 32 + inCell, 1, 3);
                // The filter has to be asked first: it is the call that moves the icon to the
                // cell, and the position it leaves is what the drop is compared with.
                ASSERT_TRUE(board.getDropFilter()->acceptDrop(dragged, at, {half, half}));
                const Panel::IntPair snapped = dragged->getPosition();
                ASSERT_TRUE(board.acceptDrop(dragged, at, {half, half}));
                ASSERT_EQ(layout.getComponents().size(), 1u);
                const ComponentPlacement& placed = *layout.getComponents().front();
                EXPECT_EQ(snapped, (Panel::IntPair{originX + placed.x * 32, originY + placed.y * 32}));
                EXPECT_EQ(dragged->getName(), "D/Gun" + std::to_string(placed.x) + "_" + std::to_string(placed.y));
                // The icon stays where it was drawn.
                EXPECT_EQ(dragged->getScreenPixelPosition(), snapped);
            }
    // Half a cell left of and above the board still maps to cell 0 (truncation toward zero); a whole cell
    // out is refused, and nothing is placed.
    SpaceshipLayout layout(L"", 1, ship);
    board.setLayout(&layout);
    board.setDraggedComponent(gun);
    LayoutBoardIcon dragged(gun, "D/Gun", {0, 0}, nullptr, 0);
    dragged.dragClass = LayoutBoard::DRAG_CLASS;
    // Measured from the cursor: -16 / 32 is cut to 0, so the cell is still on the board.
    MouseMessage justOut = mouseAt(originX - 16, originY - 16, 1, 3);
    EXPECT_TRUE(board.getDropFilter()->acceptDrop(&dragged, justOut, {half, half}));
    EXPECT_EQ(board.getDropTarget().getAcceptedCell(), (std::pair<int32_t, int32_t>{0, 0}));
    // Here -40 / 32 is cut to -1, which is off the board, so both the filter and the drop itself
    // refuse it.
    MouseMessage farOut = mouseAt(originX - 40, originY + 8, 1, 3);
    EXPECT_FALSE(board.getDropFilter()->acceptDrop(&dragged, farOut, {half, half}));
    EXPECT_FALSE(board.acceptDrop(&dragged, farOut, {half, half}));
    EXPECT_TRUE(layout.getComponents().empty());
}

// An icon may reach past its board, and a board may be hidden while its icons are still there. In
// both cases a right release would take a component off that the user is not pointing at, so the
// board decides first and passes nothing on. Only when the board is visible and the mouse is on it
// does the icon hear the release.
TEST_F(ShipDesignerEditingTest, AHiddenBoardConsumesNothingAndIconsHearOnlyOverTheBoard)
{
    makeLocal(0);
    ShipHull* ship = boardHull("M/Ship", 0, 0, 4);
    ShipComponent* gun = shaped("M/Gun", "1");
    SpaceshipLayout layout(L"", 1, ship);
    ASSERT_NE(layout.addComponent(3, 0, gun, 0), nullptr);
    LayoutBoard board("M/board", "M/board", GuiRect{0, 0, 128, 64}, nullptr, 0);
    board.setLayout(&layout);
    ASSERT_EQ(board.getIcons().size(), 1u);
    LayoutBoardIcon* icon = board.getIcons().front();
    EXPECT_EQ(icon->getName(), "M/Gun3_0");
    EXPECT_EQ(icon->getPosition(), (Panel::IntPair{96, 0}));
    // Half of the icon reaches past the board's right edge.
    icon->setPosition(112, 0);
    MouseMessage outside = mouseAt(135, 10, 2, 3);
    EXPECT_FALSE(board.dispatchMouseEvent(outside));
    EXPECT_EQ(board.getIcons().size(), 1u) << "an icon hears nothing while the mouse is off the board";

    board.setVisible(false, false);
    MouseMessage over = mouseAt(120, 10, 2, 3);
    EXPECT_FALSE(board.dispatchMouseEvent(over));
    EXPECT_EQ(layout.getComponents().size(), 1u);

    // A left release over it is consumed and changes nothing; a right one takes the component off.
    board.setVisible(true, false);
    MouseMessage left = mouseAt(120, 10, 1, 3);
    EXPECT_TRUE(board.dispatchMouseEvent(left));
    EXPECT_EQ(layout.getComponents().size(), 1u);
    // During a drag the right button belongs to the drag, so the icon must leave the component on
    // the layout and report the release as not handled.
    icon->beingDragged = true;
    MouseMessage rightWhileDragged = mouseAt(120, 10, 2, 3);
    EXPECT_FALSE(icon->mouseReleased(rightWhileDragged));
    EXPECT_EQ(layout.getComponents().size(), 1u);
    icon->beingDragged = false;
    MouseMessage right = mouseAt(120, 10, 2, 3);
    EXPECT_TRUE(board.dispatchMouseEvent(right));
    EXPECT_TRUE(layout.getComponents().empty());
    EXPECT_TRUE(board.getIcons().empty());
    // The removed icon has no parent any more but can still be read here. It goes only when the
    // GUI works through its removals, so that call must come after the last look at it.
    EXPECT_EQ(icon->getParent(), nullptr);
    gui->processRemovals();
}

// Width and height are cells x 32 x scale. The picture is a square of the shorter side, and
// pictureX centres it across the width. For 3 x 2 cells at 1.5 that is 144 x 96 with a side of 96,
// so pictureX = (144 - 96) / 2 = 24. An upright 1 x 3 has a side equal to its width, so pictureX
// is 0.
TEST_F(ShipDesignerEditingTest, IconAndPictureSizesFollowTheWindow)
{
    struct Case {
        int wide;
        int high;
        float scale;
        LayoutBoardIcon::Sizes expected;
    };
    for (const Case& row : {Case{2, 1, 1.0f, {64, 32, 32, 16}}, Case{2, 1, 2.0f, {128, 64, 64, 32}},
                            Case{1, 3, 1.0f, {32, 96, 32, 0}}, Case{3, 2, 1.5f, {144, 96, 96, 24}}}) {
        const LayoutBoardIcon::Sizes sizes = LayoutBoardIcon::computeSizes(row.wide, row.high, 32, row.scale);
        EXPECT_EQ(std::vector<int>({sizes.width, sizes.height, sizes.side, sizes.pictureX}),
                  std::vector<int>({row.expected.width, row.expected.height, row.expected.side, row.expected.pictureX}))
            << row.wide << "x" << row.high << " at " << row.scale;
    }
    makeLocal(0);
    ShipComponent* wide = shaped("S/Wide", "110000");
    windowHost.size = {2560, 1440};
    // 2560 / 1280 = 2. The scale is read when an icon is made, so the window size must be set
    // before that; icons made afterwards with another scale have their own size.
    EXPECT_FLOAT_EQ(LayoutBoardIcon::boardScale(), 2.0f);
    LayoutBoardIcon doubled(wide, "S/Wide", {0, 0}, nullptr, 0);
    EXPECT_EQ(doubled.getSize(), (Panel::IntPair{128, 64}));
    ASSERT_NE(doubled.getImage(), nullptr);
    EXPECT_EQ(doubled.getImage()->getName(), "Icon");
    EXPECT_EQ(doubled.getImage()->getId(), "/Icon");
    EXPECT_EQ(doubled.getImage()->getPosition(), (Panel::IntPair{32, 0}));
    EXPECT_EQ(doubled.getImage()->getSize(), (Panel::IntPair{64, 64}));
    // A missing reference width keeps scale 1.
    Globals::getSingleton()->setNumberForTest("shipdesigner", "layoutBoard", "referenceScreenWidth", 0.0f);
    EXPECT_FLOAT_EQ(LayoutBoardIcon::boardScale(), 1.0f);
    LayoutBoardIcon plain(wide, "S/Wide", {0, 0}, nullptr, 0);
    EXPECT_EQ(plain.getSize(), (Panel::IntPair{64, 32}));
    // The drag copy keeps component and picture.
    std::unique_ptr<VardaneContainer> copy(plain.createCopy(std::string(), "S/Wide"));
    auto* icon = dynamic_cast<LayoutBoardIcon*>(copy.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getComponent(), wide);
    EXPECT_NE(icon->getImage(), nullptr);
    EXPECT_EQ(icon->getRace(), LayoutBoardIcon::NO_RACE);
}

// A layout of race 1 has modules on a root hull, and the root depends on the modules. One module
// sits on its solo hull. With a second one, the first module's links name the new root and the
// second module's type, a or b, picks which link is followed. The layout moves only if that root
// exists and its mounts can take all modules back; otherwise it stays as it is, with its modules.
TEST_F(ShipDesignerEditingTest, XorModulesStartASoloLayoutAndASecondModuleReRootsIt)
{
    makeLocal(1);
    // These hulls are read from XML because the links to the solo, a and b roots come from there.
    // They are registered only as single hulls and not in a group as hull does, so they can be
    // looked up by id.
    auto readHull = [](const std::string& xml) {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ShipHull* made = ShipHull::readHull(*document.RootElement());
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", made->id, made);
        return made;
    };
    ShipHull* solo = readHull("<shiphull><id>F/Solo</id><name>Solo</name><hulltype>xor_hull</hulltype>"
                              "<race>xor</race></shiphull>");
    ShipHull* rootB = readHull("<shiphull><id>F/RootB</id><hulltype>xor_hull</hulltype><race>xor</race></shiphull>");
    const std::string links = "<extrashiphulls><hull_solo>F/Solo</hull_solo><hull_a>F/Missing</hull_a>"
                              "<hull_b>F/RootB</hull_b></extrashiphulls>";
    ShipHull* moduleA = readHull("<shiphull><id>F/A</id><special>xormoduletype_a</special><hulltype>xor_module</hulltype>"
                                 "<modulesize>medium</modulesize><race>xor</race>" + links + "</shiphull>");
    ShipHull* moduleB = readHull("<shiphull><id>F/B</id><special>xormoduletype_b</special><hulltype>xor_module</hulltype>"
                                 "<modulesize>medium</modulesize><race>xor</race>" + links + "</shiphull>");
    // Both roots need mounts with the same ids, 0 and 1. Moving the layout keeps each module's
    // mount id, so a root without one of them could not take that module.
    for (ShipHull* root : {solo, rootB}) {
        root->addModuleMount(new ModuleMount(0, 1, 0));
        root->addModuleMount(new ModuleMount(1, 1, 0));
    }
    makeDesigner();
    show("ShipDesigner");
    // A first module dropped into the empty view: a layout of the solo hull carrying it.
    SpaceshipLayout dropped(L"ShipDesigner/DraggedModule", 50, moduleA);
    SpaceshipLayout* layout = designer->createSoloLayout(dropped);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getHull(), solo);
    ASSERT_EQ(layout->getModules().size(), 1u);
    EXPECT_EQ(layout->getModules().front()->getSubLayout()->getHull(), moduleA);
    EXPECT_EQ(layout->getModules().front()->getMountId(), 0);
    EXPECT_EQ(designer->getLayoutUuid().size(), 36u);
    // Only one module: the root it asks for is the one it has.
    EXPECT_TRUE(designer->rebaseModularLayout());
    EXPECT_EQ(designer->getCurrentLayout(), layout);
    layout->name = L"Hunter";
    // Copied out before the move: the designer then edits another layout object, and the old
    // pointer must not be read any more.
    const int32_t id = layout->id;
    // A second module of type b: the layout moves onto "hull_b" with its name, id and mounts.
    layout->addModule(moduleB, solo->getModuleMount(1, 1));
    EXPECT_TRUE(designer->rebaseModularLayout());
    SpaceshipLayout* rooted = designer->getCurrentLayout();
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(rooted->getHull(), rootB);
    EXPECT_EQ(rooted->name, L"Hunter");
    EXPECT_EQ(rooted->id, id);
    ASSERT_EQ(rooted->getModules().size(), 2u);
    EXPECT_EQ(rooted->getModules()[0]->getMountId(), 0);
    EXPECT_EQ(rooted->getModules()[1]->getMountId(), 1);
    // The id alone would also match the old root. The module must point at the mount object of its
    // new root, since the old hull is no longer part of this layout.
    EXPECT_EQ(rooted->getModules()[1]->mount, rootB->getModuleMount(1, 1));
    // A module B first asks for "hull_a", a hull that does not exist: the layout stays as it was.
    SpaceshipLayout secondDrop(L"", 51, moduleB);
    SpaceshipLayout* other = designer->createSoloLayout(secondDrop);
    ASSERT_NE(other, nullptr);
    // The same two modules in the other order: now the second is of type a, so "hull_a" is
    // followed, and that leads to an id that is not registered.
    other->addModule(moduleA, solo->getModuleMount(1, 1));
    EXPECT_TRUE(designer->rebaseModularLayout());
    EXPECT_EQ(designer->getCurrentLayout(), other);
    EXPECT_EQ(other->getHull(), solo);
    // A root whose mounts do not take the modules back: the layout keeps its root (and its modules).
    ShipHull* narrow = readHull("<shiphull><id>F/Narrow</id><hulltype>xor_hull</hulltype><race>xor</race></shiphull>");
    // Only mount 0 exists on this root, while the layout has modules on 0 and 1. The second cannot
    // be taken over, so the whole move is given up instead of losing a module.
    narrow->addModuleMount(new ModuleMount(0, 1, 0));
    ShipHull* moduleD = readHull("<shiphull><id>F/D</id><special>xormoduletype_a</special><hulltype>xor_module</hulltype>"
                                 "<modulesize>medium</modulesize><race>xor</race><extrashiphulls>"
                                 "<hull_solo>F/Solo</hull_solo><hull_b>F/Narrow</hull_b></extrashiphulls></shiphull>");
    SpaceshipLayout thirdDrop(L"", 53, moduleD);
    SpaceshipLayout* kept = designer->createSoloLayout(thirdDrop);
    ASSERT_NE(kept, nullptr);
    kept->addModule(moduleB, solo->getModuleMount(1, 1));
    EXPECT_TRUE(designer->rebaseModularLayout());
    EXPECT_EQ(designer->getCurrentLayout(), kept);
    EXPECT_EQ(kept->getHull(), solo);
    EXPECT_EQ(kept->getModules().size(), 2u);
    // A module hull without a solo hull starts nothing.
    ShipHull* loose = readHull("<shiphull><id>F/Loose</id><hulltype>xor_module</hulltype><race>xor</race></shiphull>");
    SpaceshipLayout looseDrop(L"", 52, loose);
    // Nothing is created, and the layout that was being edited before is still the current one. A
    // failed drop must not cost the user that edit.
    EXPECT_EQ(designer->createSoloLayout(looseDrop), nullptr);
    EXPECT_EQ(designer->getCurrentLayout(), kept);
}

// Each open makes a copy with the stored id and a new UUID, even for the same layout three times.
// The UUID marks the edit and not the layout, which is what lets a late reply to an earlier edit
// be told apart. Reset then depends on the name: a named layout is looked up in the faction, an
// unnamed one becomes a blank layout of the same hull.
TEST_F(ShipDesignerEditingTest, EveryOpenGivesANewUuidAndClearingEmptiesTheEditor)
{
    Faction* local = makeLocal(0);
    ShipHull* ship = boardHull("U/Ship", 0, 0, 4);
    makeDesigner();
    show("ShipDesigner");
    SpaceshipLayout stored(L"Stored", 7, ship);
    // The usual form of a random UUID: the third group starts with 4 and the fourth with 8, 9, a
    // or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        designer->openLayout(&stored);
        ASSERT_NE(designer->getCurrentLayout(), nullptr);
        EXPECT_NE(designer->getCurrentLayout(), &stored) << "a copy is edited";
        EXPECT_EQ(designer->getCurrentLayout()->id, 7);
        EXPECT_TRUE(std::regex_match(designer->getLayoutUuid(), form)) << designer->getLayoutUuid();
        seen.insert(designer->getLayoutUuid());
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(designer->getLayoutBoards().size(), 1u);
    // Reset of a named layout the faction does not hold: unchanged.
    SpaceshipLayout* before = designer->getCurrentLayout();
    // "Stored" exists only as a local here and not in the faction's categories, so there is
    // nothing to go back to and even the layout object stays the same.
    command("ResetBlueprint");
    EXPECT_EQ(designer->getCurrentLayout(), before);
    // An unnamed one goes back to a blank layout of its hull.
    designer->getCurrentLayout()->name.clear();
    ASSERT_NE(designer->getCurrentLayout()->addComponent(0, 0, shaped("U/Gun", "1"), 0), nullptr);
    command("ResetBlueprint");
    ASSERT_NE(designer->getCurrentLayout(), nullptr);
    EXPECT_EQ(designer->getCurrentLayout()->getHull(), ship);
    EXPECT_TRUE(designer->getCurrentLayout()->getComponents().empty());
    (void)local;
    command("ClearEditor");
    EXPECT_EQ(designer->getCurrentLayout(), nullptr);
    EXPECT_TRUE(designer->getLayoutUuid().empty());
    EXPECT_TRUE(designer->getLayoutBoards().empty());
    EXPECT_TRUE(shown(ShipDesignerControl::HULLS));
}

// Each drag that starts must end its loop, however it ends. The expected lists therefore have
// "3:drag_loop" before the closing cue, which is the abort cue for a cancelled drag and the
// construction cue for one that landed. A component with no used cell has nothing to place and
// must not start a drag or a sound.
TEST_F(ShipDesignerEditingTest, TheSoundsOfADragThatLandsAndOfOneThatIsAborted)
{
    makeLocal(0);
    ShipHull* ship = boardHull("Z/Ship", 0, 0, 4);
    shaped("Z/Gun", "1");
    shaped("Z/Empty", "000000");
    // The drag overlay of the shipped start-up GUI file.
    if (!gui->getOverlay(DnDOverlay::OVERLAY_NAME))
        gui->loadGuiFile(GuiManager::INIT_OVERLAY_FILE);
    // The drag overlay is put in place before the designer is made and shown, because showing is
    // when the designer registers its drop target there.
    gui->setDragAndDrop(std::make_unique<DnDOverlay>(gui));
    DnDOverlay* dnd = gui->getDragAndDrop();
    ASSERT_NE(dnd->overlay, nullptr);
    makeDesigner();
    show("ShipDesigner");
    SoundLog sounds;
    // Added after the show, so that sounds of opening the screen are not in the lists.
    designer->getSoundDispatcher().addReceiver(&sounds, false);
    SpaceshipLayout stored(L"", 3, ship);
    designer->openLayout(&stored);
    ASSERT_EQ(designer->getLayoutBoards().size(), 1u);
    LayoutBoard* board = designer->getLayoutBoards().begin()->first;

    // An empty shape is never dragged.
    designer->startComponentDrag("Z/Empty");
    EXPECT_FALSE(dnd->isDragging());
    EXPECT_TRUE(sounds.cues.empty());

    // Aborted: the loop stops, the abort cue plays.
    designer->startComponentDrag("Z/Gun");
    ASSERT_TRUE(dnd->isDragging());
    dnd->cancelDrag();
    EXPECT_EQ(sounds.cues, (std::vector<std::string>{"0:drag_start", "0:drag_loop", "3:drag_loop", "0:drag_abort"}));

    // Landed: a snap on coming to fit, then the loop stops and the construction cue plays.
    sounds.cues.clear();
    designer->startComponentDrag("Z/Gun");
    ASSERT_TRUE(dnd->isDragging());
    const Panel::IntPair origin = board->getScreenPixelPosition();
    // 40 / 32 is cell 1 and 10 / 32 is row 0, so the icon comes to fit there and the snap cue
    // plays. The next move, one pixel on, is in the same cell and must add no second snap.
    MouseMessage move = mouseAt(origin.first + 40, origin.second + 10, 0, 1);
    EXPECT_TRUE(board->dispatchMouseEvent(move));
    MouseMessage sameCell = mouseAt(origin.first + 41, origin.second + 11, 0, 1);
    EXPECT_TRUE(board->dispatchMouseEvent(sameCell));
    MouseMessage release = mouseAt(origin.first + 41, origin.second + 11, 1, 3);
    EXPECT_TRUE(board->dispatchMouseEvent(release));
    EXPECT_FALSE(dnd->isDragging());
    EXPECT_EQ(sounds.cues, (std::vector<std::string>{"0:drag_start", "0:drag_loop", "0:drag_snap", "3:drag_loop",
                                                     "0:construction_start"}));
    ASSERT_EQ(designer->getCurrentLayout()->getComponents().size(), 1u);
    EXPECT_EQ(designer->getCurrentLayout()->getComponents().front()->x, 1);
    EXPECT_EQ(board->getIcons().size(), 1u);
    // The recorder is a local and the designer lives until TearDown, so it has to be taken off the
    // dispatcher here.
    designer->getSoundDispatcher().removeReceiver(&sounds);
}

} // namespace

// ---- saving ----

namespace {

// The server proxy as the designer uses it: what it was asked to add and remove, in order.
struct LayoutServer : FakeServer {
    // Additions and removals go into one list, so the tests can check that a removal comes before
    // the addition replacing it. An addition is written as name, v for version, category, f for
    // faction and r for the replaced id; on a first save that last field holds the edit's UUID, on
    // a replacing save it is empty.
    void onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                           const std::string& replacedId) override
    {
        requests.push_back("153 " + wideToUtf8(layout->name) + " v" + std::to_string(layout->version) + " " +
                           category + " f" + std::to_string(factionId) + " r" + replacedId);
    }
    void onShipLayoutRemoved(int32_t layoutId, int32_t factionId) override
    {
        requests.push_back("154 l" + std::to_string(layoutId) + " f" + std::to_string(factionId));
    }
    std::vector<std::string> requests;
};

} // namespace

// Starts each test with a faction, a ship hull and parts for a layout that passes the save check.
// The engine drains 2 and the reactor gives 5, so energy is left over, and the engine grants move.
// A test changes one of these to get a refusal. The designer is already made and shown, so
// anything added to the lists later needs a close and another show.
class ShipDesignerSavingTest : public ShipDesignerEditingTest {
protected:
    void SetUp() override
    {
        ShipDesignerEditingTest::SetUp();
        // The save check lays the component shapes on the board at these sizes.
        Globals::getSingleton()->setNumberForTest("shipdesigner", "componentBoard", "cols", 6.0f);
        Globals::getSingleton()->setNumberForTest("shipdesigner", "componentBoard", "rows", 3.0f);
        windowHost.server = &layouts;
        local = makeLocal(0);
        ship = boardHull("S/Ship", 0, 0, 4);
        engine = shaped("S/Engine", "1");
        engine->unitCommands = 1u << 1;
        engine->energyDrain = 2.0f;
        // The reactor is of another class than shaped makes, so its shape and its two registry
        // entries are done by hand in the same way.
        reactor = new EnergyComponent("S/Reactor");
        TiXmlDocument fields;
        fields.Parse("<c><layoutBoard>1</layoutBoard></c>");
        reactor->readShipFields(*fields.RootElement());
        reactor->output = 5.0f;
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<ShipComponent>("ShipComponents", reactor->id, reactor);
        // The group owns the component, as for the fixture's other components.
        auto* group = new DefinitionGroup<ShipComponent>(reactor->id);
        group->setItem(1, reactor);
        registry->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", reactor->id, group);
        makeDesigner();
        show("ShipDesigner");
    }

    // An edit of a copy of the layout, as the browser opens it.
    void edit(const SpaceshipLayout& layout)
    {
        // A copy that ends with this function is enough, because openLayout edits a copy of its
        // own and keeps no pointer to what it was given.
        SpaceshipLayout copy(layout);
        designer->openLayout(&copy);
    }
    // The smallest layout that can be saved: engine in cell 0,0 and reactor beside it. The default
    // id of -1 stands for a layout that has not been saved yet.
    SpaceshipLayout working(const std::wstring& name, int32_t id = -1)
    {
        SpaceshipLayout layout(name, id, ship);
        layout.addComponent(0, 0, engine, 0);
        layout.addComponent(1, 0, reactor, 0);
        return layout;
    }
    // A layout held by the local faction under the category, keyed by its id.
    SpaceshipLayout* stored(const std::wstring& name, int32_t id, const std::string& category = "_user_spaceships")
    {
        // Allocated, because the faction's category keeps the layout itself and not a copy: tests
        // find it again through the faction. A plain edit of the same name and id is a separate
        // object.
        auto* layout = new SpaceshipLayout(working(name, id));
        EXPECT_TRUE(local->layoutCategories.addLayout(layout, category));
        return layout;
    }
    void answerSaveAs(const std::wstring& name)
    {
        // Fills the box and then sends the action the dialog would send, named after the dialog
        // and with the text of the pressed button. The designer reads the name from the box, so
        // the order matters.
        designer->getDialog("SaveAsDialog")->setInputText(name);
        ActionEvent ok("ShipDesigner/SaveAsDialog", -1, nullptr, std::string(), L"OK");
        ok.mText = "OK";
        designer->handleAction(ok);
    }
    void answer(const std::string& dialogCommand, const std::string& text)
    {
        ActionEvent event(dialogCommand, -1, nullptr, std::string(), std::wstring());
        event.mText = text;
        designer->handleAction(event);
    }
    std::wstring messageBoxText() const
    {
        // A hidden box gives "(hidden)", so a message left over from an earlier step cannot be
        // mistaken for a new one once the box was closed.
        MessageDialog* box = designer->getDialog("MessageBox");
        return box->isVisible() && box->getMessageArea() ? box->getMessageArea()->getSourceText() : L"(hidden)";
    }
    static bool hasLogLine(const std::string& text)
    {
        for (const std::string& line : logFileLines("log.txt"))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    LayoutServer layouts;
    Faction* local = nullptr;
    ShipHull* ship = nullptr;
    ShipComponent* engine = nullptr;
    EnergyComponent* reactor = nullptr;
};

// The rules in the table: a ship needs a component that grants move, a station does not. Output
// must be greater than drain, so 2 against 2 is refused as well as 1 against 2. A hull of race 2
// with an empty mount is not complete. A null hull in a row stands for the fixture's ship.
TEST_F(ShipDesignerSavingTest, ValidateLayoutRefusesWithTheReasonAndPassesAStationWithoutEngine)
{
    ShipHull* station = boardHull("S/Station", 2, 0, 4);
    ShipHull* arthrox = boardHull("S/Arthrox", 0, 2, 4);
    arthrox->addModuleMount(new ModuleMount(1, 5, 0));
    struct Case {
        const char* name;
        ShipHull* hull;
        bool withEngine;
        float output;
        const wchar_t* refusal;  // null: passes
    };
    const Case cases[] = {
        {"Ship", nullptr, true, 5.0f, nullptr},
        {"NoEngine", nullptr, false, 5.0f, L"[no_engine_on_layout]"},
        {"DrainEqualsOutput", nullptr, true, 2.0f, L"[no_not_enough_energy]"},
        {"DrainAboveOutput", nullptr, true, 1.0f, L"[no_not_enough_energy]"},
        {"StationWithoutEngine", station, false, 5.0f, nullptr},
        {"ArthroxWithEmptyMount", arthrox, true, 5.0f, L"[ship_is_not_complete]"},
    };
    for (const Case& c : cases) {
        // The reactor is one shared object, so its output is set for each row before the layout is
        // checked.
        reactor->output = c.output;
        SpaceshipLayout layout(L"Case", -1, c.hull ? c.hull : ship);
        if (c.withEngine)
            layout.addComponent(0, 0, engine, 0);
        layout.addComponent(1, 0, reactor, 0);
        edit(layout);
        // Closed before each check, so that a text found afterwards comes from this row.
        designer->getDialog("MessageBox")->setVisible(false, false);
        const bool passed = designer->validateLayout();
        EXPECT_EQ(passed, c.refusal == nullptr) << c.name;
        if (c.refusal)
            EXPECT_EQ(messageBoxText(), parseLocalizationTemplate(wideToUtf8(c.refusal), true)) << c.name;
    }
}

// The first save in its full order: ask for a name, check it, send, and wait for the id. An
// underscore is refused at the start of a name but allowed inside it. Each refused name leaves the
// current layout's name empty and sends nothing, so the user can try again from the same state.
TEST_F(ShipDesignerSavingTest, SaveAsNamesAreCheckedAndAFirstSaveSendsTheUuid)
{
    // "Save" of an unsaved layout asks for a name, preset to the new-ship text.
    edit(working(L""));
    command("SaveLayout");
    ASSERT_TRUE(designer->getDialog("SaveAsDialog")->isVisible());
    EXPECT_EQ(designer->getDialog("SaveAsDialog")->getInputText(), parseLocalizationTemplate("[new_spaceship]", true));
    EXPECT_TRUE(layouts.requests.empty());

    answerSaveAs(L"_x");
    EXPECT_EQ(messageBoxText(), L"Layout name contains invalid characters. ");
    EXPECT_TRUE(layouts.requests.empty());

    // The server's name rule, with its reason, before anything is sent.
    const std::pair<std::wstring, std::wstring> refused[] = {
        {L"Bad\tname", L"name contains control characters"},
        {L"", L"empty name"},
        {L"   ", L"empty name"},
        {L"Lancer\u202e2_", L"name contains format characters"},
    };
    for (const auto& name : refused) {
        answerSaveAs(name.first);
        EXPECT_EQ(messageBoxText(), name.second);
        EXPECT_TRUE(layouts.requests.empty());
        EXPECT_EQ(designer->getCurrentLayout()->name, L"") << "a refused name is not kept";
    }

    answerSaveAs(L"Lancer_2");
    EXPECT_EQ(designer->getCurrentLayout()->name, L"Lancer_2");
    // The layout has no id yet, so the edit's UUID goes along in the last field. The server's
    // reply brings it back, and that is how the new id finds its layout.
    EXPECT_EQ(layouts.requests,
              std::vector<std::string>{"153 Lancer_2 v1 _user_spaceships f1 r" + designer->getLayoutUuid()});

    // The server's reply: only the edit's UUID gives the id; a bad id or another UUID changes nothing.
    designer->setLayoutIdToOpen("another-uuid", "41");
    // The id is taken only if both parts are right. Another UUID belongs to another edit, an empty
    // one to none, and "4x" is not a number as a whole, so it must not be read as 4.
    EXPECT_EQ(designer->getCurrentLayout()->id, -1);
    designer->setLayoutIdToOpen(designer->getLayoutUuid(), "4x");
    EXPECT_EQ(designer->getCurrentLayout()->id, -1);
    designer->setLayoutIdToOpen("", "41");
    EXPECT_EQ(designer->getCurrentLayout()->id, -1);
    ::testing::internal::CaptureStdout();
    // The accepted id is also printed, so the output is captured just around this one call.
    designer->setLayoutIdToOpen(designer->getLayoutUuid(), "42");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ID set to open layout: 42\n");
    EXPECT_EQ(designer->getCurrentLayout()->id, 42);
}

// The layout "Old" is saved under the name of another stored one. That needs a question first, and
// the entered name must survive it: after NO the name dialog opens again, and a YES still uses
// "Taken" without a new entry.
TEST_F(ShipDesignerSavingTest, OverwritingRenamesTheEditedLayoutAndReplacesTheStoredOne)
{
    stored(L"Old", 5);
    stored(L"Taken", 6);
    edit(working(L"Old", 5));
    command("SaveLayoutAs");
    answerSaveAs(L"Taken");
    ASSERT_TRUE(designer->getDialog("SaveOverwriteDialog")->isVisible());
    EXPECT_TRUE(layouts.requests.empty());
    // Any answer but YES asks for a name again.
    answer("ShipDesigner/SaveOverwriteDialog", "NO");
    EXPECT_TRUE(designer->getDialog("SaveAsDialog")->isVisible());
    EXPECT_TRUE(layouts.requests.empty());
    answer("ShipDesigner/SaveOverwriteDialog", "YES");
    // The layout of the entered name goes and the edited one comes under that name, not under its old one.
    EXPECT_EQ(designer->getCurrentLayout()->name, L"Taken");
    // Layout 6, which held the name, is removed and the edited one follows as version 2. Number 5
    // is not removed, so "Old" stays stored beside it.
    EXPECT_EQ(layouts.requests, (std::vector<std::string>{"154 l6 f1", "153 Taken v2 _user_spaceships f1 r"}));
}

// Saving over a stored layout is a removal followed by an addition. If the server turned down only
// the addition, the stored layout would be gone with nothing in its place. So the same rules are
// checked here before either request is sent, and the version is not counted up.
TEST_F(ShipDesignerSavingTest, ALayoutTheServerWouldRefuseRemovesNothing)
{
    stored(L"Kept", 5);
    SpaceshipLayout edited = working(L"Kept", 5);
    ShipComponent* secret = shaped("S/Secret", "1");
    // shaped has given the component a known technology. It is replaced by one the faction does
    // not have, which is the only thing wrong with this layout.
    secret->setTechnology(technology("S/SecretTech", false));
    edited.addComponent(2, 0, secret, 0);
    edit(edited);
    command("SaveLayout");
    EXPECT_TRUE(layouts.requests.empty()) << "neither the removal nor the replacement is sent";
    EXPECT_EQ(messageBoxText(), L"component S/Secret not researched");
    EXPECT_EQ(designer->getCurrentLayout()->version, 1);
    EXPECT_TRUE(hasLogLine("ShipDesigner: layout Kept not saved: component S/Secret not researched"));

    // A placement off the hull's cells is refused the same way.
    SpaceshipLayout offHull(L"Kept", 5, ship);
    offHull.addComponent(0, 0, engine, 0);
    // Engine and reactor on the same cell. The message names the second of them with its position,
    // as the first one still fits.
    offHull.addComponent(0, 0, reactor, 0);
    edit(offHull);
    command("SaveLayout");
    EXPECT_TRUE(layouts.requests.empty());
    EXPECT_EQ(messageBoxText(), L"component S/Reactor does not fit at 0,0");
}

// The hull type picks the category, so a station goes to "_user_deepspace", and it needs no engine
// to be saved. After the reply the layout has id 9, and the copy added to the faction does what
// the server's update would. The second save finds it by its name, removes number 9 and sends
// version 2 with an empty last field.
TEST_F(ShipDesignerSavingTest, SavingAStationGoesToTheDeepSpaceCategoryAndSaveAgainReplacesByName)
{
    ShipHull* station = boardHull("S/Station", 2, 0, 4);
    SpaceshipLayout layout(L"", -1, station);
    layout.addComponent(0, 0, reactor, 0);
    edit(layout);
    command("SaveLayout");
    answerSaveAs(L"Outpost");
    ASSERT_EQ(layouts.requests.size(), 1u);
    EXPECT_EQ(layouts.requests[0], "153 Outpost v1 _user_deepspace f1 r" + designer->getLayoutUuid());
    designer->setLayoutIdToOpen(designer->getLayoutUuid(), "9");
    auto* copy = new SpaceshipLayout(*designer->getCurrentLayout());
    ASSERT_TRUE(local->layoutCategories.addLayout(copy, "_user_deepspace"));
    layouts.requests.clear();
    command("SaveLayout");
    EXPECT_EQ(layouts.requests, (std::vector<std::string>{"154 l9 f1", "153 Outpost v2 _user_deepspace f1 r"}));
}

// Deleting sends a request for any id, even 8, which the faction does not hold. The editor is
// cleared only when the id is that of the edited layout. Publishing is stricter: 77 is not one of
// the faction's layouts and does not enter the set.
TEST_F(ShipDesignerSavingTest, DeletingTheEditedLayoutClearsTheEditorAndPublishingNeedsOurLayout)
{
    stored(L"Gone", 5);
    edit(working(L"Gone", 5));
    designer->deleteLayout(8);
    EXPECT_NE(designer->getCurrentLayout(), nullptr);
    designer->deleteLayout(5);
    EXPECT_EQ(designer->getCurrentLayout(), nullptr);
    EXPECT_EQ(layouts.requests, (std::vector<std::string>{"154 l8 f1", "154 l5 f1"}));
    designer->setLayoutPublished(5, true);
    designer->setLayoutPublished(77, true);
    EXPECT_EQ(local->publishedLayouts, std::set<int32_t>{5});
    designer->setLayoutPublished(5, false);
    EXPECT_TRUE(local->publishedLayouts.empty());
}

// ---- details, browser and console ----

TEST(ShipDesignerDetails, EachOfTheFifteenValuesInItsFormat)
{
    struct Case {
        int index;
        float value;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 812.9f, L"812"},                               // hull hitpoints: truncated
        {1, 0.25f, L"25.0[abbreviation_percent]"},         // hitpoints bonus: x 100, one decimal
        {2, -3.7f, L"-3"},                                 // mass: toward zero
        {3, 0.25f, L"0.25[abbreviation_percent]"},         // mass reduction: unscaled, two decimals
        {4, 12.0f, L"12"},
        {5, 400.5f, L"400"},
        {6, 99.99f, L"99"},
        {7, 1500.0f, L"1500"},
        {8, 0.125f, L"0.12"},                              // acceleration: two decimals
        {9, 33.36f, L"33.4"},                              // maximum velocity: one decimal
        {10, 0.0f, L"0"},
        {11, 250.0f, L"250"},
        {12, 0.4f, L"40"},                                 // absorbs: x 100, integer
        {13, 0.255f, L"25"},
        {14, 0.1f, L"10"},
        {0, std::numeric_limits<float>::quiet_NaN(), L"0"}, // not a number: 0, never undefined
        {1, std::numeric_limits<float>::infinity(), L"0.0[abbreviation_percent]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShipDesignerControl::detailText(c.index, c.value), c.text) << c.index << " " << c.value;
    EXPECT_EQ(std::string(ShipDesignerControl::detailArea(3)), "ShipDesigner/Editor/Details/Hull/MassReduction/Value");
    EXPECT_EQ(ShipDesignerControl::detailText(15, 1.0f), L"");
}

// The values are sums over the layout. Two engines cost 2 x 7.5 = 15 and drain 2 x 2 = 4 against
// an output of 5. The stock bar shows 4 / 10 = 0.4. Icons are counted by command and not by
// component, so two engines give one move icon.
TEST_F(ShipDesignerSavingTest, DetailsShowTheCaptionEnergyCostsAndOneIconPerCommand)
{
    Globals* globals = Globals::getSingleton();
    globals->setNumberForTest("shipdesigner", "spacehipData", "energyStockMax", 10.0f);
    reactor->capacity = 4.0f;
    ship->name = L"Test hull";
    ship->getCosts().set(static_cast<ResourceType>(1), 80.0f);
    engine->getCosts().set(static_cast<ResourceType>(3), 7.5f);
    SpaceshipLayout layout = working(L"[attention]");
    // A second engine grants move again: still one icon.
    layout.addComponent(2, 0, engine, 0);
    edit(layout);

    // Reads the text as displayed, after localization, unlike the fixture's text, which returns
    // the source. Only so does it show that a name in square brackets is not replaced by a
    // translation.
    auto text = [&](const std::string& id) {
        auto* area = dynamic_cast<TextArea*>(gui->getElement(id));
        return area ? area->getDisplayText() : L"<missing>";
    };
    const std::string caption = "ShipDesigner/Editor/ShipViewport/CaptionPanel/";
    EXPECT_EQ(text(caption + "LayoutName"), L"[attention]") << "the player's name is shown as typed";
    EXPECT_EQ(text(caption + "HullName"), L"Test hull");
    EXPECT_EQ(text("ShipDesigner/Editor/Costs/InnerPanel/Common2/Value"), L"80");
    EXPECT_EQ(text("ShipDesigner/Editor/Costs/InnerPanel/Race1/Value"), L"15");
    EXPECT_EQ(text("ShipDesigner/Editor/Costs/InnerPanel/Race2/Value"), L"0");
    auto* balance = dynamic_cast<ConsumptionBar*>(gui->getElement("ShipDesigner/Editor/Energy/ConsumptionBar"));
    ASSERT_NE(balance, nullptr);
    EXPECT_FLOAT_EQ(balance->getProduction(), 5.0f);
    EXPECT_FLOAT_EQ(balance->getConsumption(), 4.0f);
    auto* stock = dynamic_cast<ProgressBar*>(gui->getElement("ShipDesigner/Editor/Energy/StockBar"));
    ASSERT_NE(stock, nullptr);
    EXPECT_FLOAT_EQ(stock->getProgress(), 0.4f);
    Panel* abilities = gui->getElement("ShipDesigner/Editor/Abilities/InnerPanel");
    ASSERT_EQ(abilities->getChildren().size(), 1u);
    EXPECT_EQ(abilities->getChildren().front()->getId(), "ShipDesigner/Editor/Abilities/InnerPanel/Command/move");
    EXPECT_EQ(abilities->getChildren().front()->asPanel()->getSize(), (Panel::IntPair{32, 32}));
    // Two commands: two icons, one beside the other once the screen is laid out.
    engine->unitCommands = (1u << 1) | (1u << 2);
    edit(layout);
    // The icons get their places when the tree is validated; before that their rectangles say
    // nothing about how they lie.
    abilities->validateTree();
    ASSERT_EQ(abilities->getChildren().size(), 2u);
    const GuiRect first = abilities->getChildren()[0]->asPanel()->getScreenRect();
    const GuiRect second = abilities->getChildren()[1]->asPanel()->getScreenRect();
    EXPECT_GE(second.x, first.x + first.w) << "the second icon lies on the first";
    EXPECT_EQ(second.y, first.y);
    engine->unitCommands = 1u << 1;

    // An unnamed layout; then no layout; and a stock maximum of 0 leaves the bar empty.
    edit(working(L""));
    EXPECT_EQ(text(caption + "LayoutName"), parseLocalizationTemplate("[unnamed]", true));
    // The maximum is set to 0 before the editor is cleared, as clearing fills the details again.
    // The bar must then show 0 and not the result of dividing by the maximum.
    globals->setNumberForTest("shipdesigner", "spacehipData", "energyStockMax", 0.0f);
    command("ClearEditor");
    EXPECT_EQ(text(caption + "HullName"), parseLocalizationTemplate("[no_shipclass]", true));
    EXPECT_FLOAT_EQ(stock->getProgress(), 0.0f);
    EXPECT_FLOAT_EQ(balance->getProduction(), 0.0f);
    EXPECT_TRUE(abilities->getChildren().empty());
    EXPECT_EQ(text("ShipDesigner/Editor/Costs/InnerPanel/Common2/Value"), L"0");
}

namespace {

// The browser rows of a tab of the humans' browser, as "<row name>:<button caption>[*]" (* = published).
std::vector<std::string> browserRows(GuiManager* gui, const std::string& group)
{
    // The buttons lie at some depth inside a row, so all descendants are searched by name. A
    // missing list gives one special entry and not an empty result, which would look like a tab
    // without layouts.
    std::vector<std::string> rows;
    auto* list = dynamic_cast<List*>(gui->getElement("ShipDesigner/LayoutBrowser/Humans/" + group + "/List"));
    if (!list)
        return {"<no list>"};
    for (Panel* row : list->getRows()) {
        std::vector<VardaneContainer*> below;
        row->collectDescendants(below);
        std::string text = row->getId() + ":";
        for (VardaneContainer* element : below) {
            if (element->getName() == "LayoutButton")
                if (auto* button = dynamic_cast<Button*>(element))
                    text += wideToUtf8(button->getCaption()->getDisplayText());
            if (element->getName() == "PublishLayoutButton")
                if (auto* button = dynamic_cast<Button*>(element))
                    text += button->isToggled() ? "*" : "";
        }
        rows.push_back(text);
    }
    return rows;
}

Button* browserButton(GuiManager* gui, const std::string& group, const std::string& row, const std::string& name)
{
    // Gives null for a missing list, row or button alike, so callers check the pointer before they
    // click.
    auto* list = dynamic_cast<List*>(gui->getElement("ShipDesigner/LayoutBrowser/Humans/" + group + "/List"));
    Panel* found = list ? list->findItem(row) : nullptr;
    if (!found)
        return nullptr;
    std::vector<VardaneContainer*> below;
    found->collectDescendants(below);
    for (VardaneContainer* element : below)
        if (element->getName() == name)
            return dynamic_cast<Button*>(element);
    return nullptr;
}

struct ConsoleLines : ConsoleSink {
    void addLine(const std::wstring& text) override { lines.push_back(wideToUtf8(text)); }
    std::vector<std::string> lines;
};

} // namespace

// The hull's group id decides the tab, and in a tab the user's layouts stand before the initial
// ones. The rows show what the faction holds, not what was asked for: after a delete is requested
// the row stays until the faction really loses the layout. Opening the browser also cleans the set
// of published ids, so 99 disappears from it.
TEST_F(ShipDesignerSavingTest, TheBrowserListsTheFactionsLayoutsByHullGroupAndItsRowsOpenDeleteAndPublish)
{
    const std::string corvette = "Humans/ShipHull/Corvette";
    ship->groupid = corvette;
    ShipHull* other = boardHull("S/Other", 0, 0, 4);
    other->groupid = "Humans/ShipHull/Frigate";
    stored(L"Initial", 7, "_initial_spaceships");
    stored(L"[attention]", 5);
    auto* elsewhere = new SpaceshipLayout(L"Frigate", 8, other);
    ASSERT_TRUE(local->layoutCategories.addLayout(elsewhere, "_user_spaceships"));
    local->publishedLayouts = {5, 99};

    command("ShowLayoutBrowser");
    // User layouts before the initial ones; a name is the player's text; 99 is no layout of ours any more.
    EXPECT_EQ(browserRows(gui, corvette), (std::vector<std::string>{"5:[attention]*", "7:Initial"}));
    EXPECT_EQ(browserRows(gui, "Humans/ShipHull/Frigate"), (std::vector<std::string>{"8:Frigate"}));
    EXPECT_EQ(local->publishedLayouts, std::set<int32_t>{5});
    EXPECT_TRUE(gui->getElement("ShipDesigner/LayoutBrowser")->isVisible());
    // Nothing edited: the browser opens on a hull group with layouts (the tabs in name order).
    auto* tabs = dynamic_cast<TabbedPanel*>(gui->getElement("ShipDesigner/LayoutBrowser/Humans"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getCurrentTab(), corvette);

    // The row's buttons: open, publish off, delete after the question.
    Button* open = browserButton(gui, corvette, "7", "LayoutButton");
    ASSERT_NE(open, nullptr);
    open->click();
    ASSERT_NE(designer->getCurrentLayout(), nullptr);
    EXPECT_EQ(designer->getCurrentLayout()->name, L"Initial");
    Button* publish = browserButton(gui, corvette, "5", "PublishLayoutButton");
    ASSERT_NE(publish, nullptr);
    // The toggle is set first and the event sent after it, with the button as its source, because
    // the handler is told only the layout's id and takes the new state from the button.
    publish->toggle(false);
    ActionEvent toggled("LayoutBrowser/PublishLayout", 5, publish);
    designer->handleAction(toggled);
    EXPECT_TRUE(local->publishedLayouts.empty());
    Button* remove = browserButton(gui, corvette, "7", "RemoveLayoutButton");
    ASSERT_NE(remove, nullptr);
    remove->click();
    ASSERT_TRUE(designer->getDialog("YesNoDialog")->isVisible());
    EXPECT_TRUE(layouts.requests.empty()) << "asked first";
    answer("ShipDesigner/YesNoDialog", "YES");
    EXPECT_EQ(layouts.requests, std::vector<std::string>{"154 l7 f1"});
    EXPECT_EQ(designer->getCurrentLayout(), nullptr) << "the deleted layout was the edited one";

    // The server's word of an added layout rebuilds the rows; its removal does too.
    ASSERT_TRUE(local->layoutCategories.addLayout(new SpaceshipLayout(working(L"Lancer", 12)), "_user_spaceships"));
    // The UUID is not that of an edit here, so no id is set, but the call still has to rebuild the
    // rows. Layout 7 is listed again, since so far its removal was only requested, and 5 has lost
    // its star.
    designer->setLayoutIdToOpen("another-uuid", "12");
    EXPECT_EQ(browserRows(gui, corvette), (std::vector<std::string>{"12:Lancer", "5:[attention]", "7:Initial"}));
    local->removeLayout(7);
    designer->refresh();
    EXPECT_EQ(browserRows(gui, corvette), (std::vector<std::string>{"12:Lancer", "5:[attention]"}));
}

// Saving writes the two user categories and leaves out the initial layouts. Loading does not touch
// the faction's own copy: each layout read is sent to the server as a new one, version 1 with an
// empty last field. The refused lines cover a missing file, too many arguments and a faction that
// is unknown, not a number or not the player's own.
TEST_F(ShipDesignerSavingTest, ConsoleCommandsWriteTheUserLayoutsAndSendReadOnesToTheServer)
{
    ConsoleLines console;
    ConsoleSink::registerSink("Console", &console);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("vr-layouts-" + std::to_string(::getpid()) + ".xml")).string();
    // The name holds the process id, so that test runs side by side do not share a file; one left
    // from an earlier run is removed before saving.
    std::filesystem::remove(file);
    stored(L"Lancer", 5);
    auto* outpost = new SpaceshipLayout(L"Outpost", 6, boardHull("S/Station", 2, 0, 4));
    outpost->addComponent(0, 0, reactor, 0);
    ASSERT_TRUE(local->layoutCategories.addLayout(outpost, "_user_deepspace"));
    stored(L"_Shipped", 7, "_initial_spaceships");

    struct Case {
        const char* line;
        const char* console;  // empty: nothing shown
    };
    const Case refused[] = {
        {"save_layouts", ""},                                    // no file: another command's line
        {"save_layouts a.xml b.xml", ""},                        // two arguments: nothing
        {"load_layouts x.xml 9", "+ + + no faction with this id"},
        {"load_layouts x.xml one", "+ + + no faction with this id"},
        {"load_layouts x.xml 0", "+ + + no faction with this id"}, // another faction in a match
    };
    for (const Case& c : refused) {
        console.lines.clear();
        // This way goes through the console's own splitting of the line. Further down the designer
        // is called directly with ready arguments, which allows an empty file name that a typed
        // line could not carry.
        ConsolePanel::runCommandLine(utf8ToWide(c.line));
        EXPECT_EQ(console.lines, std::string(c.console).empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.console})
            << c.line;
    }
    EXPECT_FALSE(std::filesystem::exists("a.xml"));
    console.lines.clear();
    EXPECT_TRUE(designer->onConsoleCommand(L"load_layouts", {L"", L"1"}));
    EXPECT_EQ(console.lines, std::vector<std::string>{"+ + + no filename entered"});

    // The two user categories go to the file; the faction keeps its layouts.
    EXPECT_TRUE(designer->onConsoleCommand(L"save_layouts", {utf8ToWide(file)}));
    ASSERT_TRUE(std::filesystem::exists(file));
    ShipLayoutCategories written;
    // Reading the file back checks what was really written, by category and name. The layouts land
    // in a separate set of categories, so the faction's are not mixed up with them.
    ASSERT_TRUE(SpaceshipLayout::loadLayoutFile(file, written));
    std::set<std::string> names;
    for (const auto& category : written.getCategories())
        for (const auto& entry : category.second->layouts)
            names.insert(category.first + "/" + wideToUtf8(entry.second->name));
    EXPECT_EQ(names, (std::set<std::string>{"_user_deepspace/Outpost", "_user_spaceships/Lancer"}));
    EXPECT_EQ(local->findLayoutById(5)->name, L"Lancer");

    // In a match what is read goes to the server as new user layouts, nothing straight into our copy.
    layouts.requests.clear();
    EXPECT_TRUE(designer->onConsoleCommand(L"load_layouts", {utf8ToWide(file), L"1"}));
    // Sorted, since the order in which the categories are read is not what is being tested.
    std::sort(layouts.requests.begin(), layouts.requests.end());
    EXPECT_EQ(layouts.requests, (std::vector<std::string>{"153 Lancer v1 _user_spaceships f1 r",
                                                          "153 Outpost v1 _user_deepspace f1 r"}));
    // Still only "Lancer" with id 5. Adding the layouts here as well would give them twice once
    // the server's answer came.
    EXPECT_EQ(local->layoutCategories.findCategory("_user_spaceships")->layouts.size(), 1u);
    std::filesystem::remove(file);
    // The sink is a local, so it is taken out of the list of sinks before it ends.
    ConsoleSink::unregisterSink(&console);
}

namespace {

// The command records the auto-create dialog reads: flagged ones get a row, unflagged ones none.
UnitCommandDefinition* commandRecord(int type, const std::wstring& name, bool offered)
{
    // The record is filed under the command's name, which is also the name its row gets in the
    // dialog. The icon is a texture that exists, so it can be told from the "notfound" one of a
    // missing record.
    auto* record = new UnitCommandDefinition();
    record->type = type;
    record->name = name;
    record->icon = "Plain/White";
    record->forShipCreationDialog = offered;
    ResourceMananger::getSingleton()->addResource<UnitCommandDefinition>(UnitCommands::CATEGORY,
                                                                         unitCommandTypeToString(type), record);
    return record;
}

std::vector<std::string> childNames(VardaneContainer* parent)
{
    // A missing parent gives an empty list. A check for empty columns would pass then too, so the
    // tests first compare the filled ones.
    std::vector<std::string> names;
    if (parent)
        for (VardaneContainer* child : parent->getChildren())
            names.push_back(child->getName());
    return names;
}

}  // namespace

// Adds the command records that the dialog's rows are made from. SetUp of the base class has shown
// the designer before any record exists, so each test that needs rows calls recordCommands, closes
// the screen and shows it again. The records are freed before the base TearDown, while the
// registry they are filed in is still there.
class ShipDesignerAutoCreateTest : public ShipDesignerSavingTest {
protected:
    void TearDown() override
    {
        // The registry does not own the records made here.
        for (int type = 0; type <= ShipDesignerControl::AUTO_CREATE_LAST_COMMAND; ++type)
            delete ResourceMananger::getSingleton()->removeResource<UnitCommandDefinition>(
                UnitCommands::CATEGORY, unitCommandTypeToString(type));
        ShipDesignerSavingTest::TearDown();
    }
    const char* const left = "ShipDesigner/Editor/AutoCreateDialog/Center/Left";
    const char* const right = "ShipDesigner/Editor/AutoCreateDialog/Center/Right";

    // Records for every command: move (1) and dock (2) offered, repair (3) without a record, the rest
    // not offered. Only move is granted by a component (the fixture's engine).
    void recordCommands()
    {
        // The engine's group, as the registry files it (its shape read from XML left it without one).
        engine->groupid = engine->id;
        // Types 1, 2 and 4 are offered, and type 3 gets no record at all. That covers each case a
        // row can have: with or without a record, offered or not, and granted by a component or
        // not.
        for (int type = 0; type <= ShipDesignerControl::AUTO_CREATE_LAST_COMMAND; ++type)
            if (type != 3)
                commandRecord(type, L"Cmd" + std::to_wstring(type), type == 1 || type == 2 || type == 4);
    }
    VardaneContainer* row(const char* column, int type) const
    {
        return element(column) ? element(column)->findChild(unitCommandTypeToString(type), false) : nullptr;
    }
    void tick(int type, bool checked)
    {
        // Even types are in the left column and odd ones in the right, so the type alone tells
        // where to look. A row whose command no component grants has no "cb", and the assertion
        // then stops the helper.
        VardaneContainer* found = row(type % 2 == 0 ? left : right, type);
        ASSERT_NE(found, nullptr) << type;
        auto* box = dynamic_cast<CheckBox*>(found->findChild("cb", false));
        ASSERT_NE(box, nullptr) << type;
        box->setChecked(checked);
    }
};

// A row needs an offered record, or none at all: type 3 is listed with its name in brackets and
// the "notfound" icon, so a missing record is seen instead of dropping the command. The check box
// is real only where a component grants the command, types 1 and 4 here; the others get
// "cb_dummy", a plain panel that keeps the icons in line but cannot be ticked.
TEST_F(ShipDesignerAutoCreateTest, RowsByParityRecordAndGrantingComponent)
{
    recordCommands();
    // An attack component too, so the attack row gets a box.
    component("S/Gun", 0, 1u << 4)->groupid = "S/Gun";
    // The lists are built when the screen is shown.
    command("close_overlay");
    show("ShipDesigner");

    EXPECT_EQ(childNames(element(left)),
              (std::vector<std::string>{unitCommandTypeToString(2), unitCommandTypeToString(4)}));
    EXPECT_EQ(childNames(element(right)),
              (std::vector<std::string>{unitCommandTypeToString(1), unitCommandTypeToString(3)}));

    struct Case {
        int type;
        const char* column;
        const char* box;
        const char* icon;
        std::wstring label;
    };
    const std::wstring missing = L"[" + utf8ToWide(unitCommandTypeToString(3)) + L"]";
    const Case cases[] = {
        {1, right, "cb", "Plain/White", L"Cmd1"},
        {2, left, "cb_dummy", "Plain/White", L"Cmd2"},
        {3, right, "cb_dummy", "notfound", missing},
        {4, left, "cb", "Plain/White", L"Cmd4"},
    };
    for (const Case& c : cases) {
        VardaneContainer* found = row(c.column, c.type);
        ASSERT_NE(found, nullptr) << c.type;
        EXPECT_EQ(childNames(found), (std::vector<std::string>{c.box, "icon", "label"})) << c.type;
        Panel* boxPanel = found->findChild(c.box, false)->asPanel();
        // Checks both ways: "cb" must be a check box, and the dummy must not be one.
        EXPECT_EQ(dynamic_cast<CheckBox*>(boxPanel) != nullptr, std::string(c.box) == "cb") << c.type;
        Panel* icon = found->findChild("icon", false)->asPanel();
        EXPECT_EQ(icon->getSize(), (Panel::IntPair{32, 32})) << c.type;
        ASSERT_NE(icon->getTextureInfo(), nullptr) << c.type;
        EXPECT_EQ(icon->getTextureInfo()->id, c.icon) << c.type;
        auto* label = dynamic_cast<TextArea*>(found->findChild("label", false)->asPanel());
        ASSERT_NE(label, nullptr) << c.type;
        EXPECT_EQ(label->getSourceText(), c.label) << c.type;
    }

    // Hiding the screen empties both columns.
    command("close_overlay");
    EXPECT_TRUE(childNames(element(left)).empty());
    EXPECT_TRUE(childNames(element(right)).empty());
}

// Attack is not passed in the mask but as a value of its own, -1 when ticked and 0 when not.
// Ticking both move and attack therefore gives the mask 1u << 1 and the flag -1, and attack alone
// gives an empty mask.
TEST_F(ShipDesignerAutoCreateTest, TheTickedCommandsGoToTheBuilderWithAttackAsItsFlag)
{
    recordCommands();
    component("S/Gun", 0, 1u << 4)->groupid = "S/Gun";
    command("close_overlay");
    show("ShipDesigner");
    edit(working(L""));

    struct Call {
        uint32_t mask;
        const Faction* faction;
        int32_t shipClass;
        int32_t attack;
    };
    // The builder is asked for the hull's ship class, which differs from its hull type.
    ship->shipclass = 3;
    std::vector<Call> calls;
    designer->setLayoutBuilder([&](uint32_t mask, const Faction* faction, int32_t shipClass, int32_t attack) {
        calls.push_back({mask, faction, shipClass, attack});
        // Nothing is built, so the edited layout stays and each row of the table starts from the
        // same one.
        return nullptr;
    });
    struct Case {
        bool move;
        bool attack;
        uint32_t mask;
        int32_t flag;
    };
    const Case cases[] = {{false, true, 0u, -1}, {true, false, 1u << 1, 0}, {true, true, 1u << 1, -1}};
    for (const Case& c : cases) {
        tick(1, c.move);
        tick(4, c.attack);
        calls.clear();
        command("AutoCreateLayoutOk");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].mask, c.mask);
        EXPECT_EQ(calls[0].attack, c.flag);
        EXPECT_EQ(calls[0].faction, local);
        EXPECT_EQ(calls[0].shipClass, 3);
    }
}

// A builder that returns nothing must leave the edit alone, down to its UUID. A layout that was
// built replaces the edit and counts as new: its id of 40 becomes -1 and it gets another UUID, so
// saving it asks for a new entry and cannot overwrite number 40.
TEST_F(ShipDesignerAutoCreateTest, ABuiltLayoutBecomesANewEditAndNoneKeepsTheEdit)
{
    recordCommands();
    command("close_overlay");
    show("ShipDesigner");
    edit(working(L"Kept", 7));
    SpaceshipLayout* kept = designer->getCurrentLayout();
    const std::string uuid = designer->getLayoutUuid();

    // Nothing built: the message, the same layout.
    designer->setLayoutBuilder([](uint32_t, const Faction*, int32_t, int32_t) { return nullptr; });
    tick(1, true);
    command("AutoCreateLayoutOk");
    EXPECT_EQ(messageBoxText(), parseLocalizationTemplate("[shipeditor_layout_could_not_be_created]", true));
    EXPECT_EQ(designer->getCurrentLayout(), kept);
    EXPECT_EQ(designer->getLayoutUuid(), uuid);

    // Built: it is edited as a new layout, with its boards.
    designer->getDialog("MessageBox")->setVisible(false, false);
    designer->setLayoutBuilder([this](uint32_t, const Faction*, int32_t, int32_t) {
        auto* made = new SpaceshipLayout(working(L"Built", 40));
        return made;
    });
    command("AutoCreateLayoutOk");
    ASSERT_NE(designer->getCurrentLayout(), nullptr);
    EXPECT_EQ(designer->getCurrentLayout()->name, L"Built");
    EXPECT_EQ(designer->getCurrentLayout()->id, -1);
    EXPECT_NE(designer->getLayoutUuid(), uuid);
    EXPECT_EQ(designer->getLayoutBoards().size(), 1u);
    EXPECT_EQ(messageBoxText(), L"(hidden)");

    // The real builder refuses a Xor faction: the message again.
    designer->setLayoutBuilder(nullptr);
    local->race = 1;
    command("AutoCreateLayoutOk");
    EXPECT_EQ(messageBoxText(), parseLocalizationTemplate("[shipeditor_layout_could_not_be_created]", true));
    EXPECT_EQ(designer->getCurrentLayout()->name, L"Built");
}

// The builder needs the hull of the edited layout, so the button follows the layout: off at the
// first show, on after opening one and off again after clearing.
TEST_F(ShipDesignerAutoCreateTest, TheAutoButtonIsOnOnlyWhileALayoutIsEdited)
{
    auto* button = dynamic_cast<Button*>(element("ShipDesigner/Editor/Menu/Auto"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    edit(working(L"Open", 3));
    EXPECT_TRUE(button->isEnabled());
    command("ClearEditor");
    EXPECT_FALSE(button->isEnabled());
}

// The component tabs are filled while only the first is shown: another tab's buttons lie in their own cells
// once it is picked.
TEST_F(ShipDesignerTest, TheButtonsOfAComponentTabPickedAfterTheShowLieSideBySide)
{
    makeLocal(0);
    hull("H/Ship", 0, 0, 1);
    component("Gun", 0, 0);
    ShipComponent* small = component("Small", 3, 0);
    ShipComponent* large = component("Large", 3, 0);
    makeDesigner();
    show("ShipDesigner");
    auto* tabs = gui->getTabbedPanel(ShipDesignerControl::COMPONENTS);
    ASSERT_NE(tabs, nullptr);
    // The tab is picked by an action that carries its name. Both components of class 3 are in this
    // tab, while the gun of class 0 is in another.
    ActionEvent pick("energy", -1, nullptr, std::string(), std::wstring());
    tabs->handleAction(pick);
    std::map<const ComponentDefinition*, Panel::IntPair> at;
    for (ShipComponentButton* button : designer->getComponentButtons())
        at[button->getComponent()] = button->getPosition();
    // All three buttons exist, whichever tab is shown. The two in the picked tab are compared only
    // with each other: they need different positions in the same row, and buttons that were never
    // laid out would both still be at one place.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NE(at[small], at[large]);
    EXPECT_EQ(at[small].second, at[large].second);  // one row
}
