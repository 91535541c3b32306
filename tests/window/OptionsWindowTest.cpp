// The options and the credits on the real game window: main menu -> Options, a setting stored at once, a key
// row captured and bound with F9, back, then the credits scrolling up and back to the menu. Each stop is kept
// as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kStartScreen[] = {640, 500};
const int kOptionsButton[] = {240, 348};
const int kCreditsButton[] = {240, 406};
const int kVideoPageButton[] = {220, 238};
const int kAudioPageButton[] = {220, 294};
const int kFullScreenBox[] = {394, 294};
const int kControlsPageButton[] = {220, 350};
const int kOptionsBack[] = {220, 638};
const int kMasterOffBox[] = {1002, 203};  // the box of "Off" beside the master volume
const int kFirstKeyRow[] = {630, 239};   // "Open empire screen", F1 in the shipped set
const int kCreditsBack[] = {160, 684};
const int kColumnX = 640;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The gold rim of the emblem at the top of the credits (the menu's planet behind it is blue).
bool gold(const GameWindowRig::Colour& c) { return c.r > 180 && c.g > 140 && c.b < 150; }

// The first row from the top at which the credits column shows the emblem's rim; -1 when none.
int columnTop(const GameWindowRig& rig)
{
    for (int y = 0; y < 660; y += 2)
        if (gold(rig.pixel(kColumnX, y)))
            return y;
    return -1;
}

class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"}))
            << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    GameWindowRig rig;
};

