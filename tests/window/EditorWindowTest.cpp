// The editor on the real game window, started with -editor in a temporary copy of content/: New and OK show a
// galaxy whose suns are drawn; on the map "A" over empty space puts a new sun under the cursor, whose star
// system's ships view lists the second faction's shipped layouts by their words; Save as with
// typed names writes the galaxy, new suns included, under the working folder, Open and Load bring it back with
// its title, and Quit with No ends the program. On the shipped galaxy: a new sun, a lane dragged from it to a
// shipped sun in lane mode, a home system given by a number key and kept from DEL, another new sun deleted
// by DEL, all in the saved file, and
// a double click that opens the new sun's star system.
// Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "EditorMapSuns.h"
#include "GameWindowRig.h"
#include "MenuRoad.h"

namespace {

// Element centres of the reference layout (1280 x 720, the window's size), from gui/overlays/Editor.xml.
const int kNew[] = {60, 24};
const int kOpen[] = {172, 24};
const int kSaveAs[] = {396, 24};
const int kQuit[] = {508, 24};
const int kSettingsOk[] = {570, 458};
const int kSaveScenarioBox[] = {814, 324};
const int kSaveFileBox[] = {814, 368};
const int kSaveButton[] = {570, 440};
const int kLoadButton[] = {570, 432};
const int kRequestNo[] = {640, 402};
// The star-system view's Ships toggle, and the spawn panel's second layout category (faction 1's).
const int kShipsToggle[] = {1246, 23};
const int kSecondCategory[] = {168, 338};
// How far apart the two suns the test makes lie on screen.
const int kLaneLength = 100;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

// Lit points of the map between the menu bar and the galaxy size panel: suns and their rings. A sun's glowing
// core is a few pixels across, so the grid is fine, read from one picture.
int litPoints(const GameWindowRig& rig)
{
    const GameWindowRig::Picture picture = rig.picture("editor-lit");
    if (picture.width < 1270 || picture.height < 650)
        return 0;
    int lit = 0;
    for (int y = 80; y < 650; y += 2)
        for (int x = 330; x < 1270; x += 2) {
            const unsigned char* c = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            if (c[0] + c[1] + c[2] > 240)
                ++lit;
        }
    return lit;
}

bool lit(const GameWindowRig::Colour& c) { return c.r + c.g + c.b > 240; }

// Points of the main menu's ocean-blue planet, which fills the middle of the menu's view: blue well above red.
int menuPlanetPoints(const GameWindowRig& rig)
{
    int blue = 0;
    for (int y = 200; y < 520; y += 4)
        for (int x = 440; x < 840; x += 4) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            blue += c.b > 60 && c.b > c.r + 30 ? 1 : 0;
        }
    return blue;
}

// No lit point in the square of that half-width around the point.
bool darkAround(const GameWindowRig& rig, int x, int y, int half)
{
    for (int dy = -half; dy <= half; dy += 3)
        for (int dx = -half; dx <= half; dx += 3)
            if (lit(rig.pixel(x + dx, y + dy)))
                return false;
    return true;
}

// The centre of the sun's core nearest to the point within the reach.
bool findSunNear(const GameWindowRig& rig, int x, int y, int reach, int& sunX, int& sunY)
{
    int best = reach * reach + 1;
    for (const GameWindowRig::Point& sun : editor_map::sunsOf(rig.picture("editor-sun-near"))) {
        const int distance = (sun.x - x) * (sun.x - x) + (sun.y - y) * (sun.y - y);
        if (distance >= best)
            continue;
        best = distance;
        sunX = sun.x;
        sunY = sun.y;
    }
    return best <= reach * reach;
}

// A dark stretch of the map: two empty spots kLaneLength apart with nothing lit between them.
bool findEmptyStretch(const GameWindowRig& rig, int& x, int& y)
{
    for (y = 200; y <= 560; y += 40)
        for (x = 420; x + kLaneLength <= 1200; x += 40) {
            bool empty = darkAround(rig, x, y, 30) && darkAround(rig, x + kLaneLength, y, 30);
            for (int step = 30; empty && step < kLaneLength - 30; step += 20)
                empty = darkAround(rig, x + step, y, 12);
            if (empty)
                return true;
        }
    return false;
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// ---- moves without the rig's pinning ----
// The rig pins the pointer in two corners before each move, and the map's edges pan its camera: on the map
// the pointer is moved straight from where it is (OIS follows the relative moves once pinned).
bool xdo(const GameWindowRig& rig, const std::string& commands)
{
    const std::string id = std::to_string(rig.window());
    return std::system(("xdotool windowfocus --sync " + id + " " + commands).c_str()) == 0;
}

std::string moveCommand(const GameWindowRig& rig, int x, int y)
{
    return "mousemove --window " + std::to_string(rig.window()) + " " + std::to_string(x) + " " + std::to_string(y);
}

bool glide(const GameWindowRig& rig, int x, int y) { return xdo(rig, moveCommand(rig, x, y) + " sleep 0.4"); }

bool clickHere(const GameWindowRig& rig, int x, int y)
{
    return xdo(rig, moveCommand(rig, x, y) + " sleep 0.4 click 1 sleep 0.3");
}

// A left-button drag in small steps, as a hand makes it.
bool dragHere(const GameWindowRig& rig, int fromX, int fromY, int toX, int toY)
{
    std::string command = moveCommand(rig, fromX, fromY) + " sleep 0.4 mousedown 1 sleep 0.3";
    const int steps = 16;
    for (int i = 1; i <= steps; ++i)
        command += " " + moveCommand(rig, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps) +
                   " sleep 0.08";
    return xdo(rig, command + " sleep 0.4 mouseup 1 sleep 0.3");
}

// ---- reading the map from a picture ----
bool litAt(const GameWindowRig::Picture& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
        return false;
    const unsigned char* c = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return c[0] + c[1] + c[2] > 240;
}

using editor_map::sunsOf;

bool sunNear(const GameWindowRig::Picture& shot, int x, int y, int reach, GameWindowRig::Point& found)
{
    for (const GameWindowRig::Point& sun : sunsOf(shot))
        if (std::abs(sun.x - x) <= reach && std::abs(sun.y - y) <= reach) {
            found = sun;
            return true;
        }
    return false;
}

bool darkSquare(const GameWindowRig::Picture& shot, int x, int y, int half)
{
    for (int dy = -half; dy <= half; dy += 2)
        for (int dx = -half; dx <= half; dx += 2)
            if (litAt(shot, x + dx, y + dy))
                return false;
    return true;
}

int litIn(const GameWindowRig::Picture& shot, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            count += litAt(shot, x, y) ? 1 : 0;
    return count;
}

// Pixels of the box that differ between the two pictures by more than a faint flicker.
int changedIn(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x) {
            const size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(a.rgb[at + c]) - static_cast<int>(b.rgb[at + c]));
            count += difference > 45 ? 1 : 0;
        }
    return count;
}

