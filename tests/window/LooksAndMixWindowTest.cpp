// How the game looks and sounds to a player, measured in the real game with OpenAL Soft's wave writer as its
// sound device. The main menu's theme is heard and its planet (ground, ocean, clouds, the atmosphere's rim)
// seen over stars; then, with the music at 0, a skirmish's home system: the engines of the fleet standing
// still, the pilots answering a selection over them and louder than the theme, a ship the camera has come up
// to filling the screen and the system from its farthest; and the galaxy map at its closest and farthest.
// Every view is kept as a screenshot ("looks-*"); the levels are printed and kept as the test's properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "../support/RepairStatus.h"
#include "ContentCopy.h"
#include "GameWindowRig.h"
#include "WaveCapture.h"

using namespace wavecapture;

namespace {

using Picture = GameWindowRig::Picture;

const unsigned char* at(const Picture& picture, int x, int y)
{
    return &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
}

int sum(const unsigned char* c) { return c[0] + c[1] + c[2]; }

// Stars: points brighter than the sky whose neighbours three pixels away are all dark, in the area.
int starsIn(const Picture& picture, int left, int top, int right, int bottom)
{
    int stars = 0;
    for (int y = top + 3; y < bottom - 3; ++y)
        for (int x = left + 3; x < right - 3; ++x) {
            if (sum(at(picture, x, y)) < 100)
                continue;
            if (sum(at(picture, x - 3, y)) < 60 && sum(at(picture, x + 3, y)) < 60 && sum(at(picture, x, y - 3)) < 60 &&
                sum(at(picture, x, y + 3)) < 60)
                ++stars;
        }
    return stars;
}

struct Counts {
    int ocean = 0, land = 0, cloud = 0;
};

// What the lit side of the planet shows: ocean blue, land green or brown, cloud white.
Counts surfaceIn(const Picture& picture, int left, int top, int right, int bottom)
{
    Counts counts;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2) {
            const unsigned char* c = at(picture, x, y);
            if (c[0] > 170 && c[1] > 170 && c[2] > 170)
                ++counts.cloud;
            else if (c[2] > c[0] + 40 && c[2] > c[1] + 10)
                ++counts.ocean;
            else if (c[1] >= c[2] + 8 && c[0] + c[1] > 90)
                ++counts.land;
        }
    return counts;
}

// The share of the area in the grey of a hull (the planets are coloured, space is dark).
double hullIn(const Picture& picture, int left, int top, int right, int bottom)
{
    int grey = 0, all = 0;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2, ++all) {
            const unsigned char* c = at(picture, x, y);
            const bool even = std::abs(c[0] - c[1]) < 16 && std::abs(c[1] - c[2]) < 16;
            grey += even && sum(c) > 240 && sum(c) < 720 ? 1 : 0;
        }
    return all > 0 ? static_cast<double>(grey) / all : 0.0;
}

// The wheel turned by notches where the pointer is (button 4 towards the player: in; 5: out).
bool wheel(const GameWindowRig& rig, int notches)
{
    const std::string window = std::to_string(rig.window());
    const std::string button = notches > 0 ? "4" : "5";
    const std::string line = "xdotool windowfocus --sync " + window + " click --repeat " +
                             std::to_string(notches > 0 ? notches : -notches) + " --delay 120 " + button;
    return std::system(line.c_str()) == 0;
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void report(const char* name, double value)
{
    std::printf("level %s: %.4f\n", name, value);
    ::testing::Test::RecordProperty(name, std::to_string(value));
}

} // namespace

