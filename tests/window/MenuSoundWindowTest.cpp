// Starts the real game with OpenAL Soft's wave writer as its sound device and listens to the capture above
// 2 kHz: hovering a main-menu button and clicking it sound the race GUI bank's cues, the click well above
// what the menu music has there.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "GameWindowRig.h"
#include "WaveCapture.h"

using namespace wavecapture;

TEST(MenuSoundWindow, HoveringAndClickingAMainMenuButtonSoundTheGuiBank)
{
    GameWindowRig rig;
    if (!rig.open("MenuSoundWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path capture = std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "menu-sound-capture.wav";
    captureInto(rig, capture);
    ASSERT_TRUE(rig.startToMainMenu({"-log"}))
        << rig.log("log.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(rig.click(640, 500));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(near(rig.pixel(140, 222), GameWindowRig::Colour{60, 90, 140}, 12)) << "the main menu shows";
    // Away from every button, then onto the first one, then a click on it.
    ASSERT_TRUE(rig.moveTo(640, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t quietFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const size_t hoverAt = framesSoFar(capture.string());
    ASSERT_TRUE(rig.moveTo(140, 222));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    rig.screenshot("menu-sound-hover");
    const size_t clickAt = framesSoFar(capture.string());
    ASSERT_TRUE(rig.click(140, 222));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int code = rig.closeAndWait();
    EXPECT_EQ(0, code);

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("could not")) << audioLog;
    EXPECT_EQ(std::string::npos, audioLog.find("Could not")) << audioLog;

    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "the capture " << capture;
    const std::vector<float> high = highPass(all.mono, all.rate, 2000.0);
    // The writer's file trails the mix by its buffers, so the windows are taken from the file's length at
    // each step: before the hover, between hover and click, and from the click on.
    const double quiet = peakLevel(high, quietFrom, hoverAt, all.rate);
    const double hover = peakLevel(high, hoverAt, clickAt, all.rate);
    const double click = peakLevel(high, clickAt, high.size(), all.rate);
    EXPECT_GT(click, 0.15) << "the click is heard above 2 kHz";
    EXPECT_GT(click, 2.0 * quiet) << "quiet before: " << quiet << ", click: " << click;
    EXPECT_LT(hover, click) << "hovers are softer than clicks: " << hover;
    if (HasFailure())
        rig.keepLogs("MenuSoundWindow");
}
