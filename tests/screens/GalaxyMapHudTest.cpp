// The galaxy map's heads-up screen on the shipped GUI files: the avoid flag is the toggle's state after a
// click (false before any, whatever the button looks like), kept while the screen is hidden; only the
// toggle's command touches it; showing the screen asks for the galaxy music each time with the music
// receiver held once, hiding it lets the receiver go without a message.
#include "ScreensFixture.h"

#include <string>
#include <vector>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/MessageReceiver.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "scene/GalaxyMapAvoidMode.h"
#include "screens/GalaxyMapControl.h"

namespace {

const char* const kToggle = "GalaxyMap/AvoidStarsystems";

struct MusicRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        auto* music = dynamic_cast<MusicMessage*>(&message);
        heard.emplace_back(message.channel, music ? music->name : std::string("?"));
        return false;
    }
    std::vector<std::pair<int, std::string>> heard;
};

class GalaxyMapHudTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        if (HasFailure())
            return;
        hud = new GalaxyMapControl(gui, gui->getOverlay(GalaxyMapControl::SCREEN));
        hud->init();
        toggle = dynamic_cast<Button*>(element(kToggle));
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(toggle->isToggleable());
    }

    void TearDown() override
    {
        publishMusicManagerReceiver(nullptr);
        ScreensFixture::TearDown();
    }

    // The flag as the galaxy map's controller reads it: the screen of that name, through the avoid mode.
    static bool avoidModeOfTheRegisteredScreen()
    {
        const auto* mode =
            dynamic_cast<const GalaxyMapAvoidMode*>(ScreenManager::getSingleton()->getScreen(GalaxyMapControl::SCREEN));
        return mode && mode->isAvoidModeOn();
    }

    GalaxyMapControl* hud = nullptr;
    Button* toggle = nullptr;
};

TEST_F(GalaxyMapHudTest, TheFlagIsTheTogglesStateAfterEachClick)
{
    EXPECT_FALSE(hud->isAvoidModeOn());
    // A click on the button fires the command to the screen: on, off, on.
    for (bool expected : {true, false, true}) {
        toggle->click();
        EXPECT_EQ(toggle->isToggled(), expected);
        EXPECT_EQ(hud->isAvoidModeOn(), expected);
        EXPECT_EQ(avoidModeOfTheRegisteredScreen(), expected);
    }
}

TEST_F(GalaxyMapHudTest, BeforeTheFirstClickTheFlagIsFalseWhateverTheButtonLooksLike)
{
    toggle->toggle(false);  // shown pressed, no action
    ASSERT_TRUE(toggle->isToggled());
    EXPECT_FALSE(hud->isAvoidModeOn());
    toggle->click();  // now released: the flag follows the button
    EXPECT_FALSE(toggle->isToggled());
    EXPECT_FALSE(hud->isAvoidModeOn());
}

TEST_F(GalaxyMapHudTest, OnlyTheToggleCommandChangesTheFlag)
{
    toggle->click();
    ASSERT_TRUE(hud->isAvoidModeOn());
    for (const char* command : {"close_overlay", "cmd_shiplist_select_ships", ""}) {
        ActionEvent other(command, -1, toggle);
        hud->handleAction(other);
        EXPECT_TRUE(hud->isAvoidModeOn()) << command;
    }
    // The command from something that is not a toggle button reads as off.
    ActionEvent sourceless(GalaxyMapControl::AVOID_COMMAND, -1, nullptr);
    hud->handleAction(sourceless);
    EXPECT_FALSE(hud->isAvoidModeOn());
}

TEST_F(GalaxyMapHudTest, TheFlagSurvivesHidingAndShowing)
{
    show(GalaxyMapControl::SCREEN);
    toggle->click();
    ScreenManager::getSingleton()->hideScreen(GalaxyMapControl::SCREEN);
    ASSERT_FALSE(active(GalaxyMapControl::SCREEN));
    EXPECT_TRUE(hud->isAvoidModeOn());
    EXPECT_TRUE(avoidModeOfTheRegisteredScreen());
    show(GalaxyMapControl::SCREEN);
    EXPECT_TRUE(hud->isAvoidModeOn());
    EXPECT_TRUE(toggle->isToggled());
}

TEST_F(GalaxyMapHudTest, EachShowAsksForTheGalaxyMusicWithTheReceiverHeldOnce)
{
    MusicRecorder music;
    publishMusicManagerReceiver(&music);
    hud->setActive(true);
    hud->setActive(true);
    const std::vector<std::pair<int, std::string>> twice = {{MusicMessage::TRIGGER_EVENT, "Galaxy"},
                                                            {MusicMessage::TRIGGER_EVENT, "Galaxy"}};
    EXPECT_EQ(music.heard, twice);
    EXPECT_EQ(hud->getMusicDispatcher().getReceiverCount(), 1u);
    EXPECT_TRUE(hud->isActive());

    hud->setActive(false);
    EXPECT_EQ(music.heard, twice) << "hiding sends nothing";
    EXPECT_EQ(hud->getMusicDispatcher().getReceiverCount(), 0u);
    EXPECT_FALSE(hud->isActive());

    // Without an audio system the screen shows all the same.
    publishMusicManagerReceiver(nullptr);
    hud->setActive(true);
    EXPECT_TRUE(hud->isActive());
    EXPECT_EQ(hud->getMusicDispatcher().getReceiverCount(), 0u);
}

} // namespace
