// The planet screen's component list on the real game window, reached as a player does: a skirmish started
// from the main menu, the main bar's Empire button, the home planet's goto in the Empire list; the industrial tab lists the factory with its icon, dragging the entry
// carries its picture under the cursor, the defense tab shows the bunker, the next round keeps the chosen tab
// for the same planet, and the ship-components view opens (the home system's only planet: another planet
// is the headless tests' case). Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

const int kNextRound[] = {1184, 695};
// The main bar's Empire button and the goto button of the Empire list's first row (the home planet).
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kEmpireFrameEdge[] = {41, 300};
const GameWindowRig::Colour kEmpireFrame{120, 150, 200};
// The east panel at the reference size: the tab buttons (three to a row, 100 x 22), then the first entry of
// the shown tab, the ship-components button, and a spot in the 3-D view to drag to, clear of the slots.
const int kDefenseTab[] = {1018, 161};
const int kFirstEntry[] = {1012, 270};
const int kFirstEntryIcon[] = {980, 242, 64, 50};  // x, y, width, height
const int kShipComponentsButton[] = {1198, 127};
const int kDragTo[] = {450, 530};

// The icons' colours (tools/make_gui_images.py): the factory's amber, the bunker's red.
const GameWindowRig::Colour kIndustrial{180, 130, 40};
const GameWindowRig::Colour kDefense{170, 60, 50};
// The drag image over a place that takes no drop: the factory's amber in the overlay's refusal tint.
const GameWindowRig::Colour kIndustrialRefused{94, 6, 0};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

int pixelsNear(const GameWindowRig& rig, const int (&area)[4], const GameWindowRig::Colour& colour)
{
    int count = 0;
    for (int y = area[1]; y < area[1] + area[3]; y += 2)
        for (int x = area[0]; x < area[0] + area[2]; x += 2)
            if (near(rig.pixel(x, y), colour, 30))
                ++count;
    return count;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class PlanetComponentListWindow : public ::testing::Test {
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

    int listed(const std::string& tab) const
    {
        return occurrences(rig.log("logGui.txt"), "entries, tab " + tab);
    }

    GameWindowRig rig;
};

} // namespace

// Over 30 s: a skirmish start, the planet screen by the Empire list, and three tabs read.
TEST_F(PlanetComponentListWindow, TheHomePlanetListsWhatItCanBuildAndAnEntryIsDragged)
{
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 90))
        << (rig.running() ? "the match did not start" : "the game ended");
    settle();
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 600));
    ASSERT_TRUE(rig.waitFor([&] { return near(rig.pixel(kEmpireFrameEdge[0], kEmpireFrameEdge[1]), kEmpireFrame, 14); }, 10))
        << "the Empire screen";
    settle();
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1]));
    ASSERT_TRUE(rig.waitFor([&] { return listed("industrial") >= 1; }, 10)) << rig.log("logGui.txt");
    ASSERT_TRUE(rig.moveTo(700, 600));
    settle();
    rig.screenshot("planetcomponents-1-industrial");
    rig.auditGui("planet-component-list");
    EXPECT_GT(pixelsNear(rig, kFirstEntryIcon, kIndustrial), 20) << "the factory's icon in the industrial tab";

    // The entry stays; a picture of the component follows the cursor.
    ASSERT_TRUE(rig.drag(kFirstEntry[0], kFirstEntry[1], kDragTo[0], kDragTo[1], false));
    settle();
    rig.screenshot("planetcomponents-2-dragged");
    const int underCursor[] = {kDragTo[0] - 44, kDragTo[1] - 44, 88, 88};
    EXPECT_GT(pixelsNear(rig, underCursor, kIndustrialRefused), 20) << "the drag image under the cursor";
    EXPECT_GT(pixelsNear(rig, kFirstEntryIcon, kIndustrial), 20) << "the entry itself stays in the list";
    ASSERT_TRUE(rig.releaseButton());
    ASSERT_TRUE(rig.moveTo(700, 600));
    settle();
    EXPECT_EQ(pixelsNear(rig, underCursor, kIndustrialRefused), 0) << "a drop on no slot leaves nothing behind";

    const auto defenseShown = [&] { return pixelsNear(rig, kFirstEntryIcon, kDefense) > 20; };
    ASSERT_TRUE(rig.click(kDefenseTab[0], kDefenseTab[1]));
    ASSERT_TRUE(rig.moveTo(700, 600));
    // On a loaded machine a click can go unseen (press and release within one slow frame): once more then.
    if (!rig.waitFor(defenseShown, 5)) {
        ASSERT_TRUE(rig.click(kDefenseTab[0], kDefenseTab[1]));
        ASSERT_TRUE(rig.moveTo(700, 600));
    }
    EXPECT_TRUE(rig.waitFor(defenseShown, 10)) << "the bunker in the defense tab";
    settle();
    rig.screenshot("planetcomponents-3-defense");

    // The next round shows the same planet again: the tab stays.
    ASSERT_TRUE(rig.click(kNextRound[0], kNextRound[1]));
    ASSERT_TRUE(rig.waitFor([&] { return listed("defense") >= 1; }, 60)) << rig.log("logGui.txt");
    settle();
    EXPECT_GT(pixelsNear(rig, kFirstEntryIcon, kDefense), 20) << "still the defense tab";
    rig.screenshot("planetcomponents-4-next-round");

    ASSERT_TRUE(rig.click(kShipComponentsButton[0], kShipComponentsButton[1]));
    ASSERT_TRUE(rig.moveTo(700, 600));
    settle();
    rig.screenshot("planetcomponents-5-ship-components");
    rig.auditGui("planet-ship-components");
    EXPECT_EQ(pixelsNear(rig, kFirstEntryIcon, kDefense), 0) << "the tabs are hidden";
    EXPECT_TRUE(rig.running());
}
