// The end of a round: builders becoming deep-space structures, the order of the round's services and sends,
// the statistics messages and the autosave with its names.
#include <gtest/gtest.h>

#include <filesystem>

#include "RoundWorld.h"
#include "gamedata/DeepSpaceConstructionTracker.h"
#include "gamedata/DeepSpaceStructure.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/Technology.h"
#include "platform/Paths.h"
#include "ships/MiningServices.h"
#include "ships/RepairServices.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Takes the game's own form of name, with backslashes, and turns the full path into one the file
// system here understands.
bool autosaveExists(const std::string& name) { return std::filesystem::exists(toPosixPath(saveGamePath(name))); }

// The index of the last text of the list, or -1.
long lastIndexOf(const std::vector<std::string>& list, const std::string& text)
{
    // The test reads i before lowering it, so a list of three visits 2, 1, 0, and an empty list
    // skips the body although size_t has no negative values.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == text)
            return static_cast<long>(i);
    return -1;
}

}  // namespace

// Adds builders and structure layouts to the round's test world, where a builder's fate depends on
// its first command and on the layout it carries.
class EndRoundTest : public RoundTest {
protected:
    void TearDown() override
    {
        // The tests point this singleton at campaigns on their own stack, so the pointer is
        // cleared before the base teardown or another test can follow it.
        MissionManager::getSingleton()->currentCampaign = nullptr;
        RoundTest::TearDown();
    }

    // A ship in the east whose first order is the command; it carries the structure layout when given one.
    Spaceship* addBuilder(int32_t id, int32_t command, const SpaceshipLayout* structure)
    {
        // The place matters: the structure that replaces the builder is expected in the same
        // system at the same position.
        Spaceship* ship = addShip(id, 0, EAST, Ogre::Vector3(30.0f, 0.0f, 40.0f));
        if (structure)
            ship->mountDeepSpaceStructure(*structure);
        ship->addCommand(command, -1, Ogre::Vector3::ZERO, 0, false);
        return ship;
    }

    // The faction's own structure layout, as its constructors carry it.
    void holdOutpost() { match->getFaction(0)->layoutCategories.addLayout(new SpaceshipLayout(outpost), "_user_deepspace"); }

    // Built with the same null last argument as the stranger below; what gets it accepted is the
    // copy that holdOutpost() hands to faction 0.
    SpaceshipLayout outpost{L"Outpost", 77, nullptr};
    // A structure layout the faction does not hold, and one the layout rule refuses (it has no hull).
    SpaceshipLayout stranger{L"Stranger", 78, nullptr};
};

// Each case runs a whole round with one builder in the same match. Building and being used up are
// checked separately, because a build command without a usable layout consumes the ship and leaves
// nothing in its place.
TEST_F(EndRoundTest, BuildersBecomeTrackedStructuresAndAreUsedUpEvenWithoutALayout)
{
    struct BuilderCase {
        const char* name;
        int32_t command;
        const SpaceshipLayout* layout;
        bool builds;
        bool usedUp;
    };
    const BuilderCase cases[] = {
        {"structure", UNITCOMMAND_BUILD_STRUCTURE, &outpost, true, true},
        {"mining station", UNITCOMMAND_BUILD_MININGSTATION, &outpost, true, true},
        {"no layout", UNITCOMMAND_BUILD_STRUCTURE, nullptr, false, true},
        {"a refused layout", UNITCOMMAND_BUILD_STRUCTURE, &stranger, false, true},
        {"moving", UNITCOMMAND_MOVE, &outpost, false, false},
    };
    holdOutpost();
    server->putPhase(PHASE_STRATEGY_PRE_UPDATE);
    for (const BuilderCase& c : cases) {
        SCOPED_TRACE(c.name);
        addBuilder(700, c.command, c.layout);
        // Read after the builder is added, so this is the id a new structure will receive. In the
        // cases that build nothing, the same id has to stay unknown.
        const int32_t nextId = SpaceUnitIDManager::getLastUsedID() + 1;
        // Drops what was sent while the case was set up, leaving only the messages of the round
        // itself.
        network->takeSends();
        server->runEndRound();

        EXPECT_EQ(match->getSpaceUnit(700) == nullptr, c.usedUp);
        // Both sides are truth values: a used-up builder is announced exactly once, and one that
        // stays must not produce that list.
        EXPECT_EQ(network->sendsOf("140 u700") == std::vector<std::string>{"140 u700 1"}, c.usedUp);
        auto* structure = dynamic_cast<DeepSpaceStructure*>(match->getSpaceUnit(nextId));
        ASSERT_EQ(structure != nullptr, c.builds);
        if (structure) {
            EXPECT_EQ(structure->unitType, SPACEUNIT_DEEPSPACESTRUCTURE);
            EXPECT_EQ(structure->factionID, 0);
            EXPECT_EQ(structure->locationType, LOCATION_STARSYSTEM);
            EXPECT_EQ(structure->locationID, EAST);
            EXPECT_EQ(structure->position, Ogre::Vector3(30.0f, 0.0f, 40.0f));
            EXPECT_TRUE(server->tracker().getTracked().count(nextId));
            // Its own faction was told of it as soon as it stood there.
            EXPECT_FALSE(network->sendsOf("139 f0 u" + std::to_string(nextId)).empty());
            // Takes the structure out again so that the next case's round does not work on it.
            match->removeAndDestroySpaceUnit(nextId, false);
        }
        // Frees id 700 for the next case when the builder was not used up.
        match->removeAndDestroySpaceUnit(700, false);
    }
    // The refused layout accounts for the one line here and, together with the builder that had
    // none, for the two lines of the next check.
    EXPECT_EQ(logCount("carries a structure layout refused"), 1);
    EXPECT_EQ(logCount("has no structure layout"), 2);
}

