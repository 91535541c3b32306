// The report log over a real server and client in one process: the shipped GUI files on the recording
// renderer, the front end, the main bar, the diplomacy screen and the report log made by the loading
// steps' factory table, and the application (E2eHost) as their host. In a running skirmish a declaration
// of war on the computer comes back from the server as the log's line, written while the log is closed;
// the main bar's news button shows it, and the next round's refresh empties the open log. A research that
// finishes at the round's end is the next round's news, through that round, and gone at the one after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Loader.h"
#include "core/MessageDispatcher.h"
#include "core/Utilities.h"
#include "client/Client.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/GamePhase.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "missions/MissionManager.h"
#include "screens/DiplomacyControl.h"
#include "screens/DiplomacyFactionPanel.h"
#include "screens/ReportLogControl.h"
#include "statistics/StatisticsManager.h"
#include "support/ShippedGui.h"

namespace {

constexpr int BUDGET = 400;
const char* const kScreens[] = {"MainMenu", "Lobby", "LoadingScreen", "MainBarAndButtons", "Diplomacy", "ReportLog"};

class ReportLogRoad : public ::testing::Test {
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
        for (const char* name : kScreens)
            Loader::screenConstructors().at(name)(gui, gui->getOverlay(name));
        screens = ScreenManager::getSingleton();
        for (const char* name : kScreens)
            screens->getScreen(name)->init();
        log = dynamic_cast<ReportLogControl*>(screens->getScreen("ReportLog"));
        ASSERT_NE(log, nullptr) << "the factory makes the report log";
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

    bool runScreensUntil(const std::function<bool()>& done)
    {
        return app->runUntil(
            [&] {
                screens->updateScreens(E2eHost::FRAME_SECONDS);
                gui->update(E2eHost::FRAME_SECONDS);
                return done();
            },
            BUDGET);
    }

    // A new skirmish from the main menu, into its first strategy_main.
    void startSkirmish()
    {
        GuiControl* menu = screens->getScreen("MainMenu");
        command(menu, "mainmenu_singleplayer");
        command(menu, "singleplayer_new_skirmish");
        ASSERT_TRUE(app->getClient());
        ASSERT_TRUE(app->runUntilPhase(PHASE_PREGAME_LOBBY, BUDGET)) << app->describePhases();
        command(screens->getScreen("Lobby"), "ready");
        ASSERT_TRUE(app->runUntilPhase(PHASE_STRATEGY_MAIN, BUDGET)) << app->describePhases();
    }

    // The log's line of that id, null when there is none.
    TextArea* line(const std::string& id) const
    {
        for (VardaneContainer* child : log->getMainPanel()->getChildren())
            if (child->getId() == id)
                return dynamic_cast<TextArea*>(child);
        return nullptr;
    }

