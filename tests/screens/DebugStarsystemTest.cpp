// The debug panel over the star-system view on the shipped overlay, headless: events wait in the queue
// until the update and run in order, the layout combo box is refilled from the local faction on every show,
// a layout chosen in the combo box arms the view's placement (a button firing the command does not), the
// reload commands with a unit of another kind or none, and the console test command.
#include "ScreensFixture.h"

#include <memory>

#include "gamedata/Faction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ScreenManager.h"
#include "scene/SpaceUnitVisual.h"
#include "shipdesigner/DebugStarsystemControl.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/DebugStarsystem.h"

namespace {

struct TestView : DebugStarsystem {
    TestView() : DebugStarsystem(nullptr) {}
};

class DebugStarsystemTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        ASSERT_FALSE(HasFailure());
        ASSERT_NE(gui->getOverlay("DebugStarsystem"), nullptr);
        local = addFaction(1, L"Local", 0);
        host.localFaction = local;
        screen = new DebugStarsystemControl(gui, gui->getOverlay("DebugStarsystem"));
        screen->init();
        screen->attachController(&view);
    }

    void TearDown() override
    {
        view.getSelected().clear();
        screen = nullptr;
        ScreensFixture::TearDown();
    }

    SpaceshipLayout* addLayout(int32_t id, const std::wstring& name, const std::string& category)
    {
        auto* layout = new SpaceshipLayout(name, id, &hull);
        local->layoutCategories.addLayout(layout, category);
        return layout;
    }

    ComboBox* combo() const { return dynamic_cast<ComboBox*>(element(DebugStarsystemControl::LAYOUT_LIST)); }

    // The combo box's command as it fires when a row is chosen.
    void chooseRow(const std::string& row)
    {
        ActionEvent event("LayoutChoosen", 0, combo(), row, std::wstring());
        screen->handleAction(event);
    }

    void select(int32_t unitType)
    {
        units.push_back(std::make_unique<SpaceUnit>(7, unitType, 1, -1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO));
        visuals.push_back(std::make_unique<SpaceUnitVisual>(units.back().get(), nullptr, nullptr, nullptr));
        view.getSelected().push_back(visuals.back().get());
    }

    std::string run(const std::string& command)
    {
        ActionEvent event(command, 0, nullptr);
        screen->handleAction(event);
        testing::internal::CaptureStdout();
        screen->update(0.1f);
        return testing::internal::GetCapturedStdout();
    }

    ShipHull hull{"Test/DebugHull"};
    Faction* local = nullptr;
    TestView view;
    DebugStarsystemControl* screen = nullptr;
    std::vector<std::unique_ptr<SpaceUnit>> units;
    std::vector<std::unique_ptr<SpaceUnitVisual>> visuals;
};

TEST_F(DebugStarsystemTest, ShowingFillsTheComboWithTheLocalLayoutsAndReplacesTheOldRows)
{
    addLayout(11, L"Raider", "_user_spaceships");
    addLayout(12, L"Hauler", "_initial_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    ASSERT_NE(combo(), nullptr);
    EXPECT_TRUE(shown("DebugOverlay"));
    EXPECT_EQ(combo()->getList()->getRows().size(), 2u);

    ScreenManager::getSingleton()->hideScreen("DebugStarsystem");
    EXPECT_EQ(combo()->getList()->getRows().size(), 0u);
    local->layoutCategories.clear();
    addLayout(13, L"Lancer", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    EXPECT_EQ(combo()->getList()->getRows().size(), 1u);
    EXPECT_EQ(screen->getGameData(), &data);
}

TEST_F(DebugStarsystemTest, EventsWaitForTheUpdateAndRunInOrder)
{
    addLayout(21, L"First", "_user_spaceships");
    addLayout(22, L"Second", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    chooseRow("21");
    chooseRow("22");
    // Nothing happens inside the input handling.
    EXPECT_EQ(screen->getQueue().size(), 2u);
    EXPECT_FALSE(view.hasSpawnRequest());
    screen->update(0.1f);
    EXPECT_TRUE(screen->getQueue().empty());
    ASSERT_TRUE(view.hasSpawnRequest());
    // Both ran; the later one holds.
    EXPECT_EQ(view.getSpawnLayoutName(), L"Second");
    EXPECT_EQ(view.getSpawnFactionId(), -1);
    EXPECT_EQ(screen->getSelectedLayout()[1], 22);
}

TEST_F(DebugStarsystemTest, LayoutChosenArmsPlacementOnlyFromTheComboBoxAndAKnownRow)
{
    addLayout(31, L"Raider", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    Button* button = gui->getButton("DebugOverlay/ReloadMaterial");
    ASSERT_NE(button, nullptr);
    ActionEvent fromButton("LayoutChoosen", 0, button, "31", std::wstring());
    screen->handleAction(fromButton);
    chooseRow("");
    chooseRow("99");
    screen->update(0.1f);
    EXPECT_FALSE(view.hasSpawnRequest());
    chooseRow("31");
    screen->update(0.1f);
    EXPECT_TRUE(view.hasSpawnRequest());
    EXPECT_EQ(view.getSpawnLayoutName(), L"Raider");
}

TEST_F(DebugStarsystemTest, ReloadCommandsNeedASelectedUnitOfTheirKind)
{
    const struct {
        const char* command;
        int32_t unitType;  // -1: nothing selected
        const char* printed;
    } cases[] = {
        {"ReloadMaterial", -1, ""},
        {"ReloadShader", -1, ""},
        {"ReloadTexture", -1, ""},
        {"ReloadShader", SPACEUNIT_STRUCTURE, ""},
        {"ReloadMaterial", SPACEUNIT_PLANET, ""},
        // A ship or planet whose visual has no body: its material is not found.
        {"ReloadMaterial", SPACEUNIT_SPACESHIP, "! ! ! Material not found ! ! !\n"},
        {"ReloadShader", SPACEUNIT_PLANET, "! ! ! Material not found ! ! !\n"},
        {"ReloadTexture", SPACEUNIT_SPACESHIP, "! ! ! Material not found ! ! !\n"},
        {"ReloadParticles", SPACEUNIT_SPACESHIP, ""},
        {"PlaceBuilding", SPACEUNIT_SPACESHIP, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.unitType));
        view.getSelected().clear();
        if (c.unitType >= 0)
            select(c.unitType);
        EXPECT_EQ(run(c.command), c.printed);
    }
}

TEST_F(DebugStarsystemTest, WithoutAControllerTheCommandsDoNothing)
{
    screen->attachController(nullptr);
    addLayout(41, L"Raider", "_user_spaceships");
    ScreenManager::getSingleton()->showScreen("DebugStarsystem");
    chooseRow("41");
    EXPECT_EQ(run("ReloadCompositor"), "");
    EXPECT_EQ(run("ReloadMaterial"), "");
    EXPECT_FALSE(view.hasSpawnRequest());
}

TEST_F(DebugStarsystemTest, CompositorReloadReportsOnAView)
{
    // The view has no scene: the compositor has nowhere to go, the line is printed all the same.
    EXPECT_EQ(run("ReloadCompositor"), "+ + + Compositors reloaded\n");
}

TEST_F(DebugStarsystemTest, ConsoleTestCommand)
{
    EXPECT_EQ(screen->onConsoleCommand("cmd_test", "param_test"), 0);
    EXPECT_NE(screen->onConsoleCommand("cmd_test", "other"), 0);
    EXPECT_NE(screen->onConsoleCommand("other", "param_test"), 0);
}

} // namespace
