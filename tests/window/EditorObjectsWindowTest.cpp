// The star-system editor's objects on the real game window, started with -editor in a temporary copy of
// content/: in the shipped galaxy's Belis a right click and Spawner draw a yellow triangle, hovering darkens
// it, a click turns it red, a drag moves it and Delete removes it; Marker asks for an alias at the pointer and
// draws the new marker's cross; Delete over the shipped marker a spawner of Corvan aims at opens the question
// naming that spawner, and OK removes the marker; the waypoint panel adds a typed list on Return and a left
// click places a waypoint of it; Asteroids makes a field; the sky box
// combo changes the sky; a faction's start view set here is flown back to from the galaxy map; Save
// writes all of it. Each stop is kept as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentCopy.h"
#include "EditorMapSuns.h"
#include "GameWindowRig.h"

namespace {

// Element centres of the reference layout (1280 x 720), from gui/overlays/Editor.xml.
const int kOpen[] = {172, 24};
const int kSave[] = {284, 24};
const int kQuit[] = {508, 24};
const int kLoadButton[] = {570, 432};
const int kRequestNo[] = {640, 402};
const int kToolMarker[] = {290, 78};
const int kToolSpawner[] = {66, 118};
const int kToolAsteroids[] = {178, 118};
const int kWaypointsToggle[] = {1185, 24};
const int kSkyboxCombo[] = {976, 78};
// The faction settings (the panel at (200, 80), rows of 40 pixels from (220, 152)): the first row's
// start view buttons and the panel's Close.
const int kFactions[] = {854, 24};
const int kCameraSet[] = {1012, 176};
const int kCameraGet[] = {1056, 176};
const int kFactionsClose[] = {1007, 569};
const int kListNameBox[] = {1136, 326};
const int kListsBox[] = {1012, 184, 1260, 304};
const int kWaypointsBox[] = {1012, 450, 1260, 570};
// The question's box is 300 x 200 in the middle of the window, OK left of Cancel at its foot.
const int kQuestionBox[] = {490, 260, 790, 460};
const int kQuestionOk[] = {588, 432};
// Where the pointer rests between steps: below the star, clear of the objects made.
const int kRest[] = {640, 640};

using Picture = GameWindowRig::Picture;
using Point = GameWindowRig::Point;
using Pixel = std::function<bool(int r, int g, int b)>;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

const unsigned char* at(const Picture& shot, int x, int y)
{
    return &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
}

// The pixels of the box the test accepts, with their centre and mean red.
struct Found {
    int count = 0;
    Point centre;
    int meanRed = 0;
};

Found find(const Picture& shot, int x0, int y0, int x1, int y1, const Pixel& wanted)
{
    Found found;
    long sx = 0, sy = 0, red = 0;
    for (int y = std::max(0, y0); y <= std::min(shot.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(shot.width - 1, x1); ++x) {
            const unsigned char* c = at(shot, x, y);
            if (!wanted(c[0], c[1], c[2]))
                continue;
            ++found.count;
            sx += x;
            sy += y;
            red += c[0];
        }
    if (found.count > 0) {
        found.centre = {static_cast<int>(sx / found.count), static_cast<int>(sy / found.count)};
        found.meanRed = static_cast<int>(red / found.count);
    }
    return found;
}

Found around(const Picture& shot, const Point& p, int half, const Pixel& wanted)
{
    return find(shot, p.x - half, p.y - half, p.x + half, p.y + half, wanted);
}

// The spawner's triangle in its three looks, and the markers' and waypoints' green.
bool yellow(int r, int g, int b) { return r > 140 && g > 130 && b < 90 && std::abs(r - g) < 60; }
bool red(int r, int g, int b) { return r > 150 && g < 110 && b < 110 && r - g > 100; }
bool green(int r, int g, int b) { return g > 140 && r < 110 && b < 110; }

int changedIn(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width - 1, x1); ++x) {
            const unsigned char* p = at(a, x, y);
            const unsigned char* q = at(b, x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c]));
            count += difference > 45 ? 1 : 0;
        }
    return count;
}

std::vector<Point> sunsOf(const Picture& shot) { return editor_map::sunsOf(shot); }

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t found = text.find(part); found != std::string::npos; found = text.find(part, found + 1))
        ++count;
    return count;
}

} // namespace

