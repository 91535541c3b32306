// The loading steps' screen factory: the control class each overlay gets, and the order the screens are
// initialised in (the main menu first, so that the screens taking its elements over come after it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Loader.h"
#include "core/ResourceMananger.h"
#include "shipdesigner/DebugStarsystemControl.h"
#include "frontend/LoadingScreenControl.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gui/ContentPane.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "missions/hud/MessageTickerControl.h"
#include "screens/GalaxyMapControl.h"
#include "screens/ResearchControl.h"
#include "statistics/screens/BattleLogControl.h"

namespace {

std::vector<std::string> initialised;

struct RecordingScreen : GuiControl {
    using GuiControl::GuiControl;
    void init() override { initialised.push_back(getOverlayName()); }
};

// The factory as the loading steps run it, on a GUI manager whose overlays are made in code.
class FactoryLoader : public Loader {
public:
    explicit FactoryLoader(GuiManager* gui, bool recording) : Loader(nullptr), recording(recording) { guiManager = gui; }
    void run() { createScreens(); }
    // The factory itself, for an overlay of any name.
    void make(const std::string& name, ContentPane* description) { Loader::createScreen(name, description); }

protected:
    void createScreen(const std::string& name, ContentPane* description) override
    {
        if (recording)
            new RecordingScreen(guiManager, description);
        else
            Loader::createScreen(name, description);
    }

private:
    bool recording;
};

class ScreenFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        initialised.clear();
        GuiAnimator::replaceSingleton(new GuiAnimator());
        gui = new GuiManager();
        GuiManager::replaceSingleton(gui);
        gui->setFileLoader([](const std::string&, GuiLoader::ElementRegistry&, GuiLoader::OverlayRegistry& overlays,
                              ChangeListener*, float) {
            // Far more overlays than the hash order could keep in table order.
            for (const char* name : {"Research", "Lobby", "LoadingScreen", "MainMenu/Options", "Empire", "MainMenu",
                                     "Battle", "PreBattle", "GalaxyMap", "BattleLog", "Credits", "MessageTicker",
                                     "DebugStarsystem"}) {
                auto* pane = new ContentPane(name);
                pane->zIndex = 1;
                overlays[name] = pane;
            }
            return true;
        });
        ASSERT_TRUE(gui->loadGuiFile("screens"));
    }
    void TearDown() override
    {
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::destroySingleton();
    }
    GuiManager* gui = nullptr;
    // Outlives the screen manager, which releases its screens from their overlays.
    ContentPane unnamed{"Test/NoRow"};
};

TEST_F(ScreenFactory, MainMenuIsInitialisedFirstThenTheTableOrder)
{
    FactoryLoader(gui, true).run();
    const std::vector<std::string> expected = {"MainMenu", "MainMenu/Options", "Research", "Lobby", "PreBattle",
                                               "Battle", "LoadingScreen", "DebugStarsystem", "MessageTicker",
                                               "Empire", "BattleLog", "GalaxyMap", "Credits"};
    EXPECT_EQ(initialised, expected);
}

TEST_F(ScreenFactory, ScreensWithARowGetTheirOwnClassTheRestAPlainControl)
{
    FactoryLoader(gui, false).run();
    ScreenManager* screens = ScreenManager::getSingleton();
    EXPECT_NE(dynamic_cast<MainMenuControl*>(screens->getScreen("MainMenu")), nullptr);
    EXPECT_NE(dynamic_cast<LobbyControl*>(screens->getScreen("Lobby")), nullptr);
    EXPECT_NE(dynamic_cast<LoadingScreenControl*>(screens->getScreen("LoadingScreen")), nullptr);
    EXPECT_NE(dynamic_cast<ResearchControl*>(screens->getScreen("Research")), nullptr);
    EXPECT_NE(dynamic_cast<GalaxyMapControl*>(screens->getScreen("GalaxyMap")), nullptr);
    EXPECT_NE(dynamic_cast<BattleLogControl*>(screens->getScreen("BattleLog")), nullptr);
    EXPECT_NE(dynamic_cast<MessageTickerControl*>(screens->getScreen("MessageTicker")), nullptr);
    EXPECT_NE(dynamic_cast<DebugStarsystemControl*>(screens->getScreen("DebugStarsystem")), nullptr);
    EXPECT_EQ(screens->getScreen("Tutorial"), nullptr) << "no overlay, no screen";
    // An overlay no row names gets a plain control.
    FactoryLoader(gui, false).make("Test/NoRow", &unnamed);
    GuiControl* plain = screens->getScreen("Test/NoRow");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(typeid(*plain), typeid(GuiControl));
}

} // namespace
