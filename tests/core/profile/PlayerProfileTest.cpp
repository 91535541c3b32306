/*
 * Checks how the player profile is filled, stored and moved on through the campaigns. Without a
 * User.xml the loader takes its defaults from the globals and writes the file; with one it reads
 * the elements and uses separate defaults for those that are absent. Campaign progress is tested
 * directly on profile objects, with and without the notification that sets the Steam campaign
 * flags. The environment, globals, Steam layer and statistics pointer are process-wide, so each
 * test holds a sandbox that resets them.
 */
#include <gtest/gtest.h>

#include "ProfileSandbox.h"
#include "core/PlayerProfile.h"

namespace {

const std::string kGlobals = std::string(VR_FIXTURES_DIR) + "/core/profile/globals.xml";

class Profile : public testing::Test {
protected:
    // Each call replaces the whole file, so a test can go through several contents in one sandbox.
    void writeUser(const std::string& children)
    {
        sandbox.writeProfileFile("User.xml", "<?xml version=\"1.0\"?><playerdata>" + children + "</playerdata>");
    }
    // Starts from a default-constructed profile each time, so nothing carries over between two
    // calls. A test that needs another starting value calls loadUserProfile itself. When User.xml
    // is missing, this call also creates it.
    PlayerProfile loaded()
    {
        PlayerProfile profile;
        loadUserProfile(profile);
        return profile;
    }
    ProfileSandbox sandbox;
};

TEST_F(Profile, FirstStartTakesTheDefaultsFromTheGlobalsAndWritesUserXml)
{
    // Has to come before the first load: no User.xml exists yet, so the defaults are looked up in
    // the globals.
    ASSERT_TRUE(Globals::getSingleton()->load(kGlobals));
    const PlayerProfile p = loaded();
    EXPECT_FALSE(p.loadedFromFile);
    // The sandbox's USERNAME, as Steam is not running here.
    EXPECT_EQ(p.name, L"tester");
    EXPECT_EQ(p.race, 0); // "human" is accepted here
    EXPECT_FLOAT_EQ(p.tooltipDelay, 0.4f);
    EXPECT_EQ(p.lastSaveGameFilename, "quicksave");
    EXPECT_TRUE(p.showSubtitles);
    EXPECT_FLOAT_EQ(p.masterVolume, 0.75f);
    EXPECT_FLOAT_EQ(p.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(p.soundVolume, 0.25f);
    EXPECT_FLOAT_EQ(p.speechVolume, 0.125f);
    EXPECT_FALSE(p.masterVolumeOff);
    EXPECT_TRUE(p.musicVolumeOff);
    EXPECT_FALSE(p.soundFxOff);
    EXPECT_TRUE(p.speechVolumeOff);
    EXPECT_EQ(p.actualCampaign, "xor");
    EXPECT_EQ(p.actualEpisode, 2);
    EXPECT_EQ(p.lastEditedScenario, "scenario_1");
    EXPECT_EQ(p.lastDirectConnectIp, "127.0.0.1");
    EXPECT_EQ(p.serverPort, 50000);

    // The file written reads back to the same profile.
    const std::string written = ProfileSandbox::readFile(sandbox.profileFile("User.xml"));
    // The float nearest to 0.4 is not exactly 0.4, yet the file must hold the short form without
    // stray digits.
    EXPECT_NE(written.find("<tooltipDelay>0.4</tooltipDelay>"), std::string::npos) << written;
    EXPECT_NE(written.find("<masterVolume>0.75</masterVolume>"), std::string::npos);
    // The globals may say "human", but the file gets "humans", the spelling that reading User.xml
    // recognises.
    EXPECT_NE(written.find("<race>humans</race>"), std::string::npos);
    const PlayerProfile again = loaded();
    EXPECT_TRUE(again.loadedFromFile);
    EXPECT_EQ(again.serverPort, 50000);
    EXPECT_EQ(again.actualCampaign, "xor");
    // Loading an existing file must leave its bytes alone.
    EXPECT_EQ(ProfileSandbox::readFile(sandbox.profileFile("User.xml")), written);
}

TEST_F(Profile, RunningSteamGivesThePersonaName)
{
    // The backend has to be chosen before init, which then succeeds without a Steam client. The
    // sandbox resets the layer afterwards.
    SteamLayer::setLocalBackendForTest(true, "english", L"Ilsa");
    ASSERT_TRUE(SteamLayer::init());
    EXPECT_EQ(loaded().name, L"Ilsa");
}

TEST_F(Profile, MissingElementsReadTheirOwnDefaults)
{
    // No globals are loaded here, so these values come from the reader itself. They differ from
    // the first start above: master volume 1 and port 43210, where the globals gave 0.75 and
    // 50000.
    writeUser("<name>Kira</name><showSubtitles>true</showSubtitles><speechVolumeOff>false</speechVolumeOff>");
    const PlayerProfile p = loaded();
    EXPECT_TRUE(p.loadedFromFile);
    EXPECT_EQ(p.name, L"Kira");
    EXPECT_FLOAT_EQ(p.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(p.tooltipDelay, 0.0f);
    EXPECT_TRUE(p.showSubtitles);
    EXPECT_FALSE(p.speechVolumeOff);
    EXPECT_EQ(p.lastSaveGameFilename, "");
    EXPECT_EQ(p.actualCampaign, "human");
    EXPECT_EQ(p.actualEpisode, 1);
    EXPECT_EQ(p.serverPort, 43210);
}

// A stored campaign outside the three races (a custom one) is read as it stands, then passed by any race's
// progress: it never holds the races back.
TEST_F(Profile, AStoredCampaignOutsideTheRacesIsKeptAndThenPassed)
{
    writeUser("<actualCampaign>tellur</actualCampaign><actualEpisode>3</actualEpisode>");
    PlayerProfile p = loaded();
    EXPECT_EQ(p.actualCampaign, "tellur");
    EXPECT_EQ(p.actualEpisode, 3);
    // Episode 1 is lower than the stored 3, but episodes are compared only within the same
    // campaign, so human 1 replaces tellur 3.
    updateCampaignProgress(p, "human", 1, false);
    EXPECT_EQ(p.actualCampaign, "human");
    EXPECT_EQ(p.actualEpisode, 1);
    // An empty campaign in the file is no campaign: the start's human 1 stays, with a line in the log.
    writeUser("<actualCampaign></actualCampaign><actualEpisode>4</actualEpisode>");
    // A new profile is returned, so the human 1 checked next is the start value and not a leftover
    // of the update above. The stored episode 4 is dropped together with the empty name.
    p = loaded();
    EXPECT_EQ(p.actualCampaign, "human");
    EXPECT_EQ(p.actualEpisode, 1);
    bool logged = false;
    for (const std::string& line : ProfileSandbox::logLines("log.txt"))
        logged = logged || line.find("campaign progress without a campaign name ignored") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Profile, RaceNamesOfUserXml)
{
    // "human" is no valid race text in User.xml and leaves the preset 1, like "robots" does;
    // "tellur" maps to 9, outside the range of the three playable races.
    struct Case {
        const char* text;
        int race;
    } cases[] = {{"humans", 0}, {"xor", 1}, {"arthrox", 2}, {"tellur", 9}, {"human", 1}, {"robots", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeUser(std::string("<race>") + c.text + "</race>");
        PlayerProfile p;
        p.race = 1; // unrecognised text leaves the race as it was
        loadUserProfile(p);
        EXPECT_EQ(p.race, c.race);
    }
}

TEST_F(Profile, ServerPortOutsideThePortRangeReadsTheDefault)
{
    // Both ends of the range, 1 and 65535, are accepted; one step beyond either end gives the
    // default, as does text that is no number.
    struct Case {
        const char* text;
        int port;
    } cases[] = {{"1", 1}, {"65535", 65535}, {"0", 43210}, {"65536", 43210}, {"-7", 43210}, {"port", 43210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeUser(std::string("<serverPort>") + c.text + "</serverPort>");
        EXPECT_EQ(loaded().serverPort, c.port);
    }
}

TEST_F(Profile, InvalidUtf8NameGivesEmptyNameAndALocaLine)
{
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte, so the whole
    // name is rejected and not just the bad character.
    writeUser("<name>bad \xc3\x28</name>");
    EXPECT_EQ(loaded().name, L"");
    EXPECT_EQ(ProfileSandbox::logLines("logLoca.txt"),
              std::vector<std::string>{"Invalid UTF-8 in " + profileFilePath("User.xml") + ", key 'name'"});
}

TEST(CampaignProgress, MovesOnlyForwardAndANameOutsideTheRacesTakesOver)
{
    ProfileSandbox sandbox;
    // The races are ordered human, xor, arthrox, and a later race beats any episode of an earlier
    // one: from human 7, xor 3 is progress, while from xor 3, human 9 changes nothing. Within one
    // campaign the higher episode wins. An outside name is taken over even with a lower episode,
    // as arthrox 5 to tellur 2 shows.
    struct Case {
        const char* fromCampaign;
        int fromEpisode;
        const char* race;
        int episode;
        const char* campaign;
        int expectedEpisode;
    } cases[] = {
        {"human", 7, "xor", 3, "xor", 3},
        {"xor", 3, "human", 9, "xor", 3},
        {"xor", 3, "xor", 4, "xor", 4},
        {"xor", 3, "xor", 2, "xor", 3},
        {"arthrox", 5, "tellur", 2, "tellur", 2},  // outside the races: always taken over
        {"human", 3, "", 9, "human", 3},            // missing globals
        {"tellur", 2, "arthrox", 4, "arthrox", 4}, // stored, it holds no race back
        {"tellur", 2, "human", 1, "human", 1},
        {"", 7, "xor", 2, "xor", 2},
        {"tellur", 2, "tellur", 1, "tellur", 1},
        {"tellur", 2, "vexan", 6, "vexan", 6},
    };
    for (const Case& c : cases) {
        PlayerProfile p;
        p.actualCampaign = c.fromCampaign;
        p.actualEpisode = c.fromEpisode;
        updateCampaignProgress(p, c.race, c.episode, false);
        EXPECT_EQ(p.actualCampaign, c.campaign) << c.fromCampaign << " then " << c.race;
        EXPECT_EQ(p.actualEpisode, c.expectedEpisode) << c.fromCampaign << " then " << c.race;
    }
}

// Counts the submit calls in place of sending anything, so a test can see both the flags and
// whether they were stored.
struct RecordingStats : LocalStatisticsRecord {
    void submit() override { ++submits; }
    int submits = 0;
};

TEST(CampaignProgress, NotifySetsTheSteamCampaignFlags)
{
    ProfileSandbox sandbox;
    // Reaching the first episode of a race means that the race before it is finished, so xor 1
    // sets the human flag and arthrox 1 the xor flag. Arthrox has no successor and is finished at
    // episode 5. Arthrox 3 sets no flag but still submits, while a campaign outside the races
    // submits nothing.
    struct Case {
        const char* race;
        int episode;
        bool human, xorDone, arthrox;
        int stores;
    } cases[] = {
        {"xor", 1, true, false, false, 1},
        {"arthrox", 1, false, true, false, 1},
        {"arthrox", 5, false, false, true, 1},
        {"arthrox", 3, false, false, false, 1},
        {"tellur", 1, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + std::to_string(c.episode));
        RecordingStats stats;
        // The registry keeps a pointer to this local object, so it has to be cleared before the
        // loop pass ends and stats goes out of scope.
        LocalStatisticsRecord::registerInstance(&stats);
        PlayerProfile p;
        updateCampaignProgress(p, c.race, c.episode, true);
        LocalStatisticsRecord::registerInstance(nullptr);
        EXPECT_EQ(stats.completedHumanCampaign, c.human);
        EXPECT_EQ(stats.completedXorCampaign, c.xorDone);
        EXPECT_EQ(stats.completedArthroxCampaign, c.arthrox);
        EXPECT_EQ(stats.submits, c.stores);
    }
    PlayerProfile p;
    updateCampaignProgress(p, "xor", 1, true); // no statistics object: nothing to notify
    EXPECT_EQ(p.actualCampaign, "xor");
}

} // namespace
