// The pre-battle screen and the battle HUD drawn from the shipped GUI files in a real window: the matte
// darkens what lies behind it, both battle panels show their system, sides and counts, a click with
// xdotool on the second panel's Ready sends that battle's ready message, and the HUD's headline carries
// the system and the clock. Then the road of a whole match in this process on the same window: the fleets
// meet and the round ends, the pre-battle screen darkens the view, a click on Ready takes the player into
// the battle, whose HUD alone lets it run and counts its combat turn down; the menu button opens the in-game
// menu over it, shots fly and the battle ends by itself once the raiders are gone, and the round goes on. Last, a battle the e2e harness's script fights, seen in
// the battle view: shots, beams, hits, a ship's burst, its hull's explosion and its wreck. The pictures are kept in the build folder
// ("battle-screens-window-test-*.png", "battle-view-window-test-*.png"). Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <OgreBillboardChain.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreFrameListener.h>
#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include "app/Loader.h"
#include "audio/AudioSystem.h"
#include "audio/AudioSystemSetup.h"
#include "audio/sound/SoundChannel.h"
#include "audio/sound/SoundManager.h"
#include "audio/sound/TimedSoundCue.h"
#include "core/SoundCategory.h"
#include "app/ShaderSystemSetup.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Localization.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/ValueMessage.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "network/Server.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "e2e/support/BattleScript.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/GamePhase.h"
#include "gui/Button.h"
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
#include "scene/CameraControl.h"
#include "scene/EffectSpawn.h"
#include "scene/ParticleLayerSystem.h"
#include "scene/SceneController.h"
#include "scene/StargateVisual.h"
#include "scene/ScreenProjection.h"
#include "ships/BattleRecord.h"
#include "ships/SoundRunningTime.h"
#include "ships/ExplosionTemplate.h"
#include "starsystem/BeamChainVisual.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "starsystem/Scene3D.h"
#include "starsystem/SpaceshipVisual.h"
#include "starsystem/WeaponModel.h"
#include "starsystem/WreckVisual.h"
#include "statistics/screens/BattleLogControl.h"
#include "support/TestFiles.h"

#include "gui/window/GuiWindowRig.h"
#include "GuiAudit.h"
#include "window/WaveCapture.h"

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
        // The planets' look, as the application's start reads it (without it a planet shows the whole
        // surface atlas for each of its tiles).
        ASSERT_TRUE(host().loadPlanetAppearance());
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

    // One frame of the application with its view, screens and GUI.
    void frame()
    {
        if (scripted)
            match->frame();
        else
            host().frame();
        GameData* data = host().getClientGameData();
        // With the views run in full, the audio tick and the view's camera too, as the application's frame has.
        if (viewsRun)
            if (AudioSystem* audio = AudioSystem::getSingleton())
                audio->tick();
        // The view's part of the application's frame: the dead visuals go, the scene steps (the camera stays
        // where the test puts it unless the views run in full), and the engine's frame events advance its
        // controllers and particles as its render loop does.
        if (Scene* scene = host().getCurrentScene())
            scene->removeDeadObjects();
        if (viewsRun)
            if (SceneController* controller = host().getSceneController(host().getCurrentSceneType()))
                controller->update(E2eHost::FRAME_SECONDS, data);
        if (Scene* scene = host().getCurrentScene())
            scene->update(E2eHost::FRAME_SECONDS, data);
        Ogre::FrameEvent event{E2eHost::FRAME_SECONDS, E2eHost::FRAME_SECONDS};
        rig.root->_fireFrameStarted(event);
        rig.root->_fireFrameRenderingQueued(event);
        rig.root->_fireFrameEnded(event);
        screens->updateScreens(E2eHost::FRAME_SECONDS);
        manager->update(E2eHost::FRAME_SECONDS);
    }
    bool runUntil(const std::function<bool()>& done, int budget = ROAD_BUDGET)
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
    std::wstring text(Panel* root, const char* id) const
    {
        VardaneContainer* found = root ? root->findByName(id) : nullptr;
        auto* area = found ? dynamic_cast<TextArea*>(found->asPanel()) : nullptr;
        return area ? area->getSourceText() : L"<missing>";
    }
    std::wstring headline() const { return text(manager->getElement("Northpanel"), "Northpanel/Headline"); }
    // The player's copy learns where the own fleet is, as the arrival messages of its flight would tell it.
    void learnOwnPlaces(int32_t own)
    {
        for (const auto& entry : match->serverMatch().getSpaceUnits()) {
            SpaceUnit* copy = host().getClientGameData()->getSpaceUnit(entry.first);
            if (copy && entry.second->factionID == own) {
                copy->locationType = entry.second->locationType;
                copy->locationID = entry.second->locationID;
                copy->setPosition(entry.second->position);
            }
        }
    }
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

    // Into a running battle, seen from above the fight (the members below are set on the way).
    void enterTheFight();

    bool shaders = false;
    // The e2e harness's script acts for the player in each frame (the lobby, the round button, the battles).
    bool scripted = false;
    // Frames also run the audio tick and the current view's controller and scene, as the application's do.
    bool viewsRun = false;
    bool met = false;
    int32_t own = -1, computer = -1;
    Scene3D* view = nullptr;
    BattleRecord* record = nullptr;
    CameraControl* camera = nullptr;
    Ogre::Vector3 middle = Ogre::Vector3::ZERO;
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
    // The raiders come in badly damaged, so the fight is over within a part of the combat turn.
    for (const auto& entry : match->serverMatch().getSpaceUnits())
        if (entry.second->unitType == SPACEUNIT_SPACESHIP && entry.second->factionID == computer)
            entry.second->hitpoints = std::max(1, entry.second->hitpointsmax / 20);
    learnOwnPlaces(own);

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
    GuiAudit::auditInProcess("battle-prebattle", GuiWindowRig::REFERENCE_WIDTH, GuiWindowRig::REFERENCE_HEIGHT);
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
    // The clock counts the match's combat turn down.
    const GameCreationParameters* parameters = host().getServer()->getGameCreationParameters();
    ASSERT_NE(parameters, nullptr);
    const int32_t left = parameters->gameSettings.combatTurnLength - 4;
    EXPECT_NE(headline().find(BattleControl::formatTimePart(left)), std::wstring::npos) << headline();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-hud.png");
    GuiAudit::auditInProcess("battle-hud", GuiWindowRig::REFERENCE_WIDTH, GuiWindowRig::REFERENCE_HEIGHT);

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

    // Nobody sends "done": shots fly, the raiders go, the battle ends by itself, the HUD goes and the next
    // round comes.
    size_t mostShots = 0;
    const std::string ended = "SERVER: END_BATTLE event fired for battle " + std::to_string(battleId);
    ASSERT_TRUE(runUntil(
        [&] {
            if (auto* shown = dynamic_cast<Scene3D*>(host().getCurrentScene()))
                mostShots = std::max(mostShots, shown->getBeams().size());
            return linesWith(ended) >= 1;
        },
        4000))
        << host().describePhases();
    EXPECT_GT(mostShots, 0u) << "no shot was drawn";
    EXPECT_EQ(match->shipsOf(computer), 0) << "the battle ended with both sides left, before its turn was over";
    ASSERT_TRUE(runUntil([&] { return client().mPhase == PHASE_STRATEGY_MAIN; })) << host().describePhases();
    EXPECT_FALSE(screens->isScreenActive("Battle"));
    EXPECT_EQ(preBattle->getBattlePanelCount(), 0u);
    EXPECT_TRUE(screens->isScreenActive("MainBarAndButtons")) << "the main bar shows the next round";
    for (int i = 0; i < 10; ++i)
        frame();
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-screens-window-test-road-next-round.png");
}

