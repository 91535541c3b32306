// Into battle over a real server and client in one process: the pre-battle screen, the battle HUD and the
// in-game menu from the loading steps' factory table on the shipped GUI files, the application (E2eHost) as
// their host, and no script acting for the player. The host's fleet meets a computer's at war and the round
// ends: the battle gets one panel, its Ready reaches the server (157) and the initialisation (158) follows;
// after the start (161) the HUD alone asks for the resume, the server lets the battle run and the headline
// counts the combat turn down; the battle ends by itself and the phase reaches battle_post. A mission's
// battle runs the same way without a pre-battle screen, a menu left open does not cover either, and a
// battle of unarmed ships ends at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Loader.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/ValueMessage.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/E2eEnvironment.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GamePhase.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/Server.h"
#include "screens/BattleControl.h"
#include "screens/PreBattleControl.h"
#include "ships/BattleRecord.h"
#include "support/ShippedGui.h"
#include "support/TestFiles.h"

namespace {

constexpr int BUDGET = 800;  // frames a phase may stay unchanged
// A whole combat turn (three minutes at 20 frames a second) and some.
constexpr int FIGHT_BUDGET = 4000;

int linesWith(const std::string& text)
{
    int count = 0;
    for (const std::string& line : logFileLines("logNetwork.txt"))
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class BattleScreensMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(environment.setUp()) << environment.error();
        gui = shippedgui::load();
        if (HasFailure())
            return;
        // The application first: it installs itself as the screens' host.
        match = std::make_unique<ComputerMatch>(environment);
        for (const char* name : {"PreBattle", "Battle", "IngameMainMenu"})
            Loader::screenConstructors().at(name)(gui, gui->getOverlay(name));
        screens = ScreenManager::getSingleton();
        preBattle = dynamic_cast<PreBattleControl*>(screens->getScreen("PreBattle"));
        hud = dynamic_cast<BattleControl*>(screens->getScreen("Battle"));
        ASSERT_NE(preBattle, nullptr);
        ASSERT_NE(hud, nullptr);
        preBattle->init();
        hud->init();
        if (GuiControl* menu = screens->getScreen("IngameMainMenu"))
            menu->init();
    }

    void TearDown() override
    {
        match.reset();
        MissionManager::getSingleton()->setMission(nullptr);
        shippedgui::releaseGui();
        environment.tearDown();
        shippedgui::release();
    }

    E2eHost& host() const { return match->host(); }
    Client& client() { return *host().getClient(); }

    // One frame of the application with its screens, no script acting for the player.
    void frame()
    {
        host().frame();
        screens->updateScreens(E2eHost::FRAME_SECONDS);
    }
    bool runUntil(const std::function<bool()>& done, int budget = BUDGET)
    {
        int unchanged = 0;
        int phase = client().mPhase;
        while (!done()) {
            frame();
            if (!host().getClient())
                return false;
            unchanged = client().mPhase == phase ? unchanged + 1 : 0;
            phase = client().mPhase;
            if (unchanged > budget)
                return false;
        }
        return true;
    }
    std::wstring headline() const
    {
        TextArea* area = gui->getTextArea("Northpanel/Headline");
        return area ? area->getSourceText() : L"<missing>";
    }
    // The seconds of the headline's " (mm:ss)"; -1 when it has none.
    int headlineSeconds() const
    {
        const std::wstring text = headline();
        const size_t open = text.rfind(L" (");
        const size_t colon = text.rfind(L':');
        if (open == std::wstring::npos || colon == std::wstring::npos || colon < open)
            return -1;
        try {
            return std::stoi(text.substr(open + 2, colon - open - 2)) * 60 + std::stoi(text.substr(colon + 1, 2));
        } catch (...) {
            return -1;
        }
    }
    bool pastBattleMain()
    {
        const int phase = client().mPhase;
        return phase == PHASE_BATTLE_POST || phase == PHASE_UPDATE || phase == PHASE_STRATEGY_PRE_UPDATE ||
               phase == PHASE_STRATEGY_PRE_REFRESH || phase == PHASE_STRATEGY_MAIN;
    }
    int combatTurn() const
    {
        const GameCreationParameters* parameters = host().getServer()->getGameCreationParameters();
        return parameters ? parameters->gameSettings.combatTurnLength : 0;
    }
    // The host's and a computer's fleets in one system at war, the round ended by the round button.
    void meetAndEndTheRound(int32_t& own, int32_t& computer)
    {
        ASSERT_TRUE(match->start(1)) << match->error();
        ASSERT_EQ(match->computerFactions().size(), 1u);
        own = client().getFactionId();
        computer = match->computerFactions().front();
        ASSERT_TRUE(match->bringTogether(computer, own));
    }
    BattleRecord* clientRecord(int32_t battleId) { return client().getRemoteServer()->findBattle(battleId); }
    const BattleRecord* serverRecord(int32_t battleId) const
    {
        const auto& battles = host().getServer()->getBattles();
        const auto found = battles.find(battleId);
        return found == battles.end() ? nullptr : found->second;
    }
    void menuOpenThenTheBattleRuns(bool mission);

