// A battle reached by play in the real game: a skirmish on a fixed galaxy against one computer, rounds
// ended with the main bar's "End round" until the computer's ships come to the player's home and meet the
// fleet there (a step waits for the computer to come within its first rounds). The pre-battle
// screen shows, its Ready (clicked where its caption is drawn) takes the player into the battle, whose
// headline counts the combat turn down while shots arrive; the battle ends by itself, the match goes on to
// its next round on the map, and the main bar's "Battle log" opens the statistics of that battle. The
// screens are read by their drawn texts; each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "../support/RepairStatus.h"
#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

const int kGalaxySeed = 4711;
// Rounds the computer's explorers may take to come by (or the player's home to be found).
const int kRoundBudget = 60;
// Rounds within which a computer at the lobby's settings attacks a player who stays at home.
const int kComputerAttackRounds = 25;

void settle(int ms = 500) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int count(const std::string& text, const std::string& wanted)
{
    int found = 0;
    for (size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1))
        ++found;
    return found;
}

// The seconds of the headline's " (mm:ss)"; -1 when it has none.
int clockOf(const std::string& headline)
{
    const size_t open = headline.rfind(" (");
    const size_t colon = headline.rfind(':');
    if (open == std::string::npos || colon == std::string::npos || colon < open)
        return -1;
    try {
        return std::stoi(headline.substr(open + 2, colon - open - 2)) * 60 + std::stoi(headline.substr(colon + 1, 2));
    } catch (...) {
        return -1;
    }
}

class SkirmishBattleWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ASSERT_TRUE(content.fixGalaxySeed(kGalaxySeed));
        // A one-minute combat turn (the lobby's shortest): a battle nobody wins ends at its turn in a minute,
        // not three, and the road stays inside a test's time.
        ASSERT_TRUE(content.replace("data/VardaneGlobals.xml", "<roundTimeCombat value=\"3\"/>",
                                    "<roundTimeCombat value=\"1\"/>"));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"}));
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    std::string network() const { return rig.log("logNetwork.txt"); }

    ContentCopy content;
    GameWindowRig rig;
};

} // namespace

