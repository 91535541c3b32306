// The fleet manager on the real game window: from the main menu into a skirmish, the main bar's fleet
// manager button, a fleet and a group named through their dialogs with typed names, a ship row dragged onto
// the group's list, and the button again to close. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size). The screen's frame
// lies at (40, 76).
const int kFleetManagerButton[] = {730, 696};
const int kNewFleetButton[] = {200, 614};
const int kNewGroupButton[] = {500, 614};
const int kFirstShipRow[] = {1040, 200};
const int kGroupDetailCentre[] = {790, 330};
// The four lists' columns (left, right) under their headings and captions, and where their rows lie.
const int kFleetsColumn[] = {68, 348};
const int kGroupsColumn[] = {368, 648};
const int kDetailColumn[] = {668, 948};
const int kShipsColumn[] = {948, 1228};
const int kListsTop = 190;
const int kListsBottom = 596;
const int kTitleArea[] = {68, 100, 200, 24};
const int kFrameBorderX = 41;
const GameWindowRig::Colour kFrameBorder{120, 150, 200};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r > 150 && c.g > 150 && c.b > 150 ? 1 : 0;
        }
    return bright;
}

class FleetManagerWindow : public ::testing::Test {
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

    void startSkirmish()
    {
        ASSERT_TRUE(rig.enterSkirmish()) << (rig.running() ? "the game still runs" : "the game ended");
    }

    // A name dialog: its input has the focus; Return answers OK.
    void answerNameDialog(const std::string& name)
    {
        ASSERT_TRUE(rig.type(name));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(rig.key("Return"));
        settle();
    }

    // Against the map behind it: the match opens over the home system, whose sun may shine in that area.
    // The frame's left border, a plain line of its colour down the window: the map behind it pans while the
    // rig moves the pointer over the window's edges, so its brightness is no reference.
    bool frameShown() const
    {
        for (int y : {150, 300, 450, 600})
            if (!near(rig.pixel(kFrameBorderX, y), kFrameBorder, 14))
                return false;
        return true;
    }

    GameWindowRig rig;
};

// Over 30 s: a skirmish start, two names typed into their dialogs and a ship row dragged.
TEST_F(FleetManagerWindow, AFleetAndAGroupAreNamedAndAShipIsDraggedIntoTheGroup)
{
    startSkirmish();
    if (HasFatalFailure())
        return;
    // The camera's flight to the home system first comes to rest: the area reads the same twice running.
    int last = -1;
    ASSERT_TRUE(rig.waitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const int now = brightPixels(rig, kTitleArea);
        const bool still = now == last;
        last = now;
        return still;
    }, 30));
    ASSERT_TRUE(rig.click(kFleetManagerButton[0], kFleetManagerButton[1]));
    settle();
    rig.screenshot("fleetmanager-1-open");
    rig.auditGui("fleetmanager");
    ASSERT_TRUE(frameShown()) << "the main bar's button opens the fleet manager";
    // The lists read by their words: the rows a column of the screen shows (the galaxy map's labels show
    // through the screen and are not its rows).
    const auto rowsIn = [&](int left, int right) {
        std::vector<std::string> rows;
        for (const GameWindowRig::ShownText& shown : rig.visibleTexts()) {
            const bool map = shown.element.rfind("StarsystemGroup", 0) == 0 || shown.element.rfind("Galaxy", 0) == 0;
            if (!map && shown.left >= left && shown.right <= right && shown.top >= kListsTop &&
                shown.bottom <= kListsBottom)
                rows.push_back(shown.text);
        }
        return rows;
    };
    const std::vector<std::string> ships = rowsIn(kShipsColumn[0], kShipsColumn[1]);
    EXPECT_EQ(ships.size(), 3u) << "the faction's three ships are listed";
    EXPECT_TRUE(rowsIn(kFleetsColumn[0], kFleetsColumn[1]).empty()) << "no fleet yet";

    ASSERT_TRUE(rig.click(kNewFleetButton[0], kNewFleetButton[1]));
    settle();
    rig.screenshot("fleetmanager-2-fleet-dialog");
    answerNameDialog("Alpha");
    rig.screenshot("fleetmanager-3-fleet");
    EXPECT_EQ(rowsIn(kFleetsColumn[0], kFleetsColumn[1]), std::vector<std::string>{"Alpha"}) << "the new fleet's row";
    const auto caption = [&](const char* element) {
        const std::optional<GameWindowRig::ShownText> shown = rig.textOf(element);
        return shown ? shown->text : std::string();
    };
    EXPECT_EQ(caption("FleetManager/GroupList/Caption"), "Alpha") << "the groups of the new fleet";
    ASSERT_TRUE(rig.click(kNewGroupButton[0], kNewGroupButton[1]));
    settle();
    answerNameDialog("Wing");
    rig.screenshot("fleetmanager-4-group");
    rig.auditGui("fleetmanager-group");
    EXPECT_EQ(rowsIn(kGroupsColumn[0], kGroupsColumn[1]), std::vector<std::string>{"Wing"}) << "the new group's row";
    EXPECT_EQ(caption("FleetManager/GroupDetail/Caption"), "Wing") << "the ships of the new group";
    EXPECT_TRUE(rowsIn(kDetailColumn[0], kDetailColumn[1]).empty()) << "no ship in the group yet";
    ASSERT_TRUE(rig.drag(kFirstShipRow[0], kFirstShipRow[1], kGroupDetailCentre[0], kGroupDetailCentre[1]));
    settle();
    rig.screenshot("fleetmanager-5-dragged");
    const std::vector<std::string> grouped = rowsIn(kDetailColumn[0], kDetailColumn[1]);
    ASSERT_FALSE(ships.empty());
    EXPECT_EQ(grouped, std::vector<std::string>{ships.front()}) << "the dragged ship is in the group";

    ASSERT_TRUE(rig.click(kFleetManagerButton[0], kFleetManagerButton[1]));
    // A loaded machine may draw the closed screen a few frames late.
    EXPECT_TRUE(rig.waitFor([&] { return !frameShown(); }, 10)) << "a second click closes it";
    rig.screenshot("fleetmanager-6-closed");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
