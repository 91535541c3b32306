// The Empire screen in a running skirmish on the real game window: the main bar's button opens it with the
// finance panel and the own planets; dragging the tax slider changes its percentage, the tax income and the
// balance at once and shows the round's starting rate in brackets (the exact figures are the headless tests'
// part); the release
// sends it, and after the round's end the brackets still show the rate of the round before; a row's goto
// button opens that planet in the planet management screen. Each stop is kept as a screenshot in the build
// folder.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kNextRound[] = {1184, 695};
const int kEmpireButton[] = {202, 696};
const int kWorkPlaneEdge[] = {41, 300};
// The finance panel's elements start at (70, 138) (the frames' borders included): the tax row is 40 below,
// its slider spans x 198..310.
const int kTaxSliderFrom[] = {270, 189};
const int kTaxSliderTo[] = {200, 189};
const int kTaxLastPercent[] = {360, 178, 58, 22};
// The overall income's change against the round's start, and the balance at the foot of the table.
const int kIncomeDifference[] = {280, 238, 130, 22};
// The overview rows start at (508, 172); the first row's goto button is 4, 20 into the row (52 x 32).
const int kFirstGoto[] = {538, 208};
const int kAway[] = {700, 620};

const GameWindowRig::Colour kFrameEdge{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// Pixels of text over the panel (the panel is see-through: the moving sky behind it stays below the bound).
int brightPixels(const GameWindowRig& rig, const int (&area)[4], int bound = 300)
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r + c.g + c.b > bound ? 1 : 0;
        }
    return bright;
}

// The dark red of a fall in income and of a negative balance (about 134, 12, 0 at the glyphs' cores).
int redPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int red = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            red += c.r > 80 && c.r > c.g + 50 && c.r > c.b + 50 ? 1 : 0;
        }
    return red;
}

// The grey of the previous rate's brackets.
int greyPixels(const GameWindowRig& rig, const int (&area)[4]) { return brightPixels(rig, area, 200); }

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class EmpireWindow : public ::testing::Test {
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

    int rounds() { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to strategy_main"); }
    bool frameShown() const { return near(rig.pixel(kWorkPlaneEdge[0], kWorkPlaneEdge[1]), kFrameEdge, 14); }

    GameWindowRig rig;
};

// Over 30 s: a skirmish start, a tax drag answered by the server and a planet opened.
TEST_F(EmpireWindow, TheMainBarOpensTheEmpireWhereTheTaxIsDraggedSentAndAPlanetOpened)
{
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rounds() >= 1; }, 60)) << (rig.running() ? "the game still runs" : "the game ended");
    settle();

    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the screen's frame";
    // The screen read by its words: the rate, the income and the balance of the tax row.
    const auto shown = [&](const char* element) {
        const std::optional<GameWindowRig::ShownText> text = rig.textOf(element);
        return text ? text->text : std::string();
    };
    const char* const percent = "Empire/Income/Tax/Percent";
    ASSERT_TRUE(rig.waitFor([&] { return shown(percent) == "20%"; }, 10)) << "the starting tax rate";
    settle();
    rig.screenshot("empire-1-opened");
    rig.auditGui("empire");
    // Name and owner, wrapped in the row as the width takes them.
    const std::string firstRow = GameWindowRig::oneSpaced(shown("Empire/Template/Overview/PlanetName"));
    EXPECT_NE(firstRow.find(" (windowtest)"), std::string::npos) << "the first own planet's row: " << firstRow;
    EXPECT_EQ(greyPixels(rig, kTaxLastPercent), 0) << "the rate is the round's own";
    const std::string percentBefore = shown(percent);
    // The home planet's people pay the tax: an income and a balance stand in the table (a thousand people
    // pay 2 at the starting rate).
    const std::string incomeBefore = shown("Empire/Income/Tax/Value");
    const std::string balanceBefore = shown("Empire/Saldo/Value");
    EXPECT_EQ(incomeBefore, "2") << "the tax income";
    EXPECT_EQ(balanceBefore, "2") << "the balance";
    EXPECT_EQ(brightPixels(rig, kIncomeDifference), 0) << "no change against the round's start yet";

    // Held down and moved to the track's start: the percentage follows at once and the round's starting rate
    // appears in brackets.
    ASSERT_TRUE(rig.drag(kTaxSliderFrom[0], kTaxSliderFrom[1], kTaxSliderTo[0], kTaxSliderTo[1], false));
    ASSERT_TRUE(rig.waitFor([&] { return !shown(percent).empty() && shown(percent) != percentBefore; }, 10))
        << "the percentage follows the slider";
    ASSERT_TRUE(rig.waitFor([&] { return greyPixels(rig, kTaxLastPercent) > 10; }, 10))
        << "the round's starting rate in brackets";
    settle();
    rig.screenshot("empire-2-dragged");
    const std::string percentDragged = shown(percent);
    // At the lowest rate the tax brings less: the income and the balance change at once, and the fall in
    // income shows in red against the round's start.
    EXPECT_NE(shown("Empire/Income/Tax/Value"), incomeBefore) << "the tax income follows the slider";
    EXPECT_NE(shown("Empire/Saldo/Value"), balanceBefore) << "the balance follows the slider";
    EXPECT_GT(redPixels(rig, kIncomeDifference), 5) << "the income's fall in red";

    // Let go: the value is sent and the server's answer keeps it; the next round compares with the round before.
    ASSERT_TRUE(rig.releaseButton());
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    EXPECT_EQ(shown(percent), percentDragged) << "the released rate stays";
    EXPECT_GT(greyPixels(rig, kTaxLastPercent), 10) << "the round's starting rate until the round ends";
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rounds() >= 2; }, 60)) << "the round did not advance";
    ASSERT_TRUE(rig.waitFor([&] { return frameShown(); }, 10)) << "the screen after the round";
    settle();
    rig.screenshot("empire-3-next-round");
    EXPECT_EQ(shown(percent), percentDragged) << "the server kept the rate";
    EXPECT_GT(greyPixels(rig, kTaxLastPercent), 10) << "the previous round's rate in brackets";

    // A row's goto: the planet management screen opens on that planet, the Empire screen closes.
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    const char* const planetName = "PlanetManagement/WestPanel/PlanetInfo/Main/PlanetName/Label";
    ASSERT_TRUE(rig.waitFor([&] { return !shown(planetName).empty(); }, 20)) << "the planet management screen";
    EXPECT_EQ(shown(planetName) + " (windowtest)", firstRow) << "the row's planet";
    settle();
    rig.screenshot("empire-4-planet");
    rig.auditGui("empire-planet");
    EXPECT_FALSE(frameShown()) << "the Empire screen is closed";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
