// Voice-over in the running game: OpenAL Soft's wave writer as the sound device and a profile whose music
// and sound effects are at 0, so all that can be heard is speech. In a skirmish the console's "give tech
// all" grants every technology; with the next round the grants arrive as finished research, and the
// faction's notification persona says so over the capture.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "GameWindowRig.h"
#include "WaveCapture.h"

using namespace wavecapture;

namespace {

const int kEndRound[] = {1184, 696};

size_t rounds(const GameWindowRig& rig)
{
    const std::string text = rig.log("logNetwork.txt");
    size_t count = 0;
    for (size_t at = text.find("Client: phase changed to strategy_main"); at != std::string::npos;
         at = text.find("Client: phase changed to strategy_main", at + 1))
        ++count;
    return count;
}

// The console's lines at the top of its pane.
const int kConsoleLines[] = {10, 48, 600, 200};

long areaSignature(const GameWindowRig& rig, const int (&area)[4])
{
    long signature = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 2)
        for (int x = area[0]; x < area[0] + area[2]; x += 2) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            signature = signature * 31 + c.r * 7 + c.g * 3 + c.b;
        }
    return signature;
}

} // namespace

TEST(VoiceOverWindow, AFinishedResearchIsSpokenInTheRunningGame)
{
    GameWindowRig rig;
    if (!rig.open("VoiceOverWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    const std::filesystem::path capture =
        std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "voice-over-capture.wav";
    captureInto(rig, capture);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<musicVolume>0</musicVolume><soundVolume>0</soundVolume>"
                                           "<speechVolume>1</speechVolume></playerdata>\n";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t quietFrom = framesSoFar(capture.string());
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const size_t quietTo = framesSoFar(capture.string());

    // The console: open once its pane is drawn, the command taken once its answer is.
    const long linesBefore = areaSignature(rig, kConsoleLines);
    ASSERT_TRUE(rig.key("grave"));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kConsoleLines) != linesBefore; }, 10)) << "the console";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long linesOpen = areaSignature(rig, kConsoleLines);
    ASSERT_TRUE(rig.type("give tech all"));
    ASSERT_TRUE(rig.key("Return"));
    ASSERT_TRUE(rig.waitFor([&] { return areaSignature(rig, kConsoleLines) != linesOpen; }, 10)) << "the answer";
    rig.screenshot("voice-over-0-console");
    ASSERT_TRUE(rig.key("grave"));
    const size_t roundsBefore = rounds(rig);
    // Counted from the click: the log that shows the new round can be read after the first voice-overs
    // have already been spoken.
    const size_t speechFrom = framesSoFar(capture.string());
    ASSERT_TRUE(rig.click(kEndRound[0], kEndRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rounds(rig) > roundsBefore; }, 60)) << "the next round";
    // The voice-overs of the finished research follow one another; a slow machine starts them later.
    double speech = 0.0;
    const auto spoken = [&] {
        const Capture now = readCapture(capture.string());
        speech = now.rate > 0 ? peakLevel(now.mono, speechFrom, now.mono.size(), now.rate) : 0.0;
        return speech > 0.02;
    };
    const bool heard = rig.waitFor(spoken, 30);
    rig.screenshot("voice-over-1-round");
    EXPECT_EQ(0, rig.closeAndWait());

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("SPEECH")) << audioLog;
    EXPECT_EQ(std::string::npos, audioLog.find("ould not")) << audioLog;
    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "the capture " << capture;
    const double quiet = rmsLevel(all.mono, quietFrom, quietTo);
    EXPECT_LT(quiet, 0.002) << "nothing but speech is heard";
    EXPECT_TRUE(heard) << "the notification persona speaks: peak " << speech << ", quiet " << quiet;
    if (HasFailure())
        rig.keepLogs("VoiceOverWindow");
}
