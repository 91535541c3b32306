// The skirmish road: a skirmish played from the main menu as a player plays it, round after round on the real
// game window with the mouse and the keys alone, every screen read by the texts its GUI shows. Four roads,
// each from its own start on the same galaxy (a fixed seed; a tiny spiral and one-minute combat turns chosen
// in the lobby): ships sent over the lanes on the galaxy map and sent on from where they arrived, and a jump
// through a gate of the star-system view; a building dropped on the home planet and cancelled, read on the
// main bar, and a research chosen, finished and told in the News; the fleet sent towards the computer's home
// into a battle, fought to its end and read on the battle log; a match saved with one click, left, loaded from
// the lobby and played on for three rounds beside the same three rounds of the match that went on.
// A step that waits for a repair is marked with repair_status::step: the road reports it and goes on.
#include "SkirmishRoad.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <thread>

#include "../support/RepairStatus.h"

namespace {

using Point = GameWindowRig::Point;
using ShownText = GameWindowRig::ShownText;

// The hulls of the three ships a human faction starts with, slowest first: the corvette crosses 100 galaxy
// units of a lane a round, the frigate 150, the cruiser 225.
const char* const kCorvette = "Corvette";
const char* const kFrigate = "Frigate";
const char* const kCruiser = "Cruiser";
const double kCorvetteSpeed = 100;
// The fixed galaxy's lane between home's two neighbours (Delta 3 - 0 and Delta 1 - 0), in galaxy units: longer
// than the corvette flies in a round, so the corvette sent over it stands on it at a round's start.
const double kNeighboursLane = 127.4;
// The fixed galaxy's way from the home system to the computer's: its systems in order, as their plates name them.
const char* const kTowardsTheComputer[] = {"Delta 1 - 0", "Delta 0 - 0", "Alpha 0 - 0", "Alpha 1 - 0", "Alpha 2 - 0"};

const int kResearchButton[] = {334, 696};
const int kNewsButton[] = {862, 696};
const int kBattleLogButton[] = {913, 55};
const int kBackToGalaxy[] = {1186, 54};
// The Empire list's first row's goto (the home planet), the planet screen's first industrial entry (the
// factory), the slots' band and its lattice of half cells, the queue's cancel button.
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kFirstEntry[] = {1012, 270};
const int kBandCentre[] = {664, 372};
const int kHalfCell[] = {43, 35};
const int kCancelButton[] = {883, 623};
// The in-game menu's save panel and the lobby's savegames.
const int kNameBox[] = {640, 305};
const int kLobbyLoad[] = {360, 652};
const int kSavegamesLoad[] = {1008, 652};
const int kLobbyStart[] = {1140, 652};
const int kFirstMenuButton[] = {240, 232};

// The drag image over a slot that refuses it (the overlay's refusal tint).
const GameWindowRig::Colour kRefused{94, 6, 0};

void settle(int ms = 800) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Pixels of the own hull icon's green tint within the radius of the point `share` of the way from a to b: a
// unit on a lane is drawn where it stands on it (its icon is 48 pixels wide).
int greenAt(const GameWindowRig::Picture& picture, const Point& a, const Point& b, double share, int radius = 16)
{
    if (a.x < 0 || b.x < 0)
        return 0;
    const int cx = static_cast<int>(std::lround(a.x + (b.x - a.x) * share));
    const int cy = static_cast<int>(std::lround(a.y + (b.y - a.y) * share));
    int count = 0;
    for (int y = std::max(0, cy - radius); y <= cy + radius && y < picture.height; ++y)
        for (int x = std::max(0, cx - radius); x <= cx + radius && x < picture.width; ++x) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            // Light green (143, 237, 143), not the teal of a plate's build mark (50, 130, 123).
            count += c[1] > c[0] + 60 && c[1] > c[2] + 60 ? 1 : 0;
        }
    return count;
}

int pixelsNear(const GameWindowRig& rig, int x0, int y0, int w, int h, const GameWindowRig::Colour& colour, int tolerance)
{
    int count = 0;
    for (int y = y0; y < y0 + h; y += 2)
        for (int x = x0; x < x0 + w; x += 2)
            count += near(rig.pixel(x, y), colour, tolerance) ? 1 : 0;
    return count;
}

std::string describe(const std::vector<ShownText>& texts)
{
    std::ostringstream out;
    for (const ShownText& shown : texts)
        out << "  " << shown.element << " [" << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom
            << " ink " << shown.inkLeft << "," << shown.inkTop << "," << shown.inkRight << "," << shown.inkBottom << "]: \""
            << shown.text << "\"" << (shown.cut ? " (cut)" : "") << "\n";
    return out.str();
}

class SkirmishRoadWindow : public SkirmishRoad {
protected:
    // The research button, the empire technologies' tab and its first card, then Close: the technology's name.
    std::string chooseResearch()
    {
        rig.clickInPlace(kResearchButton[0], kResearchButton[1]);
        rig.moveInPlace(away.x, away.y);
        const std::optional<ShownText> tab = rig.findText("Empire technologies");
        EXPECT_TRUE(tab && clickInPlace(*tab)) << "the research screen's empire technologies";
        rig.moveInPlace(away.x, away.y);
        settle();
        std::optional<ShownText> card;
        const bool shown = rig.waitFor([&] {
            for (const ShownText& text : rig.visibleTexts())
                if (text.element.find("TechName") != std::string::npos && !text.text.empty()) {
                    card = text;
                    return true;
                }
            return false;
        }, 10);
        shot("research");
        EXPECT_TRUE(shown) << "a technology card:\n" << describe(rig.visibleTexts());
        if (!shown || !clickInPlace(*card))
            return std::string();
        note("research: " + card->text);
        rig.moveInPlace(away.x, away.y);
        settle();
        const std::optional<ShownText> close = rig.findText("Close");
        EXPECT_TRUE(close && clickInPlace(*close)) << "the research screen's Close";
        rig.moveInPlace(away.x, away.y);
        settle();
        // A long name wraps on its card; the main bar shows it on one line.
        return GameWindowRig::oneSpaced(card->text);
    }

