// A ship's pilot answers in the running game: OpenAL Soft's wave writer as the sound device and a profile
// whose music and sound effects are at 0, so all that can be heard is speech. In a skirmish the home
// system's view opens; a box over its middle selects the home fleet, and the pilots say they stand by.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ContentCopy.h"
#include "GameWindowRig.h"
#include "WaveCapture.h"

using namespace wavecapture;

TEST(ShipVoiceWindow, SelectingOwnShipsInTheStarsystemViewMakesTheirPilotsAnswer)
{
    GameWindowRig rig;
    if (!rig.open("ShipVoiceWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path capture =
        std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "ship-voice-capture.wav";
    captureInto(rig, capture);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<musicVolume>0</musicVolume><soundVolume>0</soundVolume>"
                                           "<speechVolume>1</speechVolume></playerdata>\n";
    // One galaxy every run: in a new one a neighbour's plate can cover the home sun and take its clicks.
    ContentCopy content;
    ASSERT_TRUE(content.fixGalaxySeed(4711));
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.enterHomeStarsystem("ship-voice-0-galaxy-map")) << "the home system's view";
    // The view opens on the home planet, the fleet beside it; nothing speaks before a selection.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const size_t quietFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const size_t quietTo = framesSoFar(capture.string());
    rig.screenshot("ship-voice-1-home-view");

    size_t speechFrom = framesSoFar(capture.string());
    double speech = 0.0;
    const auto spoken = [&] {
        const Capture now = readCapture(capture.string());
        speech = now.rate > 0 ? peakLevel(now.mono, speechFrom, now.mono.size(), now.rate) : 0.0;
        return speech > 0.02;
    };
    // A selection answer may wait a tenth of a second only: on a loaded machine it can lapse, so the fleet
    // is let go (a click into empty space) and selected again a few times.
    bool heard = false;
    for (int attempt = 0; attempt < 5 && !heard; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(rig.click(640, 560));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        speechFrom = framesSoFar(capture.string());
        ASSERT_TRUE(rig.drag(160, 110, 1120, 620));
        heard = rig.waitFor(spoken, 8);
    }
    rig.screenshot("ship-voice-2-selected");
    EXPECT_EQ(0, rig.closeAndWait());

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("SPEECH")) << audioLog;
    EXPECT_EQ(std::string::npos, audioLog.find("ould not")) << audioLog;
    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "the capture " << capture;
    const double quiet = rmsLevel(all.mono, quietFrom, quietTo);
    EXPECT_LT(quiet, 0.002) << "nothing but speech is heard";
    EXPECT_TRUE(heard) << "a pilot answers the selection: peak " << speech << ", quiet " << quiet;
    if (HasFailure())
        rig.keepLogs("ShipVoiceWindow");
}