namespace {

// A generous bound on the frames until the battle's first loss (the script gives up after 120 s).
constexpr int BATTLE_FRAMES = 2400;
// Frames with shots in which the beams are looked at, until one shows its colour.
constexpr int FIRE_LOOKS = 40;
// Points of a beam's line on screen, and of those where it is drawn, enough to judge its colour by.
constexpr size_t MIN_BEAM_POINTS = 8;
constexpr int MIN_DRAWN_POINTS = 4;
// Where the camera looks at the fight from: above and behind its middle.
constexpr float CAMERA_HEIGHT = 130.0f;
constexpr float CAMERA_DISTANCE = 170.0f;
// Where the fleets meet from the place they gathered at (a planet lies there).
const Ogre::Vector3 OFF_THE_PLANET(450.0f, 0.0f, 0.0f);

// The beam colour of the humans' beam template (0.3, 0.6, 1) added over the dark view: blue well above red.
bool beamBlue(const std::vector<int>& rgb) { return rgb[2] >= 120 && rgb[2] >= rgb[0] + 40; }

// Whether a world point lies in front of the camera and inside the picture.
bool onScreen(const Ogre::Vector3& point, const Ogre::Camera* camera, std::pair<int, int>& at)
{
    const Ogre::Vector3 eye = camera->getViewMatrix() * point;
    if (eye.z >= -camera->getNearClipDistance())
        return false;
    at = projectToScreen(point, camera);
    return at.first >= 2 && at.second >= 2 && at.first < GuiWindowRig::REFERENCE_WIDTH - 2 &&
           at.second < GuiWindowRig::REFERENCE_HEIGHT - 2;
}

// Points of a beam chain's line as it is drawn (its first and last element through its node) that lie on
// screen: 40 along the line, the ends left out (a hull may lie there).
std::vector<std::pair<int, int>> beamLineOnScreen(const BeamChainVisual& beam, const Ogre::Camera* camera)
{
    std::vector<std::pair<int, int>> points;
    const Ogre::BillboardChain* chain = beam.getChain();
    const Ogre::SceneNode* node = beam.getBeamNode();
    if (beam.isDead() || !chain || !node || chain->getNumChainElements(0) < 2)
        return points;
    const Ogre::Affine3& world = node->_getFullTransform();
    const Ogre::Vector3 from = world * chain->getChainElement(0, 0).position;
    const Ogre::Vector3 to = world * chain->getChainElement(0, chain->getNumChainElements(0) - 1).position;
    for (int step = 2; step <= 38; ++step) {
        std::pair<int, int> at;
        if (onScreen(from + (to - from) * (step / 40.0f), camera, at))
            points.push_back(at);
    }
    return points;
}

// What one frame of the battle view holds.
struct BattleSight {
    size_t bullets = 0;
    std::vector<const BeamChainVisual*> beams;  // the ships' beams being shown
    int shipsHit = 0;                 // ships showing an impact or a shield flash (the "Impact" effects)
    int shipsBursting = 0;            // ships whose loss shows: their destruction sequence's explosions
    std::vector<const MeshExplosionSFXObject*> hullsBursting;  // destroyed hulls flying apart in the view
    std::vector<const WreckVisual*> wrecks;                    // wrecks with their part's model