TEST_F(EndRoundTest, TheRoundsStepsRunInOrder)
{
    // The statistics recorder and the network both write into this one list, which is what makes
    // the order between their steps visible.
    std::vector<std::string> events;
    StatisticsManager::replaceSingleton(new RecordingStatistics(events));
    network->events = &events;
    server->installServices();
    Faction& mine = *match->getFaction(0);
    mine.resources = new Economy(&mine, nullptr);
    Technology research("tech", 1);
    research.researchPoints = 1000000;
    mine.actualResearch = &research;
    mine.guildsAccessCounter[1] = 3;
    RecordingPlayer first(false), second(false);
    attachPlayer(*server, first, 0, 0);
    attachPlayer(*server, second, 1, 1);
    StatisticsManager::getSingleton()->createFactionStatistics(0, L"mine", 0);
    match->getStatistics()->enabled = true;
    match->getStatistics()->registerFactions();
    // A structure one step from completion, and a builder.
    auto* structure = new DeepSpaceStructure(650, 0, EAST, Ogre::Vector3::ZERO, &outpost, 0.75f);
    match->addSpaceUnit(structure, false);
    server->tracker().track(650);
    holdOutpost();
    addBuilder(700, UNITCOMMAND_BUILD_STRUCTURE, &outpost);
    server->putPhase(PHASE_STRATEGY_PRE_UPDATE);

    server->runEndRound();
    // The research is a local object, so the faction must let go of it before the test ends and
    // the fixture tears the match down.
    mine.actualResearch = nullptr;

    // Only the relative order counts; other events may stand between these. Where a text occurs
    // more than once, its last occurrence is the one compared.
    const std::vector<std::string> chain = {"132 u650", "140 u700 1", "193", "194 f0", "194 f1",
                                            "189 f2", "198 c0 f0", "199 c0", "close"};
    // Starting at -1 also catches a missing step: lastIndexOf() gives -1 for it, which is never
    // greater than the previous position.
    long previous = -1;
    for (const std::string& step : chain) {
        const long at = lastIndexOf(events, step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    // No participant was attached for faction 2, so this message does not go out for it.
    EXPECT_EQ(lastIndexOf(events, "194 f2"), -1);
    // The round was counted before the send, and the manager's counts start again after it.
    ASSERT_NE(network->lastSent, nullptr);
    EXPECT_EQ(network->lastSent->playedRounds, 1);
    EXPECT_EQ(StatisticsManager::getSingleton()->getFactionStatistics(0, false)->playedRounds, 0);
    // The match's own statistics count the round for all three factions, including the one without
    // a participant, and the send does not reset them.
    for (int32_t faction : {0, 1, 2})
        EXPECT_EQ(match->getFaction(faction)->getStatistics()->playedRounds, 1) << faction;
    // The structure began the round at 0.75, and once completed it is no longer tracked.
    EXPECT_TRUE(server->tracker().getTracked().count(650) == 0);
    // The counter was set to 3 above, and one round adds one.
    EXPECT_EQ(mine.guildsAccessCounter[1], 4);
    EXPECT_TRUE(autosaveExists("skirmish\\autosave.xml"));
}

TEST_F(EndRoundTest, TheAutosaveNameFollowsTheCampaignAndScenario)
{
    struct NameCase {
        std::string campaign;
        std::string scenario;
        std::string expected;
    };
    // The text "null" stands for no campaign or no scenario and drops that folder, while an empty
    // text is refused. So are "..", and names holding a slash, a backslash or a colon, since
    // either part becomes a folder of the path.
    const NameCase cases[] = {
        {"null", "null", "skirmish\\autosave.xml"},
        {"Dawn", "m01", "missions\\Dawn\\m01\\autosave.xml"},
        {"Dawn", "null", "missions\\Dawn\\autosave.xml"},
        {"null", "m01", "missions\\m01\\autosave.xml"},
        {"", "null", ""},
        {"null", "", ""},
        {"..", "m01", ""},
        {"Dawn", "..\\..\\x", ""},
        {"a/b", "null", ""},
        {"a\\b", "null", ""},
        {"C:", "null", ""},
        {"/abs", "null", ""},
        {"Dawn", "m:1", ""},
    };
    int refused = 0;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.campaign + " / " + c.scenario);
        EXPECT_EQ(RoundServer::autosaveName(c.campaign, c.scenario), c.expected);
        // Counted from the table, so the log check follows when cases are added: nine of the
        // thirteen are refused now, each with one log line.
        refused += c.expected.empty() ? 1 : 0;
    }
    EXPECT_EQ(logCount("autosave skipped"), refused);
}