// Over 30 s: every view near and far, each on its rendered frame, and sound captured long enough to measure the mix.
TEST(LooksAndMixWindow, EveryViewNearAndFarAndAMixWhereTheEnginesLieUnderTheMusicAndTheSpeech)
{
    // The main menu with its theme at the shipped volume.
    double music = 0.0;
    {
        GameWindowRig rig;
        if (!rig.open("LooksMenuWindow"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        const std::filesystem::path capture =
            std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "looks-menu-capture.wav";
        captureInto(rig, capture);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        ASSERT_TRUE(rig.moveTo(640, 40));
        pause(2500);
        const size_t from = framesSoFar(capture.string());
        pause(3000);
        const size_t to = framesSoFar(capture.string());
        const Picture menu = rig.picture("looks-0-main-menu");
        EXPECT_EQ(0, rig.closeAndWait());
        music = rmsLevel(readCapture(capture.string()).mono, from, to);
        report("music", music);
        ASSERT_GE(menu.width, 1280);
        // The planet's disc lies about (640, 360) with a radius near 175; the menu's panel at the left.
        EXPECT_GE(starsIn(menu, 860, 100, 1275, 700), 12) << "stars beside the planet";
        const Counts lit = surfaceIn(menu, 640, 220, 800, 500);
        EXPECT_GT(lit.ocean, 40) << "ocean on the lit side";
        EXPECT_GT(lit.land, 40) << "land on the lit side";
        EXPECT_GT(lit.cloud, 10) << "clouds over the ground";
        const unsigned char* rim = at(menu, 822, 360);
        EXPECT_GT(rim[2], 35) << "the atmosphere's blue rim beside the disc";
        if (HasFailure())
            rig.keepLogs("LooksMenuWindow");
    }

    // A skirmish with the music at 0: what is left in the home system is the fleet's engines and speech.
    GameWindowRig rig;
    ASSERT_TRUE(rig.open("LooksMatchWindow"));
    const std::filesystem::path capture =
        std::filesystem::path(VR_BINARY_DIR) / "screenshots" / "looks-match-capture.wav";
    captureInto(rig, capture);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<musicVolume>0</musicVolume></playerdata>\n";
    ContentCopy content;
    ASSERT_TRUE(content.fixGalaxySeed(4711));
    rig.setWorkingFolder(content.root);
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs()
        {
            if (::testing::Test::HasFailure())
                rig.keepLogs("LooksMatchWindow");
        }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.enterHomeStarsystem("looks-1-galaxy-opening")) << "the home system's view";
    pause(2500);
    rig.screenshot("looks-2-system-opening");
    const size_t idleFrom = framesSoFar(capture.string());
    pause(3000);
    const size_t idleTo = framesSoFar(capture.string());

    // A box over the fleet: its pilots answer. Speech is what rises well above the engines' level; its level
    // is the loudest tenth of a second of the answer.
    const double enginesSoFar = rmsLevel(readCapture(capture.string()).mono, idleFrom, idleTo);
    size_t speechFrom = framesSoFar(capture.string());
    double speech = 0.0;
    const auto spoken = [&] {
        const Capture now = readCapture(capture.string());
        if (now.rate <= 0)
            return false;
        const size_t window = static_cast<size_t>(now.rate / 10);
        for (size_t at = speechFrom; at + window <= now.mono.size(); at += window / 2)
            speech = std::max(speech, rmsLevel(now.mono, at, at + window));
        return speech > std::max(0.01, 3.0 * enginesSoFar);
    };
    bool heard = false;
    for (int attempt = 0; attempt < 4 && !heard; ++attempt) {
        if (attempt > 0) {
            ASSERT_TRUE(rig.click(640, 560));
            pause(500);
        }
        speechFrom = framesSoFar(capture.string());
        speech = 0.0;
        ASSERT_TRUE(rig.drag(160, 110, 1000, 620));
        heard = rig.waitFor(spoken, 8);
    }
    pause(1500);
    EXPECT_TRUE(heard) << "a pilot answers the selection";

    // The camera up to one ship of the list (a double click on its row focuses it), then the wheel in.
    // The list's rows stand in its frame at the right (the ships' own panels carry the same words elsewhere).
    GameWindowRig::Point middle{-1, -1};
    for (const GameWindowRig::ShownText& shown : rig.visibleTexts())
        if (shown.contains("Cruiser") && shown.inkLeft > 1060 && shown.inkTop > 70 && shown.inkBottom < 400)
            shown.centre(middle);
    ASSERT_GE(middle.x, 0) << "the cruiser's row in the ship list";
    ASSERT_TRUE(rig.doubleClick(middle.x, middle.y));
    pause(3000);
    // The wheel over a ship itself: the point of a hull's grey nearest the middle of the view that has the
    // hull's grey all round it (not its edge, where the pointer may miss the ship for the planet behind).
    const Picture before = rig.picture("looks-3-system-before-zoom");
    const auto hullAt = [&](int x, int y) {
        const unsigned char* c = at(before, x, y);
        return std::abs(c[0] - c[1]) < 16 && std::abs(c[1] - c[2]) < 16 && sum(c) > 240 && sum(c) < 720;
    };
    GameWindowRig::Point ship{-1, -1};
    double best = 1e9;
    for (int y = 60; y < 580; y += 2)
        for (int x = 250; x < 1040; x += 2) {
            const bool grey = hullAt(x, y) && hullAt(x - 3, y) && hullAt(x + 3, y) && hullAt(x, y - 3) &&
                              hullAt(x, y + 3);
            const double off = std::hypot(x - 640.0, y - 360.0);
            if (grey && off < best) {
                best = off;
                ship = {x, y};
            }
        }
    ASSERT_GE(ship.x, 0) << "a ship's hull in the view";
    ASSERT_TRUE(rig.moveTo(ship.x, ship.y));
    ASSERT_TRUE(wheel(rig, 30));
    pause(4000);
    const Picture closest = rig.picture("looks-3-system-closest");
    // The view between the HUD's panels.
    const double cover = hullIn(closest, 240, 40, 1050, 590);
    report("hull_share_at_closest", cover);
    // A ship of 30 pixels (the view that stopped 100 units out) gives under 0.005. The camera comes up to a
    // ship and keeps out of the sun and the planets.
    repair_status::step(cover > 0.05, 109,
                        "the ship fills a good part of the screen (hull share " + std::to_string(cover) + ")");
    ASSERT_TRUE(wheel(rig, -45));
    pause(4000);
    rig.screenshot("looks-4-system-farthest");

    // The galaxy map from its button, at its closest and farthest.
    ASSERT_TRUE(rig.clickText("Galaxy map"));
    pause(3500);
    const GameWindowRig::Point dark =
        GameWindowRig::darkPoint(rig.picture("looks-5-galaxy-back"), {200, 90, 1080, 630}, nullptr, {});
    ASSERT_TRUE(rig.moveTo(dark.x, dark.y));
    ASSERT_TRUE(wheel(rig, 15));
    pause(3500);
    rig.screenshot("looks-6-galaxy-closest");
    ASSERT_TRUE(wheel(rig, -40));
    pause(3500);
    rig.screenshot("looks-7-galaxy-farthest");
    EXPECT_EQ(0, rig.closeAndWait());

    const std::string audioLog = rig.log("logAudio.txt");
    EXPECT_EQ(std::string::npos, audioLog.find("ould not")) << audioLog;
    const Capture all = readCapture(capture.string());
    ASSERT_GT(all.rate, 0) << "the capture " << capture;
    const double engines = rmsLevel(all.mono, idleFrom, idleTo);
    report("idle_engines", engines);
    report("speech_loudest_tenth", speech);
    EXPECT_GT(engines, 0.0005) << "the fleet's engines are heard at all";
    EXPECT_LT(engines, 0.5 * music) << "the idle engines lie well under the menu's music";
    EXPECT_GT(speech, 3.0 * engines) << "the speech stands above the engines";
    // The pilots are heard over the music as well: their loudest tenth of a second above the level of the
    // menu's theme at the same (shipped) volume.
    EXPECT_GT(speech, 1.25 * music) << "the speech stands above the music";
}