// Over 30 s: four kinds of object placed, dragged, edited and deleted with the mouse, then saved and opened again.
TEST(EditorObjectsWindow, SpawnerMarkerWaypointAndFieldInAShippedStarSystem)
{
    GameWindowRig rig;
    if (!rig.open("EditorObjectsWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    ContentCopy content;
    rig.setWorkingFolder(content.root);
    ASSERT_TRUE(rig.startToMainMenu({"-editor", "-log"})) << rig.log("log.txt");
    settle();
    ASSERT_TRUE(rig.click(kOpen[0], kOpen[1]));
    settle();
    ASSERT_TRUE(rig.click(kLoadButton[0], kLoadButton[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to GALAXY_MAP"); }, 30)) << rig.log("log.txt");
    // In place: pinning the pointer in the window's corners would pan the map, on a slow frame by more than
    // it pans back, and take suns out of the picture.
    ASSERT_TRUE(rig.moveInPlace(640, 400));
    std::vector<Point> suns;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const std::vector<Point> now = sunsOf(rig.picture("editor-objects-0-galaxy"));
        bool same = now.size() == suns.size() && now.size() == 4;
        for (size_t i = 0; same && i < now.size(); ++i)
            same = std::abs(now[i].x - suns[i].x) <= 1 && std::abs(now[i].y - suns[i].y) <= 1;
        suns = now;
        return same;
    }, 30)) << "the shipped galaxy's four suns are not drawn at rest: " << suns.size() << " found";

    // Belis lies lowest on the map: the system of the shipped marker.
    const Point belis = *std::max_element(suns.begin(), suns.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
    ASSERT_TRUE(rig.moveInPlace(belis.x, belis.y));
    ASSERT_TRUE(rig.doubleClick(belis.x, belis.y));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << rig.log("log.txt");
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    settle();
    settle();
    const Picture shown = rig.picture("editor-objects-1-belis");
    // The shipped marker's green cross.
    const Found shipped = find(shown, 330, 110, 990, 630, green);
    ASSERT_GT(shipped.count, 10) << "no marker cross in Belis";
    const Point gate = shipped.centre;

    // Spawner: a right click on empty space, then the tool bar's Spawner: the yellow triangle.
    const Point spawnAt{gate.x < 640 ? 840 : 440, 480};
    ASSERT_TRUE(rig.clickInPlace(spawnAt.x, spawnAt.y, 3));
    ASSERT_TRUE(rig.clickInPlace(kToolSpawner[0], kToolSpawner[1]));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    Found triangle;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        triangle = around(rig.picture("editor-objects-2-spawner"), spawnAt, 40, yellow);
        return triangle.count > 20;
    }, 20)) << "no yellow triangle at the right click: " << triangle.count << " pixels";
    const int plainRed = triangle.meanRed;

    // Hovered it darkens; a click turns it red.
    ASSERT_TRUE(rig.moveInPlace(triangle.centre.x, triangle.centre.y));
    Found hovered;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        hovered = around(rig.picture("editor-objects-3-hovered"), triangle.centre, 40, yellow);
        return hovered.count > 20 && hovered.meanRed < plainRed - 25;
    }, 10)) << "the hovered triangle's red " << hovered.meanRed << " against " << plainRed;
    ASSERT_TRUE(rig.clickInPlace(triangle.centre.x, triangle.centre.y));
    Found selected;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        selected = around(rig.picture("editor-objects-4-selected"), triangle.centre, 40, red);
        return selected.count > 20;
    }, 10)) << "the clicked triangle is not red: " << selected.count << " pixels";
    rig.screenshot("editor-objects-4-selected");

    // A drag takes it along; Delete over it removes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    const Point dragTo{triangle.centre.x, triangle.centre.y - 100};
    ASSERT_TRUE(rig.dragInPlace(triangle.centre.x, triangle.centre.y, dragTo.x, dragTo.y));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    Found moved;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const Picture shot = rig.picture("editor-objects-5-dragged");
        moved = around(shot, dragTo, 40, red);
        return moved.count > 20 && around(shot, triangle.centre, 25, red).count == 0;
    }, 10)) << "the triangle did not follow the drag: " << moved.count << " pixels there";
    ASSERT_TRUE(rig.moveInPlace(moved.centre.x, moved.centre.y));
    settle();
    ASSERT_TRUE(rig.key("Delete"));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        const Picture shot = rig.picture("editor-objects-6-spawner-deleted");
        return around(shot, moved.centre, 40, red).count + around(shot, moved.centre, 40, yellow).count == 0;
    }, 10)) << "the deleted spawner is still drawn";

    // Marker: a right click, Marker, an alias typed and Return: a cross at the right click.
    const Point markAt{spawnAt.x, 560};
    ASSERT_TRUE(rig.clickInPlace(markAt.x, markAt.y, 3));
    const Picture beforeRequest = rig.picture("editor-objects-7-before-request");
    ASSERT_TRUE(rig.clickInPlace(kToolMarker[0], kToolMarker[1]));
    // The request opens at the pointer, over the tool bar's Marker.
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforeRequest, rig.picture("editor-objects-7-request"), kToolMarker[0], kToolMarker[1] + 10,
                         kToolMarker[0] + 390, kToolMarker[1] + 110) > 3000;
    }, 10)) << "no alias request at the pointer";
    ASSERT_TRUE(rig.type("relay"));
    ASSERT_TRUE(rig.key("Return"));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    Found cross;
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        cross = around(rig.picture("editor-objects-8-marker"), markAt, 30, green);
        return cross.count > 10;
    }, 10)) << "no cross for the new marker";

    // The shipped marker is aimed at by Corvan's spawner: Delete asks first, OK removes it.
    ASSERT_TRUE(rig.moveInPlace(gate.x, gate.y));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return around(rig.picture("editor-objects-9-marker-hovered"), gate, 40, yellow).count > 10;
    }, 10)) << "no hover ring around the shipped marker";
    const Picture beforeQuestion = rig.picture("editor-objects-9-marker-hovered");
    ASSERT_TRUE(rig.key("Delete"));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforeQuestion, rig.picture("editor-objects-10-question"), kQuestionBox[0], kQuestionBox[1],
                         kQuestionBox[2], kQuestionBox[3]) > 8000;
    }, 10)) << "no question before deleting a referenced marker";
    rig.screenshot("editor-objects-10-question");
    ASSERT_TRUE(rig.clickInPlace(kQuestionOk[0], kQuestionOk[1]));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        return around(rig.picture("editor-objects-11-marker-deleted"), gate, 30, green).count == 0;
    }, 10)) << "the shipped marker is still drawn after OK";

    // Waypoints: the toggle shows the panel, a typed name and Add make a list, a left click places a waypoint.
    const Picture beforePanel = rig.picture("editor-objects-12-before-panel");
    ASSERT_TRUE(rig.clickInPlace(kWaypointsToggle[0], kWaypointsToggle[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforePanel, rig.picture("editor-objects-12-panel"), 1000, 150, 1272, 620) > 20000;
    }, 10)) << "no waypoint panel";
    ASSERT_TRUE(rig.clickInPlace(kListNameBox[0], kListNameBox[1]));
    settle();
    const Picture beforeTyping = rig.picture("editor-objects-12a-box-focused");
    // The letters go to the box alone: "c" would centre the camera, "t" show the sight radii.
    ASSERT_TRUE(rig.type("route"));
    settle();
    const Picture beforeList = rig.picture("editor-objects-13-typed");
    EXPECT_LT(changedIn(beforeTyping, beforeList, 20, 150, 990, 620), 200) << "the typed letters changed the view";
    ASSERT_TRUE(rig.type("c"));
    settle();
    EXPECT_LT(changedIn(beforeList, rig.picture("editor-objects-13a-typed-c"), 20, 150, 990, 620), 200)
        << "a typed c moved the camera";
    ASSERT_TRUE(rig.key("BackSpace"));
    settle();
    ASSERT_TRUE(rig.key("Return"));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforeList, rig.picture("editor-objects-13-list"), kListsBox[0], kListsBox[1], kListsBox[2],
                         kListsBox[3]) > 100;
    }, 10)) << "no row for the new list";
    const Point wayAt{spawnAt.x, 300};
    ASSERT_TRUE(rig.moveInPlace(wayAt.x, wayAt.y));
    settle();
    const Picture beforeWaypoint = rig.picture("editor-objects-14-before-waypoint");
    ASSERT_TRUE(rig.clickInPlace(wayAt.x, wayAt.y));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        const Picture shot = rig.picture("editor-objects-14-waypoint");
        return around(shot, wayAt, 40, green).count > 10 &&
               changedIn(beforeWaypoint, shot, kWaypointsBox[0], kWaypointsBox[1], kWaypointsBox[2],
                         kWaypointsBox[3]) > 100;
    }, 10)) << "no waypoint ring and row";

    // Asteroids: a right click, the tool bar's Asteroids: a field.
    const Point fieldAt{gate.x < 640 ? 440 : 840, 480};
    ASSERT_TRUE(rig.clickInPlace(fieldAt.x, fieldAt.y, 3));
    const Picture beforeField = rig.picture("editor-objects-15-before-field");
    ASSERT_TRUE(rig.clickInPlace(kToolAsteroids[0], kToolAsteroids[1]));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        settle();
        return changedIn(beforeField, rig.picture("editor-objects-15-field"), fieldAt.x - 120, fieldAt.y - 120,
                         fieldAt.x + 120, fieldAt.y + 120) > 30;
    }, 10)) << "no asteroid field at the right click";
    rig.screenshot("editor-objects-15-field");

    // The sky box combo: the second sky box moves the stars behind the system.
    const Picture beforeSky = rig.picture("editor-objects-16-before-sky");
    ASSERT_TRUE(rig.clickInPlace(kSkyboxCombo[0], kSkyboxCombo[1]));
    ASSERT_TRUE(rig.waitFor([&] {
        return changedIn(beforeSky, rig.picture("editor-objects-16-sky-list"), kSkyboxCombo[0] - 80,
                         kSkyboxCombo[1] + 16, kSkyboxCombo[0] + 80, kSkyboxCombo[1] + 56) > 300;
    }, 10)) << "the sky box list does not open";
    ASSERT_TRUE(rig.clickInPlace(kSkyboxCombo[0], kSkyboxCombo[1] + 46));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    int skyChanged = 0;
    EXPECT_TRUE(rig.waitFor([&] {
        settle();
        skyChanged = changedIn(beforeSky, rig.picture("editor-objects-17-sky"), 20, 160, 320, 660);
        return skyChanged > 300;
    }, 10)) << "the sky did not change: " << skyChanged << " pixels";

    // The first faction's start view: "set" here stores it; from the galaxy map "get" flies back to Belis.
    auto openFactions = [&](const std::string& shot) {
        const Picture closed = rig.picture(shot + "-closed");
        return rig.clickInPlace(kFactions[0], kFactions[1]) && rig.waitFor([&] {
            return changedIn(closed, rig.picture(shot), 220, 152, 1080, 530) > 5000;
        }, 20);
    };
    ASSERT_TRUE(openFactions("editor-objects-18-factions")) << "no faction settings in the star system";
    ASSERT_TRUE(rig.clickInPlace(kCameraSet[0], kCameraSet[1]));
    ASSERT_TRUE(rig.clickInPlace(kFactionsClose[0], kFactionsClose[1]));
    ASSERT_TRUE(rig.moveInPlace(kRest[0], kRest[1]));
    settle();
    ASSERT_TRUE(rig.key("Escape"));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to GALAXY_MAP") >= 2; }, 20))
        << rig.log("log.txt");
    settle();
    ASSERT_TRUE(openFactions("editor-objects-19-factions-on-the-map")) << "no faction settings on the map";
    ASSERT_TRUE(rig.clickInPlace(kCameraGet[0], kCameraGet[1]));
    ASSERT_TRUE(rig.waitFor([&] { return countOf(rig.log("log.txt"), "to STARSYSTEM") >= 2; }, 20))
        << "\"get\" did not fly back to the star system";
    settle();
    rig.screenshot("editor-objects-20-start-view");

    // Save: the new marker, the list with its waypoint and the field are written; the deleted marker and
    // spawner are not, and Corvan's spawner aims at nothing.
    const std::filesystem::path file = content.root / "data/galaxies/Meridian.xml";
    const std::string before = readAll(file);
    ASSERT_TRUE(rig.clickInPlace(kSave[0], kSave[1]));
    ASSERT_TRUE(rig.waitFor([&] { return readAll(file) != before; }, 20)) << "nothing saved";
    settle();
    const std::string saved = readAll(file);
    EXPECT_NE(saved.find("<alias>relay</alias>"), std::string::npos);
    EXPECT_EQ(saved.find("belis_gate"), std::string::npos);
    EXPECT_NE(saved.find("<name>route</name>"), std::string::npos);
    // One waypoint placed: the clicks on the panels placed none behind them.
    EXPECT_EQ(countOf(saved, "<waypoint "), countOf(before, "<waypoint ") + 1);
    EXPECT_EQ(countOf(saved, "<fleetSpawnObject>"), countOf(before, "<fleetSpawnObject>"));
    EXPECT_EQ(countOf(saved, "<asteroidField>"), countOf(before, "<asteroidField>") + 1);
    EXPECT_NE(saved.find("<cameraStarsystemID>101</cameraStarsystemID>"), std::string::npos);
    EXPECT_EQ(countOf(saved, "<skyboxId>Skybox/Milkyway</skyboxId>"), countOf(before, "<skyboxId>Skybox/Milkyway</skyboxId>") + 1);

    ASSERT_TRUE(rig.clickInPlace(kQuit[0], kQuit[1]));
    settle();
    ASSERT_TRUE(rig.click(kRequestNo[0], kRequestNo[1]));
    const int code = rig.waitForExit(30);
    if (code != 0)
        rig.keepLogs("EditorObjectsWindow");
    EXPECT_EQ(code, 0);
}