// Runs two rounds in the same mission, changing only the campaign's name between them.
TEST_F(EndRoundTest, TheRoundIsSavedUnderTheCurrentMissionOrNotAtAllForAnUnsafeName)
{
    Campaign campaign{"Dawn"};
    MissionManager::getSingleton()->currentCampaign = &campaign;
    startMission("m01", PHASE_STRATEGY_PRE_REFRESH);
    server->runEndRound();
    EXPECT_TRUE(autosaveExists("missions\\Dawn\\m01\\autosave.xml"));

    Campaign hostile{".."};
    // The mission is still m01, so the unchecked name would be missions\..\m01\autosave.xml, which
    // resolves to m01\autosave.xml outside the missions folder. The checks below look for exactly
    // that.
    MissionManager::getSingleton()->currentCampaign = &hostile;
    server->runEndRound();
    // The first round saved normally, so the single line belongs to this second one.
    EXPECT_EQ(logCount("autosave skipped"), 1);
    EXPECT_FALSE(autosaveExists("m01\\autosave.xml"));
    // Looks at the disk without saveGamePath() and for the folder itself, so a folder created
    // without a file in it would show as well.
    EXPECT_FALSE(std::filesystem::exists(profile.path() + "/Documents/My Games/Halcyrex Studios/Vardane Reach/m01"));
}

// Sets up three participants that differ in what they may receive: a human with full records, a
// human whose faction has no match statistics, and a computer. The tests then run only the
// statistics step of the round.
class StatisticsSendTest : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        StatisticsManager::replaceSingleton(new RecordingStatistics(events));
        players.push_back(std::make_unique<RecordingPlayer>(false));
        players.push_back(std::make_unique<RecordingPlayer>(false));
        players.push_back(std::make_unique<RecordingPlayer>(false, 1));
        // The same number serves as player index, client and faction, so client 2 plays faction 2.
        for (int id : {0, 1, 2})
            attachPlayer(*server, *players[id], id, id);
        StatisticsManager::getSingleton()->createFactionStatistics(0, L"zero", 0);
        StatisticsManager::getSingleton()->createFactionStatistics(2, L"two", 1);
        // Faction 1 keeps no match statistics.
        Faction& other = *match->getFaction(1);
        // Set to null straight after the delete, so that the send finds no statistics instead of
        // following a freed pointer.
        delete other.statistics;
        other.statistics = nullptr;
        // The key pairs go in unsorted on purpose: the send is expected to list them as 1 2, 3 4,
        // 3 5. Two of them share the first key 3.
        for (int32_t faction : {0, 1, 2})
            for (auto keys : {std::make_pair(3, 5), std::make_pair(1, 2), std::make_pair(3, 4)})
                match->getFaction(faction)->setBattleStatistics(
                    std::make_shared<FactionStatistics>(faction, L"", 99), keys.first, keys.second);
    }

    // The participants leave before the server goes.
    void TearDown() override
    {
        players.clear();
        RoundTest::TearDown();
    }

    Faction& mine() { return *match->getFaction(0); }

    std::vector<std::string> events;
    // Clients 0 and 1 are humans of factions 0 and 1, client 2 the computer of faction 2.
    std::vector<std::unique_ptr<RecordingPlayer>> players;
};

