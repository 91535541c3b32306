// The tutorial from the main menu on the real game window: Single player, Campaign, the other scenarios,
// "[tutorial]", Start, the lobby's Start. The first page stands low in the middle; Next shows the camera
// page, which Escape closes; a turn of the camera ends that step; the research page waits for the research
// screen; the round page makes the round button blink, and nothing but that button takes the mouse until it
// is clicked; the last page leads back to the main menu. Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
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
// Two points of the Next button's face, off its caption.
const int kNextFace[] = {750, 590};
const int kNextFaceRight[] = {860, 610};
// The main bar's empire button.
const int kEmpireButton[] = {201, 695};
// The main bar: its research button and the round button.
const int kResearchButton[] = {334, 696};
const int kRoundButton[] = {1184, 695};
// Open space above the page, where a right drag turns the camera.
const int kOpenView[] = {640, 300};
// The main menu's frame and its edge colour.
const int kMainMenuFrame[] = {81, 171};
const GameWindowRig::Colour kMainMenuFrameEdge{120, 150, 200};

struct Area {
    int left, top, right, bottom;
};
const Area kHeadline = {440, 50, 840, 100};
const Area kPageHeader = {400, 440, 880, 468};
// Two points of the research screen's "Ship technologies" tab, a solid green while the screen is open.
const int kResearchTab[] = {700, 140};
const int kResearchTabRight[] = {840, 156};
const GameWindowRig::Colour kResearchTabGreen{40, 160, 60};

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

// The page stands while its Next button's blue face does (the 3-D view shows through the page's own
// translucent ground, so its bright pixels say little).
bool pageShown(const GameWindowRig& rig)
{
    for (const int* point : {kNextFace, kNextFaceRight}) {
        const GameWindowRig::Colour c = rig.pixel(point[0], point[1]);
        if (c.b < 120 || c.b < c.r + 50)
            return false;
    }
    return true;
}

// A right drag over the view, the button held a second at each end (a slow frame sums its moves after its
// presses and releases, so a quick drag turned nothing).
bool rightDrag(const GameWindowRig& rig, int x, int y)
{
    if (!rig.moveInPlace(x, y))
        return false;
    std::string drag = "xdotool mousedown 3 sleep 1.0";
    for (int i = 1; i <= 6; ++i)
        drag += " mousemove --window " + std::to_string(rig.window()) + " " + std::to_string(x + 25 * i) + " " +
                std::to_string(y) + " sleep 0.15";
    return std::system((drag + " sleep 1.0 mouseup 3").c_str()) == 0;
}

} // namespace

// Over 30 s: every tutorial page in turn, two of them waiting on a screen the player opens and on a round's end.
TEST(TutorialWindow, FromTheFirstPageThroughEveryStepBackToTheMainMenu)
{
    GameWindowRig rig;
    if (!rig.open("TutorialWindow"))
        GTEST_SKIP() << "no display";
    // The logs are kept for a failed road too.
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("tutorial"); }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kOtherScenarios, kHeadline));
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    ASSERT_TRUE(clickUntil(rig, kTutorialScenario,
                           [&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }));
    rig.screenshot("tutorial-0-scenarios");
    rig.auditGui("scenarios");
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
    rig.auditGui("tutorial");
    ASSERT_TRUE(rig.click(kNext[0], kNext[1]));
    ASSERT_TRUE(reached("t2")) << rig.log("logMission.txt");
    std::vector<bool> cameraHeader;
    ASSERT_TRUE(rig.waitFor([&] {
        cameraHeader = brightPattern(rig, kPageHeader);
        return count(cameraHeader) > 20 && cameraHeader != header;
    }, 10)) << "the camera page did not follow";
    rig.screenshot("tutorial-2-camera-page");

    // Escape closes the camera page; the step still waits for the camera.
    ASSERT_TRUE(pageShown(rig));
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return !pageShown(rig); }, 5)) << "Escape left the camera page standing";
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 't3'")) << "the camera has not turned yet";
    rig.screenshot("tutorial-3-camera-page-closed");
    // A turn of the camera ends the step half a second later (a loaded machine may lose a drag: once more).
    bool turned = false;
    for (int attempt = 0; attempt < 2 && !turned; ++attempt) {
        ASSERT_TRUE(rightDrag(rig, kOpenView[0], kOpenView[1]));
        turned = reached("t3");
    }
    ASSERT_TRUE(turned) << rig.log("logMission.txt");

    // The research page: Next closes it, the main bar's research button opens the screen the step waits for.
    ASSERT_TRUE(rig.waitFor([&] { return pageShown(rig); }, 10)) << "no research page";
    rig.screenshot("tutorial-4-research-page");
    rig.auditGui("tutorial-research");
    ASSERT_TRUE(rig.click(kNext[0], kNext[1]));
    ASSERT_TRUE(rig.waitFor([&] { return !pageShown(rig); }, 5));
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 't4'")) << "the research screen is not open yet";
    ASSERT_TRUE(rig.click(kResearchButton[0], kResearchButton[1]));
    ASSERT_TRUE(reached("t4")) << rig.log("logMission.txt");

    // The round page, and the round button blinking: its face differs between two looks.
    ASSERT_TRUE(rig.waitFor([&] { return pageShown(rig); }, 10)) << "no round page";
    const GameWindowRig::Colour first = rig.pixel(kRoundButton[0], kRoundButton[1]);
    rig.screenshot("tutorial-5-round-blink-a");
    ASSERT_TRUE(rig.waitFor([&] { return !near(rig.pixel(kRoundButton[0], kRoundButton[1]), first, 16); }, 5))
        << "the round button does not blink";
    rig.screenshot("tutorial-5-round-blink-b");
    // Escape closes this page too.
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return !pageShown(rig); }, 5)) << "Escape left the round page standing";
    // Nothing but the round button takes the mouse: the empire button leaves the research screen open.
    const auto researchShown = [&] {
        return near(rig.pixel(kResearchTab[0], kResearchTab[1]), kResearchTabGreen, 10) &&
               near(rig.pixel(kResearchTabRight[0], kResearchTabRight[1]), kResearchTabGreen, 10);
    };
    ASSERT_TRUE(researchShown()) << "the research screen is open";
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    EXPECT_FALSE(rig.waitFor([&] { return !researchShown(); }, 2)) << "the empire button took the click";
    EXPECT_FALSE(rig.logHas("logMission.txt", "added FlowFragment 't5'")) << "the round button was not clicked";
    rig.screenshot("tutorial-5-round-page-closed");
    ASSERT_TRUE(rig.click(kRoundButton[0], kRoundButton[1]));
    ASSERT_TRUE(reached("t5")) << rig.log("logMission.txt");

    // The last page; Next leads back to the main menu.
    ASSERT_TRUE(rig.waitFor([&] { return pageShown(rig); }, 10)) << "no last page";
    rig.screenshot("tutorial-6-done-page");
    ASSERT_TRUE(clickUntil(rig, kNext, [&] { return rig.logHas("logMission.txt", "added FlowFragment 't6'"); }, 2))
        << rig.log("logMission.txt");
    // Leaving the match takes long on a loaded machine (once more than 30 s behind "Preparing the match").
    EXPECT_TRUE(rig.waitFor(
        [&] { return near(rig.pixel(kMainMenuFrame[0], kMainMenuFrame[1]), kMainMenuFrameEdge, 12); }, 60))
        << "not back on the main menu";
    rig.screenshot("tutorial-7-main-menu");
}
