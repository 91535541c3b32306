// The pre-battle screen and the battle HUD drawn from the shipped GUI files in a real window: the matte
// darkens what lies behind it, both battle panels show their system, sides and counts, a click with
// xdotool on the second panel's Ready sends that battle's ready message, and the HUD's headline carries
// the system and the clock. Then the road of a whole match in this process on the same window: the fleets
// meet and the round ends, the pre-battle screen darkens the view, a click on Ready takes the player into
// the battle, whose HUD alone lets it run and counts its time; the menu button opens the in-game menu over
// it, and once the battle is done the round goes on. The pictures are kept in the build folder
// ("battle-screens-window-test-*.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "app/ShaderSystemSetup.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Localization.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/ValueMessage.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/E2eEnvironment.h"
#include "gamedata/GamePhase.h"
#include "gui/ContentPane.h"
#include "gui/GuiControl.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "network/ServerBase.h"
#include "screens/BattleControl.h"
#include "screens/PreBattleControl.h"
#include "screens/ScreenHost.h"
#include "ships/BattleRecord.h"
#include "support/TestFiles.h"

#include "gui/window/GuiWindowRig.h"

namespace {

class BattleFeed : public ServerBase {
public:
    ~BattleFeed() override { mBattles.clear(); }
    void update(float) override {}
    BattleRecord* add(int id, int system, const std::set<int32_t>& factions)
    {
        records.push_back(std::make_unique<BattleRecord>(id, system, factions, false, 0.0f, -1.0f, false));
        mBattles[id] = records.back().get();
        return records.back().get();
    }
    std::vector<std::unique_ptr<BattleRecord>> records;
};

struct MatchHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return true;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return const_cast<PlayerProfile*>(&profile); }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return local; }
    GameData* getClientGameData() const override { return data; }
    ServerBase* getServerInterface() const override { return feed; }
    int32_t getCurrentBattleId() const override { return currentBattle; }
    void resumeBattle(int32_t id) override { resumed.push_back(id); }

    PlayerProfile profile;
    Faction* local = nullptr;
    GameData* data = nullptr;
    BattleFeed* feed = nullptr;
    int32_t currentBattle = -1;
    std::vector<int32_t> resumed;
};

struct ReadyLog : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            battles.push_back(value->value2);
        return false;
    }
    std::vector<int> battles;
};

// The game's three GUI index files, read from the install root as the loading steps read them.
bool loadGameGui(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays,
                 ChangeListener* listener, float scale)
{
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(VR_CONTENT_DIR) != 0)
        return false;
    GuiLoader::guiScale = scale;
    loadTranslations("loc\\translations.xml", "en_US");
    bool loaded = true;
    for (const char* index : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
        loaded = GuiLoader::loadIndex(index, elements, overlays, listener, scale) && loaded;
    return chdir(here) == 0 && loaded;
}

int brightness(const std::vector<int>& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

// The shipped GUI on a window of the reference size, with the screen manager on it.
class BattleScreensWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options = GuiWindowRig::shippedLook("BattleScreensWindowTest", "battle-screens-window-test.log");
        options.locations.push_back({std::string(VR_CONTENT_DIR) + "/gui/humans", "TEXTURES_GUI_HUMANS"});
        addLocations(options);
        ASSERT_TRUE(rig.open(options));
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadGameGui(elements, overlays, listener, scale);
        });
        manager = rig.manager;
        ScreenManager::getSingleton()->setGuiManager(manager);
    }

    // Further resource groups a test draws from.
    virtual void addLocations(GuiWindowRig::Options&) {}

    void TearDown() override
    {
        ScreenHost::set(nullptr);
        if (ScreenManager* screens = ScreenManager::getSingletonPtr())
            screens->setGuiManager(nullptr);
        ScreenManager::destroySingleton();
        rig.close();
    }

    GuiWindowRig rig;
    GuiManager* manager = nullptr;
};