    static BattleSight of(Scene3D& view)
    {
        BattleSight sight;
        sight.bullets = view.getBeams().size();
        for (const PooledEffect* effect : view.getPooledEffects())
            if (auto* hull = dynamic_cast<const MeshExplosionSFXObject*>(effect))
                if (!hull->isDead() && hull->isAttached())
                    sight.hullsBursting.push_back(hull);
        for (const auto& entry : view.getObjectsById()) {
            if (auto* wreck = dynamic_cast<const WreckVisual*>(entry.second))
                if (!wreck->isDead() && wreck->getEntity())
                    sight.wrecks.push_back(wreck);
            auto* ship = dynamic_cast<SpaceshipVisual*>(entry.second);
            if (!ship)
                continue;
            bool hit = false;
            for (const auto& effect : ship->getEffects())
                hit = hit || (effect.second && effect.first->source &&
                              effect.first->source->id.find("/Explosion/Impact") != std::string::npos);
            sight.shipsHit += hit ? 1 : 0;
            bool burning = false;
            for (const auto& effect : ship->getEffects())
                burning = burning || effect.second;
            sight.shipsBursting += ship->isDestructionHandled() && burning ? 1 : 0;
            for (const auto& weapon : ship->getWeaponModels())
                if (weapon && weapon->beamVisual)
                    sight.beams.push_back(weapon->beamVisual);
        }
        return sight;
    }
};

// How many pixels in the square of half size `half` around the node's place on screen change when the node
// is hidden: what it draws there. The first picture is kept as `savedAs`.
int pixelsDrawnBy(GuiWindowRig& rig, Ogre::SceneNode* node, const Ogre::Camera* camera, const std::string& savedAs,
                  int half = 60)
{
    std::pair<int, int> at;
    if (!node || !onScreen(node->_getDerivedPosition(), camera, at))
        return 0;
    rig.renderAndRead(savedAs);
    std::vector<std::vector<int>> shown;
    for (int y = at.second - half; y < at.second + half; ++y)
        for (int x = at.first - half; x < at.first + half; ++x)
            if (x >= 0 && y >= 0 && x < GuiWindowRig::REFERENCE_WIDTH && y < GuiWindowRig::REFERENCE_HEIGHT)
                shown.push_back(rig.at(x, y));
    node->setVisible(false, true);
    rig.renderAndRead();
    node->setVisible(true, true);
    int drawn = 0;
    size_t i = 0;
    for (int y = at.second - half; y < at.second + half; ++y)
        for (int x = at.first - half; x < at.first + half; ++x)
            if (x >= 0 && y >= 0 && x < GuiWindowRig::REFERENCE_WIDTH && y < GuiWindowRig::REFERENCE_HEIGHT) {
                const std::vector<int>& before = shown[i++];
                const std::vector<int> now = rig.at(x, y);
                drawn += std::abs(before[0] - now[0]) + std::abs(before[1] - now[1]) + std::abs(before[2] - now[2]) > 30;
            }
    return drawn;
}

// Of the points where the beam is drawn (those that change when its node is hidden: a part may run inside
// a hull), how many there are and how many have the beam's colour within two pixels. Renders twice.
std::pair<int, int> beamPointsDrawn(GuiWindowRig& rig, const BeamChainVisual& beam,
                                    const std::vector<std::pair<int, int>>& points)
{
    std::vector<bool> blue;
    std::vector<std::vector<int>> shown;
    for (const auto& point : points) {
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = beamBlue(rig.at(point.first + dx, point.second + dy));
        blue.push_back(found);
        shown.push_back(rig.at(point.first, point.second));
    }
    beam.getBeamNode()->setVisible(false, true);
    rig.renderAndRead();
    beam.getBeamNode()->setVisible(true, true);
    int drawn = 0, drawnBlue = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::vector<int> hidden = rig.at(points[i].first, points[i].second);
        const int change = std::abs(shown[i][0] - hidden[0]) + std::abs(shown[i][1] - hidden[1]) +
                           std::abs(shown[i][2] - hidden[2]);
        if (change > 30) {
            ++drawn;
            drawnBlue += blue[i] ? 1 : 0;
        }
    }
    rig.renderAndRead();
    return {drawn, drawnBlue};
}

} // namespace

// The road into a running battle that the e2e harness's script fights: the fleets brought together off the
// planet (the raiders badly damaged, so losses come soon), the battle view shown with its HUD, the camera
// placed above and behind the fleets' middle, looking at it.
void BattleScreensRoadWindowTest::enterTheFight()
{
    ASSERT_TRUE(match->start(1)) << match->error();
    ASSERT_EQ(match->computerFactions().size(), 1u);
    own = client().getFactionId();
    computer = match->computerFactions().front();
    met = false;
    match->script().strategyMain = [this](int) { return met; };
    ASSERT_TRUE(match->bringTogether(computer, own));
    // The raiders come in badly damaged, so the fight sees its first losses well within the script's time,
    // and both fleets meet off the planet they gathered at, in open space.
    for (const auto& entry : match->serverMatch().getSpaceUnits()) {
        SpaceUnit* ship = entry.second;
        if (ship->unitType != SPACEUNIT_SPACESHIP || (ship->factionID != computer && ship->factionID != own))
            continue;
        if (ship->factionID == computer)
            ship->hitpoints = std::max(1, ship->hitpointsmax / 20);
        ship->setPosition(ship->position + OFF_THE_PLANET);
    }
    learnOwnPlaces(own);
    met = true;
    scripted = true;

    ASSERT_TRUE(runUntil([&] {
        view = dynamic_cast<Scene3D*>(host().getCurrentScene());
        const int32_t battle = match->script().battles().currentBattle();
        record = battle >= 0 ? client().getRemoteServer()->findBattle(battle) : nullptr;
        return view && view->isBattle() && record && record->state == BattleRecord::STATE_RUNNING;
    })) << host().describePhases();
    EXPECT_TRUE(screens->isScreenActive("Battle"));
    // The player's look over the fight: the camera above and behind the fleets' middle, looking at it.
    SceneController* controller = host().getSceneController(host().getCurrentSceneType());
    camera = controller ? controller->getCameraControl() : nullptr;
    ASSERT_NE(camera, nullptr);
    middle = Ogre::Vector3::ZERO;
    int fighting = 0;
    for (const auto& entry : view->getObjectsById())
        if (dynamic_cast<SpaceshipVisual*>(entry.second)) {
            middle += entry.second->getPosition();
            ++fighting;
        }
    ASSERT_GT(fighting, 0);
    middle /= float(fighting);
    camera->setPositionAndLookAt(middle + Ogre::Vector3(0.0f, CAMERA_HEIGHT, CAMERA_DISTANCE), middle);
    rig.calibrateMouse();
    rig.moveMouse(1200, 700);
}

