// The two shipped missions played to their battle on the real game window, as a player plays them from the
// main menu: "Kelvar Picket" (the scenario list, the lobby) and Human episode 1 (the campaign screen). In the start system the player opens the stargate menu and picks the gate (the camera
// flies to it), picks the ships in the ship list (shift for the second and third), right-clicks the gate and
// ends rounds until the fleet stands in the neighbour system, where the battle begins; the heads-up screen
// lets go of the fleet once it has left. A mission's battle starts with no pre-battle screen; the player
// orders the fleet to attack a raider, the battle is fought to its end and the mission's victory step
// follows. Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <thread>

#include "GameWindowRig.h"
#include "MenuRoad.h"
#include "support/RepairStatus.h"

namespace {

using namespace menu_road;

// The main bar's round button.
const int kRoundButton[] = {1184, 695};
// The star-system heads-up screen: the stargate menu's opener (the hover menu at 0, 119, its open panel two
// pixels in) and its first entry beside it.
const int kGateMenuOpener[] = {27, 146};
const int kGateMenuEntry[] = {81, 146};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// The pointer moved there in small steps (the view's cursor command follows the moves), then the button, with
// shift held for the second (an additive pick in the ship list).
bool clickWith(const GameWindowRig& rig, int x, int y, int button, bool shift)
{
    const std::string id = std::to_string(rig.window());
    const std::string command = "xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                                std::to_string(x - 6) + " " + std::to_string(y - 6) + " sleep 0.3 mousemove --window " +
                                id + " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.4 " +
                                (shift ? "keydown shift sleep 0.2 " : "") + "click " + std::to_string(button) +
                                (shift ? " sleep 0.2 keyup shift" : "") + " sleep 0.3";
    return std::system(command.c_str()) == 0;
}
bool rightClick(const GameWindowRig& rig, int x, int y) { return clickWith(rig, x, y, 3, false); }
// The wheel turned by notches towards the player (button 4) over a point, as one turn of the hand.
bool wheelIn(const GameWindowRig& rig, int x, int y, int notches)
{
    const std::string id = std::to_string(rig.window());
    const std::string command = "xdotool windowfocus --sync " + id + " mousemove --window " + id + " " +
                                std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 click --repeat " +
                                std::to_string(notches) + " --delay 120 4";
    return std::system(command.c_str()) == 0;
}
bool shiftClick(const GameWindowRig& rig, int x, int y) { return clickWith(rig, x, y, 1, true); }

bool missionStep(const GameWindowRig& rig, const std::string& step)
{
    return rig.logHas("logMission.txt", "added FlowFragment '" + step + "'");
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Pixels of the area that satisfy the test, on one picture.
int count(const GameWindowRig::Picture& picture, const Area& area,
          const std::function<bool(const unsigned char*)>& test)
{
    int n = 0;
    for (int y = area.top; y < area.bottom && y < picture.height; ++y)
        for (int x = area.left; x < area.right && x < picture.width; ++x)
            n += test(&picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3]) ? 1 : 0;
    return n;
}

// The heads-up screen with a ship selected: the command buttons' faces in the battle bar and the ship's
// scheme (green, yellow and red cells) in the MFD at the lower left.
const Area kCommandButtons = {258, 620, 478, 660};
const Area kScheme = {12, 504, 226, 666};
bool commandButtonsShown(const GameWindowRig::Picture& picture)
{
    return count(picture, kCommandButtons, [](const unsigned char* c) { return c[0] > 140 || c[1] > 140; }) > 200;
}
bool schemeShown(const GameWindowRig::Picture& picture)
{
    return count(picture, kScheme, [](const unsigned char* c) { return c[1] > 150 && c[0] < 120 && c[2] < 120; }) >
           300;
}

// The gate the camera flew to, on the view's middle column where the flight puts it (from the centred view,
// its top under the research bar): the middle of its ring's bright pixels below the bar. False when none is
// there or the ring runs under the bottom panels.
bool gateOnScreen(const GameWindowRig::Picture& picture, GameWindowRig::Point& gate)
{
    std::vector<int> rows;
    // Below the research bar (its text lies on the column) and above the bottom panels.
    for (int y = 70; y < 600 && y < picture.height; ++y)
        for (int x = 630; x <= 650; x += 5) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (c[0] > 150 && c[1] > 150 && c[2] > 150) {
                rows.push_back(y);
                break;
            }
        }
    if (rows.size() < 20 || rows.back() > 590)
        return false;
    gate = {640, (rows.front() + rows.back()) / 2};
    return true;
}