    // Into the view of the system whose sun is there: a double click, as a player flies in.
    bool enterStarsystem(const Point& sun)
    {
        const int before = occurrences(rig.log("log.txt"), "SceneChange from GALAXY_MAP to STARSYSTEM");
        const auto opened = [&] { return occurrences(rig.log("log.txt"), "SceneChange from GALAXY_MAP to STARSYSTEM") > before; };
        // A frame longer than the double-click time (a loaded machine) hears the two clicks as two, as the
        // rig's way into the home system knows: the double click again.
        for (int attempt = 0; attempt < 3 && !opened(); ++attempt)
            if (!rig.doubleClick(sun.x, sun.y) || !rig.waitFor(opened, 8))
                shot("no-view-" + std::to_string(attempt)), note("the double click on the sun at " + std::to_string(sun.x) + "," + std::to_string(sun.y) +
                     " opened no view");
        settle(2500);
        rig.moveInPlace(away.x, away.y);
        return opened();
    }

    // The view's "Galaxy map" button; the map comes back over the place the player left, with the plate of
    // the system the player knows to be there (or, failing that, the Home key brings the camera home).
    bool backToGalaxyMap(const std::string& expected)
    {
        const int before = occurrences(rig.log("log.txt"), "SceneChange from STARSYSTEM to GALAXY_MAP");
        rig.clickInPlace(kBackToGalaxy[0], kBackToGalaxy[1]);
        const bool back = rig.waitFor(
            [&] { return occurrences(rig.log("log.txt"), "SceneChange from STARSYSTEM to GALAXY_MAP") > before; }, 12);
        rig.moveInPlace(away.x, away.y);
        if (!back)
            return false;
        const auto shown = [&] { return plateNamed(expected).has_value(); };
        const bool where = rig.waitFor(shown, 6);
        shot("back-on-the-map");
        if (!repair_status::step(where, 103, "back from the star-system view the map shows " + expected + " again")) {
            // What brings a player's map back: a turn of the wheel (the Home key does nothing then).
            rig.clickInPlace(640, 400, 5);
            rig.moveInPlace(away.x, away.y);
            rig.waitFor(shown, 6);
        }
        settle(1000);
        return true;
    }

    // The ships the star-system view's list names.
    std::vector<std::string> viewShips()
    {
        std::vector<std::string> ships;
        for (const ShownText& shown : rig.visibleTexts())
            if (shown.left >= 1060 && shown.top >= 262 && shown.bottom <= 558 &&
                (shown.contains(kCorvette) || shown.contains(kFrigate) || shown.contains(kCruiser)))
                ships.push_back(shown.text);
        return ships;
    }

    // Holds the arrow key down for the milliseconds, as a player pans the view.
    bool holdKey(const std::string& key, int ms)
    {
        const std::string id = std::to_string(rig.window());
        return std::system(("xdotool windowfocus --sync " + id + " keydown " + key + " sleep " +
                            std::to_string(ms / 1000.0) + " keyup " + key + " sleep 0.5").c_str()) == 0;
    }

    // In the open star-system view: the gate whose plate names the next system, brought into the open part
    // of the view (clear of the HUD) by the wheel and the arrow keys; where the gate is drawn.
    std::optional<Point> gateInView(const std::string& next)
    {
        // Zoomed out first; then, while no gate shows, the view panned round in a widening spiral.
        const char* const spiral[] = {"Right", "Down", "Left", "Left", "Up", "Up", "Right", "Right", "Right",
                                      "Down", "Down", "Down", "Left", "Left", "Left", "Left", "Up", "Up",
                                      "Up", "Up", "Right", "Right", "Right", "Right", "Right"};
        int zoomed = 0, panned = 0;
        for (int step = 0; step < 48; ++step) {
            // The gate's plate, or a plate of a gate cut by the window's edge or the HUD that may be it.
            std::optional<ShownText> gate;
            for (const ShownText& shown : rig.visibleTexts()) {
                if (shown.element.find("StargateID") == std::string::npos || shown.text.size() < 2)
                    continue;
                if (shown.text == next)
                    gate = shown;
                else if (!gate && next.find(shown.text) != std::string::npos)
                    gate = shown;
            }
            // A plate hangs 100 px above its gate (the star-system view's plate rule), centred over it.
            Point at;
            if (gate && gate->centre(at))
                at.y = gate->top + 100;
            if (!gate || at.x <= 0) {
                if (zoomed < 10) {
                    ++zoomed;
                    rig.clickInPlace(640, 400, 5);
                    settle(700);
                } else if (panned < static_cast<int>(std::size(spiral))) {
                    holdKey(spiral[panned++], 800);
                } else {
                    break;
                }
                continue;
            }
            const bool whole = gate->text == next;
            if (at.x > 1000)
                holdKey("Right", 300 + (at.x - 1000));
            else if (at.x < 280)
                holdKey("Left", 300 + (280 - at.x));
            else if (at.y < 130)
                holdKey("Up", 300);
            else if (at.y > 560)
                holdKey("Down", 300);
            else if (whole)
                return at;
            else
                holdKey(at.x > 640 ? "Right" : "Left", 300);
        }
        note("no gate plate names " + next + " in the open view:\n" + describe(rig.visibleTexts()));
        return std::nullopt;
    }

