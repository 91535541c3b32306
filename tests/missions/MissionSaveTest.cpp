// The empty mission's defaults; the mission state in a savegame: the mission's switches and fight times (older files read defaults), the
// manager's ids and variables (a loaded game answers its own values, not an earlier play's), and the bounds
// of what a hostile file may hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml.h>

#include "core/Utilities.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "missions/MissionTestSupport.h"

namespace {

// Gives the caller its own deep copy of the root, because the document owns the original and dies
// with this function. Text without a root element gives null.
std::unique_ptr<TiXmlElement> parse(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    return std::unique_ptr<TiXmlElement>(root ? static_cast<TiXmlElement*>(root->Clone()) : nullptr);
}

class MissionSaveTest : public ::testing::Test {
protected:
    // Missions and variables live in the singleton, so destroying it keeps one test's state from
    // reaching the next.
    void TearDown() override { MissionManager::destroySingleton(); }
    MissionManager& manager() { return *MissionManager::getSingleton(); }
    MissionLogSandbox log;
};

TEST_F(MissionSaveTest, TheEmptyMissionHasItsDefaultsAndEndsAtOnceWithoutAFinishMessage)
{
    std::unique_ptr<Mission> empty(manager().createEmptyMission());
    FinishRecorder finishes;
    empty->addReceiver(&finishes, false);
    EXPECT_EQ(empty->id, "null");
    EXPECT_TRUE(empty->fragments.empty());
    EXPECT_EQ(empty->initPhase, Mission::DEFAULT_INIT_PHASE);
    EXPECT_FLOAT_EQ(empty->battleFightTimeMin, 0.0f);
    EXPECT_FLOAT_EQ(empty->battleFightTimeMax, -1.0f);
    EXPECT_TRUE(empty->pauseEnabled);
    EXPECT_TRUE(empty->galaxyMapAllowed);
    EXPECT_FALSE(empty->fixedCamera);
    EXPECT_FALSE(empty->cinemaMood);
    EXPECT_TRUE(empty->needsGameData);
    empty->start();
    EXPECT_TRUE(empty->update()) << "its flow has ended";
    EXPECT_TRUE(finishes.heard.empty());
    // A video that ends while no Video goal waits changes nothing.
    empty->finishVideoGoal();
    EXPECT_EQ(empty->videoGoal, nullptr);
    // The recorder is declared after the mission and therefore dies first; without this the
    // mission would be left holding a pointer to a dead receiver.
    empty->removeReceiver(&finishes);
}

TEST_F(MissionSaveTest, AMissionKeepsItsSwitchesAndFightTimesButNotTheCinemaMood)
{
    Mission saved;
    // The switches and times with known defaults are set to something else, such as 12.5 instead
    // of 0 and 90 instead of -1. A value lost on the way would come back as its default and fail
    // the check.
    saved.galaxyMapAllowed = false;
    saved.sceneType = 0;
    saved.pauseEnabled = false;
    saved.fixedCamera = true;
    saved.skipBattleInitMenu = true;
    saved.battleFightTimeMin = 12.5f;
    saved.battleFightTimeMax = 90.0f;
    saved.cinemaMood = true;
    TiXmlElement element("scenario");
    // The same method works in both directions: true writes the mission into the element, false
    // reads it back.
    saved.exchange(&element, true);

    Mission loaded;
    loaded.exchange(&element, false);
    EXPECT_FALSE(loaded.galaxyMapAllowed);
    EXPECT_EQ(loaded.sceneType, 0);
    EXPECT_FALSE(loaded.pauseEnabled);
    EXPECT_TRUE(loaded.fixedCamera);
    EXPECT_TRUE(loaded.skipBattleInitMenu);
    EXPECT_FLOAT_EQ(loaded.battleFightTimeMin, 12.5f);
    EXPECT_FLOAT_EQ(loaded.battleFightTimeMax, 90.0f);
    EXPECT_FALSE(loaded.cinemaMood);
    // Looks at the element itself: the mood must not be written at all, which the loaded mission's
    // false alone would not prove.
    EXPECT_EQ(element.FirstChildElement("cinemaMood"), nullptr);
}

TEST_F(MissionSaveTest, OlderOrBrokenFilesReadTheDefaults)
{
    // The cases are a file with no elements, a word where a number belongs, an empty element, and
    // times out of range. In the last, a minimum of -3 reads as 0 and a maximum of "nan" as -1.
    struct Case {
        const char* xml;
        bool galaxyMap;
        // The value -2 is this table's own mark for "not checked", used where the file holds a
        // word as its scene type.
        int sceneType;
        float minTime, maxTime;
    } cases[] = {
        {"<scenario/>", true, -1, 0.0f, -1.0f},
        {"<scenario><galaxyMapAllowed>false</galaxyMapAllowed><sceneType>galaxy_map</sceneType></scenario>", false, -2,
         0.0f, -1.0f},
        {"<scenario><galaxyMapAllowed></galaxyMapAllowed></scenario>", true, -1, 0.0f, -1.0f},
        {"<scenario><battleFightTimeMin>-3</battleFightTimeMin><battleFightTimeMax>nan</battleFightTimeMax></scenario>",
         true, -1, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<TiXmlElement> element = parse(c.xml);
        ASSERT_NE(element, nullptr);
        Mission loaded;
        // Both switches start opposite to their defaults, so the read has to put the defaults
        // back. Merely skipping absent elements would leave false and true here and fail below.
        loaded.pauseEnabled = false;
        loaded.fixedCamera = true;
        loaded.exchange(element.get(), false);
        EXPECT_EQ(loaded.galaxyMapAllowed, c.galaxyMap);
        if (c.sceneType != -2)
            EXPECT_EQ(loaded.sceneType, c.sceneType);
        EXPECT_TRUE(loaded.pauseEnabled);
        EXPECT_FALSE(loaded.fixedCamera);
        EXPECT_FLOAT_EQ(loaded.battleFightTimeMin, c.minTime);
        EXPECT_FLOAT_EQ(loaded.battleFightTimeMax, c.maxTime);
    }
}

TEST_F(MissionSaveTest, ALoadedGameAnswersItsOwnVariablesNotAnEarlierPlays)
{
    // "door" is in the file with another value, while "alarm" and "stale" are not in it at all.
    // Loading therefore has to replace the old variables, not merge into them.
    manager().mBoolVars = {{"door", true}, {"alarm", true}};
    manager().mIntVars = {{"flagship", 7}, {"stale", 3}};
    std::unique_ptr<TiXmlElement> element = parse(
        "<mission><campaignID/><scenarioID>null</scenarioID>"
        "<boolVars><boolVar><name>door</name><value>false</value></boolVar></boolVars>"
        "<intVars><intVar><name>flagship</name><value>-12</value></intVar></intVars></mission>");
    manager().exchange(element.get(), false, "", "");
    EXPECT_FALSE(manager().getBoolVar("door"));
    EXPECT_FALSE(manager().getBoolVar("alarm"));
    // An unknown name also answers false, so only the size shows that "alarm" is gone and not just
    // switched off.
    EXPECT_EQ(manager().mBoolVars.size(), 1u);
    EXPECT_EQ(manager().mIntVars, (std::unordered_map<std::string, int32_t>{{"flagship", -12}}));
    EXPECT_EQ(manager().getCurrentMissionName(), "null");
}

TEST_F(MissionSaveTest, TheManagersStateMakesTheRoundTripAndACampaignNameLeavesTheMissionOut)
{
    manager().setMission(new Mission());
    manager().mBoolVars = {{"a", true}, {"b", false}};
    manager().mIntVars = {{"n", 41}};
    TiXmlElement full("mission");
    manager().exchange(&full, true, "", "");
    EXPECT_EQ(std::string(full.FirstChildElement("scenarioID")->GetText()), "null");
    EXPECT_NE(full.FirstChildElement("scenario"), nullptr);

    TiXmlElement campaign("mission");
    // The manager and its mission are the same as for the first element; only the two names
    // differ, so they alone account for the absent scenario.
    manager().exchange(&campaign, true, "human", "episode-01");
    EXPECT_EQ(std::string(campaign.FirstChildElement("campaignID")->GetText()), "human");
    EXPECT_EQ(campaign.FirstChildElement("scenario"), nullptr);

    // Emptied first, so that the values compared below can only have come from the element.
    manager().mBoolVars.clear();
    manager().mIntVars.clear();
    manager().exchange(&full, false, "", "");
    // The switches are kept in a vector, so this comparison covers their order as well as their
    // values.
    EXPECT_EQ(manager().mBoolVars, (std::vector<MissionManager::BoolVar>{{"a", true}, {"b", false}}));
    EXPECT_EQ(manager().mIntVars.at("n"), 41);
}

TEST_F(MissionSaveTest, AHostileFileIsBoundedAndItsBadEntriesLeftOut)
{
    std::string xml = "<mission><scenarioID>no-such-scenario</scenarioID><boolVars>";
    // The 300-character name stands before the valid ones. If it were kept, or took up a place,
    // "v0" would not be in front or the count would fall short of the limit.
    xml += "<boolVar><name>" + std::string(300, 'x') + "</name><value>true</value></boolVar>";
    // Five entries more than the manager may hold, so exactly five of these valid ones have to be
    // left out.
    for (size_t i = 0; i < MissionManager::MAX_VARIABLES + 5; ++i)
        xml += "<boolVar><name>v" + std::to_string(i) + "</name><value>true</value></boolVar>";
    // Only "ok" may survive: 99999999999 is beyond the int32_t maximum of 2147483647, "12abc" has
    // letters after its digits, and the last entry has no name.
    xml += "</boolVars><intVars>"
           "<intVar><name>ok</name><value>-5</value></intVar>"
           "<intVar><name>big</name><value>99999999999</value></intVar>"
           "<intVar><name>text</name><value>12abc</value></intVar>"
           "<intVar><name></name><value>1</value></intVar>"
           "</intVars></mission>";
    std::unique_ptr<TiXmlElement> element = parse(xml);
    ASSERT_NE(element, nullptr);
    manager().exchange(element.get(), false, "", "");
    EXPECT_EQ(manager().mBoolVars.size(), MissionManager::MAX_VARIABLES);
    EXPECT_EQ(manager().mBoolVars.front().first, "v0") << "the over-long name is left out";
    EXPECT_EQ(manager().mIntVars, (std::unordered_map<std::string, int32_t>{{"ok", -5}}));
    // The id in the file matches no scenario, and the load still ends with the name "null" instead
    // of keeping the unknown id.
    EXPECT_EQ(manager().getCurrentMissionName(), "null") << "an unknown scenario";
}

} // namespace
