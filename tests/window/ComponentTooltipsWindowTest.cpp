// The building tooltip on the real game window, reached as a player does: a skirmish started from the main
// menu, the main bar's Empire button, the home planet's goto in the Empire list. Resting the mouse on the
// factory in the component list, and then on a finished building on the planet's slots, shows the tooltip
// beside the cursor with its coloured headers: the build cost in amber, what it produces in light green and
// its upkeep in light blue. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <thread>

#include "GameWindowRig.h"

namespace {

const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kEmpireFrameEdge[] = {41, 300};
const GameWindowRig::Colour kEmpireFrame{120, 150, 200};
// The industrial tab's first entry (the factory) in the east panel.
const int kFirstEntry[] = {1012, 270};
// The planet slots on a lattice of half cells around the band's centre (as the slot window test finds them).
const int kBandCentre[] = {664, 372};
const int kHalfCell[] = {43, 35};

// The research screen: its button, its frame, and a card's first icon (the Weapons column's card at (268, 218),
// its icons from (4, 48) of it, 50 pixels square).
const int kResearchButton[] = {334, 696};
const int kResearchFrameEdge[] = {41, 400};
// The Weapons column's first card: its icon is the weapon component the technology opens.
const int kFirstCardIcon[] = {298, 291};

// The row colours of the tooltip's headers.
const GameWindowRig::Colour kAmber{242, 178, 0};
const GameWindowRig::Colour kLightGreen{143, 237, 143};
const GameWindowRig::Colour kLightBlue{140, 191, 255};
// The name's caption colour and the rows' white.
const GameWindowRig::Colour kCaption{242, 217, 140};
const GameWindowRig::Colour kWhite{255, 255, 255};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }

// The tooltip lies at the mouse + (20, 20), or left of / above it where it would leave the window: the
// counts cover every place it can take, against the same place without it.
struct Area {
    int x, y, w, h;
};
Area tooltipArea(int mouseX, int mouseY)
{
    const int x = std::max(0, mouseX - 440);
    const int y = std::max(0, mouseY - 440);
    return {x, y, std::min(1280, mouseX + 460) - x, std::min(720, mouseY + 460) - y};
}

int pixelsNear(const GameWindowRig::Picture& picture, const Area& area, const GameWindowRig::Colour& colour,
               int tolerance)
{
    int count = 0;
    for (int y = area.y; y < std::min(picture.height, area.y + area.h); ++y)
        for (int x = area.x; x < std::min(picture.width, area.x + area.w); ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (near(GameWindowRig::Colour{p[0], p[1], p[2]}, colour, tolerance))
                ++count;
        }
    return count;
}

class ComponentTooltipsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }

    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The pixels of each header colour around (x, y), on a screenshot of the window as it is now.
    std::array<int, 3> headerPixels(int x, int y, const std::string& shot) const
    {
        const GameWindowRig::Picture picture = rig.picture(shot);
        const Area area = tooltipArea(x, y);
        return {pixelsNear(picture, area, kAmber, 30), pixelsNear(picture, area, kLightGreen, 30),
                pixelsNear(picture, area, kLightBlue, 30)};
    }

    // Rests the mouse at (x, y) past the tooltip delay; the header pixels it added to the place with the
    // mouse parked (amber, light green, light blue).
    std::array<int, 3> restOn(int x, int y, const std::string& shot)
    {
        const std::array<int, 3> before = headerPixels(x, y, "componenttooltips-parked");
        parkedAmber = before[0];
        std::array<int, 3> gained = {0, 0, 0};
        // A loaded machine may drop a pointer move: a few tries, each a fresh rest.
        for (int attempt = 0; attempt < 3 && gained[0] <= 15 && gained[1] <= 15 && gained[2] <= 15; ++attempt) {
            if (!rig.moveTo(x + 1, y) || !rig.moveTo(x, y))
                return {0, 0, 0};
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            const std::array<int, 3> after = headerPixels(x, y, shot);
            gained = {after[0] - before[0], after[1] - before[1], after[2] - before[2]};
        }
        return gained;
    }

    GameWindowRig rig;
    int parkedAmber = 0;
};

} // namespace

