// The diplomacy screen over a real server and client in one process: the shipped GUI files on the recording
// renderer, the front end, the main bar and the diplomacy screen made by the loading steps' factory table,
// and the application (E2eHost) as their host. In a running skirmish a declaration of war on the computer,
// confirmed in its dialog, and a choxid gift reach the server's diplomacy manager (request stored, choxid
// paid, experience gained), come back to the client's copy and show on the rebuilt screen.
#include <gtest/gtest.h>

#include <string>

#include "app/Loader.h"
#include "client/Client.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GamePhase.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "missions/MissionManager.h"
#include "network/Server.h"
#include "screens/DiplomacyControl.h"
#include "screens/DiplomacyFactionPanel.h"
#include "screens/GuildsProgressBar.h"
#include "statistics/StatisticsManager.h"
#include "support/ShippedGui.h"

namespace {

constexpr int BUDGET = 400;
constexpr int CHOXID = 2;  // the resource type

class DiplomacyRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        ASSERT_TRUE(environment.setUp()) << environment.error();
        gui = shippedgui::load();
        if (HasFailure())
            return;
        app = std::make_unique<E2eHost>(environment);
        for (const char* name : {"MainMenu", "Lobby", "LoadingScreen", "MainBarAndButtons", "Diplomacy"})
            Loader::screenConstructors().at(name)(gui, gui->getOverlay(name));
        screens = ScreenManager::getSingleton();
        for (const char* name : {"MainMenu", "Lobby", "LoadingScreen", "MainBarAndButtons", "Diplomacy"})
            screens->getScreen(name)->init();
        diplomacy = dynamic_cast<DiplomacyControl*>(screens->getScreen("Diplomacy"));
        ASSERT_NE(diplomacy, nullptr);
        screens->showScreen("MainMenu");
    }

    void TearDown() override
    {
        app.reset();
        shippedgui::releaseGui();
        environment.tearDown();
        shippedgui::release();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }

    void command(GuiControl* screen, const std::string& name, const std::string& parameter = "", int value = -1)
    {
        ActionEvent event(name, nullptr, parameter, value);
        screen->handleAction(event);
    }

    // Frames of the match with the screen's and the GUI's own frame after each.
    bool runScreensUntil(const std::function<bool()>& done)
    {
        return app->runUntil(
            [&] {
                diplomacy->update(E2eHost::FRAME_SECONDS);
                gui->update(E2eHost::FRAME_SECONDS);
                return done();
            },
            BUDGET);
    }

    DiplomacyFactionPanel* rowOf(int factionId) const
    {
        Panel* fill = gui->getElement(DiplomacyControl::FILL_PANEL);
        for (VardaneContainer* child : fill ? fill->getChildren() : std::vector<VardaneContainer*>())
            if (auto* row = dynamic_cast<DiplomacyFactionPanel*>(child); row && row->getFactionId() == factionId)
                return row;
        return nullptr;
    }

    static float choxid(Faction* faction)
    {
        return faction && faction->resources ? faction->resources->resources.get(CHOXID) : -1.0f;
    }

    E2eEnvironment environment;
    std::unique_ptr<E2eHost> app;
    GuiManager* gui = nullptr;
    ScreenManager* screens = nullptr;
    DiplomacyControl* diplomacy = nullptr;
};

TEST_F(DiplomacyRoad, WarAndAGiftFromTheScreenReachTheServerAndShowAfterTheAnswer)
{
    GuiControl* menu = screens->getScreen("MainMenu");
    command(menu, "mainmenu_singleplayer");
    command(menu, "singleplayer_new_skirmish");
    ASSERT_TRUE(app->getClient());
    ASSERT_TRUE(app->runUntilPhase(PHASE_PREGAME_LOBBY, BUDGET)) << app->describePhases();
    command(screens->getScreen("Lobby"), "ready");
    ASSERT_TRUE(app->runUntilPhase(PHASE_STRATEGY_MAIN, BUDGET)) << app->describePhases();

    Faction* local = app->getLocalFaction();
    ASSERT_NE(local, nullptr);
    GameData* serverData = app->getServerGameData();
    ASSERT_NE(serverData, nullptr);
    int computer = -1;
    for (const auto& entry : app->getClientGameData()->getFactions())
        if (entry.first != local->id && !entry.second->InvisibleForDiplomacy)
            computer = entry.first;
    ASSERT_NE(computer, -1) << "the skirmish has a computer faction";

    // The main bar's diplomacy button opens the screen, which lists the computer.
    command(screens->getScreen("MainBarAndButtons"), "mainButtons/diplomacy");
    ASSERT_TRUE(screens->isScreenActive("Diplomacy"));
    diplomacy->update(E2eHost::FRAME_SECONDS);
    DiplomacyFactionPanel* row = rowOf(computer);
    ASSERT_NE(row, nullptr);

    // A skirmish starts at war; under a cease-fire the war button asks first and "YES" sends. The server
    // stores the declaration, the client shows it as a request until the round ends.
    serverData->setDiplomacyStatus(local->id, computer, 3);
    app->getClientGameData()->setDiplomacyStatus(local->id, computer, 3);
    diplomacy->invalidate();
    diplomacy->update(E2eHost::FRAME_SECONDS);
    row = rowOf(computer);
    ASSERT_NE(row, nullptr);
    Button* war = dynamic_cast<Button*>(row->findByName(DiplomacyFactionPanel::WAR_BUTTON));
    ASSERT_NE(war, nullptr);
    ActionEvent click("diplomacy_declare_war", -1, war);
    row->handleAction(click);
    ASSERT_NE(diplomacy->getWarDialog(), nullptr);
    command(diplomacy, DiplomacyControl::WAR_DIALOG, "YES", computer);
    ASSERT_TRUE(runScreensUntil([&] {
        DiplomacyFactionPanel* now = rowOf(computer);
        return now && now->getOwnRequest() == 3;
    })) << app->describePhases();
    EXPECT_EQ(serverData->getDiplomacyRequestStatus(local->id, computer), 6);
    EXPECT_EQ(app->getClientGameData()->getDiplomacyRequestStatus(local->id, computer), 3);
    war = dynamic_cast<Button*>(rowOf(computer)->findByName(DiplomacyFactionPanel::WAR_BUTTON));
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->getCaption()->getSourceText(), L"[war_requested]");
    EXPECT_TRUE(war->isToggled());

    // A gift of 50 choxid to Mekmeran: paid on the server, then on the client, and the bar shows it.
    Faction* serverLocal = serverData->getFaction(local->id);
    ASSERT_NE(serverLocal, nullptr);
    const float serverBefore = choxid(serverLocal);
    const float clientBefore = choxid(local);
    ASSERT_GE(serverBefore, 50.0f);
    command(diplomacy, "cmd_gift_mekmeran");
    ASSERT_TRUE(runScreensUntil([&] { return diplomacy->getGuildBar(1)->getExperience() == 50; }))
        << app->describePhases();
    EXPECT_FLOAT_EQ(choxid(serverLocal), serverBefore - 50.0f);
    EXPECT_FLOAT_EQ(choxid(local), clientBefore - 50.0f);
    EXPECT_EQ(serverLocal->guildsReputation[1], 50);
    EXPECT_EQ(local->guildsReputation[1], 50);
}

} // namespace
