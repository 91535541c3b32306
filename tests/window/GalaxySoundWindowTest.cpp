// Starts the real game with a profile whose music volume is 0 and OpenAL Soft's wave writer as its sound
// device, walks into a skirmish's galaxy map and pans the camera with an arrow key: the stored volume holds
// from the start (neither the main menu nor the map plays music), the camera's motion hums while it pans, and the
// hum dies away once it stops.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "GameWindowRig.h"
#include "WaveCapture.h"

using namespace wavecapture;

// Over 30 s: the camera's hum is listened to in real time while it pans and as it dies away.
TEST(GalaxySoundWindow, TheStoredMusicVolumeHoldsAndTheCameraHumsWhileItPans)
{
    GameWindowRig rig;
    if (!rig.open("GalaxySoundWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path capture =
        std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "galaxy-sound-capture.wav";
    captureInto(rig, capture);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<musicVolume>0</musicVolume></playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.moveTo(640, 40));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t menuFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t menuTo = framesSoFar(capture.string());
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");
    // The match opens close over the home system, where a pan is slow and hums too softly: six notches back
    // from a dark point of the map (out of the way of every button and plate, so no hover sounds), then the
    // hum of that zoom and of the flight home is left to die away.
    const GameWindowRig::Point dark = GameWindowRig::darkPoint(rig.picture("galaxy-sound-0-home"), {200, 90, 1080, 630},
                                                               nullptr, {480, 240, 800, 480});
    ASSERT_TRUE(rig.moveTo(dark.x, dark.y));
    const std::string window = std::to_string(rig.window());
    ASSERT_EQ(0, std::system(("xdotool windowfocus --sync " + window + " click --repeat 6 --delay 100 5").c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    rig.screenshot("galaxy-sound-1-map");
    const size_t quietFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const size_t panFrom = framesSoFar(capture.string());
    ASSERT_EQ(0, std::system(("xdotool windowfocus --sync " + window + " keydown Right sleep 1.2 keyup Right").c_str()));
    const size_t panTo = framesSoFar(capture.string());
    rig.screenshot("galaxy-sound-2-panned");
    // The hum falls back to silence over its fade-out (1.2 s, slower in its quiet tail).
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    const size_t tailFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(0, rig.closeAndWait());

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("ould not")) << audioLog;
    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "the capture " << capture;
    const double menu = rmsLevel(all.mono, menuFrom, menuTo);
    const double quiet = rmsLevel(all.mono, quietFrom, panFrom);
    const double panning = rmsLevel(all.mono, panFrom + (panTo - panFrom) / 3, panTo);
    const double after = rmsLevel(all.mono, tailFrom, all.mono.size());
    EXPECT_LT(menu, 0.002) << "no menu music at the stored volume 0";
    EXPECT_LT(quiet, 0.002) << "no music on the map either";
    EXPECT_GT(panning, 0.004) << "the camera hums while it pans; quiet " << quiet;
    EXPECT_GT(panning, 5.0 * std::max(quiet, 0.001));
    EXPECT_LT(after, panning * 0.25) << "the hum dies away after the pan: " << after;
    if (HasFailure())
        rig.keepLogs("GalaxySoundWindow");
}