// Over 30 s: every options page in turn, each stored setting read back, and the credits watched as they climb.
TEST_F(OptionsWindow, OptionsStoreAtOnceAKeyIsBoundAndTheCreditsScroll)
{
    // Each page is read once its words have come to rest where they belong (the menus slide and fade).
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    ASSERT_TRUE(rig.textStandsAt("Options", kOptionsButton[0], kOptionsButton[1], 30));
    ASSERT_TRUE(rig.click(kOptionsButton[0], kOptionsButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Player name", 400, 200, 30));
    rig.screenshot("options-1-gamesettings");
    rig.auditGui("options-game");

    ASSERT_TRUE(rig.click(kVideoPageButton[0], kVideoPageButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Full screen", 450, 300, 30));
    rig.screenshot("options-1-video");
    rig.auditGui("options-video");
    ASSERT_TRUE(rig.click(kFullScreenBox[0], kFullScreenBox[1]));
    // Xvfb runs no window manager, so the window keeps its size; the switch is stored at once all the same.
    EXPECT_TRUE(rig.waitFor([this] {
        return fileText(rig.userFiles() / "profiles/windowtest/Application.xml").find("<fullScreen>Yes</fullScreen>") !=
               std::string::npos;
    }, 5));
    rig.screenshot("options-1-fullscreen");
    ASSERT_TRUE(rig.click(kFullScreenBox[0], kFullScreenBox[1]));
    EXPECT_TRUE(rig.waitFor([this] {
        return fileText(rig.userFiles() / "profiles/windowtest/Application.xml").find("<fullScreen>No</fullScreen>") !=
               std::string::npos;
    }, 5));

    ASSERT_TRUE(rig.click(kAudioPageButton[0], kAudioPageButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Master volume", 400, 200, 30));
    ASSERT_TRUE(rig.click(kMasterOffBox[0], kMasterOffBox[1]));
    rig.waitFor([&] {
        return fileText(rig.userFiles() / "profiles/windowtest/User.xml").find("<masterVolumeOff>true</masterVolumeOff>") !=
               std::string::npos;
    }, 10);
    rig.screenshot("options-2-audio");
    rig.auditGui("options-audio");
    EXPECT_NE(fileText(rig.userFiles() / "profiles/windowtest/User.xml").find("<masterVolumeOff>true</masterVolumeOff>"),
              std::string::npos)
        << fileText(rig.userFiles() / "profiles/windowtest/User.xml");

    ASSERT_TRUE(rig.click(kControlsPageButton[0], kControlsPageButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Open empire screen", 600, 247, 30));
    rig.screenshot("options-3-controls");
    rig.auditGui("options-controls");
    const GameWindowRig::Colour idle = rig.pixel(kFirstKeyRow[0] - 200, kFirstKeyRow[1]);
    ASSERT_TRUE(rig.click(kFirstKeyRow[0], kFirstKeyRow[1]));
    EXPECT_TRUE(rig.findText("<press a key>")) << "the row captures";
    GameWindowRig::Colour capturing;
    rig.waitFor([&] {
        capturing = rig.pixel(kFirstKeyRow[0] - 200, kFirstKeyRow[1]);
        return capturing.r > capturing.b + 10 && !near(idle, capturing, 12);
    }, 10);
    rig.screenshot("options-4-capturing");
    EXPECT_GT(capturing.r, capturing.b + 10) << "the capture tint is red";
    EXPECT_FALSE(near(idle, capturing, 12));
    ASSERT_TRUE(rig.key("F9"));
    rig.waitFor([&] {
        return fileText(rig.userFiles() / "profiles/windowtest/KeyConfig.xml")
                   .find("type=\"keyaction_open_empire_screen\" key=\"F9\"") != std::string::npos;
    }, 10);
    rig.screenshot("options-5-bound");
    const std::string keys = fileText(rig.userFiles() / "profiles/windowtest/KeyConfig.xml");
    EXPECT_NE(keys.find("type=\"keyaction_open_empire_screen\" key=\"F9\""), std::string::npos) << keys;

    // A key another action holds (F3, the ship designer's) asks first: the question reads whole, its OK closes
    // it, and Escape leaves the row as it was.
    ASSERT_TRUE(rig.click(kFirstKeyRow[0], kFirstKeyRow[1]));
    EXPECT_TRUE(rig.findText("<press a key>")) << "the row captures again";
    ASSERT_TRUE(rig.key("F3"));
    ASSERT_TRUE(rig.findText("This key is already in use.")) << "the key-in-use question";
    rig.screenshot("options-5-key-in-use");
    rig.auditGui("options-key-in-use");
    const auto ok = rig.findText("OK", 5);
    ASSERT_TRUE(ok) << "the question's OK";
    ASSERT_TRUE(rig.click((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("This key is already in use.", 1); }, 5))
        << "OK closes the question";
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("<press a key>", 1); }, 5)) << "Escape ends the capture";
    const std::string kept = fileText(rig.userFiles() / "profiles/windowtest/KeyConfig.xml");
    EXPECT_NE(kept.find("type=\"keyaction_open_empire_screen\" key=\"F9\""), std::string::npos) << kept;

    ASSERT_TRUE(rig.click(kOptionsBack[0], kOptionsBack[1]));
    ASSERT_TRUE(rig.textStandsAt("Credits", kCreditsButton[0], kCreditsButton[1], 30));
    rig.screenshot("options-6-back");

    ASSERT_TRUE(rig.click(kCreditsButton[0], kCreditsButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Back", kCreditsBack[0], kCreditsBack[1], 30));
    rig.waitFor([&] { return columnTop(rig) >= 0; }, 10);
    rig.screenshot("credits-1");
    rig.auditGui("credits");
    const int first = columnTop(rig);
    // The column climbs on its own: read again until it has gone 40 rows up (it did in three seconds).
    int second = -1;
    rig.waitFor([&] {
        second = columnTop(rig);
        return second >= 0 && second < first - 40;
    }, 10);
    rig.screenshot("credits-2");
    EXPECT_GE(first, 0) << "the column is on screen";
    EXPECT_GE(second, 0);
    EXPECT_LT(second, first - 40) << "the column moved up";
    ASSERT_TRUE(rig.click(kCreditsBack[0], kCreditsBack[1]));
    rig.textStandsAt("Credits", kCreditsButton[0], kCreditsButton[1], 30);
    rig.screenshot("credits-3-back");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