    // In the open star-system view: the ship chosen in the HUD's list, then one right click on the gate to
    // the next system orders the jump; true once the server took it.
    bool jumpThroughGate(const std::string& ship, const std::string& next)
    {
        // The gate into the open view first: a chosen ship takes the wheel and the keys from the camera.
        std::optional<Point> gate = gateInView(next);
        // Another gate drawn at nearly the same place (seen from afar, along their line): the wheel over the
        // gate brings the camera closer until they part.
        const auto crowded = [&](const Point& at) {
            for (const ShownText& shown : rig.visibleTexts())
                if (shown.element.find("StargateID") != std::string::npos && shown.text != next &&
                    std::abs((shown.left + shown.right) / 2 - at.x) < 60 && std::abs(shown.top + 100 - at.y) < 30)
                    return true;
            return false;
        };
        for (int notch = 0; gate && crowded(*gate) && notch < 6; ++notch) {
            rig.clickInPlace(gate->x, gate->y, 4);
            settle(700);
            gate = gateInView(next);
        }
        if (!gate)
            return false;
        std::optional<ShownText> row;
        for (const ShownText& shown : rig.visibleTexts())
            if (shown.element == "shipListCaption" && shown.contains(ship))
                row = shown;
        if (!row || !clickInPlace(*row)) {
            note("no row of the " + ship + " in the view's list:\n" + describe(rig.visibleTexts()));
            return false;
        }
        settle();
        gate = gateInView(next);
        if (!gate)
            return false;
        shot("gate-" + next);
        const int before = jumpOrders();
        // The pointer comes to the gate in small steps (the view's cursor follows the moves), then the right button.
        rig.moveInPlace(gate->x - 6, gate->y - 6);
        rig.clickInPlace(gate->x, gate->y, 3);
        return rig.waitFor([&] { return jumpOrders() > before; }, 10);
    }
};

} // namespace

