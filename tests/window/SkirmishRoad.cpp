/*
 * Drives the real game window through a match by mouse alone and learns what happened from three
 * sources: the GUI's drawn texts, the client's network log and the window's picture. Actions
 * follow one pattern: take a count or reading, click, then poll until the log or the screen shows
 * the effect. Log counts confirm rounds and jump orders, drawn texts give figures and plates, and
 * pictures locate the home sun. On the map, a sun found in the picture leads to its plate's name,
 * and that name finds the plate again after the camera has moved. Clicks use fixed window
 * coordinates, so the layout must keep its reference size, and the pointer is parked at `away`
 * between map steps so that it covers nothing being read.
 */
#include "SkirmishRoad.h"

#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <thread>

namespace {

const int kGalaxySeed = 4711;
// Element centres of the reference layout (1280 x 720, the window's size).
const int kGalaxyTab[] = {792, 592};
const int kGameTab[] = {584, 592};
// The first step of the slider in that tab's place: "Tiny" on the galaxy tab, "1 min" of combat on the game tab.
const int kFirstSliderStep[] = {878, 618};
const int kEndRound[] = {1184, 695};
const int kEmpireButton[] = {202, 696};

// These ids are compared whole with a shown text's element, so a renamed GUI element reads as not
// shown: an empty text, or -1 for a figure.
const char* const kCredits = "MainBarAndButtons/TitleBar/ResourcenPanel/ResAmount4";
const char* const kRound = "MainBarAndButtons/TitleBar/ActualRoundCounter";
const char* const kResearch = "MainBarAndButtons/Northpanel/ResearchBar/Label";
const char* const kEmpireClose = "Empire/WorkPlane/Close";
// Counted in the network log as substrings; rounds() and jumpOrders() stay at zero if the game's
// wording changes, and the waits built on them then run out.
const char* const kEntered = "Client: phase changed to strategy_main";
const char* const kJumpTaken = "order of client 0 for faction 0 taken: command 2";

void settle(int ms = 800) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool startsWith(const std::string& text, const std::string& part) { return text.compare(0, part.size(), part) == 0; }

// Texts of the galaxy map, the clock and the in-game menu: where they lie and what they show depend on the
// camera, the second and the menus, not on the match.
bool passing(const std::string& element)
{
    // Matched anywhere in the element's path. Whatever is named here is left out of figures(), and
    // so out of a comparison between two matches.
    for (const char* part : {"GalaxyMap", "StarsystemInfoPanel", "StarsystemGroup", "RemainingTimeCounter", "TimeCaption",
                             "GalaxySSS", "StarlaneMovementInfo", "Scene_", "IngameMainMenu"})
        if (element.find(part) != std::string::npos)
            return true;
    return false;
}

bool isPlate(const GameWindowRig::ShownText& shown)
{
    // Plates whose text is still empty are left out, since a plate is later looked up by its name.
    return shown.element.find("StarsystemInfoPanel/id") != std::string::npos && !shown.text.empty();
}

int middle(int a, int b) { return (a + b) / 2; }

} // namespace

int occurrences(const std::string& text, const std::string& part)
{
    // The search moves on by one character, so overlapping hits count too: "aa" is found twice in
    // "aaa".
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

long SkirmishRoad::Figures::credits() const
{
    // A missing text and a text without a figure both give -1, so a caller has to test for that
    // before comparing stocks.
    long value = 0;
    auto found = texts.find(kCredits);
    return found != texts.end() && amount(found->second, value) ? value : -1;
}

std::string SkirmishRoad::Figures::research() const
{
    auto found = texts.find(kResearch);
    return found == texts.end() ? std::string() : found->second;
}

std::string SkirmishRoad::testName() const
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

void SkirmishRoad::note(const std::string& what) const
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[road " << static_cast<int>(seconds) << " s] " << what << std::endl;
}

void SkirmishRoad::shot(const std::string& name) const
{
    // A system's name ("Delta 1 - 0") makes a file name without blanks.
    std::string file;
    for (char c : name)
        if (c != ' ')
            file += c;
    rig.screenshot("skirmish-road-" + tag + "-" + file);
}