// The number written in the tag right before the text, -1 when there is none.
int idBefore(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    const size_t open = at == std::string::npos ? at : text.rfind("<id>", at);
    return open == std::string::npos ? -1 : std::atoi(text.c_str() + open + 4);
}

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Over 30 s: a galaxy built from nothing with the mouse and keys, saved, opened again and read object by object.
TEST(EditorWindow, NewGalaxySaveOpenAndQuit)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"}))
        << rig.log("log.txt");
    settle();
    rig.screenshot("editor-0-start");
    const int litBefore = litPoints(rig);
    EXPECT_LT(menuPlanetPoints(rig), 20) << "the main menu's planet is drawn behind the editor";

    ASSERT_TRUE(rig.click(kNew[0], kNew[1]));
    settle();
    rig.screenshot("editor-1-settings");
    rig.auditGui("editor-settings");
    ASSERT_TRUE(rig.click(kSettingsOk[0], kSettingsOk[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    const bool drawn = rig.waitFor([&] { return litPoints(rig) > litBefore + 10; }, 20);
    rig.screenshot("editor-2-galaxy");
    ASSERT_TRUE(drawn) << "no suns drawn";
    rig.auditGui("editor-galaxy");

    // The cursor away from the window's edges (they pan the camera), and the view at rest. It moves in place:
    // pinning it in the window's corners first would pan the map, on a slow frame by more than it pans back.
    ASSERT_TRUE(glide(rig, 640, 400));
    int lastLit = -1, stillFor = 0;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const int now = litPoints(rig);
        stillFor = now == lastLit ? stillFor + 1 : 0;
        lastLit = now;
        return stillFor >= 2;
    }, 20));

    // Two new suns over empty space, each under the cursor.
    int ax = 0, ay = 0;
    ASSERT_TRUE(findEmptyStretch(rig, ax, ay)) << "no empty stretch of map found";
    const int bx = ax + kLaneLength;
    int sun[2][2] = {{0, 0}, {0, 0}};
    bool madeBoth = true;
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? ax : bx;
        ASSERT_TRUE(glide(rig, x, ay));
        ASSERT_TRUE(rig.key("a"));
        // The pointer off the new sun, which it would cover.
        ASSERT_TRUE(glide(rig, x - 40, ay + 40));
        madeBoth = rig.waitFor([&] { return findSunNear(rig, x, ay, 16, sun[i][0], sun[i][1]); }, 10) && madeBoth;
    }
    rig.screenshot("editor-2a-new-suns");
    ASSERT_TRUE(madeBoth) << "no new suns at (" << ax << ", " << ay << ") and (" << bx << ", " << ay << ")";

    // The first new sun's star system, its ships view: the second faction's category lists its race's
    // shipped layouts in a player's words (the construction vessel's name is a translation key), then
    // Escape goes back to the map.
    ASSERT_TRUE(glide(rig, sun[0][0], sun[0][1]));
    ASSERT_TRUE(rig.doubleClick(sun[0][0], sun[0][1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 640, 600));
    settle();
    ASSERT_TRUE(clickHere(rig, kShipsToggle[0], kShipsToggle[1]));
    settle();
    ASSERT_TRUE(clickHere(rig, kSecondCategory[0], kSecondCategory[1]));
    EXPECT_TRUE(rig.findText("Construction Vessel", 10)) << "the shipped construction vessel's row";
    EXPECT_FALSE(rig.findText("[scv]", 1)) << "a layout listed under its raw key";
    rig.screenshot("editor-2b-faction-layouts");
    ASSERT_TRUE(glide(rig, 640, 600));
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to GALAXY_MAP") >= 2; }, 20)) << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 640, 400));
    settle();

    ASSERT_TRUE(rig.click(kSaveAs[0], kSaveAs[1]));
    settle();
    ASSERT_TRUE(rig.click(kSaveScenarioBox[0], kSaveScenarioBox[1]));
    settle();
    ASSERT_TRUE(rig.type("Frontier"));
    settle();
    // One click each, as a player gives them: the click that takes the focus from a box acts where it lands.
    ASSERT_TRUE(rig.click(kSaveFileBox[0], kSaveFileBox[1]));
    settle();
    ASSERT_TRUE(rig.type("mapone"));
    settle();
    rig.screenshot("editor-3-save-panel");
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    const std::filesystem::path saved = content.root / "data/missions/single_missions/Frontier/galaxies/mapone.xml";
    ASSERT_TRUE(rig.waitFor([&] { return std::filesystem::exists(saved); }, 20)) << rig.log("log.txt");
    EXPECT_TRUE(std::filesystem::exists(content.root / "data/missions/single_missions/Frontier/spaceships.xml"));
    {
        // The new suns are in the written galaxy (by name and alias).
        std::ifstream in(saved);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(countOf(text.str(), "<name>new starsystem</name>"), 2);
    }
    settle();
    rig.screenshot("editor-4-saved");

    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    rig.screenshot("editor-5-open-panel");
    const int mapsBefore = countOf(rig.log("log.txt"), "to GALAXY_MAP");
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to GALAXY_MAP") > mapsBefore; }, 30))
        << rig.log("log.txt");
    ASSERT_TRUE(rig.waitFor([&] { return litPoints(rig) > litBefore + 10; }, 20)) << "no suns after the load";
    settle();
    rig.screenshot("editor-6-loaded");
    ASSERT_TRUE(rig.click(kQuit[0], kQuit[1]));
    settle();
    rig.screenshot("editor-7-save-request");
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorWindow");
    EXPECT_EQ(code, 0);
}