// The battle itself in the view, driven by the e2e harness's battle script (ready, resume, an attack order
// for every own ship), the camera placed over the fight: bullets and beams are drawn, the ships hit show
// their impacts and shield flashes, a destroyed ship's destruction sequence bursts, its hull flies apart in
// the mesh explosion and its wreck stays behind, burning. The pictures: "battle-view-window-test-fire.png"
// (the beam's colour checked where it is drawn along its line), "-hits.png", "-burst.png", and close looks at
// the explosion and the wreck, "-explosion.png" and "-wreck.png" (the pixels each draws: those that change
// when it is hidden).
TEST_F(BattleScreensRoadWindowTest, TheRunningBattleDrawsShotsBeamsHitsBurstsAndWrecks)
{
    enterTheFight();
    if (HasFatalFailure())
        return;

    bool fireShot = false, hitsShot = false, burstShot = false, explosionShot = false, wreckShot = false;
    size_t mostBullets = 0;
    int bluestBeam = 0, bluestOf = 1;
    int mostShipsHit = 0;
    size_t explosionEffects = 0;
    int explosionPixels = 0, wreckPixels = 0, wreckEffects = 0;
    int wreckFrames = 0;  // frames since a wreck first showed
    // A close look at one thing, the camera put back after it.
    const auto closeLook = [&](Ogre::SceneNode* node, float distance, const std::string& file) {
        const Ogre::Vector3 at = node->_getDerivedPosition();
        camera->setPositionAndLookAt(at + Ogre::Vector3(0.0f, distance * 0.5f, distance), at);
        const int drawn = pixelsDrawnBy(rig, node, view->getCamera(), file);
        camera->setPositionAndLookAt(middle + Ogre::Vector3(0.0f, CAMERA_HEIGHT, CAMERA_DISTANCE), middle);
        return drawn;
    };
    int frames = 0;
    int fireLooks = 0;
    const auto done = [&] {
        return fireShot && (bluestBeam * 2 >= bluestOf || fireLooks >= FIRE_LOOKS) && hitsShot && burstShot &&
               explosionShot && wreckShot;
    };
    for (; frames < BATTLE_FRAMES && !done(); ++frames) {
        frame();
        if (!host().getClient() || client().mPhase != PHASE_BATTLE_MAIN || host().getCurrentScene() != view)
            break;
        const BattleSight sight = BattleSight::of(*view);
        mostBullets = std::max(mostBullets, sight.bullets);
        mostShipsHit = std::max(mostShipsHit, sight.shipsHit);
        // Looked at again in later frames until a beam shows its colour: one may run behind a hull or the planet.
        const bool beamSeen = fireShot && bluestBeam * 2 >= bluestOf;
        if (!beamSeen && fireLooks < FIRE_LOOKS && sight.bullets > 0 && !sight.beams.empty()) {
            ++fireLooks;
            rig.renderAndRead("battle-view-window-test-fire.png");
            // Where the chains lie now that they are drawn (their ships have turned on since they were set);
            // the best-seen one counts.
            for (const BeamChainVisual* beam : sight.beams) {
                const std::vector<std::pair<int, int>> line = beamLineOnScreen(*beam, view->getCamera());
                if (line.size() < MIN_BEAM_POINTS)
                    continue;
                fireShot = true;
                const std::pair<int, int> drawn = beamPointsDrawn(rig, *beam, line);
                if (drawn.first >= MIN_DRAWN_POINTS && drawn.second * bluestOf > bluestBeam * drawn.first) {
                    bluestBeam = drawn.second;
                    bluestOf = drawn.first;
                }
            }
        }
        if (!hitsShot && sight.shipsHit >= 2) {
            hitsShot = true;
            rig.renderAndRead("battle-view-window-test-hits.png");
        }
        if (!burstShot && sight.shipsBursting > 0) {
            burstShot = true;
            // The sequence's first explosions have begun.
            for (int settle = 0; settle < 6; ++settle)
                frame();
            rig.renderAndRead("battle-view-window-test-burst.png");
        }
        if (!explosionShot && !sight.hullsBursting.empty()) {
            explosionShot = true;
            // The hull's explosion has begun to emit.
            for (int settle = 0; settle < 4; ++settle)
                frame();
            const BattleSight now = BattleSight::of(*view);
            if (!now.hullsBursting.empty()) {
                const MeshExplosionSFXObject* hull = now.hullsBursting.front();
                explosionEffects = hull->getHolder().getEffects().size();
                explosionPixels = closeLook(hull->getNode(), 80.0f, "battle-view-window-test-explosion.png");
            }
        }
        if (!wreckShot && !sight.wrecks.empty()) {
            // Looked at once the hulls' explosions have faded (their flares, which last up to 3 s, would cover it),
            // but while it burns.
            ++wreckFrames;
            const bool quiet = sight.hullsBursting.empty() && sight.shipsBursting == 0;
            if (wreckFrames >= 10 && (quiet || wreckFrames >= 60)) {
                wreckShot = true;
                const WreckVisual* wreck = sight.wrecks.front();
                wreckEffects = int(wreck->getEffects().size());
                wreckPixels = closeLook(wreck->getNode(), 20.0f, "battle-view-window-test-wreck.png");
            }
        }
    }
    SCOPED_TRACE("after " + std::to_string(frames) + " frames (" + std::to_string(record->elapsed) + " s of battle, state " +
                 std::to_string(record->state) + "), own ships " + std::to_string(match->shipsOf(own)) + ", enemy ships " +
                 std::to_string(match->shipsOf(computer)) + ", orders " +
                 std::to_string(match->script().battles().attackOrders()) + "; " + host().describePhases());
    EXPECT_GT(mostBullets, 0u) << "bullet visuals";
    EXPECT_TRUE(fireShot) << "a beam between two points on screen while bullets fly";
    EXPECT_GE(bluestBeam * 2, bluestOf) << bluestBeam << " of " << bluestOf
                                            << " points where the best-seen beam is drawn have the beam's colour";
    EXPECT_GT(bluestOf, 1) << "a beam drawn at " << MIN_DRAWN_POINTS << " points of its line or more";
    EXPECT_TRUE(hitsShot) << "ships hit show their impacts and shield flashes; at most " << mostShipsHit;
    EXPECT_TRUE(burstShot) << "a destroyed ship's destruction sequence bursts";
    EXPECT_TRUE(explosionShot) << "a destroyed hull flies apart in its mesh explosion";
    EXPECT_GT(explosionEffects, 0u) << "the mesh explosion's effects emitting from the hull";
    EXPECT_GT(explosionPixels, 40) << "pixels the mesh explosion draws about its place";
    EXPECT_TRUE(wreckShot) << "a lost ship leaves a wreck with its part's model (seen in " << wreckFrames << " frames)";
    EXPECT_GT(wreckPixels, 40) << "pixels the wreck draws about its place";
    EXPECT_GT(wreckEffects, 0) << "a fresh wreck burns or lies in its debris";
    scripted = false;
}

