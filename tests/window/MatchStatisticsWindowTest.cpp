// The end of a match on the real game window: a skirmish whose lobby keeps the player alone (the computer
// slot closed) is won as soon as the victory monitor looks (a lone match under Conquest goes on, and its
// savegame holds the time it ran); the match statistics open on the general tab with
// the player's column in light green, each row's label and value on one line and the time played as a clock,
// the military tab changes the sub-headline and its rows read the same way, and Back closes the screen.
// Each stop is kept as a screenshot in the build folder ("matchstatistics-*").
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "GameWindowRig.h"

namespace {

// Element centres and areas of the reference layout (1280 x 720, the window's size).
const int kFirstMenuButton[] = {240, 232};  // "Single player", then "New skirmish" in its place
const int kLobbyStart[] = {1140, 652};
// The second slot's configuration box and, in its open list, "[close]" below "[open]".
const int kSecondSlotBox[] = {397, 224};
const int kCloseItem[] = {397, 272};
const int kMilitaryTab[] = {375, 669};
const int kBackButton[] = {1135, 669};
const int kOwnColumnHead[] = {227, 114, 175, 50};
const int kGameTab[] = {584, 592};
const int kEndRound[] = {1184, 695};
const int kNameBox[] = {640, 305};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// The tab's labels and the player's values as drawn, top to bottom, rows in view only.
struct TableColumns {
    std::vector<GameWindowRig::ShownText> labels, values;
};
TableColumns tableOf(GameWindowRig& rig, const std::string& category, const std::string& statistic)
{
    TableColumns table;
    for (const GameWindowRig::ShownText& shown : rig.visibleTexts()) {
        if (shown.cut || shown.inkBottom <= shown.inkTop)
            continue;
        if (shown.element.find(category) != std::string::npos)
            table.labels.push_back(shown);
        else if (shown.element.rfind(statistic, 0) == 0)
            table.values.push_back(shown);
    }
    const auto byTop = [](const GameWindowRig::ShownText& a, const GameWindowRig::ShownText& b) {
        return a.inkTop < b.inkTop;
    };
    std::sort(table.labels.begin(), table.labels.end(), byTop);
    std::sort(table.values.begin(), table.values.end(), byTop);
    return table;
}

// Each label and its value read as one line: their drawn words share the row's middle, the value right of
// its label.
void expectRowsOnOneLine(const TableColumns& table, size_t atLeast)
{
    EXPECT_GE(table.labels.size(), atLeast);
    ASSERT_EQ(table.labels.size(), table.values.size());
    for (size_t row = 0; row < table.labels.size(); ++row) {
        const GameWindowRig::ShownText& label = table.labels[row];
        const GameWindowRig::ShownText& value = table.values[row];
        const int labelMiddle = (label.inkTop + label.inkBottom) / 2;
        const int valueMiddle = (value.inkTop + value.inkBottom) / 2;
        EXPECT_LE(std::abs(labelMiddle - valueMiddle), 4)
            << "'" << label.text << "' at y " << labelMiddle << " (box " << label.top << "-" << label.bottom
            << "), its value '" << value.text << "' at y " << valueMiddle << " (box " << value.top << "-" << value.bottom
            << ")";
        EXPECT_LT(label.inkRight, value.inkLeft) << label.text;
    }
}

// Pixels of the highlight green (0.56, 0.93, 0.56) the text of the local faction is drawn in.
int greenPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int green = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            green += c.g > 150 && c.g > c.r + 50 && c.g > c.b + 50 ? 1 : 0;
        }
    return green;
}

// "Single player", then "New skirmish" in its place, until the lobby opens (a click while the menu still
// blends in is not taken); then the computer opponent's slot closed.
void enterLoneLobby(GameWindowRig& rig, const std::string& shots)
{
    const auto lobbyCount = [&] {
        const std::string log = rig.log("logNetwork.txt");
        int count = 0;
        for (size_t at = log.find("phase changed to pregame_lobby"); at != std::string::npos;
             at = log.find("phase changed to pregame_lobby", at + 1))
            ++count;
        return count;
    };
    const int lobbies = lobbyCount();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    settle();
    bool inLobby = false;
    for (int attempt = 0; attempt < 6 && !inLobby; ++attempt) {
        ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
        inLobby = rig.waitFor([&] { return lobbyCount() > lobbies; }, 5);
    }
    ASSERT_TRUE(inLobby);
    settle();
    settle();
    ASSERT_TRUE(rig.click(kSecondSlotBox[0], kSecondSlotBox[1]));
    settle();
    ASSERT_TRUE(rig.click(kCloseItem[0], kCloseItem[1]));
    settle();
    rig.screenshot(shots + "-lobby-alone");
}