TEST(EditorWindow, ASunALaneAndAHomeSystemOnTheShippedGalaxy)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindowMap"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();

    // Open with a fresh profile offers the shipped galaxy (no campaign, no scenario, "Meridian").
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    rig.screenshot("editor-map-0-open-panel");
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    const int park[] = {640, 400};
    ASSERT_TRUE(glide(rig, park[0], park[1]));
    // The view at rest: the same suns in two pictures in a row.
    std::vector<GameWindowRig::Point> suns;
    GameWindowRig::Picture shot;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const std::vector<GameWindowRig::Point> now = sunsOf(shot = rig.picture("editor-map-1-galaxy"));
        bool same = now.size() == suns.size() && now.size() == 4;
        for (size_t i = 0; same && i < now.size(); ++i)
            same = std::abs(now[i].x - suns[i].x) <= 1 && std::abs(now[i].y - suns[i].y) <= 1;
        suns = now;
        return same;
    }, 30)) << "the shipped galaxy's four suns are not drawn at rest: " << suns.size() << " found";

    // A spot above or below a shipped sun, a little to its left (the labels lie right of the suns), with
    // nothing lit around it and along the way to the sun.
    GameWindowRig::Point target{}, spot{};
    bool found = false;
    for (const GameWindowRig::Point& sun : suns) {
        for (int dy : {-220, 220, -170, 170}) {
            const GameWindowRig::Point p{sun.x - 40, sun.y + dy};
            if (p.y < 90 || p.y > 640 || p.x < 60 || p.x > 1220 || !darkSquare(shot, p.x, p.y, 30))
                continue;
            bool clear = true;
            for (int i = 3; clear && i <= 7; ++i)
                clear = darkSquare(shot, p.x + (sun.x - p.x) * i / 10, p.y + (sun.y - p.y) * i / 10, 6);
            if (clear) {
                target = sun;
                spot = p;
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    ASSERT_TRUE(found) << "no empty spot beside a sun";

    // "A" over empty space: a new sun under the cursor.
    ASSERT_TRUE(glide(rig, spot.x, spot.y));
    ASSERT_TRUE(rig.key("a"));
    // The pointer off the new sun, which it would cover.
    ASSERT_TRUE(glide(rig, spot.x - 60, spot.y + 40));
    GameWindowRig::Point made{};
    ASSERT_TRUE(rig.waitFor([&] { return sunNear(shot = rig.picture("editor-map-2-new-sun"), spot.x, spot.y, 10, made); },
                            10))
        << "no new sun at (" << spot.x << ", " << spot.y << ")";

    // Lane mode, then a drag from the new sun to the shipped one: the lane's line and its id label.
    ASSERT_TRUE(clickHere(rig, 1002, 24));
    settle();
    const GameWindowRig::Picture before = rig.picture("editor-map-3-lane-mode");
    ASSERT_TRUE(dragHere(rig, made.x, made.y, target.x, target.y));
    ASSERT_TRUE(glide(rig, made.x - 120, made.y));
    const GameWindowRig::Point mid{(made.x + target.x) / 2, (made.y + target.y) / 2};
    int labelInk = 0, lineChanged = 0;
    const bool laneDrawn = rig.waitFor([&] {
        shot = rig.picture("editor-map-4-lane");
        labelInk = litIn(shot, mid.x - 50, mid.y - 8, mid.x + 50, mid.y + 8) -
                   litIn(before, mid.x - 50, mid.y - 8, mid.x + 50, mid.y + 8);
        lineChanged = 0;
        for (int i = 20; i <= 38; ++i) {
            const int x = made.x + (target.x - made.x) * i / 100;
            const int y = made.y + (target.y - made.y) * i / 100;
            lineChanged += changedIn(before, shot, x - 2, y - 2, x + 2, y + 2) > 0 ? 1 : 0;
        }
        return labelInk >= 20 && lineChanged >= 12;
    }, 10);
    EXPECT_TRUE(laneDrawn) << "label ink at the midpoint " << labelInk << ", changed points on the line "
                           << lineChanged << " of 19";

    // Back to the systems; "0" over the new sun makes it faction 0's home: its marker above right of the sun.
    ASSERT_TRUE(clickHere(rig, 941, 24));
    settle();
    ASSERT_TRUE(glide(rig, made.x, made.y));
    const GameWindowRig::Picture beforeHome = rig.picture("editor-map-5-before-home");
    ASSERT_TRUE(rig.key("0"));
    int markerChanged = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        shot = rig.picture("editor-map-6-home");
        markerChanged = changedIn(beforeHome, shot, made.x + 16, made.y - 24, made.x + 31, made.y - 9);
        return markerChanged >= 60;
    }, 10)) << "the home marker's emblem changed " << markerChanged << " of 256 pixels";

    // DEL over a home system deletes nothing.
    ASSERT_TRUE(rig.key("Delete"));
    ASSERT_TRUE(glide(rig, made.x - 60, made.y + 40));
    // Awaited: a slow frame can show the pointer still over the sun, which it covers.
    GameWindowRig::Point still{};
    EXPECT_TRUE(rig.waitFor([&] { return sunNear(shot = rig.picture("editor-map-7-after-delete"), made.x, made.y, 4, still); },
                            5))
        << "the home system went with DEL";

    // DEL over a sun that is no home system deletes it.
    GameWindowRig::Point other{};
    bool otherFound = false;
    for (int y = 120; y <= 600 && !otherFound; y += 40)
        for (int x = 100; x <= 1180 && !otherFound; x += 40)
            if (darkSquare(shot, x, y, 40) && std::abs(x - spot.x) + std::abs(y - spot.y) > 200) {
                other = {x, y};
                otherFound = true;
            }
    ASSERT_TRUE(otherFound) << "no second empty spot";
    ASSERT_TRUE(glide(rig, other.x, other.y));
    ASSERT_TRUE(rig.key("a"));
    ASSERT_TRUE(glide(rig, other.x - 60, other.y + 40));
    GameWindowRig::Point doomed{};
    ASSERT_TRUE(rig.waitFor([&] { return sunNear(rig.picture("editor-map-7a-second-sun"), other.x, other.y, 10, doomed); }, 10))
        << "no second new sun at (" << other.x << ", " << other.y << ")";
    ASSERT_TRUE(glide(rig, doomed.x, doomed.y));
    ASSERT_TRUE(rig.key("Delete"));
    ASSERT_TRUE(glide(rig, doomed.x - 60, doomed.y + 40));
    GameWindowRig::Point left{};
    EXPECT_TRUE(rig.waitFor([&] { return !sunNear(rig.picture("editor-map-7b-deleted"), doomed.x, doomed.y, 6, left); }, 10))
        << "DEL left the sun at (" << doomed.x << ", " << doomed.y << ")";

    // Save writes it all over the shipped file of the copy.
    const std::filesystem::path file = content.root / "data/galaxies/Meridian.xml";
    ASSERT_TRUE(clickHere(rig, 284, 24));
    ASSERT_TRUE(rig.waitFor([&] { return readAll(file).find("<name>new starsystem</name>") != std::string::npos; },
                            20))
        << rig.log("log.txt");
    const std::string saved = readAll(file);
    const int newId = idBefore(saved, "<name>new starsystem</name>");
    ASSERT_GT(newId, 0);
    EXPECT_EQ(countOf(saved, "<starsystem>"), countOf(readAll(std::filesystem::path(VR_CONTENT_DIR) / "data/galaxies/Meridian.xml"), "<starsystem>") + 1);
    EXPECT_NE(saved.find("from=\"" + std::to_string(newId) + "\""), std::string::npos) << "no lane from the new sun";
    EXPECT_EQ(countOf(saved, "<starlane id="), 4);
    EXPECT_NE(saved.find("<homeSystemID>" + std::to_string(newId) + "</homeSystemID>"), std::string::npos);
    rig.screenshot("editor-map-8-saved");

    // A double click on a sun opens its star system.
    ASSERT_TRUE(rig.doubleClick(made.x, made.y));
    EXPECT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    settle();
    rig.screenshot("editor-map-9-starsystem");

    ASSERT_TRUE(clickHere(rig, kQuit[0], kQuit[1]));
    settle();
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorWindowMap");
    EXPECT_EQ(code, 0);
}

