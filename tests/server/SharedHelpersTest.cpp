// The small shared pieces beside the server: the colour helpers, the mission manager's defaults and teardown,
// and the statistics records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/ColourHelpers.h"
#include "core/SingletonBase.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "statistics/StatisticsManager.h"

namespace {

// Checks three unrelated helpers without a common fixture: colour arithmetic, the mission manager
// with and without a mission and at its destruction, and the per-faction statistics records. The
// recording GUI appends each hide or show call as text to one list, so a test can compare both the
// calls and their order with a single vector. Its screen query answers from a name the test sets
// beforehand. The mission manager reaches this GUI through a static pointer, so a test must set it
// before the manager goes and clear it before the GUI does.
class RecordingGui : public MissionGuiAccess {
public:
    void hideOverlay(const std::string& name) override { calls.push_back("hide overlay " + name); }
    bool isScreenActive(const std::string& name) const override { return name == activeScreen; }
    void hideScreen(const std::string& name) override { calls.push_back("hide screen " + name); }
    void showOverlay(const std::string& name) override { calls.push_back("show overlay " + name); }
    void showMissionText(const std::string& step, const std::string&) override { calls.push_back("show " + step); }
    void hideMissionText(const std::string& step) override { calls.push_back("hide " + step); }

    std::string activeScreen;
    std::vector<std::string> calls;
};

} // namespace

// Darkening takes 0.2 off red, green and blue, stops at zero and leaves alpha alone. There is no
// upper clamp, so 1.5 becomes 1.3 rather than 1.0.
TEST(ColourHelpersTest, DarkenLowersOnlyColourAndClampsOnlyBelow)
{
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{0.2f, 0.0f}, {0.1f, 0.0f}, {0.5f, 0.3f}, {1.0f, 0.8f}, {1.5f, 1.3f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const Ogre::ColourValue dark = darkenColour(Ogre::ColourValue(c.in, c.in, c.in, 0.7f));
        // The comparison below is exact, so the expectation is subtracted in double from the
        // widened 0.2f and rounded to float once. Subtracting the double literal 0.2 could differ
        // in the last bit.
        const float expected = c.out == 0.0f ? 0.0f : static_cast<float>(double(c.in) - double(0.2f));
        EXPECT_EQ(expected, dark.r);
        EXPECT_EQ(expected, dark.g);
        EXPECT_EQ(expected, dark.b);
        // Ties the computed expectation back to the readable table value, for example 0.5 to 0.3.
        EXPECT_NEAR(c.out, dark.r, 1e-6);
        EXPECT_EQ(0.7f, dark.a);
    }
}

// The comparison is exact and includes alpha, so white at half alpha already counts as different.
// NaN is unequal to everything, including 1.0, and must therefore count as different too.
TEST(ColourHelpersTest, OnlyExactWhiteIsNotDifferent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(differsFromWhite(COLOUR_WHITE));
    EXPECT_FALSE(differsFromWhite(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(differsFromWhite(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 0.5f)));
    EXPECT_TRUE(differsFromWhite(Ogre::ColourValue(0.0f, 1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(differsFromWhite(Ogre::ColourValue(1.0f, 1.0f, 1.0f, nan)));
    EXPECT_TRUE(differsFromWhite(Ogre::ColourValue(nan, 1.0f, 1.0f, 1.0f)));
}

TEST(MissionManagerTest, WithoutAMissionTheGameIsFree)
{
    MissionManager manager;
    EXPECT_FALSE(manager.isMissionActive());
    EXPECT_EQ("null", manager.getCurrentMissionName());
    EXPECT_EQ(8, manager.getInitialPhase());
    EXPECT_EQ(0.0f, manager.getBattleEndTestDelay());
    EXPECT_EQ(-1.0f, manager.getBattleTimeLimit());

    manager.setMission(manager.createEmptyMission());
    EXPECT_FALSE(manager.isMissionActive()) << "the empty mission is called \"null\"";
    // The mission is edited in place and not set again, so the manager has to read the id and the
    // initial phase from it at each query.
    manager.getMission()->id = "tutorial";
    manager.getMission()->initPhase = 9;
    EXPECT_TRUE(manager.isMissionActive());
    EXPECT_EQ(9, manager.getInitialPhase());
}

TEST(MissionManagerTest, GoingHidesTheMissionOverlayAndAnActiveTutorial)
{
    struct Case {
        const char* what;
        std::string activeScreen;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no tutorial registered", "", {"hide overlay Mission"}},
        {"tutorial active", "Tutorial", {"hide overlay Mission", "hide screen Tutorial"}},
        {"another screen active", "Empire", {"hide overlay Mission"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGui gui;
        gui.activeScreen = c.activeScreen;
        MissionManager::setGuiAccess(&gui);
        // Held and deleted through the base type, so the mission manager's own teardown runs only
        // by way of a virtual destructor.
        SingletonBase* manager = new MissionManager();
        // Gives the manager some stored variables, so it is destroyed with filled containers.
        static_cast<MissionManager*>(manager)->mBoolVars.emplace_back("seen", true);
        static_cast<MissionManager*>(manager)->mIntVars["kills"] = 3;
        delete manager;
        // The pointer is static and outlives this iteration, while the GUI is a local of the loop
        // body. Left set, it would dangle.
        MissionManager::setGuiAccess(nullptr);
        EXPECT_EQ(c.calls, gui.calls);
    }
}

TEST(StatisticsManagerTest, RecordsAreKeptOncePerFaction)
{
    StatisticsManager manager;
    manager.createFactionStatistics(2, L"Terrans", 0);
    // A second create for the same faction id is ignored: the first name stays and the count
    // remains 1.
    manager.createFactionStatistics(2, L"Other", 1);
    ASSERT_NE(nullptr, manager.getFactionStatistics(2, false));
    EXPECT_EQ(L"Terrans", manager.getFactionStatistics(2, false)->factionName);
    EXPECT_EQ(nullptr, manager.getFactionStatistics(3, false));
    EXPECT_EQ(1u, manager.getFactionStatisticsCount()) << "a lookup without create adds nothing";

    // With create set, a missing record is made on the spot, with race type 99 and an empty name
    // as its defaults.
    FactionStatistics* made = manager.getFactionStatistics(3, true);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(99, made->racetype);
    EXPECT_TRUE(made->factionName.empty());

    EXPECT_TRUE(manager.removeFactionStatistics(2));
    EXPECT_FALSE(manager.removeFactionStatistics(2));
    // Faction 2 is already gone, so this drops the record the lookup made for faction 3.
    manager.clear();
    EXPECT_EQ(0u, manager.getFactionStatisticsCount());
}