// Each round ships go out from where they stand: on the galaxy map over one lane and over several, picked
// again on arrival from the plate of the system they reached, and through a gate from the star-system view;
// on the way their hull icons travel the lanes. A jump enters its lane at the round's end and the lane is
// flown from the next round's end on, so a ship ordered in round N stands in a near neighbour in round N+2.
// Over 30 s: a skirmish start and the rounds of several moves, each arrival read on the map and in the star-system view.
TEST_F(SkirmishRoadWindow, ShipsGoOverTheLanesAndAreSentOnFromWhereTheyArrive)
{
    tag = "lanes";
    startMatch();
    if (HasFatalFailure())
        return;
    const std::optional<Plate> home = homePlate();
    ASSERT_TRUE(home) << "the home plate on the galaxy map:\n" << describe(rig.visibleTexts());
    std::vector<std::string> neighbours;
    for (const Plate& plate : plates())
        if (plate.name != home->name)
            neighbours.push_back(plate.name);
    std::sort(neighbours.begin(), neighbours.end());
    ASSERT_GE(neighbours.size(), 2u) << "two neighbours of home with their plates:\n" << describe(rig.visibleTexts());
    const std::string first = neighbours[0], second = neighbours[1];
    note("home " + home->name + ", neighbours " + first + " and " + second + "\n" + describe(rig.visibleTexts()));
    // Where a system's sun is now, read off its plate (the camera may have moved since).
    const auto sunOf = [&](const std::string& name) {
        const std::optional<Plate> plate = plateNamed(name);
        if (!plate)
            note("no plate of " + name + " on the map:\n" + describe(rig.visibleTexts()));
        return plate ? plate->sun : Point{-1, -1};
    };

    // Round 1: the home plate's ship icon opens the list of the three ships; the corvette goes to one
    // neighbour, the frigate to the other.
    ASSERT_TRUE(openShipList(*home)) << "the home's ship list";
    shot("1-ship-list");
    EXPECT_EQ(shipRows().size(), 3u) << describe(shipRows());
    ASSERT_TRUE(chooseShip(kCorvette)) << describe(shipRows());
    EXPECT_TRUE(sendTo(sunOf(second))) << "the corvette's order to " << second;
    ASSERT_TRUE(openShipList(*home));
    ASSERT_TRUE(chooseShip(kFrigate)) << describe(shipRows());
    EXPECT_TRUE(sendTo(sunOf(first))) << "the frigate's order to " << first;
    ASSERT_TRUE(endRound()) << "round 2";

    // Round 2: both entered their lanes at the round's end, where the lanes start: their hull icons are drawn
    // over the home sun (the lanes from home are shorter than a round's flight: crossed at this round's end).
    const Point homeSun = sunOf(home->name);
    GameWindowRig::Picture lanes;
    // The icons come with the round's first refresh of the map: looked for until they show, or a few seconds.
    rig.waitFor(
        [&] {
            lanes = rig.picture("skirmish-road-" + tag + "-2-on-the-lanes");
            return greenAt(lanes, homeSun, homeSun, 0) > 20;
        },
        5);
    const int started = greenAt(lanes, homeSun, homeSun, 0);
    repair_status::step(started > 20, 103,
                        "the corvette's and the frigate's hull icons where their lanes start, over " + home->name + " (" +
                            std::to_string(started) + " pixels of their tint)");
    ASSERT_TRUE(endRound()) << "round 3";

    // Round 3: the frigate stands in the first neighbour: its plate shows the ship icon that opens the list
    // there, and it is sent on home.
    shot("3-arrived");
    const std::optional<Plate> arrival = plateNamed(first);
    const bool picked = arrival && openShipList(*arrival) && chooseShip(kFrigate);
    if (repair_status::step(picked, 103, "the frigate is picked again from the plate of " + first + ", where it arrived")) {
        // Sent on to home's other neighbour (a lane of its own joins the two neighbours).
        EXPECT_TRUE(sendTo(sunOf(second))) << "the frigate sent on to " << second;
    }
    rig.moveInPlace(away.x, away.y);
    // The arrivals made a system beyond the first neighbour reachable: its plate is new.
    std::optional<Plate> beyond;
    std::vector<Plate> now;
    const auto lookBeyond = [&] {
        now = plates();
        for (const Plate& plate : now)
            if (plate.name != home->name && plate.name != first && plate.name != second)
                beyond = plate;
    };
    lookBeyond();
    // The view zoomed in on home may not reach that far: one turn of the wheel out, as a player looks around.
    const bool zoomedOut = !beyond && zoomIn(homeSun, -1);
    if (zoomedOut)
        lookBeyond();
    shot("3-beyond");
    if (repair_status::step(beyond.has_value(), 103,
                            "a plate for a system the arrivals made reachable (" + std::to_string(now.size()) +
                                " plates: home and its neighbours only)")) {
        // The cruiser from home over two lanes to it, where the home's ship list leaves its sun free.
        const std::optional<Plate> from = plateNamed(home->name);
        ASSERT_TRUE(from && openShipList(*from));
        ASSERT_TRUE(chooseShip(kCruiser)) << describe(shipRows());
        // The list's panel: from its caption's top some 225 pixels down, as wide as its texts and frame.
        int left = 100000, top = 100000, right = -1;
        for (const ShownText& shown : rig.visibleTexts())
            if (shown.element.find("SystemShipList") != std::string::npos || shown.element.find("GalaxySSS") == 0) {
                left = std::min(left, shown.left);
                top = std::min(top, shown.top);
                right = std::max(right, shown.right);
            }
        const bool covered = right >= 0 && beyond->sun.x >= left - 20 && beyond->sun.x <= right + 20 &&
                             beyond->sun.y >= top - 20 && beyond->sun.y <= top + 225;
        if (covered) {
            note("the home's ship list lies over the sun of " + beyond->name + " at this zoom: no order over two lanes");
        } else {
            const int jumps = jumpOrders();
            EXPECT_TRUE(sendTo(beyond->sun)) << "the cruiser's order over two lanes to " << beyond->name;
            EXPECT_TRUE(rig.waitFor([&] { return jumpOrders() >= jumps + 2; }, 10)) << "both jumps to " << beyond->name;
        }
        shot("3-cruiser-beyond");
        rig.moveInPlace(away.x, away.y);
    }
    if (zoomedOut)
        ASSERT_TRUE(zoomIn(sunOf(home->name), 1)) << "the view zoomed in on home again";

    // Round 3, the star-system view of the second neighbour: the corvette that arrived there jumps through
    // the gate to the first neighbour, on a lane longer than it flies in a round.
    ASSERT_TRUE(enterStarsystem(sunOf(second))) << "the view of " << second;
    shot("4-second-neighbour");
    const std::vector<std::string> arrived = viewShips();
    EXPECT_EQ(arrived.size(), 1u) << "the corvette in the view of " << second << ":\n" << describe(rig.visibleTexts());
    EXPECT_TRUE(jumpThroughGate(kCorvette, first)) << "the corvette's jump through the gate to " << first;
    shot("5-gate-ordered");
    ASSERT_TRUE(backToGalaxyMap(second)) << "the galaxy map";
    ASSERT_TRUE(endRound()) << "round 4";

    // Round 4: the corvette entered the lane between the neighbours at the round's end: its hull icon stands
    // where the lane starts, over the sun of the second neighbour.
    const Point from = sunOf(second), to = sunOf(first);
    GameWindowRig::Picture lane;
    rig.waitFor(
        [&] {
            lane = rig.picture("skirmish-road-" + tag + "-6-gate-lane");
            return greenAt(lane, from, to, 0) > 20;
        },
        5);
    const int entered = greenAt(lane, from, to, 0);
    repair_status::step(entered > 20, 103,
                        "the corvette's hull icon where the lane " + second + " - " + first + " starts (" +
                            std::to_string(entered) + " pixels of its tint)");
    ASSERT_TRUE(endRound()) << "round 5";

    // Round 5: one round's flight along the lane (100 of its 127 units), the corvette stands on it: its hull
    // icon is drawn there, and the lane's movement info names it with its origin and its route's end, whole.
    const Point along = sunOf(second), end = sunOf(first);
    const double share = kCorvetteSpeed / kNeighboursLane;
    GameWindowRig::Picture onLane;
    rig.waitFor(
        [&] {
            onLane = rig.picture("skirmish-road-" + tag + "-7-on-the-lane");
            return greenAt(onLane, along, end, share) > 20;
        },
        5);
    const int icon = greenAt(onLane, along, end, share);
    repair_status::step(icon > 20, 103,
                        "the corvette's hull icon on the lane " + second + " - " + first + ", " +
                            std::to_string(static_cast<int>(share * 100)) + "% of the way (" + std::to_string(icon) +
                            " pixels of its tint)");
    // The pointer on the lane where it lies over no sun and no plate: a third of the way from the second
    // neighbour (home's sun, on the same line, lies past its middle), clear of the corvette's icon.
    std::optional<ShownText> info;
    if (along.x >= 0 && end.x >= 0 &&
        rig.moveInPlace(along.x + (end.x - along.x) * 3 / 10, along.y + (end.y - along.y) * 3 / 10))
        rig.waitFor(
            [&] {
                for (const ShownText& shown : rig.visibleTexts())
                    if (shown.element.find("StarlaneMovementInfoPanelLine") != std::string::npos && shown.contains(kCorvette))
                        info = shown;
                return info.has_value();
            },
            5);
    shot("8-lane-info");
    rig.moveInPlace(away.x, away.y);
    repair_status::step(info && info->contains(second) && info->contains(first) && !info->cut, 103,
                        "the lane's movement info names the corvette, " + second + " and " + first + " whole: \"" +
                            (info ? info->text : std::string("(none)")) + "\"");
    ASSERT_TRUE(playTo(6)) << "round 6";

    // Round 6: the corvette the gate sent stands in the first neighbour, after the rounds its lane takes
    // (127 units at 100 a round): its plate opens the list with it, and the system's view lists it.
    const std::optional<Plate> there = plateNamed(first);
    const bool corvettePicked = there && openShipList(*there) && chooseShip(kCorvette);
    if (repair_status::step(corvettePicked, 103, "the corvette the gate sent is picked from the plate of " + first))
        EXPECT_TRUE(sendTo(sunOf(home->name))) << "the corvette sent on home";
    rig.moveInPlace(away.x, away.y);
    // The view of the first neighbour, reached through its plate on the map.
    const Point firstSun = sunOf(first);
    const bool inView = firstSun.x >= 0 && enterStarsystem(firstSun);
    shot("9-gate-arrival");
    bool corvetteThere = false;
    for (const std::string& ship : inView ? viewShips() : std::vector<std::string>())
        corvetteThere = corvetteThere || ship.find(kCorvette) != std::string::npos;
    repair_status::step(corvetteThere, 103, "the corvette the gate sent stands in " + first + " three rounds later" +
                                                (inView ? std::string() : std::string(" (its view not reached from the map)")));
    if (inView)
        ASSERT_TRUE(backToGalaxyMap(first)) << "the galaxy map";
    ASSERT_TRUE(endRound()) << "round 7";
    EXPECT_EQ(shownRound(), 7);
    EXPECT_EQ(rig.closeAndWait(), 0);
}