namespace {

// The star-system editor's tool bar (gui/overlays/Editor.xml): Planet and Gas planet.
const int kToolPlanet[] = {66, 78};
const int kToolGasPlanet[] = {178, 78};
// The star at the origin, looked at from above: the middle of the window.
const int kStar[] = {640, 360};

bool rightClickHere(const GameWindowRig& rig, int x, int y)
{
    return xdo(rig, moveCommand(rig, x, y) + " sleep 0.4 click 3 sleep 0.3");
}

// The centre of the pixels that changed between the pictures in the box; false for fewer than `least`.
bool changedCentre(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1,
                   int least, GameWindowRig::Point& centre)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x)
            if (changedIn(a, b, x, y, x, y) > 0) {
                sx += x;
                sy += y;
                ++n;
            }
    if (n < least)
        return false;
    centre = {static_cast<int>(sx / n), static_cast<int>(sy / n)};
    return true;
}

// Columns of the box in which some pixel changed between the pictures: a line of text spans many, the orbit
// ring crossing the box few.
int changedColumns(const GameWindowRig::Picture& a, const GameWindowRig::Picture& b, int x0, int y0, int x1, int y1)
{
    int columns = 0;
    for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x)
        columns += changedIn(a, b, x, y0, x, y1) > 0 ? 1 : 0;
    return columns;
}

} // namespace

namespace {

// The shipped galaxy opened from the editor's Open panel, its four suns found at rest: false (with the suns
// found so far) when the map does not come to rest.
bool openShippedGalaxy(GameWindowRig& rig, const std::string& shot, std::vector<GameWindowRig::Point>& suns)
{
    settle();
    if (!rig.click(kOpen[0], kOpen[1]))
        return false;
    settle();
    if (!rig.click(kLoadButton[0], kLoadButton[1]) ||
        !rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30) || !glide(rig, 640, 400))
        return false;
    suns.clear();
    return rig.waitFor([&] {
        settle();
        const std::vector<GameWindowRig::Point> now = sunsOf(rig.picture(shot));
        bool same = now.size() == suns.size() && now.size() == 4;
        for (size_t i = 0; same && i < now.size(); ++i)
            same = std::abs(now[i].x - suns[i].x) <= 1 && std::abs(now[i].y - suns[i].y) <= 1;
        suns = now;
        return same;
    }, 30);
}

} // namespace