class BattleScreensWindowTest : public BattleScreensWindow {
protected:
    void SetUp() override
    {
        BattleScreensWindow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto* galaxy = new GalaxyData(&data);
        galaxy->addStarsystem(new Starsystem(&data, 40, L"Tarsis"));
        galaxy->addStarsystem(new Starsystem(&data, 41, L"Korveth Drift"));
        data.setGalaxy(galaxy);
        const std::pair<int, const wchar_t*> factions[] = {{0, L"Reach"}, {1, L"Allied Guard"}, {2, L"Raiders"}};
        for (const auto& entry : factions) {
            auto* faction = new Faction(&data);
            faction->id = entry.first;
            faction->name = entry.second;
            data.addFaction(faction);
        }
        data.setDiplomacyStatus(0, 1, DIPLOMACY_ALLIANCE);
        data.setDiplomacyStatus(0, 2, DIPLOMACY_WAR);
        int unit = 100;
        for (int i = 0; i < 3; ++i)
            data.addSpaceUnit(new SpaceUnit(unit++, SPACEUNIT_SPACESHIP, 0, 40, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
        for (int i = 0; i < 5; ++i)
            data.addSpaceUnit(new SpaceUnit(unit++, SPACEUNIT_SPACESHIP, 2, 40, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), false);
        host.data = &data;
        host.local = data.getFaction(0);
        host.feed = &feed;
        ScreenHost::set(&host);
    }

    GameData data;
    BattleFeed feed;
    MatchHost host;
};

} // namespace

TEST_F(BattleScreensWindowTest, ThePanelsLieOnTheMatteAndReadyAndTheHeadlineAreDrawn)
{
    auto* preBattle = new PreBattleControl(manager, manager->getOverlay("PreBattle"));
    auto* hud = new BattleControl(manager, manager->getOverlay("Battle"));
    preBattle->init();
    hud->init();
    ReadyLog ready;
    preBattle->getBattleSender()->addReceiver(&ready, false);
    preBattle->buildBattlePanels(feed.add(3, 40, {0, 1, 2}));
    preBattle->buildBattlePanels(feed.add(4, 41, {0, 2}));

    manager->update(0.0f);
    rig.renderAndRead();
    const int before = brightness(rig.at(100, 400));
    ScreenManager::getSingleton()->showScreen("PreBattle");
    manager->update(0.0f);
    rig.calibrateMouse();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-prebattle.png");
    EXPECT_LT(brightness(rig.at(100, 400)), before * 3 / 4) << "the matte darkens the view";

    Panel* second = preBattle->getBattlePanel(4);
    ASSERT_NE(second, nullptr);
    VardaneContainer* found = second->findByName("BattleTemplate/Buttons/Ready");
    Panel* button = found ? found->asPanel() : nullptr;
    ASSERT_NE(button, nullptr);
    const GuiRect r = button->getScreenRect();
    EXPECT_GE(r.y, 140) << "inside the list";
    EXPECT_LE(r.y + r.h, 620) << "inside the frame";
    rig.moveMouse(r.x + r.w / 2, r.y + r.h / 2);
    rig.clickMouse();
    EXPECT_EQ(ready.battles, std::vector<int>{4});

    ScreenManager::getSingleton()->hideScreen("PreBattle");
    host.currentBattle = 3;
    feed.records.front()->state = BattleRecord::STATE_RUNNING;
    feed.records.front()->elapsed = 83.4f;
    ScreenManager::getSingleton()->showScreen("Battle");
    hud->update(0.05f);
    manager->update(0.0f);
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-hud.png");
    TextArea* headline = manager->getTextArea("Northpanel/Headline");
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ(headline->getSourceText(), L"Battle at Tarsis (01:23)");
    EXPECT_GT(rig.inkIn(headline->getScreenRect(), rig.at(headline->getScreenRect().x + 1, headline->getScreenRect().y + 1)), 40)
        << "the headline is inked";
    ScreenManager::getSingleton()->hideScreen("Battle");
}

namespace {

constexpr int ROAD_BUDGET = 800;  // frames a phase may stay unchanged
// "Done" as the battle view sends it: a faction-ready battle event from this client.
const int32_t kFactionReadyChannel = 3;
const int32_t kSentByClient = 5;

// A whole match in this process on the window: the host's own client against one computer faction, the
// screens from the loading steps' factory table on the shipped GUI, nothing acting for the player but the
// clicks and the round button.
class BattleScreensRoadWindowTest : public BattleScreensWindow {
protected:
    void SetUp() override
    {
        BattleScreensWindow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The views draw in viewports of their own on the window, the GUI over the one on screen.
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        shaders = true;
        manager->getRenderListener()->detach();
        rig.window->removeAllViewports();
        rig.viewport = nullptr;
        ASSERT_TRUE(environment.setUp()) << environment.error();
        match = std::make_unique<ComputerMatch>(environment);
        host().useEngineRoot(rig.root);
        host().createViewControllers();
        for (const char* name : {"MainBarAndButtons", "PreBattle", "Battle", "IngameMainMenu"}) {
            GuiControl* screen = Loader::screenConstructors().at(name)(manager, manager->getOverlay(name));
            ASSERT_NE(screen, nullptr) << name;
            screen->init();
        }
        screens = ScreenManager::getSingleton();
        preBattle = dynamic_cast<PreBattleControl*>(screens->getScreen("PreBattle"));
        hud = dynamic_cast<BattleControl*>(screens->getScreen("Battle"));
        ASSERT_NE(preBattle, nullptr);
        ASSERT_NE(hud, nullptr);
    }