// One road's places: the gate's entry in the stargate menu and the ship list's rows of the fleet.
struct Road {
    std::string prefix;
    std::vector<std::pair<int, int>> shipRows;
    int ships;
};

// From the start system's view to the battle in the neighbour system, as the player goes: the gate picked
// in the stargate menu (the camera flies to it), the fleet picked in the ship list, a right click on the
// gate, then the round button until the battle begins. The rounds ended are returned in `rounds`.
void jumpAndEndRoundsUntilTheBattle(GameWindowRig& rig, const Road& road, int& rounds)
{
    rounds = 0;
    // The view centred over the system first (the camera key "C"): the mission's opening leaves the camera
    // where its dialog had it, and the flight to the gate keeps the camera's height and pitch.
    ASSERT_TRUE(rig.moveInPlace(640, 420));
    ASSERT_TRUE(rig.key("c"));
    settle();
    ASSERT_TRUE(rig.moveInPlace(kGateMenuOpener[0], kGateMenuOpener[1]));
    settle();
    rig.screenshot(road.prefix + "-2-gate-menu");
    ASSERT_TRUE(rig.clickInPlace(kGateMenuEntry[0], kGateMenuEntry[1]));
    // The camera's flight: over once the gate stands still in the view (its ring's look flickers by a few
    // pixels).
    GameWindowRig::Point gate, before{-1, -1};
    ASSERT_TRUE(rig.waitFor(
        [&] {
            settle();
            const bool found = gateOnScreen(rig.picture(road.prefix + "-3-at-gate"), gate);
            const bool still = found && std::abs(gate.y - before.y) <= 15;
            before = found ? gate : GameWindowRig::Point{-1, -1};
            return still;
        },
        15))
        << "the camera did not come to rest at the gate";
    for (size_t i = 0; i < road.shipRows.size(); ++i)
        ASSERT_TRUE(i == 0 ? rig.clickInPlace(road.shipRows[i].first, road.shipRows[i].second)
                           : shiftClick(rig, road.shipRows[i].first, road.shipRows[i].second));
    settle();
    const GameWindowRig::Picture picked = rig.picture(road.prefix + "-4-fleet-picked");
    EXPECT_TRUE(commandButtonsShown(picked)) << "the fleet's command buttons";
    const std::string units = "taken: command 2, " + std::to_string(road.ships) + " units";
    ASSERT_TRUE(rightClick(rig, gate.x, gate.y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logNetwork.txt", units); }, 5))
        << "no jump of the fleet through the gate at " << gate.x << ", " << gate.y << "\n" << rig.log("logNetwork.txt");
    rig.screenshot(road.prefix + "-5-jump-ordered");

    const auto mains = [&] { return occurrences(rig.log("logNetwork.txt"), "Client: phase changed to strategy_main"); };
    // The battle is reached when the client hears of it (the pre-battle screen comes with it).
    const auto battle = [&] { return rig.logHas("logNetwork.txt", "Client: got new battle"); };
    while (!battle() && rounds < 12) {
        const int before = mains();
        ASSERT_TRUE(rig.clickInPlace(kRoundButton[0], kRoundButton[1]));
        ++rounds;
        ASSERT_TRUE(rig.waitFor([&] { return battle() || mains() > before; }, 60))
            << "round " << rounds << " did not end\n" << rig.log("logNetwork.txt");
        settle();
        if (rounds == 1) {
            // The fleet has left for its lane: the heads-up screen lets go of it.
            const GameWindowRig::Picture left = rig.picture(road.prefix + "-6-fleet-left");
            repair_status::step(!commandButtonsShown(left) && !schemeShown(left), 103,
                                road.prefix + ": the command buttons and the scheme of the fleet that left stay");
        }
    }
    ASSERT_TRUE(battle()) << "no battle after " << rounds << " rounds\n" << rig.log("logNetwork.txt");
    rig.screenshot(road.prefix + "-7-battle-begins");
}

// The pre-battle screen: its black matte on both sides of its panel, the panel itself not black.
bool preBattleShown(const GameWindowRig::Picture& picture)
{
    const auto black = [&](int x, int y) {
        const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        return c[0] < 4 && c[1] < 4 && c[2] < 4;
    };
    if (picture.width < 1280 || picture.height < 720)
        return false;
    for (int y = 120; y < 620; y += 25)
        if (!black(120, y) || !black(1160, y))
            return false;
    return !black(640, 110);
}

// The war colour of the raiders' tactical icons and names.
bool warColoured(const unsigned char* c) { return c[0] > 130 && c[1] < 90 && c[2] < 90; }

// The middle of the war-coloured pixels within 16 pixels of the first one found in the area; false when
// fewer than eight.
bool warMark(const GameWindowRig::Picture& picture, const Area& area, GameWindowRig::Point& mark)
{
    const auto at = [&](int x, int y) { return &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3]; };
    for (int y = area.top; y < area.bottom && y < picture.height; ++y)
        for (int x = area.left; x < area.right && x < picture.width; ++x) {
            if (!warColoured(at(x, y)))
                continue;
            long sumX = 0, sumY = 0, n = 0;
            for (int v = y; v < y + 32 && v < area.bottom && v < picture.height; ++v)
                for (int u = std::max(area.left, x - 16); u < x + 16 && u < area.right && u < picture.width; ++u)
                    if (warColoured(at(u, v))) {
                        sumX += u;
                        sumY += v;
                        ++n;
                    }
            if (n < 8)
                continue;
            mark = {int(sumX / n), int(sumY / n)};
            return true;
        }
    return false;
}

// The raider a player right-clicks: its tactical icon, in the war colour. When the camera is near enough for
// the ship's info panel, the icon lies under the name's bars; from afar it stands alone.
bool raiderOnScreen(GameWindowRig& rig, const std::string& shot, GameWindowRig::Point& raider)
{
    const std::optional<GameWindowRig::ShownText> name = rig.findText("Raider1", 2);
    const GameWindowRig::Picture picture = rig.picture(shot);
    GameWindowRig::Point label;
    if (name && name->centre(label) && name->inkRight < 1000)
        return warMark(picture, {label.x - 30, name->inkBottom + 14, label.x + 30, name->inkBottom + 70}, raider);
    // The view's middle, clear of the heads-up panels (the headline, the ship list, the MFD).
    return warMark(picture, {240, 70, 1000, 600}, raider);
}

// The battle reached. A mission's battle has no pre-battle screen: the client answers its ready itself
// and the battle starts. Once it runs the player picks the fleet in the ship list and right-clicks a raider
// (an attack order); the battle ends with the raiders gone and the mission's victory step follows.
void fightTheBattle(GameWindowRig& rig, const Road& road, const std::string& victory, const std::string& defeat)
{
    const std::string& prefix = road.prefix;
    const bool ready = rig.waitFor(
        [&] { return rig.logHas("logNetwork.txt", "SERVER: READY_TO_RUMBLE event received from client: 0"); }, 20);
    repair_status::step(ready, 103, prefix + ": the mission battle's ready reaches the server with no click");
    EXPECT_FALSE(preBattleShown(rig.picture(prefix + "-8-no-pre-battle"))) << "a mission battle skips the pre-battle screen";
    // The battle runs: the server starts it and lets its clock go.
    const bool runs = rig.waitFor(
        [&] {
            return rig.logHas("logNetwork.txt", "Client: START_BATTLE event received") &&
                   rig.logHas("logNetwork.txt", "Server::BattleListenerResumeBattle()");
        },
        20);
    settle();
    rig.screenshot(prefix + "-9-battle-running");
    if (!repair_status::step(runs, 103, prefix + ": the battle starts its clock")) {
        // A battle that stands still never ends: the steps after it wait as well.
        repair_status::step(false, 103, prefix + ": the battle ends and is won");
        return;
    }
    // The attack, as a player gives it from the centred view (C): the wheel turned over a raider's icon
    // brings the camera near it; the fleet picked again in the ship list; a right click on the raider (its
    // icon lies over it).
    ASSERT_TRUE(rig.moveInPlace(640, 420));
    ASSERT_TRUE(rig.key("c"));
    settle();
    GameWindowRig::Point raider;
    bool seen = rig.waitFor([&] { return raiderOnScreen(rig, prefix + "-9-raiders", raider); }, 20);
    if (seen) {
        ASSERT_TRUE(wheelIn(rig, raider.x, raider.y, 8));
        // The zoom is over once the raider's mark stands still in the view.
        GameWindowRig::Point before{-1, -1};
        rig.waitFor(
            [&] {
                GameWindowRig::Point now;
                const bool found = raiderOnScreen(rig, prefix + "-9-raider-zoom", now);
                const bool still = found && std::abs(now.x - before.x) <= 4 && std::abs(now.y - before.y) <= 4;
                before = found ? now : GameWindowRig::Point{-1, -1};
                return still;
            },
            8);
        for (size_t i = 0; i < road.shipRows.size(); ++i)
            ASSERT_TRUE(i == 0 ? rig.clickInPlace(road.shipRows[i].first, road.shipRows[i].second)
                               : shiftClick(rig, road.shipRows[i].first, road.shipRows[i].second));
        seen = raiderOnScreen(rig, prefix + "-9-raider-near", raider);
    }
    const bool ordered = seen && rightClick(rig, raider.x, raider.y) &&
                         rig.waitFor([&] { return rig.logHas("logNetwork.txt", "order of client 0 for faction 0 taken: command 4,"); }, 10);
    repair_status::step(ordered, 103,
                        prefix + ": the right click on a raider " +
                            (seen ? "at " + std::to_string(raider.x) + ", " + std::to_string(raider.y) +
                                        " gave no attack order"
                                  : "in view: none found"));
    rig.screenshot(prefix + "-9-attack-ordered");
    // A mission battle has no time limit. Kelvar Picket's three ships take both raiders in about 145 s of the
    // battle's clock, Human episode 1's flagship and escort in about 221 s (the headless MissionBattleMatch
    // fights both on the same content); the clock runs with the window's frames, and the rest is room for a
    // slower machine. Once the mission has shown its defeat the battle can only be lost: no more waiting for
    // its end.
    const auto battleEnded = [&] { return rig.logHas("logNetwork.txt", "Client: END_BATTLE event received"); };
    rig.waitFor([&] { return battleEnded() || missionStep(rig, defeat); }, 300);
    const bool ended = battleEnded();
    repair_status::step(ended, 103, prefix + ": the battle ends");
    // The victory step follows the battle's end: without an end it is looked for once.
    const bool won = ended ? rig.waitFor([&] { return missionStep(rig, victory); }, 30) : missionStep(rig, victory);
    rig.screenshot(prefix + "-10-after-battle");
    repair_status::step(won, 103, prefix + ": the battle is won and the step '" + victory + "' follows");
}

} // namespace

