// Into battle over a real server and client in one process: the pre-battle screen and the battle HUD from
// the loading steps' factory table on the shipped GUI files, the application (E2eHost) as their host. The
// host's fleet meets a computer's at war and the round ends: the battle gets one panel, its Ready reaches
// the server (157) and the initialisation (158) follows; after the start (161) the HUD alone asks for the
// resume, the server lets the battle run and the headline's clock moves; "done" ends it and the phase
// reaches battle_post.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Loader.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/ValueMessage.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/E2eEnvironment.h"
#include "gamedata/GamePhase.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "network/Server.h"
#include "screens/BattleControl.h"
#include "screens/PreBattleControl.h"
#include "ships/BattleRecord.h"
#include "support/ShippedGui.h"
#include "support/TestFiles.h"

namespace {

constexpr int BUDGET = 800;  // frames a phase may stay unchanged
const int32_t kFactionReadyChannel = 3;
const int32_t kSentByClient = 5;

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
        for (const char* name : {"PreBattle", "Battle"})
            Loader::screenConstructors().at(name)(gui, gui->getOverlay(name));
        screens = ScreenManager::getSingleton();
        preBattle = dynamic_cast<PreBattleControl*>(screens->getScreen("PreBattle"));
        hud = dynamic_cast<BattleControl*>(screens->getScreen("Battle"));
        ASSERT_NE(preBattle, nullptr);
        ASSERT_NE(hud, nullptr);
        preBattle->init();
        hud->init();
    }

    void TearDown() override
    {
        match.reset();
        shippedgui::releaseGui();
        environment.tearDown();
        shippedgui::release();
    }

    E2eHost& host() { return match->host(); }
    Client& client() { return *host().getClient(); }

    // One frame of the application with its screens, no script acting for the player.
    void frame()
    {
        host().frame();
        screens->updateScreens(E2eHost::FRAME_SECONDS);
    }
    bool runUntil(const std::function<bool()>& done)
    {
        int unchanged = 0;
        int phase = client().mPhase;
        while (!done()) {
            frame();
            if (!host().getClient())
                return false;
            unchanged = client().mPhase == phase ? unchanged + 1 : 0;
            phase = client().mPhase;
            if (unchanged > BUDGET)
                return false;
        }
        return true;
    }
    std::wstring headline() const
    {
        TextArea* area = gui->getTextArea("Northpanel/Headline");
        return area ? area->getSourceText() : L"<missing>";
    }

    E2eEnvironment environment;
    std::unique_ptr<ComputerMatch> match;
    GuiManager* gui = nullptr;
    ScreenManager* screens = nullptr;
    PreBattleControl* preBattle = nullptr;
    BattleControl* hud = nullptr;
};

TEST_F(BattleScreensMatch, TheScreensTakeTheHostFromReadyThroughTheFightToBattlePost)
{
    ASSERT_TRUE(match->start(1)) << match->error();
    ASSERT_EQ(match->computerFactions().size(), 1u);
    const int32_t own = client().getFactionId();
    const int32_t computer = match->computerFactions().front();
    ASSERT_TRUE(match->bringTogether(computer, own));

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

    // 161, then the HUD's resume: the server lets the battle run and the clock moves.
    const std::string resumed = "Server::BattleListenerResumeBattle() battle id " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return screens->isScreenActive("Battle") && linesWith(resumed) >= 1; }))
        << host().describePhases();
    BattleRecord* record = client().getRemoteServer()->findBattle(battleId);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(runUntil([&] { return record->state == BattleRecord::STATE_RUNNING && record->elapsed >= 2.0f; }));
    EXPECT_NE(headline().find(L"Battle at "), std::wstring::npos) << headline();
    EXPECT_NE(headline().find(L" (00:02)"), std::wstring::npos) << headline();
    for (int i = 0; i < 40; ++i)
        frame();
    EXPECT_EQ(linesWith(resumed), 1) << "one resume per activation";
    EXPECT_NE(headline().find(L" (00:04)"), std::wstring::npos) << headline();

    // "Done" as the battle view sends it: the battle ends and the phase goes on.
    ValueMessage done(MSG_BATTLE_VALUE, client().getClientId(), kSentByClient, own, battleId);
    client().getBattleSender().broadcast(done, kFactionReadyChannel);
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_BATTLE_POST || client().mPhase == PHASE_UPDATE ||
                                      client().mPhase == PHASE_STRATEGY_PRE_UPDATE; }))
        << host().describePhases();
    EXPECT_FALSE(screens->isScreenActive("Battle"));
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u) << "reset in battle_post";
}

} // namespace
