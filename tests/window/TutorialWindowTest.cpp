// The tutorial from the main menu on the real game window: Single player, Campaign, the other scenarios,
// "[tutorial]", Start, the lobby's Start. The first page stands low in the middle; Next shows the camera
// page. Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameWindowRig.h"

namespace {

const int kStartScreen[] = {640, 500};
const int kSinglePlayer[] = {240, 232};
const int kCampaign[] = {240, 290};
const int kOtherScenarios[] = {528, 660};
const int kStartScenario[] = {468, 564};
const int kLobbyStart[] = {1140, 652};
const int kStartFace[] = {360, 552};
// The tutorial panel (390, 430, 500 x 200): its Next button and its header line.
const int kNext[] = {804, 600};
const int kTutorialScenario[] = {463, 249};

struct Area {
    int left, top, right, bottom;
};
const Area kHeadline = {440, 50, 840, 100};
const Area kPageHeader = {400, 440, 880, 468};

std::vector<bool> brightPattern(const GameWindowRig& rig, const Area& area)
{
    std::vector<bool> pattern;
    for (int y = area.top; y < area.bottom; y += 2)
        for (int x = area.left; x < area.right; x += 2) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            pattern.push_back(c.r > 150 && c.g > 130);
        }
    return pattern;
}

int count(const std::vector<bool>& pattern)
{
    int n = 0;
    for (bool bright : pattern)
        n += bright ? 1 : 0;
    return n;
}

bool clickUntil(GameWindowRig& rig, const int* point, const std::function<bool()>& done, int tries = 4)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!rig.click(point[0], point[1]))
            return false;
        if (rig.waitFor(done, 3))
            return true;
    }
    return false;
}

bool clickUntilChanged(GameWindowRig& rig, const int* point, const Area& area, int tries = 4)
{
    const std::vector<bool> before = brightPattern(rig, area);
    return clickUntil(rig, point, [&] { return brightPattern(rig, area) != before; }, tries);
}

} // namespace

TEST(TutorialWindow, TheFirstPageAndNextToTheCameraPage)
{
    GameWindowRig rig;
    if (!rig.open("TutorialWindow"))
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kOtherScenarios, kHeadline));
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    ASSERT_TRUE(clickUntil(rig, kTutorialScenario,
                           [&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }));
    rig.screenshot("tutorial-0-scenarios");
    ASSERT_TRUE(clickUntil(rig, kStartScenario,
                           [&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(clickUntil(rig, kLobbyStart,
                           [&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 3))
        << rig.log("logNetwork.txt");
    const auto reached = [&](const std::string& step) {
        return rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment '" + step + "'"); }, 20);
    };

    // The welcome page, then Next: the camera page has another header.
    std::vector<bool> header;
    ASSERT_TRUE(rig.waitFor([&] { return count(header = brightPattern(rig, kPageHeader)) > 20; }, 20))
        << "no tutorial page" << rig.log("logMission.txt");
    rig.screenshot("tutorial-1-welcome");
    ASSERT_TRUE(rig.click(kNext[0], kNext[1]));
    ASSERT_TRUE(reached("t2")) << rig.log("logMission.txt");
    std::vector<bool> cameraHeader;
    ASSERT_TRUE(rig.waitFor([&] {
        cameraHeader = brightPattern(rig, kPageHeader);
        return count(cameraHeader) > 20 && cameraHeader != header;
    }, 10)) << "the camera page did not follow";
    rig.screenshot("tutorial-2-camera-page");

    rig.keepLogs("tutorial");
}