// Over 30 s: the scenario's start, eight rounds to Kelvar and a battle of about 145 s of its clock, which runs with the window's frames.
TEST(MissionBattleRoadWindow, KelvarPicketsFleetJumpsToKelvarAndWinsItsBattle)
{
    GameWindowRig rig;
    if (!rig.open("MissionBattleRoadWindow"))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("kelvar-picket"); }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(startFirstScenario(rig)) << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return missionStep(rig, "m01_intro"); }, 20)) << rig.log("logMission.txt");
    settle();
    ASSERT_TRUE(rig.key("Escape")) << "the intro video skipped";
    ASSERT_TRUE(rig.waitFor([&] { return missionStep(rig, "m01_approach"); }, 60)) << rig.log("logMission.txt");
    settle();
    rig.screenshot("kelvar-1-aster");
    int rounds = 0;
    const Road road{"kelvar", {{1125, 279}, {1125, 300}, {1125, 321}}, 3};
    ASSERT_NO_FATAL_FAILURE(jumpAndEndRoundsUntilTheBattle(rig, road, rounds));
    // One round to the gate (no one else in Aster), seven on the 605-unit lane at 100 units a round.
    EXPECT_EQ(rounds, 8);
    fightTheBattle(rig, road, "m01_victory", "m01_defeat");
}

