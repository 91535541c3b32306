// Ships in the home system of a running skirmish on the real game window: the view opens over the home
// planet with the home fleet beside it, the hulls in the local faction's primary colour and smaller than
// the planet; a ship of another faction, spawned through the console at a point of the view, shows that
// faction's primary colour; an outpost under construction in a campaign episode shows its construction
// frame in its faction's colour. The two skirmish factions' colours are made strong in the test's copy of
// the globals (the lobby's first two colours are white and black, which the dark sky cannot tell from light
// and shadow). Each stop is kept as a screenshot in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ContentCopy.h"
#include "GameWindowRig.h"

namespace {

// The Empire screen's button on the main bar, its first planet row's goto (the home planet), the planet
// management screen's name row and its way back to the star-system view, and a point off every panel.
const int kEmpireButton[] = {202, 696};
const int kFirstGoto[] = {538, 208};
const int kPlanetManagementName[] = {50, 48, 220, 26};
const int kPlanetManagementBack[] = {1042, 91};
const int kAway[] = {700, 620};
// The 3-D view between the top bars and the bottom buttons.
const int kViewTop = 75;
const int kViewBottom = 670;

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

struct Hsv {
    float h = 0, s = 0, v = 0;
};

Hsv hsv(int r, int g, int b)
{
    const float red = r / 255.0f, green = g / 255.0f, blue = b / 255.0f;
    const float high = std::max({red, green, blue}), low = std::min({red, green, blue});
    Hsv out;
    out.v = high;
    out.s = high > 0 ? (high - low) / high : 0;
    if (high == low)
        return out;
    const float d = high - low;
    if (high == red)
        out.h = std::fmod((green - blue) / d, 6.0f);
    else if (high == green)
        out.h = (blue - red) / d + 2.0f;
    else
        out.h = (red - green) / d + 4.0f;
    out.h = std::fmod(out.h / 6.0f + 1.0f, 1.0f);
    return out;
}

// The two factions' primary colours in the test's globals, as hues: red for the local faction (colour 0),
// yellow for the first computer faction (colour 1); nothing else in the home system's view has these.
const float kLocalHue = 0.0f;
const float kForeignHue = 0.135f;
// Pixels of the yellow hue the own icons make where they are drawn over the red hulls.
const int kIconBlend = 40;

// Pixels of the area (left, top, right, bottom; clipped to the view) in the hue, saturated and lit: a hull
// in that primary colour, lit by the sun or in its shade (not the planet's greens and blues, the sky's
// greys and violets or the white of the sun and the markers).
int pixelsOfHue(const GameWindowRig::Picture& picture, float hue, int left = 0, int top = kViewTop, int right = 1280,
                int bottom = kViewBottom)
{
    int count = 0;
    for (int y = std::max(top, kViewTop); y < std::min({bottom, kViewBottom, picture.height}); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            const unsigned char* p = &picture.rgb[(size_t(y) * picture.width + x) * 3];
            const Hsv seen = hsv(p[0], p[1], p[2]);
            const float apart = std::fabs(seen.h - hue);
            if (std::min(apart, 1.0f - apart) < 0.05f && seen.s >= 0.6f && seen.v >= 0.2f)
                ++count;
        }
    return count;
}

int brightPixels(const GameWindowRig& rig, const int (&area)[4])
{
    int bright = 0;
    for (int y = area[1]; y < area[1] + area[3]; ++y)
        for (int x = area[0]; x < area[0] + area[2]; ++x) {
            const GameWindowRig::Colour c = rig.pixel(x, y);
            bright += c.r + c.g + c.b > 300 ? 1 : 0;
        }
    return bright;
}

class StarsystemFleetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        // The galaxy of the star-system view's test; the first two primary colours made strong.
        ASSERT_TRUE(content.fixGalaxySeed(4711));
        ASSERT_TRUE(content.replace("data/VardaneGlobals.xml",
                                    "<white>\n    <r value=\"0.95\"/>\n    <g value=\"0.95\"/>\n    <b value=\"0.95\"/>",
                                    "<white>\n    <r value=\"0.9\"/>\n    <g value=\"0.1\"/>\n    <b value=\"0.08\"/>"));
        ASSERT_TRUE(content.replace("data/VardaneGlobals.xml",
                                    "<black>\n    <r value=\"0.3\"/>\n    <g value=\"0.31\"/>\n    <b value=\"0.34\"/>",
                                    "<black>\n    <r value=\"0.9\"/>\n    <g value=\"0.75\"/>\n    <b value=\"0.08\"/>"));
        rig.setWorkingFolder(content.root);
        ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
        settle();
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Types a line into the in-game console (opened and closed again by its key).
    void console(const std::string& line)
    {
        ASSERT_TRUE(rig.key("grave"));
        settle();
        ASSERT_TRUE(rig.type(line));
        ASSERT_TRUE(rig.key("Return"));
        settle();
        ASSERT_TRUE(rig.key("grave"));
        settle();
    }