// A factory dragged onto a free slot of the home planet is charged on the main bar at once and its cancel
// refunds it at once; a research chosen on the research screen runs to its end, and the round it ends in
// tells it in the News.
// Over 30 s: a skirmish start and the rounds a research takes to finish, each ended with the round button.
TEST_F(SkirmishRoadWindow, ABuildingIsChargedAndRefundedAtOnceAndAFinishedResearchIsInTheNews)
{
    tag = "economy";
    startMatch();
    if (HasFatalFailure())
        return;
    rig.moveInPlace(away.x, away.y);

    // The research screen: the empire technologies' first card chosen; the main bar names it.
    const std::string technology = chooseResearch();
    ASSERT_FALSE(technology.empty());
    EXPECT_TRUE(rig.waitFor([&] { return researchLabel().find(technology) != std::string::npos; }, 10))
        << "the main bar names " << technology << ": " << researchLabel();

    // The planet screen of the home planet through the Empire list.
    const long before = credits();
    ASSERT_GT(before, 0) << "the credits on the main bar";
    ASSERT_TRUE(rig.clickInPlace(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.findText("Close")) << "the Empire screen";
    const int slotRebuilds = occurrences(rig.log("logGui.txt"), "planet slots (");
    ASSERT_TRUE(rig.clickInPlace(kFirstGoto[0], kFirstGoto[1]));
    ASSERT_TRUE(rig.waitFor([&] { return occurrences(rig.log("logGui.txt"), "planet slots (") > slotRebuilds; }, 10))
        << "the planet screen";
    settle();
    shot("planet");

    // The factory over the slots until one takes it, then released there: the server's answer rebuilds them.
    // The list's entry is drawn first (its label is cut by the list's edge).
    EXPECT_TRUE(rig.findText("Factor")) << "the factory's entry in the component list:\n" << describe(rig.visibleTexts());
    settle();
    const int ordered = occurrences(rig.log("logGui.txt"), "planet slots (");
    ASSERT_TRUE(rig.drag(kFirstEntry[0], kFirstEntry[1], kBandCentre[0], kBandCentre[1], false));
    bool taken = false;
    // The planet's own first building stands in the band's middle: the ring around it first.
    for (int ring = 1; ring <= 2 && !taken; ++ring)
        for (int j = -ring; j <= ring && !taken; ++j)
            for (int i = -ring; i <= ring && !taken; ++i) {
                if ((i + j) % 2 != 0 || (std::abs(i) != ring && std::abs(j) != ring))
                    continue;
                const int x = kBandCentre[0] + i * kHalfCell[0], y = kBandCentre[1] + j * kHalfCell[1];
                ASSERT_TRUE(rig.moveTo(x, y));
                settle(400);
                taken = pixelsNear(rig, x - 30, y - 30, 60, 60, kRefused, 30) == 0;
            }
    ASSERT_TRUE(taken) << "no slot took the factory";
    shot("over-a-slot");
    ASSERT_TRUE(rig.releaseButton());
    rig.moveTo(700, 650);
    ASSERT_TRUE(rig.waitFor([&] { return occurrences(rig.log("logGui.txt"), "planet slots (") > ordered; }, 20))
        << "the server took the order";
    long charged = -1;
    const bool dropped = rig.waitFor([&] { charged = credits(); return charged >= 0 && charged < before; }, 5);
    shot("ordered");
    repair_status::step(dropped, 104,
                        "the main bar charges the factory at once: " + std::to_string(before) + " before, " +
                            std::to_string(charged) + " after the order");

    // The cancel before any work was done: refunded at once.
    const int cancelled = occurrences(rig.log("logGui.txt"), "planet slots (");
    ASSERT_TRUE(rig.click(kCancelButton[0], kCancelButton[1]));
    rig.moveTo(700, 650);
    ASSERT_TRUE(rig.waitFor([&] { return occurrences(rig.log("logGui.txt"), "planet slots (") > cancelled; }, 20))
        << "the server took the cancel";
    long refunded = -1;
    const bool back = rig.waitFor([&] { refunded = credits(); return refunded == before; }, 5);
    repair_status::step(back && dropped, 104,
                        "the cancel refunds at once: " + std::to_string(refunded) + " against " + std::to_string(before));
    // The planet screen's Back: the galaxy map again.
    const std::optional<ShownText> leave = rig.findText("Back");
    ASSERT_TRUE(leave && clickInPlace(*leave)) << "the planet screen's Back";
    rig.moveInPlace(away.x, away.y);
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("Nothing under construction", 1); }, 10)) << "the planet screen closed";

    // Rounds until the research is done; the round it ends in has its line in the News.
    std::string label = researchLabel();
    for (int round = 0; round < 12 && label.find(technology) != std::string::npos; ++round) {
        ASSERT_TRUE(endRound()) << "round " << rounds() + 1;
        label = researchLabel();
        note("research bar: " + label);
    }
    EXPECT_EQ(label.find(technology), std::string::npos) << technology << " never finished: " << label;
    ASSERT_TRUE(rig.clickInPlace(kNewsButton[0], kNewsButton[1]));
    std::optional<ShownText> line = rig.findText("RESEARCH_FINISHED", 5);
    shot("news");
    repair_status::step(line.has_value(), 104, "the News of the round " + technology + " finished in has its line");
    EXPECT_TRUE(rig.findText("News of the round")) << "the News:\n" << describe(rig.visibleTexts());
    EXPECT_FALSE(rig.findText("Game menu", 1)) << "no in-game menu over the News";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