// Over 30 s: a skirmish start, the planet screen by the Empire list, and two tooltips that come only after the pointer rests.
TEST_F(ComponentTooltipsWindow, AListEntryAndAFinishedBuildingShowTheirCostsAndSections)
{
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 90))
        << (rig.running() ? "the match did not start" : "the game ended");
    settle();
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.waitFor([&] { return near(rig.pixel(kEmpireFrameEdge[0], kEmpireFrameEdge[1]), kEmpireFrame, 14); }, 10))
        << "the Empire screen";
    settle();
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logGui.txt", "planet slots ("); }, 10)) << rig.log("logGui.txt");
    ASSERT_TRUE(rig.moveTo(700, 650));
    settle();

    // The factory in the list: costs, output and upkeep.
    const std::array<int, 3> entry = restOn(kFirstEntry[0], kFirstEntry[1], "componenttooltips-1-list-entry");
    EXPECT_GT(entry[0], 15) << "the build cost header";
    EXPECT_GT(entry[1], 15) << "the produces header";
    EXPECT_GT(entry[2], 15) << "the upkeep header";
    ASSERT_TRUE(rig.moveTo(700, 650));
    settle();
    EXPECT_LT(headerPixels(kFirstEntry[0], kFirstEntry[1], "componenttooltips-parked")[0], parkedAmber + 15)
        << "the tooltip goes with the mouse";

    // A finished building on the slots: the first slot whose tooltip shows what it produces and costs per
    // round (an empty slot's tells its kind, without headers).
    std::array<int, 3> slot = {0, 0, 0};
    auto isBuilding = [&] { return slot[1] > 15 && slot[2] > 15; };
    for (int ring = 0; ring <= 2 && !isBuilding(); ++ring)
        for (int j = -ring; j <= ring && !isBuilding(); ++j)
            for (int i = -ring; i <= ring && !isBuilding(); ++i) {
                if ((i + j) % 2 != 0 || (std::abs(i) != ring && std::abs(j) != ring))
                    continue;
                ASSERT_TRUE(rig.moveTo(700, 650));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                slot = restOn(kBandCentre[0] + i * kHalfCell[0], kBandCentre[1] + j * kHalfCell[1],
                              "componenttooltips-2-built-slot");
            }
    EXPECT_TRUE(isBuilding()) << "no slot showed a building tooltip";
    EXPECT_TRUE(rig.running());
}

TEST_F(ComponentTooltipsWindow, AComponentIconOnATechnologyCardShowsItsTooltip)
{
    ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.click(kResearchButton[0], kResearchButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 650));
    ASSERT_TRUE(rig.waitFor([&] { return near(rig.pixel(kResearchFrameEdge[0], kResearchFrameEdge[1]), kEmpireFrame, 14); }, 10))
        << "the research frame";
    settle();
    const GameWindowRig::Picture parked = rig.picture("componenttooltips-3-research");
    ASSERT_TRUE(rig.moveTo(kFirstCardIcon[0], kFirstCardIcon[1]));
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    const GameWindowRig::Picture shown = rig.picture("componenttooltips-4-research-icon");
    rig.auditGui("research-component-tooltip");
    ASSERT_FALSE(shown.rgb.empty());
    // Below and right of the mouse: the name in its caption colour and the white rows of figures.
    const Area below{kFirstCardIcon[0] + 20, kFirstCardIcon[1] + 20, 300, 400};
    EXPECT_GT(pixelsNear(shown, below, kCaption, 30) - pixelsNear(parked, below, kCaption, 30), 15) << "the name";
    EXPECT_GT(pixelsNear(shown, below, kWhite, 20) - pixelsNear(parked, below, kWhite, 20), 200) << "the rows";
    EXPECT_TRUE(rig.running());
}