namespace {

// The sound categories of what a battle sounds (their values are the data files' category names).
enum BattleSoundKind { WEAPONS, IMPACTS, ENGINES, EXPLOSIONS, KINDS };
int kindOf(int category)
{
    if ((category >= 4 && category <= 6) || (category >= 13 && category <= 15) || (category >= 33 && category <= 36))
        return IMPACTS;
    if (category >= 20 && category <= 25)
        return ENGINES;
    if (category >= 26 && category <= 32)
        return EXPLOSIONS;
    if (category <= 42)
        return WEAPONS;
    return KINDS;
}
const char* const KIND_NAMES[] = {"weapons", "impacts", "engines", "explosions"};
using namespace wavecapture;

// The same battle with the real audio system on OpenAL Soft's wave writer, made before the views so that the
// camera, the ships and their weapons find its receivers, installed for the battle step as the application
// installs it; every frame runs the audio tick and the view's camera and objects, as the application's does.
// The capture is kept as "screenshots/battle-sound-capture.wav".
class BattleSoundWindowTest : public BattleScreensRoadWindowTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        capture = std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "battle-sound-capture.wav";
        std::filesystem::create_directories(capture.parent_path());
        std::filesystem::remove(capture);
        const std::filesystem::path config = std::filesystem::path(VR_BINARY_DIR) / "battle-sound-alsoft.conf";
        std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\n"
                                 "period_size = 256\n[wave]\nfile = "
                              << capture.string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        char here[4096];
        ASSERT_TRUE(getcwd(here, sizeof here) && chdir(VR_CONTENT_DIR) == 0);
        AudioSystemSetup setup = AudioSystemSetup::standard();
        setup.createMusicCore = nullptr;
        audio = std::make_unique<AudioSystem>("en_US", setup);
        audio->setSoundVolume(1.0f);
        audio->getSoundManager()->selectSoundbank("humans");
        SoundRunningTime::install(&audio->getSoundManager()->getInterpolationClock());
        ASSERT_EQ(chdir(here), 0);
        BattleScreensRoadWindowTest::SetUp();
        viewsRun = true;
    }
    void TearDown() override
    {
        // The views and ships leave their sounds with the audio system, which goes last.
        BattleScreensRoadWindowTest::TearDown();
        SoundRunningTime::install(nullptr);
        audio.reset();
        unsetenv("ALSOFT_CONF");
        unsetenv("ALSOFT_DRIVERS");
    }

    // A frame at the game's pace, so that the sounds play out in real time as the battle runs.
    void pacedFrame()
    {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(E2eHost::FRAME_SECONDS * 1000.0f));
        frame();
        std::this_thread::sleep_until(until);
    }
    // Whether the camera's motion hum has died away (its timed cue silent or gone).
    bool cameraQuiet() const
    {
        const SoundChannel* gui = audio->getSoundManager()->getChannel(soundCategoryFromName("generic"));
        for (const auto& entry : gui->getActive())
            for (const SoundCue* cue : entry.second)
                if (auto* timed = dynamic_cast<const TimedSoundCue*>(cue))
                    if (timed->getLevel() > 0.0f)
                        return false;
        return true;
    }

    std::filesystem::path capture;
    std::unique_ptr<AudioSystem> audio;
};

} // namespace

