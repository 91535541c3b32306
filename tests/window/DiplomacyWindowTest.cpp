// The diplomacy screen in a running skirmish on the real game window: the main bar's button opens it with a
// row for the computer faction and the four guild panels; a cease-fire offer goes out and, as the match
// still stands at war, the war button then declares war at once and shows the declaration; a choxid gift
// lowers the main bar's choxid and fills the guild's experience bar. Each stop is kept as a screenshot in
// the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kDiplomacyButton[] = {598, 696};
// The first row's buttons: fill panel (68, 136, inside the screen's frame) + the row's frame (8, 8) + centre
// (104, 0) + group (0, 30) + panel (148 or 296, 0) + button (4, 4), 138 x 28.
const int kCeasefireButton[] = {401, 192};
const int kWarButton[] = {549, 192};
const int kWarButtonEdge[] = {484, 181};
const int kCeasefireButtonEdge[] = {336, 181};
const int kWarCaption[] = {500, 184, 96, 16};  // x, y, width, height
const int kWorkPlaneEdge[] = {41, 300};
const int kGuildSegment[] = {700, 186};  // Mekmeran's first segment, unfilled
// Mekmeran's gift button and its experience bar (inside the bar's frame, 4 pixels high).
const int kGiftButton[] = {1136, 157};
const int kExperiencePoint[] = {700, 198};
const int kChoxidAmount[] = {232, 4, 150, 28};
const int kAway[] = {300, 500};

const GameWindowRig::Colour kFrameEdge{120, 150, 200};
const GameWindowRig::Colour kButtonFree{50, 80, 130};
const GameWindowRig::Colour kButtonPressed{46, 96, 60};
const GameWindowRig::Colour kUnfilledSegment{134, 12, 0};
const GameWindowRig::Colour kExperience{43, 72, 15};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

long areaSignature(const GameWindowRig& rig, const int (&area)[4])
{
    long signature = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            signature = signature * 31 + c.r * 7 + c.g * 3 + c.b;
        }
    return signature;
}

class DiplomacyWindow : public ::testing::Test {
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

// Over 30 s: a skirmish start and three diplomatic acts, each answered by the server.
TEST_F(DiplomacyWindow, TheMainBarOpensDiplomacyWhereACeasefireIsOfferedAndWarDeclared)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");

    ASSERT_TRUE(rig.click(kDiplomacyButton[0], kDiplomacyButton[1]));
    settle();
    rig.screenshot("diplomacy-1-screen");
    rig.auditGui("diplomacy");
    EXPECT_TRUE(near(rig.pixel(kWorkPlaneEdge[0], kWorkPlaneEdge[1]), kFrameEdge, 14)) << "the screen's frame";
    EXPECT_TRUE(near(rig.pixel(kGuildSegment[0], kGuildSegment[1]), kUnfilledSegment, 14)) << "a guild segment";
    // A skirmish starts at war: the war button is pressed, the cease-fire button free.
    EXPECT_TRUE(near(rig.pixel(kWarButtonEdge[0], kWarButtonEdge[1]), kButtonPressed, 14)) << "war holds";
    EXPECT_TRUE(near(rig.pixel(kCeasefireButtonEdge[0], kCeasefireButtonEdge[1]), kButtonFree, 14));

    // A cease-fire offer goes out at once; after the server's answer its button is pressed and the war
    // button free again.
    ASSERT_TRUE(rig.click(kCeasefireButton[0], kCeasefireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("diplomacy-2-ceasefire-offered");
    EXPECT_TRUE(near(rig.pixel(kCeasefireButtonEdge[0], kCeasefireButtonEdge[1]), kButtonPressed, 14));
    EXPECT_TRUE(near(rig.pixel(kWarButtonEdge[0], kWarButtonEdge[1]), kButtonFree, 14)) << "war can be declared";
    const long captionBefore = areaSignature(rig, kWarCaption);

    // At war already, the war button declares without asking; the button then tells of the declaration.
    ASSERT_TRUE(rig.click(kWarButton[0], kWarButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("diplomacy-3-war-declared");
    EXPECT_TRUE(near(rig.pixel(kWarButtonEdge[0], kWarButtonEdge[1]), kButtonPressed, 14)) << "the pressed war button";
    EXPECT_TRUE(near(rig.pixel(kCeasefireButtonEdge[0], kCeasefireButtonEdge[1]), kButtonFree, 14));
    EXPECT_NE(areaSignature(rig, kWarCaption), captionBefore) << "the caption tells of the declaration";

    // A gift of 50 choxid: the main bar's choxid falls and the guild's experience bar grows after the answer.
    EXPECT_FALSE(near(rig.pixel(kExperiencePoint[0], kExperiencePoint[1]), kExperience, 10));
    const long choxidBefore = areaSignature(rig, kChoxidAmount);
    ASSERT_TRUE(rig.click(kGiftButton[0], kGiftButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("diplomacy-4-gift");
    EXPECT_TRUE(near(rig.pixel(kExperiencePoint[0], kExperiencePoint[1]), kExperience, 10)) << "experience gained";
    EXPECT_NE(areaSignature(rig, kChoxidAmount), choxidBefore) << "choxid paid";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