// Over 30 s: a skirmish start through the lobby, the win and every tab of the statistics read on its frame.
TEST(MatchStatisticsWindow, ALoneSkirmishIsWonAndItsStatisticsShowTheTabs)
{
    GameWindowRig rig;
    if (!rig.open("MatchStatisticsWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"}))
        << rig.log("log.txt");
    settle();
    // The computer opponent's slot is closed: the player stays alone in the match.
    enterLoneLobby(rig, "matchstatistics-0");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));

    // The victory monitor looks five seconds into the match and declares the last faction the winner.
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: incoming packet [202]"); }, 90))
        << (rig.running() ? "the game still runs" : "the game ended");
    ASSERT_TRUE(rig.waitFor([&] { return greenPixels(rig, kOwnColumnHead) > 20; }, 10)) << "no highlighted column";
    settle();
    rig.screenshot("matchstatistics-2-general");
    rig.auditGui("statistics-general");
    const char* const headline = "Victory! Your empire has won the match.";
    EXPECT_TRUE(rig.findText(headline)) << "the headline";
    const auto subHeadline = [&] {
        const std::optional<GameWindowRig::ShownText> shown = rig.textOf("MatchStatistics/TopPanel/SubHeadLine");
        return shown ? shown->text : std::string();
    };
    EXPECT_EQ(subHeadline(), "General");
    const TableColumns general = tableOf(rig, "GeneralCategory", "GeneralStatistic");
    expectRowsOnOneLine(general, 6);
    ASSERT_FALSE(general.labels.empty());
    EXPECT_EQ(general.labels[0].text, "Time played");
    ASSERT_FALSE(general.values.empty());
    EXPECT_TRUE(std::regex_match(general.values[0].text, std::regex("[0-9]+:[0-5][0-9]"))) << general.values[0].text;

    ASSERT_TRUE(rig.click(kMilitaryTab[0], kMilitaryTab[1]));
    EXPECT_TRUE(rig.waitFor([&] { return subHeadline() == "Military"; }, 10)) << "the military tab's sub-headline";
    settle();
    rig.screenshot("matchstatistics-3-military");
    expectRowsOnOneLine(tableOf(rig, "MilitaryCategory", "MilitaryStatistic"), 6);
    rig.auditGui("statistics-military");

    ASSERT_TRUE(rig.click(kBackButton[0], kBackButton[1]));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText(headline, 0); }, 10)) << "Back left the screen open";
    settle();
    rig.screenshot("matchstatistics-4-closed");
    EXPECT_TRUE(rig.running());
    if (HasFailure())
        rig.keepLogs("MatchStatisticsWindow");
}

} // namespace

// The time played after real rounds: alone under Conquest (which a lone player does not win at once) the
// match runs over a minute of rounds and is saved from the in-game menu; the savegame holds the player's
// time played, the minute and more the match ran (it read 0 whatever the match's length), which the match
// statistics show when the match is won.
// Over 30 s: the match must run over a minute of rounds for its time played to read a minute.
TEST(MatchStatisticsWindow, AMatchOfOverAMinuteIsSavedWithTheTimeItRan)
{
    GameWindowRig rig;
    if (!rig.open("MatchStatisticsWindowTime"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    settle();
    enterLoneLobby(rig, "matchstatistics-time-0");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(rig.click(kGameTab[0], kGameTab[1]));
    settle();
    ASSERT_TRUE(rig.clickText("Conquest")) << "the game tab's winning conditions";
    settle();
    rig.screenshot("matchstatistics-time-1-conquest");
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 90))
        << "the match did not start";
    const auto started = std::chrono::steady_clock::now();

    // Rounds ended with the round button until the match has run for over a minute.
    int ended = 0;
    while (std::chrono::steady_clock::now() - started < std::chrono::seconds(70)) {
        settle();
        settle();
        if (ended < 3 && rig.clickInPlace(kEndRound[0], kEndRound[1]))
            ++ended;
        settle();
    }
    EXPECT_FALSE(rig.findText("Victory! Your empire has won the match.", 1)) << "won under Conquest";
    rig.screenshot("matchstatistics-time-2-played");

    // Saved from the in-game menu.
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.clickText("Save game")) << "the in-game menu";
    settle();
    ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
    ASSERT_TRUE(rig.type("timed"));
    const std::filesystem::path savegame = rig.userFiles() / "savegames" / "skirmish" / "timed.xml";
    ASSERT_TRUE(rig.clickText("Save"));
    if (!rig.waitFor([&] { return std::filesystem::exists(savegame); }, 10)) {
        // The click that only took the name box's focus: the box again, and Return.
        ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
        ASSERT_TRUE(rig.key("Return"));
        ASSERT_TRUE(rig.waitFor([&] { return std::filesystem::exists(savegame); }, 30)) << "no savegame written";
    }
    const int ran = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    ASSERT_TRUE(rig.findText("The game has been saved.", 20));

    // The player's faction (the savegame's first) holds the seconds the match ran up to the save.
    std::ifstream in(savegame);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch played;
    const std::string saved = text.str();
    ASSERT_TRUE(std::regex_search(saved, played, std::regex("<timePlayed>([0-9]+)</timePlayed>"))) << "no time played saved";
    const int seconds = std::stoi(played[1].str());
    EXPECT_GE(seconds, 60) << "the match ran " << ran << " s";
    EXPECT_LE(seconds, ran + 5);
    EXPECT_TRUE(rig.running());
    if (HasFailure())
        rig.keepLogs("MatchStatisticsWindowTime");
}