// What a player hears of the battle: weapons, impacts, engines and explosions start their cues; every ship's
// engine sounds from where the ship is; the camera hands the audio system its focus, and sounds near it are
// louder than those further away; the capture carries the battle once the camera's hum has died away.
TEST_F(BattleSoundWindowTest, WeaponsImpactsEnginesAndExplosionsSoundFromWhereTheyAreLouderNearTheFocus)
{
    enterTheFight();
    if (HasFatalFailure())
        return;
    SoundManager* sounds = audio->getSoundManager();
    const float volumeMax = sounds->volumeMax;
    int most[KINDS] = {0, 0, 0, 0};
    int engineChecks = 0, nearFocus = 0, pairs = 0;
    float worstEngineOffset = 0.0f;
    size_t quietAt = 0;
    int frames = 0;
    for (; frames < BATTLE_FRAMES && !(most[WEAPONS] && most[IMPACTS] && most[EXPLOSIONS] && quietAt &&
                                         framesSoFar(capture.string()) > quietAt + 48000);
         ++frames) {
        pacedFrame();
        if (!host().getClient() || client().mPhase != PHASE_BATTLE_MAIN || host().getCurrentScene() != view)
            break;
        if (!quietAt && cameraQuiet())
            quietAt = framesSoFar(capture.string());
        int count[KINDS] = {0, 0, 0, 0};
        std::vector<const SoundCue*> engines;
        for (const auto& channel : sounds->getChannels()) {
            const int kind = kindOf(channel->getCategory());
            if (kind == KINDS)
                continue;
            for (const auto& entry : channel->getActive())
                for (const SoundCue* cue : entry.second)
                    if (!cue->isVirtual && !cue->stopping) {
                        ++count[kind];
                        if (kind == ENGINES)
                            engines.push_back(cue);
                    }
        }
        for (int kind = 0; kind < KINDS; ++kind)
            most[kind] = std::max(most[kind], count[kind]);
        // Every ship's engine follows it (the sound frame mirrors x).
        for (const auto& entry : view->getObjectsById()) {
            const auto* ship = dynamic_cast<const SpaceshipVisual*>(entry.second);
            if (!ship || ship->isDestructionHandled())
                continue;
            const Ogre::Vector3 shown = ship->getPosition();
            const Ogre::Vector3 mirrored(-shown.x, shown.y, shown.z);
            for (const SoundCue* cue : engines)
                if (cue->objectId == ship->getSoundObjectId()) {
                    ++engineChecks;
                    worstEngineOffset = std::max(worstEngineOffset, cue->position.distance(mirrored));
                }
        }
        // Nearer the focus is never quieter for it.
        const Ogre::Vector3& focus = audio->getFocusPoint();
        for (const SoundCue* a : engines) {
            nearFocus += a->focusFactor == volumeMax ? 1 : 0;
            for (const SoundCue* b : engines)
                if (a->position.squaredDistance(focus) < b->position.squaredDistance(focus)) {
                    ++pairs;
                    EXPECT_GE(a->focusFactor, b->focusFactor) << "frame " << frames;
                }
        }
        if (frames == 40)
            rig.renderAndRead("battle-sound-window-test.png");
    }
    scripted = false;
    SCOPED_TRACE("after " + std::to_string(frames) + " frames; " + host().describePhases());
    for (int kind = 0; kind < KINDS; ++kind)
        EXPECT_GT(most[kind], 0) << KIND_NAMES[kind] << " start their cues";
    EXPECT_GT(engineChecks, 0);
    EXPECT_LT(worstEngineOffset, 25.0f) << "the engines sound from their ships";
    const Ogre::Vector3 expectedFocus(-middle.x, middle.y, middle.z);
    EXPECT_LT(audio->getFocusPoint().distance(expectedFocus), 1.0f) << "the camera hands over its focus";
    EXPECT_GT(nearFocus, 0) << "ships by the focus play at the focus block's full volume";
    EXPECT_GT(pairs, 0);

    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "no capture at " << capture;
    ASSERT_GT(quietAt, 0u) << "the camera's hum dies away";
    const double battle = peakLevel(all.mono, quietAt, all.mono.size(), all.rate);
    std::cout << "battle level after the camera's hum: " << battle << ", engines off their ships at most "
              << worstEngineOffset << ", peak cues " << most[WEAPONS] << "/" << most[IMPACTS] << "/" << most[ENGINES]
              << "/" << most[EXPLOSIONS] << "\n";
    EXPECT_GT(battle, 0.01) << "the battle is heard";
    int failedLoads = 0;
    for (const std::string& line : logFileLines("logAudio.txt"))
        failedLoads += line.find("ould not") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failedLoads, 0);
    if (HasFailure()) {
        int shown = 0;
        for (const std::string& line : logFileLines("logAudio.txt"))
            if (shown++ < 40)
                std::cout << "logAudio: " << line << "\n";
    }
}

