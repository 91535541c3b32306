// The research screen and the console in a running skirmish on the real game window: the main bar's button
// opens the research screen with the faction's technology cards, one or more in every ship column and on the
// empire page; a click on a card chooses it and the main bar's research label changes; its follow-ups button
// opens the follow-up window; GRAVE opens the console, where "give tech all" prints its answer, and the
// research screen shown again lists what is left. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kResearchButton[] = {334, 696};
// The screen's frame (40, 72, inside its 8-pixel border) holds the tab page at (16, 100); the class columns
// are 192 apart, their cards start at (12, 38) of the page. The first card of the third column
// (constructions), a technology a human faction can research from the start, is 176 x 140 at (460, 218).
const int kFrameEdge[] = {41, 400};
const int kFirstCard[] = {520, 330};
const int kFirstCardEdge[] = {461, 280};
const int kFirstCardArea[] = {462, 220, 172, 136};  // x, y, width, height
// The six class columns' first card edges (the third is kFirstCardEdge) and the two tabs of the page.
const int kColumnCardEdgeX[] = {77, 269, 461, 653, 845, 1037};
const int kEmpireTab[] = {978, 148};
const int kShipTab[] = {767, 148};
const int kFollowupsButton[] = {616, 343};
const int kFollowupWindowEdge[] = {401, 400};
const int kFollowupClose[] = {815, 127};
const int kEndRound[] = {1184, 696};
const int kResearchClose[] = {1158, 101};
const int kResearchLabel[] = {440, 42, 400, 26};
// The console: its background from (0, 40), the lines at the top of its pane, the input line below.
const int kConsoleLines[] = {10, 48, 600, 200};
const int kAway[] = {640, 600};

const GameWindowRig::Colour kMenuFrameEdge{120, 150, 200};
const GameWindowRig::Colour kCardEdge{90, 120, 170};
const GameWindowRig::Colour kSelectedEdge{240, 190, 60};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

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

class ResearchWindow : public ::testing::Test {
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

    bool pixelNear(const int (&point)[2], const GameWindowRig::Colour& colour) const
    {
        return near(rig.pixel(point[0], point[1]), colour, 14);
    }

    GameWindowRig rig;
};

// Over 30 s: a skirmish start, then every column of cards read and the console's technologies waited for.
TEST_F(ResearchWindow, TheMainBarOpensResearchWhereACardIsChosenAndTheConsoleGivesEveryTechnology)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");

    ASSERT_TRUE(rig.click(kResearchButton[0], kResearchButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return pixelNear(kFrameEdge, kMenuFrameEdge); }, 10)) << "the research frame";
    settle();
    rig.screenshot("research-1-screen");
    rig.auditGui("research");
    EXPECT_TRUE(near(rig.pixel(kFirstCardEdge[0], kFirstCardEdge[1]), kCardEdge, 20) ||
                near(rig.pixel(kFirstCardEdge[0], kFirstCardEdge[1]), kSelectedEdge, 20))
        << "a card in the first class column";
    // At the default start level every ship column offers a technology in round 1, and the empire page offers
    // its industry and culture ones.
    for (int x : kColumnCardEdgeX)
        EXPECT_TRUE(near(rig.pixel(x, kFirstCardEdge[1]), kCardEdge, 20)) << "a card in the column at x " << x;
    ASSERT_TRUE(rig.click(kEmpireTab[0], kEmpireTab[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        return near(rig.pixel(kColumnCardEdgeX[0], kFirstCardEdge[1]), kCardEdge, 20) &&
               near(rig.pixel(kColumnCardEdgeX[1], kFirstCardEdge[1]), kCardEdge, 20) &&
               !near(rig.pixel(kColumnCardEdgeX[2], kFirstCardEdge[1]), kCardEdge, 20);
    }, 5)) << "the empire page's industry and culture cards";
    settle();
    rig.screenshot("research-1-empire");
    ASSERT_TRUE(rig.click(kShipTab[0], kShipTab[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return near(rig.pixel(kFirstCardEdge[0], kFirstCardEdge[1]), kCardEdge, 20); }, 5))
        << "the ship page again";
    settle();

    // Choosing the card: it turns amber and the main bar's label names it at once.
    const long labelBefore = areaSignature(rig, kResearchLabel);
    ASSERT_TRUE(rig.click(kFirstCard[0], kFirstCard[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] { return near(rig.pixel(kFirstCardEdge[0], kFirstCardEdge[1]), kSelectedEdge, 20); }, 5))
        << "the chosen card";
    EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kResearchLabel) != labelBefore; }, 5)) << "the label";
    settle();
    rig.screenshot("research-2-chosen");

    // What the technology leads to.
    ASSERT_TRUE(rig.click(kFollowupsButton[0], kFollowupsButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] { return pixelNear(kFollowupWindowEdge, kMenuFrameEdge); }, 5)) << "the follow-ups";
    settle();
    rig.screenshot("research-3-followups");
    rig.auditGui("research-followups");
    ASSERT_TRUE(rig.click(kFollowupClose[0], kFollowupClose[1]));
    settle();
    const long cardsBefore = areaSignature(rig, kFirstCardArea);
    ASSERT_TRUE(rig.click(kResearchClose[0], kResearchClose[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    EXPECT_TRUE(rig.waitFor([&] { return !pixelNear(kFrameEdge, kMenuFrameEdge); }, 5)) << "research closed";

    // The console: every technology given, the answer printed.
    const long linesBefore = areaSignature(rig, kConsoleLines);
    ASSERT_TRUE(rig.key("grave"));
    EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kConsoleLines) != linesBefore; }, 5)) << "the console";
    settle();
    const long linesOpen = areaSignature(rig, kConsoleLines);
    ASSERT_TRUE(rig.type("give tech all"));
    ASSERT_TRUE(rig.key("Return"));
    EXPECT_TRUE(rig.waitFor([&] { return areaSignature(rig, kConsoleLines) != linesOpen; }, 5)) << "the answer";
    settle();
    rig.screenshot("research-4-console");
    ASSERT_TRUE(rig.key("grave"));
    settle();

    // The grants reach the faction's copy with the next round: ending the round, the screen shown again
    // lists what is left to research.
    const auto rounds = [&] {
        const std::string text = rig.log("logNetwork.txt");
        size_t count = 0;
        for (size_t at = text.find("Client: phase changed to strategy_main"); at != std::string::npos;
             at = text.find("Client: phase changed to strategy_main", at + 1))
            ++count;
        return count;
    };
    const size_t roundsBefore = rounds();
    ASSERT_TRUE(rig.click(kEndRound[0], kEndRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rounds() > roundsBefore; }, 60)) << "the next round";
    settle();
    ASSERT_TRUE(rig.click(kResearchButton[0], kResearchButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return pixelNear(kFrameEdge, kMenuFrameEdge); }, 10));
    settle();
    rig.screenshot("research-5-after-give");
    EXPECT_NE(areaSignature(rig, kFirstCardArea), cardsBefore) << "the cards after the grant";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