// From the galaxy map a double click on a shipped sun opens its star system in the editor; a right click
// beside the star and the tool bar's Planet put a planet on the first orbit with its plate above it; hovering
// lights its marker and a left drag takes it around its orbit; hovering a new gas planet and Delete remove
// it; after a turn of the wheel and a pan with the arrow key the planet's plate still stands over it; Escape goes back to the map, Save writes the new planet, and Arden's shipped planet has its plate.
// Over 30 s: planets placed, dragged and deleted, a zoom and a pan each read on its frame, then a save.
TEST(EditorWindow, PlanetsOnTheirOrbitsInAShippedStarSystem)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindowSystem"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    std::vector<GameWindowRig::Point> suns;
    ASSERT_TRUE(openShippedGalaxy(rig, "editor-system-0-galaxy", suns))
        << "the shipped galaxy's four suns are not drawn at rest: " << suns.size() << " found\n" << rig.log("log.txt");

    // Into the star system: the view, and the tool bar with the star-system toggles.
    ASSERT_TRUE(glide(rig, suns[0].x, suns[0].y));
    ASSERT_TRUE(rig.doubleClick(suns[0].x, suns[0].y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    // The pointer at rest away from the star and the planets' plates.
    ASSERT_TRUE(glide(rig, 400, 620));
    settle();
    settle();
    GameWindowRig::Picture shot = rig.picture("editor-system-1-shown");
    EXPECT_GT(litIn(shot, 10, 60, 230, 96), 40) << "no tool bar";

    // A right click right of the star, inside the first orbit, then Planet: orbit 1 (1000 units out), along
    // the click's direction.
    // The picture before the right click: the click opens the creation panel, which the tool bar hides again.
    const int clickX = kStar[0] + 200;
    const GameWindowRig::Picture before = rig.picture("editor-system-2-before-planet");
    ASSERT_TRUE(rightClickHere(rig, clickX, kStar[1]));
    ASSERT_TRUE(glide(rig, kToolPlanet[0], kToolPlanet[1]));
    settle();
    ASSERT_TRUE(clickHere(rig, kToolPlanet[0], kToolPlanet[1]));
    ASSERT_TRUE(glide(rig, 400, 620));
    GameWindowRig::Point body{}, plate{};
    const bool made = rig.waitFor([&] {
        settle();
        shot = rig.picture("editor-system-3-planet");
        return changedCentre(before, shot, clickX + 20, kStar[1] - 40, 1270, kStar[1] + 40, 8, body) &&
               changedCentre(before, shot, body.x - 160, body.y - 110, body.x + 160, body.y - 62, 30, plate);
    }, 20);
    ASSERT_TRUE(made) << "no new planet and plate right of the star";
    // The plate's text runs right from half its width left of the planet, a hundred pixels above it: a line
    // of text over many columns there, none below the plate's two lines. The band below stays above the
    // planet's marker ring (33 pixels round the centre, which the changed pixels place within a few).
    const int textColumns = changedColumns(before, shot, body.x - 150, body.y - 100, body.x + 150, body.y - 80);
    EXPECT_GT(textColumns, 80) << "no plate text above the planet at (" << body.x << ", " << body.y << ")";
    EXPECT_LT(changedColumns(before, shot, body.x - 150, body.y - 64, body.x + 150, body.y - 46), 20);
    EXPECT_LT(std::abs(plate.y - (body.y - 90)), 20) << plate.y << " for a planet at " << body.y;

    // Hovering the planet lights its marker; a left drag takes it around its orbit, here to its lower right.
    const GameWindowRig::Picture resting = shot;
    ASSERT_TRUE(glide(rig, body.x, body.y));
    int lightUp = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        // Up and left of the planet, where the pointer does not reach: the lit marker's ring.
        lightUp = changedIn(resting, rig.picture("editor-system-3a-hovered"), body.x - 36, body.y - 36, body.x - 12,
                            body.y - 12);
        return lightUp >= 40;
    }, 10)) << "the hovered planet's marker changed " << lightUp << " pixels";
    const int orbitPixels = body.x - kStar[0];
    const GameWindowRig::Point goal{kStar[0] + orbitPixels * 7 / 10, kStar[1] + orbitPixels * 7 / 10};
    ASSERT_TRUE(dragHere(rig, body.x, body.y, goal.x + 20, goal.y + 20));
    ASSERT_TRUE(glide(rig, 400, 620));
    GameWindowRig::Point moved{};
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        shot = rig.picture("editor-system-3b-dragged");
        return changedCentre(resting, shot, goal.x - 40, goal.y - 40, goal.x + 40, goal.y + 40, 8, moved) &&
               changedIn(resting, shot, body.x - 6, body.y - 6, body.x + 6, body.y + 6) > 0;
    }, 10)) << "the planet did not follow the drag to (" << goal.x << ", " << goal.y << ")";
    // Still on its orbit: as far from the star on screen as before.
    const double from = std::hypot(moved.x - kStar[0], moved.y - kStar[1]);
    EXPECT_LT(std::abs(from - orbitPixels), 25.0) << moved.x << ", " << moved.y;

    // A gas planet left of the star, hovered and deleted.
    const GameWindowRig::Picture beforeGas = shot;
    ASSERT_TRUE(rightClickHere(rig, kStar[0] - 200, kStar[1]));
    ASSERT_TRUE(clickHere(rig, kToolGasPlanet[0], kToolGasPlanet[1]));
    ASSERT_TRUE(glide(rig, 400, 620));
    GameWindowRig::Point gas{};
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        shot = rig.picture("editor-system-4-gas-planet");
        return changedCentre(beforeGas, shot, 10, kStar[1] - 40, kStar[0] - 220, kStar[1] + 40, 8, gas);
    }, 20)) << "no gas planet left of the star";
    // On a machine drawing a frame or two a second the view can take the key before it has picked the planet
    // under the pointer that just arrived. As a person does, the key waits for the hovered planet's name in the
    // tool bar's unit line (it reads "SpaceUnit:" while nothing is hovered); a Delete that found nothing hovered
    // is given again, over the planet. The centre of the changed pixels can lie a little beside the small
    // planet: at the window's edge its marker ring is cut off on one side. The pointer tries beside it too.
    const GameWindowRig::Picture unhovered = shot;
    const int besides[] = {0, -8, 8, -14};
    int left = 0;
    bool deleted = false, everNamed = false;
    for (int attempt = 0; attempt < 4 && !deleted; ++attempt) {
        ASSERT_TRUE(glide(rig, gas.x + besides[attempt], gas.y));
        const bool named = rig.waitFor([&] {
            settle();
            return changedColumns(unhovered, rig.picture("editor-system-4a-gas-hovered"), 650, 66, 880, 88) > 30;
        }, 8);
        everNamed = everNamed || named;
        if (!named) {
            ASSERT_TRUE(glide(rig, 400, 620));
            continue;
        }
        ASSERT_TRUE(rig.key("Delete"));
        ASSERT_TRUE(glide(rig, 400, 620));
        deleted = rig.waitFor([&] {
            settle();
            shot = rig.picture("editor-system-5-deleted");
            left = changedIn(beforeGas, shot, gas.x - 20, gas.y - 20, gas.x + 20, gas.y + 20);
            return left < 8;
        }, 8);
    }
    EXPECT_TRUE(deleted) << "the gas planet at (" << gas.x << ", " << gas.y << ") is still drawn: " << left
                         << " pixels" << (everNamed ? "" : "; hovering it never named it");

    // After a turn of the wheel and a pan with the arrow key the new planet's plate still stands over it: the
    // planet's blue marker ring lies a plate's height below the plate's text, wherever the view took both.
    const auto ringPixels = [](const GameWindowRig::Picture& shot, int x, int y) {
        int blue = 0;
        for (int py = std::max(0, y - 35); py < std::min(shot.height, y + 35); ++py)
            for (int px = std::max(0, x - 35); px < std::min(shot.width, x + 35); ++px) {
                const unsigned char* c = &shot.rgb[(static_cast<size_t>(py) * shot.width + px) * 3];
                blue += c[2] > 150 && c[2] > c[0] + 50 ? 1 : 0;
            }
        return blue;
    };
    GameWindowRig::Point platePlace{-1000, -1000};
    const auto plateOverPlanet = [&](const std::string& stop) {
        ASSERT_TRUE(glide(rig, 400, 620));
        settle();
        settle();
        std::optional<GameWindowRig::ShownText> label;
        for (const GameWindowRig::ShownText& shown : rig.visibleTexts())
            if (shown.text.find("Planet: ") == 0 && shown.text.find(" - 1 (") != std::string::npos)
                label = shown;
        GameWindowRig::Point at;
        ASSERT_TRUE(label && label->centre(at)) << "no plate of the new planet after the " << stop;
        // Read whole, its closing bracket included.
        EXPECT_FALSE(label->cut) << label->text;
        EXPECT_EQ(label->text.back(), ')') << label->text;
        const GameWindowRig::Picture view = rig.picture("editor-system-5" + stop);
        if (platePlace.x > -1000)
            EXPECT_GT(std::hypot(at.x - platePlace.x, at.y - platePlace.y), 20.0) << "the " << stop << " moved nothing";
        platePlace = at;
        EXPECT_GT(ringPixels(view, at.x, at.y + 91), 100)
            << "below the plate at (" << at.x << ", " << at.y << ") after the " << stop << " lies no planet";
    };
    plateOverPlanet("c-before");
    ASSERT_TRUE(xdo(rig, "click 5 sleep 0.5"));
    plateOverPlanet("d-zoom");
    ASSERT_TRUE(xdo(rig, "keydown Right sleep 0.3 keyup Right sleep 0.5"));
    plateOverPlanet("e-pan");
    ASSERT_TRUE(glide(rig, 400, 620));

    // Escape: back on the map; Save writes the planet made on orbit 1.
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] {
        const std::string text = rig.log("log.txt");
        return countOf(text, "to GALAXY_MAP") >= 2;
    }, 20)) << rig.log("log.txt");
    settle();
    rig.screenshot("editor-system-6-back-on-the-map");
    const std::filesystem::path file = content.root / "data/galaxies/Meridian.xml";
    const int shipped = countOf(readAll(std::filesystem::path(VR_CONTENT_DIR) / "data/galaxies/Meridian.xml"), "<planet>");
    ASSERT_TRUE(clickHere(rig, 284, 24));
    EXPECT_TRUE(rig.waitFor([&] { return countOf(readAll(file), "<planet>") == shipped + 1; }, 20))
        << countOf(readAll(file), "<planet>") << " planets saved, " << shipped << " shipped";
    EXPECT_NE(readAll(file).find(" - 1</name>"), std::string::npos);

    // Arden, left on the map, with its shipped planet and a ship: their plate and icon over the view.
    ASSERT_TRUE(glide(rig, suns[2].x, suns[2].y));
    ASSERT_TRUE(rig.doubleClick(suns[2].x, suns[2].y));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to STARSYSTEM") >= 2; }, 20))
        << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 400, 620));
    settle();
    settle();
    rig.screenshot("editor-system-7-arden");

    ASSERT_TRUE(clickHere(rig, kQuit[0], kQuit[1]));
    settle();
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorWindowSystem");
    EXPECT_EQ(code, 0);
}