    E2eEnvironment environment;
    std::unique_ptr<ComputerMatch> match;
    GuiManager* gui = nullptr;
    ScreenManager* screens = nullptr;
    PreBattleControl* preBattle = nullptr;
    BattleControl* hud = nullptr;
};

TEST_F(BattleScreensMatch, TheScreensTakeTheHostFromReadyThroughTheFightToBattlePost)
{
    int32_t own = -1;
    int32_t computer = -1;
    ASSERT_NO_FATAL_FAILURE(meetAndEndTheRound(own, computer));
    ASSERT_GT(combatTurn(), 60);

    host().pressReadyButton();
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_BATTLE_MAIN && screens->isScreenActive("PreBattle"); }))
        << host().describePhases();
    ASSERT_EQ(preBattle->getBattlePanelCount(), 1u) << "one battle, one panel";
    ASSERT_EQ(client().mPendingBattles.size(), 1u);
    const int32_t battleId = client().mPendingBattles.front();
    Panel* panel = preBattle->getBattlePanel(battleId);
    ASSERT_NE(panel, nullptr);
    VardaneContainer* ready = panel->findByName("BattleTemplate/Buttons/Ready");
    ASSERT_NE(ready, nullptr);

    // Ready as the button fires it: the server hears it, and the initialisation follows.
    ActionEvent press("ready", battleId, ready);
    preBattle->handleAction(press);
    const std::string heard = "SERVER: READY_TO_RUMBLE event received from client: " +
                              std::to_string(client().getClientId()) + " for battle " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return linesWith(heard) >= 1; })) << host().describePhases();
    ASSERT_TRUE(runUntil([&] { return client().mCurrentBattle == battleId; })) << "no 158";
    EXPECT_FALSE(screens->isScreenActive("PreBattle"));

    // 161, then the HUD's resume: the server lets the battle run and the clock counts the combat turn down.
    const std::string resumed = "Server::BattleListenerResumeBattle() battle id " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return screens->isScreenActive("Battle") && linesWith(resumed) >= 1; }))
        << host().describePhases();
    BattleRecord* record = clientRecord(battleId);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->timeLimit, static_cast<float>(combatTurn())) << "the combat turn is the battle's time";
    ASSERT_TRUE(runUntil([&] { return record->state == BattleRecord::STATE_RUNNING && record->elapsed >= 2.0f; }));
    frame();
    EXPECT_NE(headline().find(L"Battle at "), std::wstring::npos) << headline();
    const int early = headlineSeconds();
    EXPECT_EQ(early, combatTurn() - 3) << headline();
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(linesWith(resumed), 1) << "one resume per activation";
    EXPECT_EQ(headlineSeconds(), early - 2) << headline();

    // Nobody sends "done": the battle ends by itself (one side gone, or its turn over) and the phase goes on.
    const std::string ended = "SERVER: END_BATTLE event fired for battle " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return linesWith(ended) >= 1; }, FIGHT_BUDGET)) << host().describePhases();
    ASSERT_TRUE(runUntil([&] { return pastBattleMain(); })) << host().describePhases();
    EXPECT_FALSE(screens->isScreenActive("Battle"));
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u) << "reset in battle_post";
}