// The cruiser goes from home towards the computer's home, system by system, picked again where it arrived (on
// its plate, or in the system's view through the gate to the next); the battle it meets there shows the
// pre-battle screen, runs its clock after Ready, ends, and the battle log holds its statistics.
// Over 30 s: a skirmish start, the rounds of the flight system by system to the computer's home, and the battle played to its end.
TEST_F(SkirmishRoadWindow, ABattleReachedByPlayIsFoughtToItsEndAndReadOnTheBattleLog)
{
    tag = "battle";
    startMatch();
    if (HasFatalFailure())
        return;
    const std::optional<Plate> home = homePlate();
    ASSERT_TRUE(home) << "the home plate on the galaxy map:\n" << describe(rig.visibleTexts());
    const std::optional<Plate> start = plateNamed(kTowardsTheComputer[0]);
    ASSERT_TRUE(start) << "the plate of " << kTowardsTheComputer[0] << ":\n" << describe(rig.visibleTexts());
    // The cruiser, the fastest of the three, goes alone.
    const auto chooseFleet = [&] { return chooseShip(kCruiser); };
    ASSERT_TRUE(openShipList(*home)) << "the home's ship list";
    ASSERT_TRUE(chooseFleet());
    ASSERT_TRUE(sendTo(start->sun)) << "the fleet's order to " << start->name;

    // Every round end passes the pre-battle phase; the client hears of a battle only where sides meet.
    const auto battleBegins = [&] { return rig.logHas("logNetwork.txt", "Client: got new battle"); };
    size_t next = 1;
    bool stuck = false;
    // A jump enters its lane at the round's end and crosses these short lanes at the next one.
    int arrives = rounds() + 2;
    // Where it can go no further it waits some rounds for the computer's ships passing by.
    int roundsStuck = 0;
    while (!battleBegins() && roundsStuck < 8 && rounds() < 14) {
        const int before = rounds();
        ASSERT_TRUE(rig.clickInPlace(1184, 695));
        ASSERT_TRUE(rig.waitFor([&] { return rounds() > before || battleBegins(); }, 60)) << "the next round";
        if (battleBegins())
            break;
        rig.moveInPlace(away.x, away.y);
        roundsStuck += stuck ? 1 : 0;
        if (stuck || next >= std::size(kTowardsTheComputer) || rounds() < arrives)
            continue;
        const std::string here = kTowardsTheComputer[next - 1], there = kTowardsTheComputer[next];
        std::optional<Plate> from, to;
        const auto bothPlates = [&] {
            from = plateNamed(here);
            to = plateNamed(there);
            return from && to;
        };
        // The plate of a system the arrival made reachable comes with the map's refresh of the new round.
        // Still beyond the window's edge (or its sun under the main bar), the player pans the map with the
        // arrow keys until the next system, or while it is not found the cruiser's, stands near the middle;
        // failing that, turns the wheel out once to find it, then in once over it (a wheel over a plate's
        // icons turns nothing: then the map stays out).
        const auto open = [](const Point& sun) { return sun.x > 60 && sun.x < 1100 && sun.y > 90 && sun.y < 640; };
        if (!rig.waitFor([&] { return bothPlates() && open(to->sun); }, 6)) {
            note("no plate of " + there + " in the open map: the map panned");
            for (int step = 0; step < 12 && from && !(to && open(to->sun)); ++step) {
                const Point& towards = to ? to->sun : from->sun;
                const int dx = towards.x - 640, dy = towards.y - 330;
                if (std::abs(dx) < 100 && std::abs(dy) < 100)
                    break;
                holdKey(std::abs(dx) > std::abs(dy) ? (dx > 0 ? "Right" : "Left") : (dy > 0 ? "Down" : "Up"), 400);
                rig.waitFor(bothPlates, 2);
            }
        }
        if (!from || !to) {
            note("no plate of " + std::string(from ? there : here) + " in view: the map zoomed out and in over it");
            zoomIn(from ? from->sun : Point{640, 360}, -1);
            if (bothPlates())
                zoomIn(to->sun, 1);
            bothPlates();
        }
        bool sent = from && to && openShipList(*from) && chooseFleet() && sendTo(to->sun);
        rig.moveInPlace(away.x, away.y);
        if (!repair_status::step(sent, 103, "the cruiser picked again in " + here + " and sent on to " + there)) {
            // The system's view, where the cruiser stands, and its gate to the next system.
            if (from && enterStarsystem(from->sun)) {
                sent = jumpThroughGate(kCruiser, there);
                backToGalaxyMap(here);
            }
            repair_status::step(sent, 103, "the cruiser sent on from the view of " + here + " through its gate to " + there);
        }
        if (sent) {
            ++next;
            arrives = rounds() + 2;
        }
        stuck = !sent;
        note("round " + std::to_string(rounds()) + ": the cruiser " + (sent ? "goes on to " + there : "stays in " + here));
    }
    const bool reached = battleBegins();
    repair_status::step(reached, 103, "a battle reached by play (the fleet towards the computer's home, " +
                                          std::to_string(next) + " of " + std::to_string(std::size(kTowardsTheComputer)) +
                                          " systems on the way)");
    if (!reached) {
        for (const char* step : {"the pre-battle screen", "the battle's clock runs after Ready",
                                 "the battle fought to its end", "the battle's statistics on the battle log"})
            repair_status::step(false, 103, std::string(step) + " (no battle reached)");
        EXPECT_EQ(rig.closeAndWait(), 0);
        return;
    }

    // The pre-battle screen, then Ready takes the player into the battle, whose clock runs.
    const std::optional<ShownText> ready = rig.findText("Ready", 60);
    shot("battle-1-ahead");
    if (repair_status::step(ready.has_value(), 103, "the pre-battle screen shows its Ready"))
        EXPECT_TRUE(clickInPlace(*ready)) << describe(rig.visibleTexts());
    const std::optional<ShownText> clock = rig.findText("Battle at", 60);
    settle(4000);
    const std::optional<ShownText> later = rig.findText("Battle at", 5);
    shot("battle-2-running");
    repair_status::step(clock && later && clock->text != later->text, 103,
                        "the battle's clock runs: \"" + (clock ? clock->text : std::string()) + "\", then \"" +
                            (later ? later->text : std::string()) + "\"");
    // To its end within the one-minute combat turn, and the round goes on.
    const bool ended = rig.waitFor([&] { return rig.logHas("logNetwork.txt", "END_BATTLE event received"); }, 100) &&
                       rig.findText("End round", 60).has_value();
    repair_status::step(ended, 103, "the battle fought to its end, the match goes on");
    if (!ended) {
        repair_status::step(false, 103, "the battle's statistics on the battle log (the battle did not end)");
        return;
    }
    rig.moveInPlace(away.x, away.y);
    settle();
    ASSERT_TRUE(rig.clickInPlace(kBattleLogButton[0], kBattleLogButton[1]));
    const std::optional<ShownText> log = rig.findText("Battles of the last round", 10);
    const std::vector<ShownText> shown = rig.visibleTexts();
    shot("battle-3-log");
    note("the battle log:\n" + describe(shown));
    repair_status::step(log.has_value(), 103, "the battle log names the battle of the last round");
    repair_status::step(rig.findText("Strength before the battle", 5).has_value(), 103,
                        "the battle log shows the battle's statistics");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

// A match saved with one click on Save, left for the main menu and loaded from the lobby goes on as the same
// match: the three rounds after the save read the same stock, income, research and planets in both.
// Over 30 s: a match played to round 3, saved, three more rounds, then loaded from a new lobby and its three rounds again.
TEST_F(SkirmishRoadWindow, ASavedMatchLoadedFromTheLobbyGoesOnAsTheSameMatch)
{
    tag = "saveload";
    startMatch();
    if (HasFatalFailure())
        return;
    rig.moveInPlace(away.x, away.y);
    // A research under way, so the save carries progress.
    ASSERT_FALSE(chooseResearch().empty());
    ASSERT_TRUE(playTo(3)) << "round 3";

    // Saved from the in-game menu with one click on Save.
    const Figures saved = figures();
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.clickText("Save game")) << "the in-game menu";
    settle();
    ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
    ASSERT_TRUE(rig.type("roadsave"));
    const std::filesystem::path savegame = rig.userFiles() / "savegames" / "skirmish" / "roadsave.xml";
    ASSERT_TRUE(rig.clickText("Save")) << describe(rig.visibleTexts());
    const bool oneClick = rig.waitFor([&] { return std::filesystem::exists(savegame); }, 10);
    shot("save");
    if (!repair_status::step(oneClick, 105, "one click on Save writes the savegame")) {
        // What saves today: the name box given the focus again, and Return.
        ASSERT_TRUE(rig.click(kNameBox[0], kNameBox[1]));
        ASSERT_TRUE(rig.key("Return"));
        ASSERT_TRUE(rig.waitFor([&] { return std::filesystem::exists(savegame); }, 30)) << "no savegame written";
    }
    EXPECT_TRUE(rig.findText("The game has been saved.", 20)) << describe(rig.visibleTexts());
    ASSERT_TRUE(rig.clickText("OK"));
    // Back to the match: the panel's Back, then the in-game menu closed with Escape.
    ASSERT_TRUE(rig.clickText("Back"));
    settle();
    const bool panelClosed = rig.waitFor([&] { return !rig.findText("Save the game as", 1); }, 5);
    if (!repair_status::step(panelClosed, 105, "one click on Back closes the save panel (the name box had the focus)"))
        ASSERT_TRUE(rig.key("Escape"));
    for (int press = 0; press < 2 && rig.findText("Save game", 2); ++press)
        ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("Save game", 1) && !rig.findText("Save the game as", 1); }, 10))
        << "the menu closed:\n" << describe(rig.visibleTexts());
    rig.moveInPlace(away.x, away.y);

    // The match that went on: the three rounds after the save.
    std::vector<Figures> wentOn{saved};
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(endRound()) << "round " << 3 + k;
        wentOn.push_back(figures());
    }

    // Left for the main menu, a new skirmish lobby loads the save.
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.clickText("Main menu"));
    ASSERT_TRUE(rig.findText("Single player", 30)) << "the main menu";
    settle();
    const int lobbies = occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby");
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    settle();
    ASSERT_TRUE(rig.click(kFirstMenuButton[0], kFirstMenuButton[1]));
    ASSERT_TRUE(rig.waitFor(
        [&] { return occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby") > lobbies; }, 30))
        << "the lobby";
    settle();
    ASSERT_TRUE(rig.click(kLobbyLoad[0], kLobbyLoad[1]));
    ASSERT_TRUE(rig.clickText("roadsave")) << describe(rig.visibleTexts());
    ASSERT_TRUE(rig.click(kSavegamesLoad[0], kSavegamesLoad[1]));
    ASSERT_TRUE(rig.findText("Join", 30)) << describe(rig.visibleTexts());
    shot("loaded-lobby");
    // The own faction's slot is the first row: its Join (the computer's row has one too).
    std::optional<ShownText> join;
    for (const ShownText& shown : rig.visibleTexts())
        if (shown.text == "Join" && (!join || shown.top < join->top))
            join = shown;
    Point joinAt;
    ASSERT_TRUE(join && join->centre(joinAt));
    ASSERT_TRUE(rig.click(joinAt.x, joinAt.y));
    settle(1500);
    shot("loaded-lobby-joined");
    const int before = rounds();
    ASSERT_TRUE(rig.click(kLobbyStart[0], kLobbyStart[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rounds() > before; }, 90)) << "the loaded match:\n" << describe(rig.visibleTexts());
    settle(1500);
    rig.moveInPlace(away.x, away.y);

    // The loaded match round by round beside the one that went on.
    for (size_t k = 0; k < wentOn.size(); ++k) {
        if (k > 0)
            ASSERT_TRUE(endRound()) << "round " << 3 + k << " of the loaded match";
        const Figures loaded = figures();
        EXPECT_EQ(loaded.round, wentOn[k].round);
        std::ostringstream differences;
        for (const auto& entry : wentOn[k].texts) {
            auto other = loaded.texts.find(entry.first);
            const std::string shown = other == loaded.texts.end() ? std::string("(not shown)") : other->second;
            if (shown != entry.second)
                differences << "\n  " << entry.first << ": \"" << entry.second << "\" went on, \"" << shown << "\" loaded";
        }
        for (const auto& entry : loaded.texts)
            if (!wentOn[k].texts.count(entry.first))
                differences << "\n  " << entry.first << ": only in the loaded match, \"" << entry.second << "\"";
        repair_status::step(differences.str().empty(), 104,
                            "round " + std::to_string(wentOn[k].round) + " of the loaded match reads as the match that went on" +
                                differences.str());
        note("round " + std::to_string(wentOn[k].round) + ": " + std::to_string(wentOn[k].texts.size()) +
             " figures of the main bar and the Empire screen compared" +
             (differences.str().empty() ? ", all the same" : ", some differ"));
    }
    EXPECT_EQ(rig.closeAndWait(), 0);
}
