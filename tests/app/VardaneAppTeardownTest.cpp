// The application's teardown: the lazily created managers go in a fixed order, the race models are
// unloaded group by group, and the registry's categories are released without freeing a record twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingStandIns.h"
#include "core/ResourceMananger.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/RaceCallSigns.h"
#include "gamedata/UnitAliasRegistry.h"
#include "gui/ResourceGroupLoader.h"
#include "missions/hud/TutorialHighlight.h"
#include "ships/BulletPool.h"
#include "statistics/StatisticsManager.h"

namespace {

struct DyingSpawner : FleetSpawnManager {
    ~DyingSpawner() override { record("~fleetSpawn"); }
};
struct DyingSpeech : SpeechCommandTable {
    ~DyingSpeech() override { record("~speechCommands"); }
};
struct DyingBullets : BulletPool {
    ~DyingBullets() override { record("~bulletPool"); }
};
struct DyingStatistics : StatisticsManager {
    ~DyingStatistics() override { record("~statistics"); }
};
struct DyingVideo : VideoManager {
    // Recorded without a '~', so the call stays out of the ordered destructor list and its place
    // is checked separately.
    void destroyClip(VideoClip*) override { record("video.destroyClip"); }
    ~DyingVideo() override { record("~video"); }
};
struct DyingMissions : MissionManager {
    ~DyingMissions() override { record("~missions"); }
};
struct DyingHighlight : TutorialHighlight {
    ~DyingHighlight() override { record("~tutorialHighlight"); }
};

// Counts its deletions, so a record freed by two tables shows up.
struct CountedRecord {
    explicit CountedRecord(int& deletions) : deletions(deletions) {}
    ~CountedRecord() { ++deletions; }
    // A reference to the test's own counter, which can still be read once the record is gone.
    int& deletions;
};

class TeardownApp : public VardaneApp {
public:
    TeardownApp()
    {
        registry = ResourceMananger::getSingleton();
        videoManager = VideoManager::getSingleton();
    }
    ResourceMananger* getRegistry() const { return registry; }

protected:
    // Only notes the group's name, so the order can be tested without any model group being
    // loaded.
    void unloadResourceGroup(const std::string& group) override { record("unload " + group); }
};

// Keeps the order of the trace. With '~' only the destructor entries remain, and
// "video.destroyClip" drops out. The check for an empty step comes before its first character is
// read.
std::vector<std::string> stepsStartingWith(char first)
{
    std::vector<std::string> picked;
    for (const std::string& step : steps())
        if (!step.empty() && step[0] == first)
            picked.push_back(step);
    return picked;
}

class VardaneAppTeardown : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        // The options are shared by the whole test program, so editor mode set elsewhere must not
        // carry over.
        StartupOptions::getSingleton()->editor = false;
        FleetSpawnManager::replaceSingleton(new DyingSpawner());
        SpeechCommandTable::replaceSingleton(new DyingSpeech());
        BulletPool::replaceSingleton(new DyingBullets());
        StatisticsManager::replaceSingleton(new DyingStatistics());
        VideoManager::replaceSingleton(new DyingVideo());
        MissionManager::replaceSingleton(new DyingMissions());
        TutorialHighlight::replaceSingleton(new DyingHighlight());
    }
    void TearDown() override
    {
        ResourceMananger::destroySingleton();
        // Every test has destroyed its applications by now, so clearing here also drops what their
        // destructors recorded.
        trace().clear();
    }
};

TEST_F(VardaneAppTeardown, DestroysTheManagersInOrderWithTheClipBeforeTheVideoManager)
{
    // Nothing runs between construction and deletion, so the destructor alone has to bring about
    // the whole teardown.
    delete new TeardownApp();

    const std::vector<std::string> expected = {
        "~fleetSpawn", "~speechCommands", "~bulletPool",        "~statistics",
        "~video",      "~missions",       "~tutorialHighlight",
    };
    // Comparing the full list also catches a manager that is missed or destroyed twice, not just a
    // wrong order.
    EXPECT_EQ(stepsStartingWith('~'), expected);
    const std::vector<std::string> all = steps();
    const auto clip = std::find(all.begin(), all.end(), "video.destroyClip");
    const auto video = std::find(all.begin(), all.end(), "~video");
    // A missing clip entry ends the test here. A missing "~video" has already failed the list
    // comparison above.
    ASSERT_NE(clip, all.end());
    EXPECT_LT(clip, video);
}