    // Waits until two views half a second apart show the local colour alike (the camera at rest).
    bool waitStill(const std::string& shot)
    {
        int before = -1;
        return rig.waitFor([&] {
            settle();
            const int now = pixelsOfHue(rig.picture(shot), kLocalHue);
            const bool still = now > 0 && std::abs(now - before) <= now / 100;
            before = now;
            return still;
        }, 30);
    }

    ContentCopy content;
    GameWindowRig rig;
};

// Over 30 s: a skirmish start, the home system's view and a ship spawned through the console.
TEST_F(StarsystemFleetWindow, TheHomeFleetAndASpawnedForeignShipShowTheirFactionsPrimaryColours)
{
    ASSERT_TRUE(rig.enterSkirmish()) << "the skirmish's first round";
    // Into the home system by the Empire screen's home planet (the galaxy map's own icons are red here,
    // so the rig's way by the white ship icon does not find the home sun): its planet management screen
    // opens over the system's view, which its way back leaves open.
    ASSERT_TRUE(rig.click(kEmpireButton[0], kEmpireButton[1]));
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    settle();
    rig.screenshot("fleet-0-empire");
    ASSERT_TRUE(rig.click(kFirstGoto[0], kFirstGoto[1])) << "the home planet's goto";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return brightPixels(rig, kPlanetManagementName) > 20; }, 20))
        << "the planet management screen";
    ASSERT_TRUE(rig.click(kPlanetManagementBack[0], kPlanetManagementBack[1])) << "back to the view";
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("log.txt", "to STARSYSTEM"); }, 20)) << "the home system's view";
    // The camera comes back from the planet's close-up: the view is taken once it has come to rest.
    ASSERT_TRUE(waitStill("fleet-1-home-fleet")) << "the camera at rest";

    // The opening view looks at the home planet; the fleet lies beside it in the local faction's red, and
    // nothing in the view is the other faction's yellow.
    const GameWindowRig::Picture home = rig.picture("fleet-1-home-fleet");
    const int homeRed = pixelsOfHue(home, kLocalHue);
    std::printf("home fleet: %d red pixels, %d yellow\n", homeRed, pixelsOfHue(home, kForeignHue));
    EXPECT_GT(homeRed, 60) << "the home fleet's hulls in the local primary colour";
    // The own tactical icons drawn over the red hulls blend into a few olive pixels of the yellow hue.
    EXPECT_LT(pixelsOfHue(home, kForeignHue), kIconBlend);

    // A ship of the first computer faction, placed by the console's spawn and a click where the view is
    // dark (no sun, planet or fleet there): the view then shows the new ship in its faction's colour. (The
    // typed keys and the click move the camera on: the views are compared once it has come to rest, and
    // the new ship is looked for in the whole view.)
    const auto spawn = [&](const std::string& line, const std::vector<int>& area, const std::string& shot) {
        console(line);
        EXPECT_TRUE(waitStill("fleet-2-before-" + shot));
        const GameWindowRig::Picture before = rig.picture("fleet-2-before-" + shot);
        const GameWindowRig::Point at = GameWindowRig::darkPoint(before, area);
        EXPECT_TRUE(rig.click(at.x, at.y));
        EXPECT_TRUE(rig.moveTo(kAway[0], kAway[1]));
        EXPECT_TRUE(waitStill("fleet-2-" + shot));
        return std::make_pair(before, rig.picture("fleet-2-" + shot));
    };
    const auto foreign = spawn("spawnship _Humans_Corvette 1", {760, 140, 1180, 300}, "foreign-ship");
    std::printf("foreign ship: %d yellow pixels before, %d after\n", pixelsOfHue(foreign.first, kForeignHue),
                pixelsOfHue(foreign.second, kForeignHue));
    EXPECT_LT(pixelsOfHue(foreign.first, kForeignHue), kIconBlend);
    EXPECT_GT(pixelsOfHue(foreign.second, kForeignHue), pixelsOfHue(foreign.first, kForeignHue) + 15)
        << "the foreign ship in its faction's colour";
    EXPECT_GT(pixelsOfHue(foreign.second, kLocalHue), 60) << "the home fleet still in its colour";
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace

namespace {

// The road into campaign episode 2 once episode 1 is won: the start screen, Single player, Campaign, the
// human race, the second episode, Start (points of the 1280 x 720 layout, as the mission tests click them).
const int kStartScreen[] = {640, 500};
const int kSinglePlayer[] = {240, 232};
const int kCampaign[] = {240, 290};
const int kHumanCampaign[] = {270, 198};
const int kSecondEpisode[] = {760, 359};
const int kStartEpisode[] = {1008, 652};

// An outpost of the local faction built to 30 %, in savegame form: a deep-space structure of the outpost's
// layout, away from the rest of the fleet.
const char* const kOutpostUnderConstruction = R"(            <spaceUnit>
                <position x="150.000000" y="0.000000" z="250.000000" />
                <face x="0.000000" y="0.000000" z="-1.000000" />
                <up x="0.000000" y="1.000000" z="0.000000" />
                <id>10040</id>
                <name>Outpost</name>
                <aliasName>Outpost</aliasName>
                <unitType>deepspacestructure</unitType>
                <factionID>0</factionID>
                <locationID>100</locationID>
                <locationType>starsystem</locationType>
                <hitpoints>600</hitpoints>
                <hitpointsmax>600</hitpointsmax>
                <destination x="150.000000" y="0.000000" z="250.000000" />
                <layout>
                    <id>40</id>
                    <name>_Humans_Outpost</name>
                    <internal>false</internal>
                    <hull>Humans/Structure/MilitaryStation1</hull>
                    <components>
                        <component><componentId>Humans/Armor/Armor_1</componentId><layoutPosition x="8" y="2" orientation="horizontal" /></component>
                        <component><componentId>Humans/Energy/LargeReactor_1</componentId><layoutPosition x="10" y="2" orientation="horizontal" /></component>
                    </components>
                    <modules />
                    <version>1</version>
                </layout>
                <progress>0.300000</progress>
            </spaceUnit>
)";

// The test's step before the patrol: two seconds in, the camera looks at the outpost from close by and
// stays there; the step then goes on to the patrol as the episode's start would.
const char* const kLookAtOutpost = R"(      <node id="n0::n9" yfiles.foldertype="group">
        <data key="d6"><y:ProxyAutoBoundsNode><y:Realizers active="0"><y:GroupNode><y:NodeLabel>step:e02_look</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>
        <graph id="n0::n9:" edgedefault="directed">
        <node id="n0::n9::g">
          <data key="d6"><y:ShapeNode><y:NodeLabel>Delay:2000</y:NodeLabel><y:Shape type="roundrectangle"/></y:ShapeNode></data>
        </node>
        <node id="n0::n9::f">
          <data key="d6"><y:ShapeNode><y:Fill color="#99CC00" transparent="false"/><y:NodeLabel>FixedCamera(enabled:true) Camera(position:145,4,245 targetAliasess:Outpost)</y:NodeLabel><y:Shape type="rectangle"/></y:ShapeNode></data>
        </node>
        </graph>
      </node>
      <node id="n0::n1" yfiles.foldertype="group">)";

// The frame's colour: the primary mixed with 40 % white and faded to 0.6 at 30 % progress, drawn added
// over the dark sky. With the test's green primary (0.05, 0.95, 0.05) a single wire line is a pale green
// of about (66, 148, 66), red and blue near half the green; where lines cross they add up to white. The
// finished hull is the strong green of the primary itself (red and blue below a quarter of the green);
// the faction's label and icon are neither.
struct FrameCount {
    int pale = 0, white = 0, strong = 0;
};

FrameCount countFrame(const GameWindowRig::Picture& picture, int left, int top, int right, int bottom)
{
    FrameCount count;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            const unsigned char* c = &picture.rgb[(size_t(y) * picture.width + x) * 3];
            const int r = c[0], g = c[1], b = c[2];
            count.pale += g >= 50 && r * 10 >= g * 3 && r * 10 <= g * 7 && b * 10 >= g * 3 && b * 10 <= g * 7;
            count.white += std::min({r, g, b}) >= 220;
            count.strong += g >= 100 && r * 4 < g && b * 4 < g;
        }
    return count;
}

} // namespace