void SkirmishRoad::SetUp()
{
    // Set before the window opens, so the seconds in the notes include the game's start.
    started = std::chrono::steady_clock::now();
    if (!rig.open(testName()))
        GTEST_SKIP() << "no display: run under xvfb-run";
    // One galaxy every run, so a failure can be replayed; where its systems lie is read off the map.
    ASSERT_TRUE(content.fixGalaxySeed(kGalaxySeed));
    // The working folder is set before the game starts, so that the game runs on the copy holding
    // the fixed seed.
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    settle();
}

void SkirmishRoad::TearDown()
{
    // googletest calls TearDown after a skipped SetUp as well; with no home folder there are no
    // logs to keep.
    if (rig.home().empty())
        return;
    if (HasFailure())
        rig.keepLogs(testName());
    note("the road ends");
}

void SkirmishRoad::startMatch()
{
    // A failed ASSERT leaves just this method, not the test that called it, so callers check
    // HasFatalFailure() before they go on.
    ASSERT_TRUE(rig.enterLobby()) << "the skirmish lobby";
    // The galaxy tab: the size's first step is the tiny galaxy. The game tab: combat turns of one minute, so a
    // battle that runs its whole turn ends within the road. Each slider is read back; a click that a slow
    // frame lost (the value still shows the old step) is given again, as a player clicks again.
    const auto choose = [&](const int tab[2], const std::string& element, const std::string& wanted) {
        EXPECT_TRUE(rig.click(tab[0], tab[1]));
        settle();
        bool shown = false;
        // Up to three clicks, each given ten seconds to show its value. The slider's first step is
        // an absolute place, so clicking it again cannot overshoot.
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            if (attempt > 0)
                note("the lobby's " + element + " reads \"" + shownIn(element) + "\" after the click: clicked again");
            EXPECT_TRUE(rig.click(kFirstSliderStep[0], kFirstSliderStep[1]));
            shown = rig.waitFor([&] { return shownIn(element) == wanted; }, 10);
        }
        EXPECT_TRUE(shown) << "the " << element << " reads \"" << shownIn(element) << "\"";
    };
    choose(kGalaxyTab, "GalaxyType/Size/Value", "Tiny");
    choose(kGameTab, "GameSettings/CombatTurnLength/Value", "1 min");
    shot("lobby");
    // Taken before Start is pressed, because the log may already hold rounds of an earlier match;
    // only an increase proves that this one began.
    const int before = rounds();
    ASSERT_TRUE(rig.pressLobbyStart());
    ASSERT_TRUE(rig.waitFor([&] { return rounds() > before; }, 90))
        << (rig.running() ? "the match did not start" : "the game ended");
    EXPECT_TRUE(rig.waitFor([&] { return shownRound() == 1; }, 20)) << "the main bar's round";
    note("round 1 of the match");
}

int SkirmishRoad::rounds() const { return occurrences(rig.log("logNetwork.txt"), kEntered); }

bool SkirmishRoad::endRound(int seconds)
{
    // Counted before the click, so a round that begins at once is still seen as new.
    const int before = rounds();
    if (!rig.clickInPlace(kEndRound[0], kEndRound[1]))
        return false;
    const bool next = rig.waitFor([&] { return rounds() > before; }, seconds);
    if (next)
        rig.moveInPlace(away.x, away.y);
    return next;
}

bool SkirmishRoad::playTo(int round)
{
    // Compares with the log's whole count, which equals the match's round number only while the
    // log holds a single match. If the count is already there, nothing is clicked.
    while (rounds() < round)
        if (!endRound())
            return false;
    return true;
}

int SkirmishRoad::shownRound()
{
    long value = -1;
    const std::string text = shownIn(kRound);
    return amount(text, value) ? static_cast<int>(value) : -1;
}

std::string SkirmishRoad::shownIn(const std::vector<ShownText>& texts, const std::string& element)
{
    for (const ShownText& shown : texts)
        if (shown.element == element)
            return shown.text;
    return std::string();
}

std::string SkirmishRoad::shownIn(const std::string& element) { return shownIn(rig.visibleTexts(), element); }

bool SkirmishRoad::amount(const std::string& text, long& value)
{
    // Takes the first figure in the text: "2,005" gives 2005 and "-12" gives -12. Commas inside
    // the digits are skipped, and any other character after them ends the figure, so "40 / 90"
    // gives 40. A minus counts when it stands anywhere before the first digit.
    std::string digits;
    bool negative = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
        else if (c == '-' && digits.empty())
            negative = true;
        else if (c == ',' && !digits.empty())
            continue;
        else if (!digits.empty())
            break;
    }
    // Fifteen digits fit a 64-bit long, so std::stol cannot throw there. On false, `value` keeps
    // what the caller put in it.
    if (digits.empty() || digits.size() > 15)
        return false;
    value = std::stol(digits) * (negative ? -1 : 1);
    return true;
}

