// The ship designer screen on the shipped overlay without a window: the board cell from the window width,
// the command table, showing twice, the race's lists and the buttons' rules, on hulls and components made
// in code with their technologies held by the local faction.
#include "ScreensFixture.h"

#include <cmath>
#include <limits>

#include <tinyxml.h>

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
#include "shipdesigner/ShipComponentButton.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/ComponentPlacement.h"
#include "ships/WeaponComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

struct WindowHost : FakeHost {
    std::pair<int, int> getWindowSize() const override { return size; }
    void setControllerListeners(bool attached) override { listenerCalls.push_back(attached); }
    std::pair<int, int> size{1280, 720};
    std::vector<bool> listenerCalls;
};

class ShipDesignerTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        ASSERT_FALSE(HasFailure());
        // The fixture's host is replaced by one that knows the window.
        windowHost.gameData = &data;
        windowHost.server = &server;
        ScreenHost::set(&windowHost);
        Globals* globals = Globals::getSingleton();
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
        ScreenHost::set(&host);
        ScreensFixture::TearDown();
    }

    Faction* makeLocal(int race)
    {
        Faction* faction = addFaction(1, L"Local", 0);
        faction->race = race;
        windowHost.localFaction = faction;
        return faction;
    }

    ShipDesignerControl* makeDesigner()
    {
        designer = new ShipDesignerControl(gui, gui->getOverlay("ShipDesigner"), &data);
        return designer;
    }

    Technology* technology(const std::string& id, bool known)
    {
        technologies.push_back(std::make_unique<Technology>(id, static_cast<int32_t>(technologies.size())));
        Technology* made = technologies.back().get();
        made->level = 1;
        if (known)
            windowHost.localFaction->addTechnology(made);
        return made;
    }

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

    void command(const std::string& name)
    {
        ActionEvent event(name, -1, nullptr, std::string(), std::wstring());
        designer->handleAction(event);
    }

    std::vector<std::string> hullListNames() const
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : element(ShipDesignerControl::HULLS)->getChildren())
            names.push_back(child->getName());
        return names;
    }

    WindowHost windowHost;
    ShipDesignerControl* designer = nullptr;
    std::vector<std::unique_ptr<Technology>> technologies;
};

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

    show("ShipDesigner");
    show("ShipDesigner");
    EXPECT_TRUE(designer->isInitialised());
    // The drop target goes to the drag-and-drop overlay where the GUI has one.
    EXPECT_EQ(designer->getDropTargetRegistrations(), gui->getDragAndDrop() ? 1 : 0);
    const size_t keyReceivers = input.keyDispatcher.getReceiverCount();
    show("ShipDesigner");
    EXPECT_EQ(input.keyDispatcher.getReceiverCount(), keyReceivers);
    EXPECT_TRUE(input.keyDispatcher.hasReceiver(designer));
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
}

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
        local->race = row.race;
        if (designer)
            ScreenManager::getSingleton()->removeScreen("ShipDesigner");
        makeDesigner();
        show("ShipDesigner");
        std::vector<std::string> hulls = hullListNames();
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
        EXPECT_EQ(modules, row.modules);
        // Xor modules may start a layout; the others wait for a mount.
        for (ShipComponentButton* button : designer->getModuleButtons())
            EXPECT_EQ(button->isEnabled(), row.race == 1);
        // A board per listed hull, kept for the next show: 4 x 2 cells of the three slot looks.
        if (row.race == 0) {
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
            EXPECT_EQ(at[1].second, at[0].second);
            EXPECT_GT(at[1].first, at[0].first);
            EXPECT_EQ(at[2].first, at[0].first);
            EXPECT_GT(at[2].second, at[0].second);
            EXPECT_EQ(board->findChild("Slot5", false)->asPanel()->getPosition(), (Panel::IntPair{32, 32}));
        }
        command("close_overlay");
        EXPECT_TRUE(hullListNames().empty());
        EXPECT_TRUE(designer->getModuleButtons().empty());
    }
}

TEST_F(ShipDesignerTest, EmptyColumnsLeaveOnePlaceholderRow)
{
    makeLocal(0);
    makeDesigner();
    show("ShipDesigner");
    EXPECT_EQ(hullListNames(), (std::vector<std::string>{"dummy0", "dummy0b"}));
}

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

TEST_F(ShipDesignerTest, HoveringAHullPreviewsItAndLeavingDropsThePreview)
{
    makeLocal(0);
    hull("H/Ship", 0, 0, 1);
    makeDesigner();
    show("ShipDesigner");
    ASSERT_EQ(designer->getHullButtons().size(), 1u);
    ShipComponentButton* button = designer->getHullButtons().front();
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
        component->readShipFields(*fields.RootElement());
        component->componentClass = row.componentClass;
        component->generation = row.stage;
        Technology* core = technology(std::string("core-") + row.name, true);
        core->techCore = row.core;
        component->setTechnology(core);
        ShipComponentButton button(64, component.get(), 96, 0, "ShipComponent", row.name);
        std::vector<std::string> badges;
        for (VardaneContainer* child : button.getChildren())
            if (child->getName() != "Icon" && child->getName() != "Caption")
                badges.push_back(child->getName());
        EXPECT_EQ(badges, row.badges);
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

} // namespace