    // Every group of the game's resources.cfg, as the application reads it at start.
    void addLocations(GuiWindowRig::Options& options) override
    {
        std::ifstream config(std::string(VR_CONTENT_DIR) + "/resources.cfg");
        std::string line;
        std::string group;
        while (std::getline(config, line)) {
            if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
                group = line.substr(1, line.size() - 2);
                continue;
            }
            const std::string key = "FileSystem=";
            if (group.empty() || line.rfind(key, 0) != 0)
                continue;
            std::string folder = line.substr(key.size());
            if (folder.front() != '/')
                folder = std::string(VR_CONTENT_DIR) + "/" + folder;
            const std::pair<std::string, std::string> location{folder, group};
            // The rig reads the shaders' own folder itself.
            const bool rigs = folder == std::string(VR_CONTENT_DIR) + "/media/shaders";
            if (!rigs && std::find(options.locations.begin(), options.locations.end(), location) == options.locations.end())
                options.locations.push_back(location);
        }
    }

    void TearDown() override
    {
        match.reset();
        environment.tearDown();
        if (shaders)
            ShaderSystemSetup::shutdown();
        BattleScreensWindow::TearDown();
    }

    E2eHost& host() { return match->host(); }
    Client& client() { return *host().getClient(); }

    // One frame of the application with its screens and GUI.
    void frame()
    {
        host().frame();
        screens->updateScreens(E2eHost::FRAME_SECONDS);
        manager->update(E2eHost::FRAME_SECONDS);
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
            if (unchanged > ROAD_BUDGET)
                return false;
        }
        return true;
    }
    std::wstring text(Panel* root, const char* id) const
    {
        VardaneContainer* found = root ? root->findByName(id) : nullptr;
        auto* area = found ? dynamic_cast<TextArea*>(found->asPanel()) : nullptr;
        return area ? area->getSourceText() : L"<missing>";
    }
    std::wstring headline() const { return text(manager->getElement("Northpanel"), "Northpanel/Headline"); }
    // A click with xdotool at the centre of the element, the GUI updated after it.
    void clickOn(Panel* element)
    {
        ASSERT_NE(element, nullptr);
        const GuiRect r = element->getScreenRect();
        rig.moveMouse(r.x + r.w / 2, r.y + r.h / 2);
        rig.clickMouse();
    }
    static int linesWith(const std::string& wanted)
    {
        int count = 0;
        for (const std::string& line : logFileLines("logNetwork.txt"))
            count += line.find(wanted) != std::string::npos ? 1 : 0;
        return count;
    }

    bool shaders = false;
    E2eEnvironment environment;
    std::unique_ptr<ComputerMatch> match;
    ScreenManager* screens = nullptr;
    PreBattleControl* preBattle = nullptr;
    BattleControl* hud = nullptr;
};

} // namespace