long SkirmishRoad::credits()
{
    long value = -1;
    return amount(shownIn(kCredits), value) ? value : -1;
}

std::string SkirmishRoad::researchLabel() { return GameWindowRig::oneSpaced(shownIn(kResearch)); }

SkirmishRoad::Figures SkirmishRoad::figures()
{
    Figures figures;
    figures.round = shownRound();
    // Elements that share an id are numbered in drawing order: the first keeps the plain id, the
    // next become "id#1", "id#2". The numbering restarts with each call, so the second call
    // overwrites main bar entries that are still shown with their later reading.
    const auto keep = [&](const std::vector<ShownText>& texts) {
        std::map<std::string, int> seen;
        for (const ShownText& shown : texts) {
            if (passing(shown.element))
                continue;
            const int n = seen[shown.element]++;
            figures.texts[n == 0 ? shown.element : shown.element + "#" + std::to_string(n)] = shown.text;
        }
    };
    keep(rig.visibleTexts());
    // The Empire screen: the income and the planets.
    rig.clickInPlace(kEmpireButton[0], kEmpireButton[1]);
    rig.moveInPlace(away.x, away.y);
    std::vector<ShownText> empire;
    const bool opened = rig.waitFor([&] {
        empire = rig.visibleTexts();
        return !shownIn(empire, kEmpireClose).empty();
    }, 10);
    EXPECT_TRUE(opened) << "the Empire screen";
    // Without the screen only the main bar's figures are returned; the failed expectation above
    // marks the test.
    if (!opened)
        return figures;
    // Close being drawn shows only that the screen is open; its texts are read again after a
    // pause, so that rows filled in later are included.
    settle(500);
    empire = rig.visibleTexts();
    keep(empire);
    for (const ShownText& shown : empire)
        if (shown.element == kEmpireClose) {
            clickInPlace(shown);
            break;
        }
    rig.moveInPlace(away.x, away.y);
    EXPECT_TRUE(rig.waitFor([&] { return shownIn(kEmpireClose).empty(); }, 10)) << "the Empire screen closes";
    return figures;
}

bool SkirmishRoad::clickInPlace(const ShownText& shown, int button)
{
    Point at;
    return shown.centre(at) && rig.clickInPlace(at.x, at.y, button);
}

bool SkirmishRoad::homeSun(Point& sun)
{
    if (!rig.moveInPlace(away.x, away.y))
        return false;
    Point before{-1, -1};
    // Three equal findings in a row are needed: the first sets the place, the next two raise the
    // count to 2. A picture without the sun gives -2, and the test for x >= 0 keeps two such
    // misses from counting as standing still. After a false return `sun` may hold -2, so it must
    // not be used.
    int stillFor = 0;
    return rig.waitFor([&] {
        settle(400);
        Point now{-2, -2};
        if (!GameWindowRig::findHomeSun(rig.picture("skirmish-road-" + tag + "-home"), now))
            now = {-2, -2};
        stillFor = now.x >= 0 && now.x == before.x && now.y == before.y ? stillFor + 1 : 0;
        before = sun = now;
        return stillFor >= 2;
    }, 40);
}

std::optional<SkirmishRoad::Plate> SkirmishRoad::plateAt(const Point& sun)
{
    // A plate starts 15 px right of its sun, vertically centred on it.
    std::optional<Plate> best;
    // The distance is the sum of both axes, and a plate must be nearer than 60 px. For a sun at
    // (400, 300), a plate starting at 418 with its middle at 304 is 3 + 4 = 7 away.
    int nearest = 60;
    for (const ShownText& shown : rig.visibleTexts()) {
        if (!isPlate(shown))
            continue;
        const int distance = std::abs(shown.left - (sun.x + 15)) + std::abs(middle(shown.top, shown.bottom) - sun.y);
        if (distance < nearest) {
            nearest = distance;
            best = Plate{shown.text, sun};
        }
    }
    return best;
}