// On the shipped galaxy: Factions opens a panel row per faction, Add draws another row, the colour button
// opens the chooser and a colour picked with OK changes the row's primary swatch; the race button steps the
// race and the technology combo takes another level.
TEST(EditorWindow, FactionSettingsAddAFactionAndPickAColour)
{
    // From gui/overlays/Editor.xml and the faction panel template: the settings at (200, 80), rows of 40
    // pixels from the scroll pane at (220, 152), the chooser at (360, 200).
    const int kProperties[] = {854, 24};
    const int kAddFaction[] = {300, 562};
    const int kRows[] = {220, 152, 1080, 530};
    const int kFirstRowY = 176;
    const int kColourButton = 676;
    const int kSwatch[] = {733, kFirstRowY};
    const int kChooser[] = {360, 200, 1160, 400};
    const int kRed[] = {552, 286};  // primary row, index 3
    const int kChooserOk[] = {436, 370};

    GameWindowRig rig;
    if (!rig.open("EditorWindowFactions"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    settle();
    const GameWindowRig::Picture map = rig.picture("editor-factions-0-map");

    ASSERT_TRUE(rig.click(kProperties[0], kProperties[1]));
    GameWindowRig::Picture opened;
    ASSERT_TRUE(rig.waitFor([&] {
        opened = rig.picture("editor-factions-1-settings");
        return changedIn(map, opened, kRows[0], kRows[1], kRows[2], kRows[3]) > 5000;
    }, 20)) << "no faction settings drawn";

    ASSERT_TRUE(rig.click(kAddFaction[0], kAddFaction[1]));
    GameWindowRig::Picture added;
    ASSERT_TRUE(rig.waitFor([&] {
        added = rig.picture("editor-factions-2-added");
        return changedIn(opened, added, kRows[0], kRows[1], kRows[2], kRows[3]) > 500;
    }, 20)) << "no new faction row drawn";

    const GameWindowRig::Colour swatchBefore = rig.pixel(kSwatch[0], kSwatch[1]);
    ASSERT_TRUE(rig.click(kColourButton, kFirstRowY));
    GameWindowRig::Picture chooser;
    ASSERT_TRUE(rig.waitFor([&] {
        chooser = rig.picture("editor-factions-3-chooser");
        return changedIn(added, chooser, kChooser[0], kChooser[1], kChooser[2], kChooser[3]) > 5000;
    }, 20)) << "no colour chooser drawn";
    ASSERT_TRUE(rig.click(kRed[0], kRed[1]));
    settle();
    ASSERT_TRUE(rig.click(kChooserOk[0], kChooserOk[1]));
    GameWindowRig::Colour swatchAfter;
    ASSERT_TRUE(rig.waitFor([&] {
        swatchAfter = rig.pixel(kSwatch[0], kSwatch[1]);
        return swatchAfter.r > 90 && swatchAfter.g < 50 && swatchAfter.b < 50;
    }, 20)) << "swatch " << swatchBefore.r << "," << swatchBefore.g << "," << swatchBefore.b << " -> "
            << swatchAfter.r << "," << swatchAfter.g << "," << swatchAfter.b;
    rig.screenshot("editor-factions-4-picked");

    // The race button steps the first faction to the next race: its caption changes.
    const int kRace[] = {585, kFirstRowY};
    const GameWindowRig::Picture beforeRace = rig.picture("editor-factions-5-before-race");
    ASSERT_TRUE(rig.click(kRace[0], kRace[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        return changedIn(beforeRace, rig.picture("editor-factions-5-race"), kRace[0] - 44, kRace[1] - 14,
                         kRace[0] + 44, kRace[1] + 14) > 30;
    }, 20)) << "the race caption did not change";

    // The lowest technology level: the combo's list opens under it (rows 0, 1, 2 ... 23 pixels apart), and
    // its third row, level 2, becomes the faction's.
    const int kTechMin[] = {802, kFirstRowY};
    const GameWindowRig::Picture beforeLevel = rig.picture("editor-factions-6-before-level");
    ASSERT_TRUE(rig.click(kTechMin[0], kTechMin[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforeLevel, rig.picture("editor-factions-6-levels"), kTechMin[0] - 28, kTechMin[1] + 16,
                         kTechMin[0] + 28, kTechMin[1] + 56) > 100;
    }, 20)) << "the technology level list does not open";
    ASSERT_TRUE(rig.click(kTechMin[0], kTechMin[1] + 77));
    EXPECT_TRUE(rig.waitFor([&] {
        return changedIn(beforeLevel, rig.picture("editor-factions-7-level"), kTechMin[0] - 26, kTechMin[1] - 12,
                         kTechMin[0] + 26, kTechMin[1] + 12) > 10;
    }, 20)) << "the technology level shown did not change";
    rig.screenshot("editor-factions-7-level");
}

// What a designer builds is played as a single mission: the shipped galaxy opened, a sun added ("A" over an
// empty spot; the saved file holds it), Save as under the scenario and file name "Edited"
// (data/missions/single_missions/Edited/galaxies/Edited.xml), and the mission graph written beside it as the
// graph editor would (its data names the galaxy); the next start of the game lists "Edited" among the other
// scenarios, and Start and the lobby's Start open its first round.
// Over 30 s: two game starts (the editor and the game that plays the saved mission) and the mission's first round.
TEST(EditorWindow, AGalaxyEditedAndSavedAsAMissionIsPlayedFromTheScenarioList)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindowPlay"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 640, 400));
    settle();
    settle();
    GameWindowRig::Picture shot = rig.picture("editor-play-0-galaxy");
    GameWindowRig::Point spot{};
    bool found = false;
    for (int y = 160; y <= 600 && !found; y += 40)
        for (int x = 400; x <= 1180 && !found; x += 40)
            if (darkSquare(shot, x, y, 40)) {
                spot = {x, y};
                found = true;
            }
    ASSERT_TRUE(found) << "no empty spot on the map";
    ASSERT_TRUE(glide(rig, spot.x, spot.y));
    ASSERT_TRUE(rig.key("a"));
    ASSERT_TRUE(glide(rig, spot.x - 60, spot.y + 40));
    settle();
    rig.screenshot("editor-play-1-new-sun");

    ASSERT_TRUE(rig.click(kSaveAs[0], kSaveAs[1]));
    settle();
    ASSERT_TRUE(rig.click(kSaveScenarioBox[0], kSaveScenarioBox[1]));
    settle();
    ASSERT_TRUE(rig.type("Edited"));
    // The file box holds the open galaxy's name: cleared to the end, then the new one.
    ASSERT_TRUE(rig.click(kSaveFileBox[0], kSaveFileBox[1]));
    settle();
    ASSERT_TRUE(rig.key("End"));
    for (size_t letter = 0; letter < std::string("Meridian").size(); ++letter)
        ASSERT_TRUE(rig.key("BackSpace"));
    ASSERT_TRUE(rig.type("Edited"));
    settle();
    rig.screenshot("editor-play-2-save-panel");
    ASSERT_TRUE(rig.click(kSaveButton[0], kSaveButton[1]));
    const std::filesystem::path folder = content.root / "data/missions/single_missions/Edited";
    const std::filesystem::path galaxy = folder / "galaxies/Edited.xml";
    ASSERT_TRUE(rig.waitFor([&] { return readAll(galaxy).find("<name>new starsystem</name>") != std::string::npos; }, 20))
        << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kQuit[0], kQuit[1]));
    settle();
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    ASSERT_EQ(rig.waitForExit(30), 0);

    {
        std::ofstream graph(folder / "Edited.graphml");
        graph << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                 "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" xmlns:y=\"http://www.yworks.com/xml/graphml\">\n"
                 "  <key for=\"node\" id=\"d6\" yfiles.type=\"nodegraphics\"/>\n"
                 "  <graph edgedefault=\"directed\" id=\"G\">\n"
                 "    <node id=\"n0\" yfiles.foldertype=\"group\">\n"
                 "      <data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers active=\"0\"><y:GroupNode>"
                 "<y:NodeLabel>mission</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>\n"
                 "      <graph edgedefault=\"directed\" id=\"n0:\">\n"
                 "        <node id=\"n0::start\"><data key=\"d6\"><y:ShapeNode><y:NodeLabel>MissionStart</y:NodeLabel>"
                 "</y:ShapeNode></data></node>\n"
                 "        <node id=\"n0::data\"><data key=\"d6\"><y:ShapeNode><y:NodeLabel>data ID:Edited gameData:Edited"
                 "</y:NodeLabel></y:ShapeNode></data></node>\n"
                 "        <node id=\"n0::n1\" yfiles.foldertype=\"group\">\n"
                 "          <data key=\"d6\"><y:ProxyAutoBoundsNode><y:Realizers active=\"0\"><y:GroupNode>"
                 "<y:NodeLabel>step:hold</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>\n"
                 "          <graph id=\"n0::n1:\" edgedefault=\"directed\">\n"
                 "            <node id=\"n0::n1::g0\"><data key=\"d6\"><y:ShapeNode><y:NodeLabel>WaitForTurnBegin count:100"
                 "</y:NodeLabel></y:ShapeNode></data></node>\n"
                 "          </graph>\n"
                 "        </node>\n"
                 "      </graph>\n"
                 "    </node>\n"
                 "    <edge id=\"e0\" source=\"n0::start\" target=\"n0::n1\"/>\n"
                 "  </graph>\n"
                 "</graphml>\n";
    }

    using namespace menu_road;
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    ASSERT_TRUE(clickUntilChanged(rig, kStartScreen, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kSinglePlayer, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kCampaign, kHeadline));
    ASSERT_TRUE(clickUntilChanged(rig, kOtherScenarios, kHeadline));
    rig.screenshot("editor-play-3-scenarios");
    const GameWindowRig::Colour disabled = rig.pixel(kStartFace[0], kStartFace[1]);
    const bool listed = rig.clickText("Edited");
    if (!listed)
        rig.keepLogs("EditorWindowPlay");
    ASSERT_TRUE(listed) << "the edited galaxy's mission is not listed";
    ASSERT_TRUE(rig.waitFor([&] { return !near(rig.pixel(kStartFace[0], kStartFace[1]), disabled, 12); }, 5))
        << "Start stays disabled for the edited galaxy";
    ASSERT_TRUE(clickUntil(rig, kStartScenario, [&] { return rig.logHas("logNetwork.txt", "phase changed to pregame_lobby"); }))
        << rig.log("logNetwork.txt");
    EXPECT_TRUE(rig.logHas("logMission.txt", "checking Scenario 'Edited'")) << rig.log("logMission.txt");
    rig.screenshot("editor-play-4-lobby");
    ASSERT_TRUE(clickUntil(rig, kLobbyStart,
                           [&] { return rig.logHas("logNetwork.txt", "Client: phase changed to strategy_main"); }, 3))
        << rig.log("logNetwork.txt");
    settle();
    settle();
    rig.screenshot("editor-play-5-first-round");
    if (HasFailure())
        rig.keepLogs("EditorWindowPlay");
}