namespace {

// The battle log's button colour after battles the player has not looked at.
bool tintedGreen(const std::vector<int>& rgb) { return rgb[1] > rgb[0] && rgb[1] > rgb[2] + 10; }

// The mean colour of a rectangle's middle half.
std::vector<int> meanColour(const GuiWindowRig& rig, const GuiRect& r)
{
    long sum[3] = {0, 0, 0};
    long count = 0;
    for (int y = r.y + r.h / 4; y < r.y + 3 * r.h / 4; ++y)
        for (int x = r.x + r.w / 4; x < r.x + 3 * r.w / 4; ++x) {
            const std::vector<int> rgb = rig.at(x, y);
            for (int c = 0; c < 3; ++c)
                sum[c] += rgb[c];
            ++count;
        }
    if (count == 0)
        return {0, 0, 0};
    return {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
}

} // namespace

// After a battle of shipped ships the script fights, the main bar's log button is tinted dark green; a click
// on it opens the battle log, which shows the battle's system and a column per faction with the player's own
// in light green, and the button is white again; closing and reopening builds the log anew. The pictures:
// "battle-log-window-test-tint.png" and "battle-log-window-test-log.png".
TEST_F(BattleScreensRoadWindowTest, AfterABattleTheTintedLogButtonOpensTheBattleLog)
{
    GuiControl* created = Loader::screenConstructors().at("BattleLog")(manager, manager->getOverlay("BattleLog"));
    ASSERT_NE(created, nullptr);
    created->init();
    ASSERT_TRUE(match->start(1)) << match->error();
    ASSERT_EQ(match->computerFactions().size(), 1u);
    const int32_t own = client().getFactionId();
    const int32_t computer = match->computerFactions().front();
    bool met = false;
    match->script().strategyMain = [&](int) { return met; };
    ASSERT_TRUE(match->bringTogether(computer, own));
    // Badly damaged raiders: the battle ends with losses well within the script's time.
    for (const auto& entry : match->serverMatch().getSpaceUnits()) {
        SpaceUnit* ship = entry.second;
        if (ship->unitType != SPACEUNIT_SPACESHIP || (ship->factionID != computer && ship->factionID != own))
            continue;
        if (ship->factionID == computer)
            ship->hitpoints = std::max(1, ship->hitpointsmax / 20);
        ship->setPosition(ship->position + OFF_THE_PLANET);
    }
    learnOwnPlaces(own);
    frame();
    Panel* logButton = manager->getElement("MainBarAndButtons/Northpanel/ButtonBar/LogBtn");
    ASSERT_NE(logButton, nullptr);
    rig.calibrateMouse();
    rig.moveMouse(1200, 700);
    rig.renderAndRead();
    const std::vector<int> untinted = meanColour(rig, logButton->getScreenRect());
    EXPECT_FALSE(tintedGreen(untinted)) << untinted[0] << " " << untinted[1] << " " << untinted[2];

    met = true;
    scripted = true;
    Faction* local = host().getLocalFaction();
    ASSERT_NE(local, nullptr);
    bool fought = false;
    int frames = 0;
    for (; frames < BATTLE_FRAMES * 2; ++frames) {
        frame();
        ASSERT_NE(host().getClient(), nullptr);
        fought = fought || client().mPhase == PHASE_BATTLE_MAIN;
        if (fought && client().mPhase == PHASE_STRATEGY_MAIN && !local->battleStatistics.empty())
            break;
    }
    ASSERT_TRUE(fought && client().mPhase == PHASE_STRATEGY_MAIN)
        << "after " << frames << " frames; " << host().describePhases();
    ASSERT_EQ(local->battleStatistics.size(), 1u) << "the battle's records reached the player";
    scripted = false;
    for (int i = 0; i < 10; ++i)
        frame();
    ASSERT_TRUE(screens->isScreenActive("MainBarAndButtons"));
    EXPECT_FALSE(screens->isScreenActive("BattleLog"));
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-log-window-test-tint.png");
    const std::vector<int> tinted = meanColour(rig, logButton->getScreenRect());
    EXPECT_TRUE(tintedGreen(tinted)) << tinted[0] << " " << tinted[1] << " " << tinted[2];
    EXPECT_LT(brightness(tinted), brightness(untinted));

    clickOn(logButton);
    for (int i = 0; i < 3; ++i)
        frame();
    ASSERT_TRUE(screens->isScreenActive("BattleLog"));
    auto* log = dynamic_cast<BattleLogControl*>(screens->getScreen("BattleLog"));
    ASSERT_NE(log, nullptr);
    const int32_t system = local->battleStatistics.begin()->first;
    ASSERT_EQ(log->getSystemButtons().size(), 1u);
    const Starsystem* place = host().getClientGameData()->getGalaxy()->getStarsystem(system);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(log->getSystemButtons().front()->getCaption()->getSourceText(), place->getDisplayName());
    Panel* shown = log->getSystemPanel(system);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    const std::string columns = "BattleLog/WorkPanel/Subpanel/HeadlinePanel/Headline/ScrollPane/FactionPanel/";
    VardaneContainer* ownColumn = shown->findByName(columns + std::to_string(own));
    VardaneContainer* otherColumn = shown->findByName(columns + std::to_string(computer));
    ASSERT_NE(ownColumn, nullptr);
    ASSERT_NE(otherColumn, nullptr);
    auto* ownCell = dynamic_cast<TextArea*>(ownColumn->asPanel()->getChildren().front()->asPanel());
    ASSERT_NE(ownCell, nullptr);
    EXPECT_EQ(ownCell->getColour(), Ogre::ColourValue(0.56f, 0.93f, 0.56f, 1.0f)) << "the player's own column";
    rig.moveMouse(1200, 700);
    rig.renderAndRead("battle-log-window-test-log.png");
    GuiAudit::auditInProcess("battle-log", GuiWindowRig::REFERENCE_WIDTH, GuiWindowRig::REFERENCE_HEIGHT);
    const std::vector<int> opened = meanColour(rig, logButton->getScreenRect());
    EXPECT_FALSE(tintedGreen(opened)) << "white again: " << opened[0] << " " << opened[1] << " " << opened[2];
    const GuiRect cell = ownCell->getScreenRect();
    EXPECT_GT(rig.inkIn(cell, rig.at(cell.x + cell.w - 2, cell.y + 1)), 5) << "the own column's first cell is inked";

    // Closed with its own button, opened again from the main bar: built anew, the first system shown.
    clickOn(manager->getElement("BattleLog/Background/Center/Close"));
    EXPECT_FALSE(screens->isScreenActive("BattleLog"));
    EXPECT_TRUE(log->getSystemButtons().empty());
    clickOn(logButton);
    EXPECT_TRUE(screens->isScreenActive("BattleLog"));
    ASSERT_EQ(log->getSystemButtons().size(), 1u);
    EXPECT_TRUE(log->getSystemButtons().front()->isToggled());
    ASSERT_NE(log->getSystemPanel(system), nullptr);
    EXPECT_TRUE(log->getSystemPanel(system)->isVisible());
    clickOn(logButton);
    EXPECT_FALSE(screens->isScreenActive("BattleLog")) << "the main bar's button closes it too";
}

// The stargate in the battle view: its ring is seen from the side the sun lights and from the side away from
// it, from above so the sun itself stays out of the picture. On both sides the blocks read as metal, not as
// black squares (the mesh's plain white showed black away from the sun), and the idle effect only adds light
// where it is drawn. The pictures: "battle-view-window-test-stargate-lit.png" and "-away.png".
TEST_F(BattleScreensRoadWindowTest, TheStargateReadsFromBothSidesAndItsIdleEffectOnlyAddsLight)
{
    enterTheFight();
    if (HasFatalFailure())
        return;
    StargateVisual* gate = nullptr;
    for (const auto& entry : view->getObjectsById())
        if (auto* found = dynamic_cast<StargateVisual*>(entry.second))
            if (found->getParticleSystem() && found->getSoundNode() && found->getGateEntity()) {
                gate = found;
                break;
            }
    ASSERT_NE(gate, nullptr) << "no stargate with its model and effect in the battle's system";
    for (int i = 0; i < 60; ++i)
        frame();  // the effect fills its ring
    const Ogre::Vector3 at = gate->getSoundNode()->_getDerivedPosition();
    Ogre::Vector3 outward(at.x, 0.0f, at.z);
    outward = outward.isZeroLength() ? Ogre::Vector3::UNIT_Z : outward.normalisedCopy();
    // The gate's ring faces along its node's z axis: each side is looked at along that axis.
    Ogre::Vector3 facing = gate->getSoundNode()->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z;
    facing.y = 0.0f;
    facing = facing.isZeroLength() ? outward : facing.normalisedCopy();
    if (facing.dotProduct(outward) < 0.0f)
        facing = -facing;  // now pointing away from the sun
    struct Side {
        const char* file;
        float along;
    };
    const int half = 110;
    for (const Side side : {Side{"battle-view-window-test-stargate-lit.png", -1.0f},
                            Side{"battle-view-window-test-stargate-away.png", 1.0f}}) {
        SCOPED_TRACE(side.file);
        camera->setPositionAndLookAt(at + facing * (side.along * 180.0f) + Ogre::Vector3(0.0f, 160.0f, 0.0f), at);
        std::pair<int, int> centre;
        ASSERT_TRUE(onScreen(at, view->getCamera(), centre));
        const auto grab = [&](const std::string& file) {
            rig.renderAndRead(file);
            std::vector<int> sums;
            for (int y = centre.second - half; y < centre.second + half; y += 2)
                for (int x = centre.first - half; x < centre.first + half; x += 2) {
                    const std::vector<int> rgb = rig.at(std::clamp(x, 0, 1279), std::clamp(y, 0, 719));
                    sums.push_back(rgb[0] + rgb[1] + rgb[2]);
                }
            return sums;
        };
        const std::vector<int> all = grab(side.file);
        gate->getParticleSystem()->getSystem()->setVisible(false);
        const std::vector<int> modelOnly = grab("");
        gate->getGateEntity()->setVisible(false);
        const std::vector<int> nothing = grab("");
        gate->getGateEntity()->setVisible(true);
        gate->getParticleSystem()->getSystem()->setVisible(true);
        // The model's own pixels: those it changes; their brightness, against the sky they cover.
        int modelPixels = 0, darkModelPixels = 0, darkened = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            if (std::abs(modelOnly[i] - nothing[i]) > 30) {
                ++modelPixels;
                darkModelPixels += modelOnly[i] < 60 ? 1 : 0;
            }
            darkened += all[i] - modelOnly[i] < -30 ? 1 : 0;
        }
        std::cout << "  " << side.file << ": the model draws " << modelPixels << " points, " << darkModelPixels
                  << " of them near black; the effect darkens " << darkened << "\n";
        EXPECT_GT(modelPixels, 100) << "the gate is not in the picture";
        EXPECT_LT(darkModelPixels * 5, modelPixels) << "the gate's blocks are black squares";
        EXPECT_EQ(darkened, 0) << "the idle effect draws dark squares";
    }
}