std::vector<SkirmishRoad::Plate> SkirmishRoad::plates()
{
    // A plate starts 15 px right of its sun and is vertically centred on it.
    std::vector<Plate> found;
    for (const ShownText& shown : rig.visibleTexts())
        if (isPlate(shown))
            found.push_back({shown.text, {shown.left - 15, middle(shown.top, shown.bottom)}});
    return found;
}

bool SkirmishRoad::zoomIn(const Point& at, int notches)
{
    // A negative count turns the wheel the other way, out.
    for (int notch = 0; notch < std::abs(notches); ++notch)
        if (!rig.clickInPlace(at.x, at.y, notches > 0 ? 4 : 5))
            return false;
    rig.moveInPlace(away.x, away.y);
    // The camera glides: the plates stand still once it is there.
    std::vector<Plate> before;
    int stillFor = 0;
    return rig.waitFor([&] {
        settle(300);
        const std::vector<Plate> now = plates();
        // An empty map never counts as still, so with no plate in view the wait runs out and
        // returns false. Plates are compared pairwise in drawing order.
        bool same = !now.empty() && now.size() == before.size();
        for (size_t i = 0; same && i < now.size(); ++i)
            same = now[i].name == before[i].name && now[i].sun.x == before[i].sun.x && now[i].sun.y == before[i].sun.y;
        stillFor = same ? stillFor + 1 : 0;
        before = now;
        return stillFor >= 2;
    }, 20);
}

std::optional<SkirmishRoad::Plate> SkirmishRoad::plateNamed(const std::string& name)
{
    for (const Plate& plate : plates())
        if (plate.name == name)
            return plate;
    return std::nullopt;
}

std::optional<SkirmishRoad::Plate> SkirmishRoad::homePlate()
{
    Point sun;
    if (!homeSun(sun))
        return std::nullopt;
    // The name is read before the zoom and looked up again after it, because zooming moves the
    // suns and the first place no longer holds.
    const std::optional<Plate> home = plateAt(sun);
    if (!home || !zoomIn(sun, 2))
        return std::nullopt;
    return plateNamed(home->name);
}

std::vector<SkirmishRoad::ShownText> SkirmishRoad::shipRows()
{
    std::vector<ShownText> rows;
    for (const ShownText& shown : rig.visibleTexts())
        if (startsWith(shown.element, "GalaxySSS"))
            rows.push_back(shown);
    return rows;
}

bool SkirmishRoad::openShipList(const Plate& plate)
{
    const int* icon = GameWindowRig::SHIP_ICON_FROM_SUN;
    if (!rig.clickInPlace(plate.sun.x + icon[0], plate.sun.y + icon[1]))
        return false;
    return rig.waitFor([&] { return !shipRows().empty(); }, 8);
}

bool SkirmishRoad::chooseShip(const std::string& words)
{
    for (const ShownText& row : shipRows())
        if (row.contains(words))
            return clickInPlace(row);
    return false;
}

int SkirmishRoad::jumpOrders() const { return occurrences(rig.log("logNetwork.txt"), kJumpTaken); }

bool SkirmishRoad::sendTo(const Point& target)
{
    const int before = jumpOrders();
    // A negative target is how callers pass on a plate they did not find; it is refused before
    // anything is clicked.
    if (target.x < 0 || target.y < 0 || !rig.moveInPlace(target.x, target.y))
        return false;
    // The pointer rests on the sun for a moment before the right click, so the map can register
    // what lies under it.
    settle(400);
    if (!rig.clickInPlace(target.x, target.y, 3))
        return false;
    const bool taken = rig.waitFor([&] { return jumpOrders() > before; }, 10);
    // A refused order leaves a picture and the place of each drawn text, enough to see what
    // covered the target.
    if (!taken) {
        shot("unsent-" + std::to_string(target.x) + "-" + std::to_string(target.y));
        std::string shown;
        for (const ShownText& text : rig.visibleTexts())
            shown += "  " + text.element + " [" + std::to_string(text.left) + "," + std::to_string(text.top) + "," +
                     std::to_string(text.right) + "," + std::to_string(text.bottom) + "]: " + text.text + "\n";
        note("no order taken at " + std::to_string(target.x) + "," + std::to_string(target.y) + ":\n" + shown);
    }
    rig.moveInPlace(away.x, away.y);
    return taken;
}