// The in-game menu open as the round ends: it is taken away, so the skirmish's pre-battle screen shows and
// takes Ready; a mission's battle (no pre-battle screen, no time limit) runs without a P, its clock counting
// the fighting time.
void BattleScreensMatch::menuOpenThenTheBattleRuns(bool mission)
{
    int32_t own = -1;
    int32_t computer = -1;
    ASSERT_NO_FATAL_FAILURE(meetAndEndTheRound(own, computer));
    if (mission) {
        auto* running = new Mission();
        running->id = "kelvar-picket-like";
        MissionManager::getSingleton()->setMission(running);
    }
    screens->showScreen("IngameMainMenu");
    ASSERT_TRUE(screens->isScreenActive("IngameMainMenu"));

    host().pressReadyButton();
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_BATTLE_MAIN; })) << host().describePhases();
    frame();
    EXPECT_FALSE(screens->isScreenActive("IngameMainMenu")) << "the menu still lies over the battle";
    ASSERT_EQ(client().mPendingBattles.size(), 1u);
    const int32_t battleId = client().mPendingBattles.front();
    EXPECT_EQ(screens->isScreenActive("PreBattle"), !mission);
    if (!mission) {
        Panel* panel = preBattle->getBattlePanel(battleId);
        ASSERT_NE(panel, nullptr);
        ActionEvent press("ready", battleId, panel->findByName("BattleTemplate/Buttons/Ready"));
        preBattle->handleAction(press);
    }
    ASSERT_TRUE(runUntil([&] { return client().mCurrentBattle == battleId && screens->isScreenActive("Battle"); }))
        << host().describePhases();
    BattleRecord* record = clientRecord(battleId);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->isMission, mission);
    ASSERT_TRUE(runUntil([&] { return record->state == BattleRecord::STATE_RUNNING && record->elapsed >= 2.0f; }))
        << "the battle stands still after its start; state " << record->state;
    frame();
    if (mission)
        EXPECT_EQ(headlineSeconds(), 2) << headline();
    else
        EXPECT_EQ(headlineSeconds(), combatTurn() - 3) << headline();
    const BattleRecord* served = serverRecord(battleId);
    ASSERT_NE(served, nullptr);
    EXPECT_GT(served->elapsed, 1.5f) << "the server's battle does not run";
}

TEST_F(BattleScreensMatch, AMenuLeftOpenGivesWayToThePreBattleScreenAndReadyLetsTheBattleRun)
{
    menuOpenThenTheBattleRuns(false);
}

TEST_F(BattleScreensMatch, AMissionBattleRunsAfterItsStartWithoutAPauseKeyAndAMenuLeftOpenGivesWay)
{
    menuOpenThenTheBattleRuns(true);
}

// Colony ships of two factions at war meet: nobody can hurt anybody, so the battle ends at its first step
// instead of holding every player for the whole combat turn.
TEST_F(BattleScreensMatch, ABattleOfUnarmedShipsEndsAtOnce)
{
    int32_t own = -1;
    int32_t computer = -1;
    ASSERT_NO_FATAL_FAILURE(meetAndEndTheRound(own, computer));
    for (const auto& entry : match->serverMatch().getSpaceUnits()) {
        SpaceUnit* unit = entry.second;
        if (unit && unit->unitType == SPACEUNIT_SPACESHIP && (unit->factionID == own || unit->factionID == computer))
            unit->commandMask &= ~(1u << UNITCOMMAND_ATTACK);
    }
    host().pressReadyButton();
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_BATTLE_MAIN && screens->isScreenActive("PreBattle"); }))
        << host().describePhases();
    const int32_t battleId = client().mPendingBattles.front();
    ActionEvent press("ready", battleId, preBattle->getBattlePanel(battleId)->findByName("BattleTemplate/Buttons/Ready"));
    preBattle->handleAction(press);
    const std::string ended = "SERVER: END_BATTLE event fired for battle " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return linesWith(ended) >= 1; })) << host().describePhases();
    const BattleRecord* served = serverRecord(battleId);
    ASSERT_NE(served, nullptr);
    EXPECT_LT(served->elapsed, 1.0f) << "an unarmed battle ran on";
    ASSERT_TRUE(runUntil([&] { return pastBattleMain(); })) << host().describePhases();
}

} // namespace