TEST_F(BattleScreensRoadWindowTest, FromTheRoundsEndThroughReadyAndTheRunningHudBackToTheRound)
{
    ASSERT_TRUE(match->start(1)) << match->error();
    ASSERT_EQ(match->computerFactions().size(), 1u);
    const int32_t own = client().getFactionId();
    const int32_t computer = match->computerFactions().front();
    const int ownShips = match->shipsOf(own);
    ASSERT_GT(ownShips, 0);
    ASSERT_TRUE(match->bringTogether(computer, own));
    // The player's copy learns where the own fleet is, as the arrival messages of its flight would tell it.
    for (const auto& entry : match->serverMatch().getSpaceUnits()) {
        SpaceUnit* copy = host().getClientGameData()->getSpaceUnit(entry.first);
        if (copy && entry.second->factionID == own) {
            copy->locationType = entry.second->locationType;
            copy->locationID = entry.second->locationID;
            copy->setPosition(entry.second->position);
        }
    }

    frame();
    rig.renderAndRead();
    const int before = brightness(rig.at(100, 400));
    // The main bar's round button: the round ends, the fleets meet.
    host().pressReadyButton();
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_BATTLE_MAIN && screens->isScreenActive("PreBattle"); }))
        << host().describePhases();
    ASSERT_EQ(preBattle->getBattlePanelCount(), 1u);
    ASSERT_EQ(client().mPendingBattles.size(), 1u);
    const int32_t battleId = client().mPendingBattles.front();
    Panel* panel = preBattle->getBattlePanel(battleId);
    ASSERT_NE(panel, nullptr);
    const BattleRecord* pending = client().getRemoteServer()->findBattle(battleId);
    ASSERT_NE(pending, nullptr);
    const Starsystem* system = host().getClientGameData()->getGalaxy()->getStarsystem(pending->starsystemId);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(text(panel, "BattleTemplate/SystemName"), system->name.substr(0, PreBattleControl::MAX_NAME_LENGTH));
    Panel* ownSide = nullptr;
    if (VardaneContainer* found = panel->findByName("BattleTemplate/PlayerBackground/Center"))
        ownSide = found->asPanel();
    ASSERT_NE(ownSide, nullptr);
    const std::string ownRow = "BattleFactionStatsPanel" + std::to_string(own);
    VardaneContainer* row = ownSide->findByName(ownRow);
    ASSERT_NE(row, nullptr) << "the own faction on the left";
    EXPECT_EQ(text(row->asPanel(), "BattleFactionStatsPanel/ShipsValue"), std::to_wstring(ownShips));

    rig.calibrateMouse();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-prebattle.png");
    EXPECT_LT(brightness(rig.at(100, 400)), before * 3 / 4) << "the matte darkens the view";

    // Ready, clicked: the server hears it and the battle is initialised.
    VardaneContainer* ready = panel->findByName("BattleTemplate/Buttons/Ready");
    ASSERT_NE(ready, nullptr);
    clickOn(ready->asPanel());
    const std::string heard = "SERVER: READY_TO_RUMBLE event received from client: " +
                              std::to_string(client().getClientId()) + " for battle " + std::to_string(battleId);
    ASSERT_TRUE(runUntil([&] { return linesWith(heard) >= 1; })) << host().describePhases();
    ASSERT_TRUE(runUntil([&] { return client().mCurrentBattle == battleId && screens->isScreenActive("Battle"); }))
        << host().describePhases();
    EXPECT_FALSE(screens->isScreenActive("PreBattle"));

    // Nothing but the HUD resumes the paused battle: it runs, and the headline's clock advances with it.
    BattleRecord* record = client().getRemoteServer()->findBattle(battleId);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(runUntil([&] { return record->state == BattleRecord::STATE_RUNNING && record->elapsed >= 1.0f; }))
        << host().describePhases();
    const std::wstring early = headline();
    EXPECT_EQ(early.rfind(L"Battle at " + system->name.substr(0, PreBattleControl::MAX_NAME_LENGTH), 0), 0u) << early;
    ASSERT_TRUE(runUntil([&] { return record->elapsed >= 3.0f; }));
    frame();
    EXPECT_NE(headline(), early) << "the clock advances";
    EXPECT_NE(headline().find(L" (00:03)"), std::wstring::npos) << headline();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-hud.png");

    // The menu button opens the in-game menu over the HUD; Continue closes it.
    clickOn(manager->getElement("Northpanel/Menu"));
    EXPECT_TRUE(screens->isScreenActive("IngameMainMenu"));
    EXPECT_TRUE(screens->isScreenActive("Battle"));
    // The menu pauses nothing: the battle runs on beneath it.
    const float atMenu = record->elapsed;
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_GT(record->elapsed, atMenu);
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-menu.png");
    clickOn(manager->getElement("IngameMainMenu/MainPanel/Continue"));
    EXPECT_FALSE(screens->isScreenActive("IngameMainMenu"));
    EXPECT_TRUE(screens->isScreenActive("Battle"));

    // "Done" as the battle view sends it once a side is gone: the HUD goes and the next round comes.
    ValueMessage done(MSG_BATTLE_VALUE, client().getClientId(), kSentByClient, own, battleId);
    client().getBattleSender().broadcast(done, kFactionReadyChannel);
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_STRATEGY_MAIN; })) << host().describePhases();
    EXPECT_FALSE(screens->isScreenActive("Battle"));
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u);
    EXPECT_TRUE(screens->isScreenActive("MainBarAndButtons")) << "the main bar shows the next round";
    for (int i = 0; i < 10; ++i)
        frame();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-next-round.png");
}