TEST_F(StatisticsSendTest, HumanParticipantsGetTheirRecordsAndTheEntriesAreEmptied)
{
    // The full list of sends is compared, so one message too many for client 1 or 2 fails as well.
    server->runStatistics();
    // Faction 1 has no match statistics and the computer is no human: only client 0 hears anything.
    EXPECT_EQ(network->sends, (std::vector<std::string>{"198 c0 f0", "199 c0", "200 c0 1 2", "200 c0 3 4",
                                                        "200 c0 3 5"}));
    // The battle entries are emptied for all three factions, also for the two that were sent
    // nothing.
    for (int32_t faction : {0, 1, 2})
        EXPECT_TRUE(match->getFaction(faction)->battleStatistics.empty());
    // The network is not given this list here, so it holds only what the statistics recorder
    // noted: one close.
    EXPECT_EQ(events, std::vector<std::string>{"close"});
}

// One colony is counted once and sent twice. The first send carries 1 and resets the manager's
// record, the second carries 0, and the faction's match statistics keep their 1 throughout.
TEST_F(StatisticsSendTest, ASecondSendWithoutAnEventBetweenSendsZeroCountsAndTheTotalsStay)
{
    match->getStatistics()->enabled = true;
    match->getStatistics()->registerFactions();
    match->getStatistics()->updateStatConstructedColonies(0);
    // The battle table holds the manager's own record: the send lets go of it without freeing it.
    std::shared_ptr<FactionStatistics> shared = StatisticsManager::getSingleton()->shareFactionStatistics(0);
    mine().setBattleStatistics(shared, 9, 0);
    server->runStatistics();
    ASSERT_NE(network->lastSent, nullptr);
    EXPECT_EQ(network->lastSent->constructedColonies, 1);
    // The record is reset in place: the manager still hands out the same object, now with its
    // counts at zero.
    EXPECT_EQ(StatisticsManager::getSingleton()->getFactionStatistics(0, false), shared.get());
    EXPECT_EQ(shared->constructedColonies, 0);
    server->runStatistics();
    EXPECT_EQ(network->lastSent->constructedColonies, 0);
    // The reset clears counts only; the faction's name is still there for the second send.
    EXPECT_EQ(network->lastSent->factionName, L"zero");
    EXPECT_EQ(mine().getStatistics()->constructedColonies, 1);
}

TEST_F(StatisticsSendTest, WithoutAFrontEndNothingIsSentOrEmptied)
{
    server->setNetwork(nullptr);
    server->runStatistics();
    // Three entries were stored, but the table is keyed by the first number, 1 and 3, with 3
    // holding both 4 and 5, so its size is 2.
    EXPECT_EQ(mine().battleStatistics.size(), 2u);
    // Without a network the step does not reach the close either, so the counts stay for a later
    // send.
    EXPECT_TRUE(events.empty());
}

// Mining and repair code finds the match through process-wide services, which are present only
// between the server's set-up and its end.
TEST_F(RoundTest, MinersAndRepairModulesReachTheServersMatchUntilTheServerGoes)
{
    server->runInitServices();
    ASSERT_NE(MiningServices::get(), nullptr);
    ASSERT_NE(RepairServices::get(), nullptr);
    EXPECT_EQ(MiningServices::get()->getServerGameData(), match);
    EXPECT_EQ(RepairServices::get()->getServerGameData(), match);
    // Destroying the server has to withdraw both services; a pointer left behind would lead later
    // callers to a server that no longer exists.
    server.reset();
    EXPECT_EQ(MiningServices::get(), nullptr);
    EXPECT_EQ(RepairServices::get(), nullptr);
}
