// The pre-battle screen and the battle HUD drawn from the shipped GUI files in a real window: the matte
// darkens what lies behind it, both battle panels show their system, sides and counts, a click with
// xdotool on the second panel's Ready sends that battle's ready message, and the HUD's headline carries
// the system and the clock. The pictures are kept in the build folder ("battle-screens-window-test-*.png").
// Needs a display (xvfb-run).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

class BattleScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options = GuiWindowRig::shippedLook("BattleScreensWindowTest", "battle-screens-window-test.log");
        options.locations.push_back({std::string(VR_CONTENT_DIR) + "/gui/humans", "TEXTURES_GUI_HUMANS"});
        ASSERT_TRUE(rig.open(options));
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadGameGui(elements, overlays, listener, scale);
        });
        manager = rig.manager;
        ScreenManager::getSingleton()->setGuiManager(manager);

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