// Over 30 s: rounds are ended until the fleets meet, and the battle is fought to its end in real time.
TEST_F(SkirmishBattleWindow, ABattleReachedByPlayIsFoughtToItsEndAndShowsInTheBattleLog)
{
    ASSERT_TRUE(rig.enterSkirmish()) << rig.log("logNetwork.txt");

    // Round after round until a battle comes: each "End round" is one click where its caption is drawn.
    int rounds = 0;
    bool battle = false;
    for (; rounds < kRoundBudget && !battle; ++rounds) {
        const int mains = count(network(), "Client: phase changed to strategy_main");
        ASSERT_TRUE(rig.clickText("End round", 20)) << "round " << rounds;
        ASSERT_TRUE(rig.waitFor(
            [&] {
                const std::string log = network();
                battle = log.find("Client: got new battle") != std::string::npos;
                return battle || count(log, "Client: phase changed to strategy_main") > mains;
            },
            240))
            << "round " << rounds << " never ended";
        settle();
    }
    std::cout << "  the first battle came after " << rounds << " rounds\n";
    ASSERT_TRUE(battle) << "no battle within " << kRoundBudget << " rounds";

    // The pre-battle screen with the battle's panel; Ready as the player clicks it.
    ASSERT_TRUE(rig.findText("Ready", 60).has_value()) << "no pre-battle screen";
    rig.screenshot("skirmish-battle-window-test-prebattle");
    // The player only ends rounds, so the fleet never leaves home: a battle the player is in is one the
    // computer's ships came to. At the lobby's settings armed ones should come within the first rounds: the
    // enemy side's strength, the figures in that panel's rows, is above 0 (a colony ship or miner that
    // strays in has none).
    const std::vector<GameWindowRig::ShownText> shown = rig.visibleTexts();
    const auto enemySide = std::find_if(shown.begin(), shown.end(), [](const GameWindowRig::ShownText& text) {
        return GameWindowRig::oneSpaced(text.text) == "Enemy side";
    });
    long enemyStrength = -1;
    for (const GameWindowRig::ShownText& text : shown) {
        const std::string words = GameWindowRig::oneSpaced(text.text);
        if (enemySide != shown.end() && text.left >= enemySide->left - 5 && text.top > enemySide->top &&
            text.top < enemySide->top + 200 && !words.empty() &&
            words.find_first_not_of("0123456789") == std::string::npos)
            enemyStrength = std::max(0L, enemyStrength) + std::stol(words);
    }
    std::cout << "  the enemy side's strength on the pre-battle screen: " << enemyStrength << "\n";
    repair_status::step(rounds <= kComputerAttackRounds && enemyStrength > 0, 106,
                        "the computer's armed ships come to the player's home and fight within " +
                            std::to_string(kComputerAttackRounds) + " rounds (they came after " +
                            std::to_string(rounds) + " rounds with a strength of " + std::to_string(enemyStrength) +
                            ")");
    ASSERT_TRUE(rig.clickText("Ready"));
    ASSERT_TRUE(rig.waitFor([&] { return network().find("READY_TO_RUMBLE event received") != std::string::npos; }, 30));

    // The battle runs: its headline counts the combat turn down, and shots arrive.
    const std::optional<GameWindowRig::ShownText> first = rig.findText("Battle at", 60);
    ASSERT_TRUE(first.has_value()) << "no battle headline";
    ASSERT_TRUE(rig.waitFor([&] { return network().find("Client: START_BATTLE event received") != std::string::npos; }, 60));
    settle(4000);
    const std::optional<GameWindowRig::ShownText> later = rig.findText("Battle at", 20);
    ASSERT_TRUE(later.has_value());
    rig.screenshot("skirmish-battle-window-test-running");
    const int shownFirst = clockOf(first->text), shownLater = clockOf(later->text);
    std::cout << "  headline '" << first->text << "', later '" << later->text << "'\n";
    EXPECT_GT(shownFirst, 0) << first->text;
    EXPECT_LT(shownLater, shownFirst) << "the battle clock stands still: " << later->text;
    const std::string system = GameWindowRig::oneSpaced(later->text.substr(0, later->text.rfind(" (")).substr(10));

    // To its end (a side gone, nobody left who can hurt, or the turn over), shots on the way.
    std::string lastHeadline = later->text;
    auto lastLook = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.waitFor(
        [&] {
            if (network().find("Client: END_BATTLE event received") != std::string::npos)
                return true;
            if (std::chrono::steady_clock::now() - lastLook > std::chrono::seconds(10)) {
                lastLook = std::chrono::steady_clock::now();
                if (const auto shown = rig.findText("Battle at", 2))
                    lastHeadline = shown->text;
            }
            return false;
        },
        260))
        << "the battle never ended";
    std::cout << "  the battle ended; its headline last read '" << lastHeadline << "'\n";
    const std::string log = network();
    const int shots = count(log, "incoming packet [163]") + count(log, "incoming packet [165]");
    std::cout << "  shots and beams seen by the client: " << shots << "\n";
    EXPECT_GT(shots, 0) << "no shot reached the player";

    // Back on the map, in the next round, and the battle's statistics in the battle log.
    ASSERT_TRUE(rig.findText("End round", 90).has_value()) << "the match did not go on";
    rig.screenshot("skirmish-battle-window-test-next-round");
    ASSERT_TRUE(rig.clickText("Battle log"));
    ASSERT_TRUE(rig.findText("Battles of the last round", 20).has_value()) << "the battle log does not list it";
    EXPECT_TRUE(rig.findText("Strength before the battle", 10).has_value()) << "no statistics shown";
    EXPECT_TRUE(rig.findText(system, 10).has_value()) << "the battle's system '" << system << "' is not listed";
    rig.screenshot("skirmish-battle-window-test-battle-log");
}