// The player has nothing to build before the jump (HumanEpisodeOneAtHome of the mission battle e2e tests:
// Haven's only slot holds its colony and the faction has no layout), so the road goes at once with the three
// ships the episode gives: the flagship, its escort and the freighter.
// Over 30 s: the episode's opening, eight rounds to Tessar and a battle of about 221 s of its clock, which runs with the window's frames.
TEST(MissionBattleRoadWindow, HumanEpisodeOnesFlagshipJumpsToTessarAndWinsItsBattle)
{
    GameWindowRig rig;
    if (!rig.open("MissionBattleRoadWindow"))
        GTEST_SKIP() << "no display";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs() { rig.keepLogs("episode-1"); }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(startFirstEpisode(rig)) << rig.log("logNetwork.txt");
    // The opening dialog, ended with Escape as a player does once it has been read; the briefing follows.
    ASSERT_TRUE(rig.waitFor([&] { return missionStep(rig, "e01_cinema"); }, 90)) << rig.log("logMission.txt");
    settle();
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] { return missionStep(rig, "e01_briefing"); }, 20)) << rig.log("logMission.txt");
    settle();
    rig.screenshot("episode-1-haven");
    int rounds = 0;
    const Road road{"episode-1", {{1125, 279}, {1125, 300}, {1125, 321}}, 3};
    ASSERT_NO_FATAL_FAILURE(jumpAndEndRoundsUntilTheBattle(rig, road, rounds));
    // The same lane as Kelvar Picket's: one round to the gate, seven on the lane.
    EXPECT_EQ(rounds, 8);
    fightTheBattle(rig, road, "e01_victory", "e01_defeat");
}