TEST_F(VardaneAppTeardown, DestroyedManagersAreHarmlessToDestroyAgainAndComeBackNew)
{
    delete new TeardownApp();
    trace().clear();

    // The teardown must have emptied these slots: a pointer left behind would run a destructor
    // again and put a '~' entry in the trace.
    MissionManager::destroySingleton();
    TutorialHighlight::destroySingleton();
    EXPECT_TRUE(trace().empty());
    EXPECT_FALSE(MissionManager::singletonExists());

    MissionManager* fresh = MissionManager::getSingleton();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(dynamic_cast<DyingMissions*>(fresh), nullptr);
    MissionManager::destroySingleton();
}

// The two routines without a replaceable slot: what they owned is gone and the next access starts anew.
TEST_F(VardaneAppTeardown, AliasRegistryAndResourceGroupLoaderGoAndComeBackEmpty)
{
    // Both objects are created and the registry is filled before the teardown, so the empty tables
    // found later prove a new registry and not an unused one.
    ResourceGroupLoader::createInstance();
    getUnitAliasRegistry().alphabets["numbers"] = {"zero", "one"};
    getUnitAliasRegistry().setRaceCallSigns(new RaceCallSigns());
    delete new TeardownApp();
    EXPECT_EQ(ResourceGroupLoader::getInstance(), nullptr);
    // These repeat what the teardown has done. They come before the accesses below, which create
    // new objects.
    destroyUnitAliasRegistry();
    ResourceGroupLoader::destroyInstance();
    EXPECT_TRUE(getUnitAliasRegistry().alphabets.empty()) << "a new registry";
    EXPECT_TRUE(getUnitAliasRegistry().races.empty());
    EXPECT_NE(ResourceGroupLoader::createInstance(), nullptr);
    // The checks above created both objects anew, so they are removed again and later tests start
    // without them.
    ResourceGroupLoader::destroyInstance();
    destroyUnitAliasRegistry();
}

TEST_F(VardaneAppTeardown, UnloadsTheFiveRaceModelGroupsInOrder)
{
    TeardownApp app;
    trace().clear();
    app.unloadRaceModels();
    const std::vector<std::string> expected = {
        "unload MODELS_HUMANS", "unload MODELS_XOR", "unload MODELS_ARTHROX", "unload PARTICLES",
        "unload MODELS_GENERAL_BATTLE",
    };
    // Read while the application still lives, because its destructor adds entries to the same
    // trace.
    EXPECT_EQ(steps(), expected);
}

TEST_F(VardaneAppTeardown, ATechnologyListedTwiceIsFreedOnceAndTheRegistryGoes)
{
    int technologyDeletions = 0;
    int commandDeletions = 0;
    {
        TeardownApp app;
        ResourceMananger* registry = app.getRegistry();
        auto* technology = new CountedRecord(technologyDeletions);
        ASSERT_TRUE(registry->addResource("Technologies", "Laser I", technology));
        // The same pointer goes into a second table, so freeing each table on its own would raise
        // the count to 2.
        ASSERT_TRUE(registry->addResource("TechnologiesNumberId", "4", technology));
        ASSERT_TRUE(registry->addResource("UnitCommands", "attack", new CountedRecord(commandDeletions)));

        app.releaseGameData();
        EXPECT_EQ(technologyDeletions, 1);
        EXPECT_EQ(commandDeletions, 1);
        // The release also clears the application's pointer, so the destructor at the end of this
        // block finds no registry to release.
        EXPECT_EQ(app.getRegistry(), nullptr);
    }
    EXPECT_EQ(technologyDeletions, 1) << "the destructor's release must not free it again";
}

TEST_F(VardaneAppTeardown, EveryGroupTableOwnsItsGroupsAndFreesThem)
{
    for (const char* category : {"ShipComponentGroups", "ShipHullGroups", "PlanetComponentGroups",
                                 "PassiveBonusGroups"}) {
        int deletions = 0;
        // A new application for each category, since the release in the pass before left the old
        // one without a registry. The counter is declared first and so outlives it.
        TeardownApp app;
        ASSERT_TRUE(app.getRegistry()->addResource(category, "group", new CountedRecord(deletions)));
        app.releaseGameData();
        EXPECT_EQ(deletions, 1) << category;
    }
}

} // namespace