    E2eEnvironment environment;
    std::unique_ptr<E2eHost> app;
    GuiManager* gui = nullptr;
    ScreenManager* screens = nullptr;
    ReportLogControl* log = nullptr;
};

TEST_F(ReportLogRoad, AWarDeclarationIsTheRoundsNewsUntilTheNextRefresh)
{
    ASSERT_NO_FATAL_FAILURE(startSkirmish());

    Faction* local = app->getLocalFaction();
    ASSERT_NE(local, nullptr);
    int computer = -1;
    for (const auto& entry : app->getClientGameData()->getFactions())
        if (entry.first != local->id && !entry.second->InvisibleForDiplomacy)
            computer = entry.first;
    ASSERT_NE(computer, -1);
    const int firstRound = app->getClientGameData()->round;

    // Under a cease-fire the war button asks first; "YES" sends the declaration.
    app->getServerGameData()->setDiplomacyStatus(local->id, computer, 3);
    app->getClientGameData()->setDiplomacyStatus(local->id, computer, 3);
    auto* diplomacy = dynamic_cast<DiplomacyControl*>(screens->getScreen("Diplomacy"));
    ASSERT_NE(diplomacy, nullptr);
    diplomacy->invalidate();
    diplomacy->update(E2eHost::FRAME_SECONDS);
    DiplomacyFactionPanel* row = nullptr;
    for (VardaneContainer* child : gui->getElement(DiplomacyControl::FILL_PANEL)->getChildren())
        if (auto* candidate = dynamic_cast<DiplomacyFactionPanel*>(child); candidate && candidate->getFactionId() == computer)
            row = candidate;
    ASSERT_NE(row, nullptr);
    ActionEvent click("diplomacy_declare_war", -1, row->findByName(DiplomacyFactionPanel::WAR_BUTTON));
    row->handleAction(click);
    command(diplomacy, DiplomacyControl::WAR_DIALOG, "YES", computer);

    // The server's echo writes the line while the log is closed.
    const std::string id = "warDeclared" + std::to_string(local->id) + "-" + std::to_string(computer);
    ASSERT_TRUE(runScreensUntil([&] { return line(id) != nullptr; })) << app->describePhases();
    EXPECT_FALSE(screens->isScreenActive("ReportLog"));
    EXPECT_EQ(line(id)->getSourceText(), L"WAR HAS BEEN DECLARED BETWEEN " + std::to_wstring(local->id) + L" and " +
                                             std::to_wstring(computer));

    // The news button shows it; the round's end and the next round's refresh empty the open log.
    command(screens->getScreen("MainBarAndButtons"), "cmd_mainbar_reportlog");
    ASSERT_TRUE(screens->isScreenActive("ReportLog"));
    const int refreshes = app->timesSeen(PHASE_STRATEGY_PRE_REFRESH);
    command(screens->getScreen("MainBarAndButtons"), "mainbar/round");
    ASSERT_TRUE(runScreensUntil([&] { return app->timesSeen(PHASE_STRATEGY_PRE_REFRESH) > refreshes; }))
        << app->describePhases();
    ASSERT_TRUE(app->runUntilPhase(PHASE_STRATEGY_MAIN, BUDGET)) << app->describePhases();
    EXPECT_GT(app->getClientGameData()->round, firstRound);
    EXPECT_EQ(line(id), nullptr) << "the refresh emptied the log";
    EXPECT_TRUE(screens->isScreenActive("ReportLog")) << "emptied, not closed";
}

TEST_F(ReportLogRoad, AResearchFinishedAtTheRoundsEndIsTheNextRoundsNews)
{
    ASSERT_NO_FATAL_FAILURE(startSkirmish());
    Faction* served = app->getServerGameData()->getFaction(app->getLocalFaction()->id);
    ASSERT_NE(served, nullptr);
    std::vector<Technology*> open;
    served->getResearchableTechnologies(open);
    ASSERT_FALSE(open.empty()) << "something to research";
    Technology* technology = open.front();

    // The research screen's choice; the project lacks one point, so this round's end finishes it.
    MessageDispatcher researchScreen;
    researchScreen.addReceiver(&app->getClient()->getTechnologyReceiver(), false);
    TechnologyMessage choice(TechnologyMessage::FROM_SCREEN, technology->numberId);
    researchScreen.broadcast(choice, 0);
    ASSERT_TRUE(runScreensUntil([&] { return served->actualResearch == technology; }));
    served->researchProgress[technology] = technology->researchPoints - 1;

    const std::string id = "researchFinished" + std::to_string(technology->numberId);
    const int rounds = app->timesSeen(PHASE_STRATEGY_MAIN);
    command(screens->getScreen("MainBarAndButtons"), "mainbar/round");
    ASSERT_TRUE(runScreensUntil([&] { return app->timesSeen(PHASE_STRATEGY_MAIN) > rounds; })) << app->describePhases();
    ASSERT_NE(line(id), nullptr) << "the finished research is in the new round's News";
    EXPECT_EQ(line(id)->getSourceText(), L"RESEARCH_FINISHED ID: " + std::to_wstring(technology->numberId) +
                                             L" Name: " + utf8ToWide(technology->name));
    for (int frame = 0; frame < 40; ++frame) {
        app->frame();
        screens->updateScreens(E2eHost::FRAME_SECONDS);
    }
    EXPECT_NE(line(id), nullptr) << "it stays through the round";

    // The round after: the refresh takes it away.
    command(screens->getScreen("MainBarAndButtons"), "mainbar/round");
    ASSERT_TRUE(runScreensUntil([&] { return app->timesSeen(PHASE_STRATEGY_MAIN) > rounds + 1; }))
        << app->describePhases();
    EXPECT_EQ(line(id), nullptr) << "the next round's refresh emptied it";
}

} // namespace
