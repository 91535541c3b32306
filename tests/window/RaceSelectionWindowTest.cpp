// The race selection in the real game window, one walk from the skirmish lobby: the own slot's race button,
// hovering over the Arthrox button (the description changes) and away (it comes back), the Xor button, a new
// ancestry whose sliders are dragged past the budget (the total turns red, Save is refused), saved as
// "Deep Hive", the editor left, the lobby (the slot shows the Xor icon), then the core selection and back,
// where the human button still reaches the faction;
// after a restart the Xor list holds "Deep Hive" again.
// Each stop kept as a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size).
const int kOwnRaceButton[] = {516, 170};
// A point of the slot's race icon off its mark: the disc's colour (human blue, xor red).
const int kOwnRaceDisc[] = {508, 162};
const int kArthroxButton[] = {360, 148};
const int kXorButton[] = {230, 148};
const int kHumansButton[] = {100, 148};
const int kNewAncestry[] = {600, 608};
// The left edge of the ancestry list's second entry: its frame's gold.
const int kSecondEntryFrame[] = {463, 310};
const int kToLobby[] = {150, 664};
const int kNext[] = {1130, 664};
const int kCoresBack[] = {640, 642};
// The description (strength and weaknesses) of the race panel: left, top, right, bottom.
const int kDescription[] = {40, 306, 420, 616};
// The editor: the research, production and culture sliders' tracks (start and end), the total's area,
// Save, Save As and Cancel.
const int kSliderStart = 226;
const int kSliderEnd = 466;
const int kResearchRow = 214;
const int kProductionRow = 260;
const int kCultureRow = 306;
const int kTotal[] = {220, 582, 340, 612};
const int kSave[] = {580, 664};
const int kSaveAs[] = {360, 664};
const int kCancel[] = {1140, 664};
// The refusal's OK button (the dialog hangs from the middle of the window, 150 pixels up).
const int kDeniedOk[] = {640, 263};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

int differingPixels(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, const int area[4])
{
    int count = 0;
    for (int y = area[1]; y < area[3]; ++y)
        for (int x = area[0]; x < area[2]; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 60)
                ++count;
        }
    return count;
}