// The cut-scene editor for a star system being edited: in the editor's star-system view the console's key
// opens the console, the letters typed into it leave the camera where it is, "enable cutsceneeditor" opens
// the cut-scene editor over the view, its New starts the "Unnamed" cut scene, "disable cutsceneeditor" closes
// it, and the view takes its keys again (Escape goes back to the galaxy map).
TEST(EditorWindow, TheStarSystemViewsConsoleOpensTheCutSceneEditor)
{
    GameWindowRig rig;
    if (!rig.open("EditorWindowConsole"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    std::vector<GameWindowRig::Point> suns;
    ASSERT_TRUE(openShippedGalaxy(rig, "editor-console-0-galaxy", suns))
        << "the shipped galaxy's four suns are not drawn at rest: " << suns.size() << " found\n" << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, suns[0].x, suns[0].y));
    ASSERT_TRUE(rig.doubleClick(suns[0].x, suns[0].y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    ASSERT_TRUE(glide(rig, 400, 620));
    settle();
    settle();
    const GameWindowRig::Picture view = rig.picture("editor-console-1-view");

    // The console's key: the console's band over the top of the view, its input line taking the letters.
    ASSERT_TRUE(rig.key("grave"));
    GameWindowRig::Picture open;
    ASSERT_TRUE(rig.waitFor([&] { open = rig.picture("editor-console-2-open"); return changedIn(view, open, 0, 150, 1280, 290) > 20000; }, 10))
        << "no console over the view";
    ASSERT_TRUE(rig.type("enable cutsceneeditor"));
    settle();
    const GameWindowRig::Picture typed = rig.picture("editor-console-3-typed");
    EXPECT_TRUE(rig.findText("enable cutsceneeditor", 5)) << "the typed line";
    EXPECT_LT(changedIn(open, typed, 0, 320, 1280, 700), 200) << "the typed letters moved the camera";

    // Return runs the line: the cut-scene editor over the view; the key closes the console.
    ASSERT_TRUE(rig.key("Return"));
    settle();
    ASSERT_TRUE(rig.key("grave"));
    GameWindowRig::Picture cse;
    ASSERT_TRUE(rig.waitFor([&] { cse = rig.picture("editor-console-4-cutscene-editor"); return changedIn(view, cse, 56, 74, 1036, 414) > 20000; }, 15))
        << "the cut-scene editor's panel over the view";
    ASSERT_TRUE(rig.moveInPlace(514, 92));
    settle();
    ASSERT_TRUE(rig.clickInPlace(514, 92));
    EXPECT_TRUE(rig.findText("Unnamed", 10)) << "New started no cut scene";
    rig.screenshot("editor-console-5-new");

    // Closed from the console again: the panel goes and the view hears its keys.
    ASSERT_TRUE(rig.key("grave"));
    settle();
    ASSERT_TRUE(rig.type("disable cutsceneeditor"));
    ASSERT_TRUE(rig.key("Return"));
    settle();
    ASSERT_TRUE(rig.key("grave"));
    EXPECT_TRUE(rig.waitFor([&] { return !rig.findText("Unnamed", 1); }, 10)) << "the cut-scene editor stays open";
    settle();
    rig.screenshot("editor-console-6-closed");
    ASSERT_TRUE(glide(rig, 400, 620));
    ASSERT_TRUE(rig.key("Escape"));
    EXPECT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to GALAXY_MAP") >= 2; }, 20))
        << "Escape did not leave the star system";
    EXPECT_TRUE(rig.running());
    if (HasFailure())
        rig.keepLogs("EditorWindowConsole");
}