// A station under construction in the star system, reached by the campaign's road into episode 2 (the
// profile has won episode 1): the test's copy of the episode holds an outpost of the local faction built to
// 30 % and opens with the camera on it; the view shows its construction frame in the faction's primary
// colour (green in the copy) around a hull faded almost to nothing. Kept as a screenshot.
TEST(StarsystemStationWindow, AStationUnderConstructionShowsItsConstructionFrame)
{
    ContentCopy content;
    const std::string mission = "data/missions/human/episode-02/episode-02.graphml";
    const std::string galaxy = "data/missions/human/episode-02/galaxies/episode-02.xml";
    ASSERT_TRUE(content.replace(galaxy, "        </spaceUnits>", std::string(kOutpostUnderConstruction) + "        </spaceUnits>"));
    // A step before the patrol turns the camera to the outpost once the view is up, and holds it there.
    ASSERT_TRUE(content.replace(mission, "      <node id=\"n0::n1\" yfiles.foldertype=\"group\">", kLookAtOutpost));
    ASSERT_TRUE(content.replace(mission, "<edge id=\"e0\" source=\"n0::start\" target=\"n0::n1\">",
                                "<edge id=\"e99\" source=\"n0::n9\" target=\"n0::n1\"></edge>\n    "
                                "<edge id=\"e0\" source=\"n0::start\" target=\"n0::n9\">"));
    // The local faction's primary colour: the palette's green, made strong (the episode names none, which
    // reads as the palette's white).
    ASSERT_TRUE(content.replace(galaxy, "<primary>\n                    <factionColor>unknown</factionColor>",
                                "<primary>\n                    <factionColor>green</factionColor>"));
    ASSERT_TRUE(content.replace("data/VardaneGlobals.xml",
                                "<green>\n    <r value=\"0.1\"/>\n    <g value=\"0.55\"/>\n    <b value=\"0.15\"/>",
                                "<green>\n    <r value=\"0.05\"/>\n    <g value=\"0.95\"/>\n    <b value=\"0.05\"/>"));
    GameWindowRig rig;
    if (!rig.open("StarsystemStationWindow"))
        GTEST_SKIP() << "no display: run under xvfb-run";
    rig.setWorkingFolder(content.root);
    const std::filesystem::path profile = rig.userFiles() / "profiles" / "windowtest";
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "User.xml") << "<?xml version=\"1.0\" ?>\n<playerdata><name>windowtest</name>"
                                           "<actualCampaign>human</actualCampaign><actualEpisode>2</actualEpisode>"
                                           "</playerdata>\n";
    struct KeepLogs {
        GameWindowRig& rig;
        ~KeepLogs()
        {
            if (::testing::Test::HasFailure())
                rig.keepLogs("StarsystemStationWindow");
        }
    } keep{rig};
    ASSERT_TRUE(rig.startToMainMenu({"-log"})) << rig.log("log.txt");
    settle();
    for (const int* point : {kStartScreen, kSinglePlayer, kCampaign, kHumanCampaign}) {
        ASSERT_TRUE(rig.click(point[0], point[1]));
        settle();
    }
    const GameWindowRig::Colour disabled = rig.pixel(kStartEpisode[0], kStartEpisode[1]);
    ASSERT_TRUE(rig.waitFor(
        [&] {
            rig.click(kSecondEpisode[0], kSecondEpisode[1]);
            settle();
            return !near(rig.pixel(kStartEpisode[0], kStartEpisode[1]), disabled, 12);
        },
        20))
        << "episode 2 chosen";
    ASSERT_TRUE(rig.waitFor(
        [&] {
            rig.click(kStartEpisode[0], kStartEpisode[1]);
            return rig.waitFor([&] { return rig.logHas("logNetwork.txt", "Client: phase changed"); }, 3);
        },
        20))
        << rig.log("logNetwork.txt");
    ASSERT_TRUE(rig.waitFor([&] { return rig.logHas("logMission.txt", "added FlowFragment 'e02_patrol'"); }, 90))
        << rig.log("logMission.txt");
    ASSERT_TRUE(rig.moveTo(kAway[0], kAway[1]));

    // The camera comes to the outpost, in the middle part of the view: its frame's wire lines, white where
    // they crowd and pale green at their edges, and nothing of the finished hull's strong green (the hull
    // is faded to a tenth).
    FrameCount seen;
    EXPECT_TRUE(rig.waitFor(
        [&] {
            settle();
            seen = countFrame(rig.picture("station-1-under-construction"), 440, 160, 840, 560);
            return seen.pale > 300 && seen.white > 300;
        },
        30))
        << "no construction frame in the faction's colour: " << seen.pale << " pale green, " << seen.white
        << " white pixels";
    std::printf("outpost under construction: %d pale green, %d white, %d strong green pixels\n", seen.pale,
                seen.white, seen.strong);
    EXPECT_LT(seen.strong, 100) << "the hull shows as if finished";
    EXPECT_EQ(rig.closeAndWait(), 0);
}