// The profile's Ancestries.xml (in the per-user folder's profile folder), empty while there is none.
std::string savedAncestries(const GameWindowRig& rig)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(rig.userFiles(), error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename() == "Ancestries.xml") {
            std::ifstream in(entry->path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return std::string();
}

// Pixels of the total's glyphs in the over-budget red (a dark red, far from the text's pale colour).
int redPixels(const GameWindowRig::Picture& picture)
{
    int count = 0;
    for (int y = kTotal[1]; y < kTotal[3]; ++y)
        for (int x = kTotal[0]; x < kTotal[2]; ++x) {
            const size_t i = (static_cast<size_t>(y) * picture.width + x) * 3;
            const int r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
            if (r > 70 && r > 3 * g && r > 3 * b)
                ++count;
        }
    return count;
}

// Over 30 s: the lobby reached from the menu, then three race pages and an ancestry whose sliders are dragged one by one.
TEST(RaceSelectionWindow, RaceAncestryAndANewAncestryFromTheSkirmishLobby)
{
    GameWindowRig rig;
    if (!rig.open("RaceSelectionWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterLobby()) << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Colour humanIcon = rig.pixel(kOwnRaceDisc[0], kOwnRaceDisc[1]);
    rig.screenshot("raceselection-0-lobby");

    ASSERT_TRUE(rig.click(kOwnRaceButton[0], kOwnRaceButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Picture humans = rig.picture("raceselection-1-humans");
    ASSERT_TRUE(rig.moveTo(kArthroxButton[0], kArthroxButton[1]));
    settle();
    const GameWindowRig::Picture hovered = rig.picture("raceselection-2-arthrox-hovered");
    EXPECT_GT(differingPixels(humans, hovered, kDescription), 200) << "the Arthrox texts";
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Picture left = rig.picture("raceselection-3-left");
    EXPECT_LT(differingPixels(humans, left, kDescription), 20) << "the human texts again";

    ASSERT_TRUE(rig.click(kXorButton[0], kXorButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-4-xor");
    rig.auditGui("race-selection");

    ASSERT_TRUE(rig.click(kNewAncestry[0], kNewAncestry[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Picture fresh = rig.picture("raceselection-5-editor");
    EXPECT_EQ(redPixels(fresh), 0);
    for (int row : {kResearchRow, kProductionRow, kCultureRow}) {
        ASSERT_TRUE(rig.drag(kSliderStart, row, kSliderEnd, row));
        settle();
    }
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Picture over = rig.picture("raceselection-6-over-budget");
    EXPECT_GT(redPixels(over), 10) << "30 of 20 points: the total is red";
    ASSERT_TRUE(rig.click(kSave[0], kSave[1]));
    settle();
    rig.screenshot("raceselection-7-save-refused");
    ASSERT_TRUE(rig.click(kDeniedOk[0], kDeniedOk[1]));
    settle();

    // Culture back to nothing: 20 points, within the budget.
    ASSERT_TRUE(rig.drag(kSliderEnd, kCultureRow, kSliderStart - 20, kCultureRow));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    const GameWindowRig::Picture within = rig.picture("raceselection-8-at-budget");
    EXPECT_EQ(redPixels(within), 0) << "at the budget: the regular colour";

    ASSERT_TRUE(rig.click(kSaveAs[0], kSaveAs[1]));
    settle();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(rig.key("BackSpace"));
    ASSERT_TRUE(rig.type("Deep Hive"));
    settle();
    rig.screenshot("raceselection-9-name");
    ASSERT_TRUE(rig.key("Return"));
    settle();
    ASSERT_TRUE(rig.click(kCancel[0], kCancel[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-10-saved");
    EXPECT_TRUE(rig.waitFor([&] { return savedAncestries(rig).find("<name>Deep Hive</name>") != std::string::npos; }, 5))
        << "the new ancestry is in the profile's Ancestries.xml";

    ASSERT_TRUE(rig.click(kToLobby[0], kToLobby[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-11-lobby");
    const GameWindowRig::Colour xorIcon = rig.pixel(kOwnRaceDisc[0], kOwnRaceDisc[1]);
    // Under the button's glassy tint: the xor disc's red lifts the red channel far above the human blue's.
    EXPECT_GT(xorIcon.r, humanIcon.r + 40) << "the slot shows the Xor icon";

    ASSERT_TRUE(rig.click(kOwnRaceButton[0], kOwnRaceButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kNext[0], kNext[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-12-cores");
    rig.auditGui("race-tech-cores");
    ASSERT_TRUE(rig.click(kCoresBack[0], kCoresBack[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-13-back");
    // The race panel shown again by the core selection's back still edits the faction: humans again.
    ASSERT_TRUE(rig.click(kHumansButton[0], kHumansButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kToLobby[0], kToLobby[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-13b-lobby-humans");
    EXPECT_TRUE(near(rig.pixel(kOwnRaceDisc[0], kOwnRaceDisc[1]), humanIcon, 30)) << "the slot shows humans again";

    // The saved ancestry is read again at the next start: the Xor list has a second entry.
    ASSERT_EQ(rig.closeAndWait(), 0);
    // The waits of the road look for lines of the new run only.
    std::error_code ignored;
    std::filesystem::remove_all(rig.userFiles() / "logs", ignored);
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(rig.enterLobby());
    ASSERT_TRUE(rig.click(kOwnRaceButton[0], kOwnRaceButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kXorButton[0], kXorButton[1]));
    ASSERT_TRUE(rig.moveTo(640, 60));
    settle();
    rig.screenshot("raceselection-14-after-restart");
    const GameWindowRig::Colour frame = rig.pixel(kSecondEntryFrame[0], kSecondEntryFrame[1]);
    EXPECT_TRUE(frame.r > 150 && frame.g > 120 && frame.b < frame.r - 50) << "the second entry's gold frame";
    if (HasFailure())
        rig.keepLogs("RaceSelectionWindow");
}

} // namespace
