// The fleet spawner against a server's match: intervals by round and by time, the strength of the relative
// types, the log lines of failed attempts, and the orders that send a spawned fleet on its way.
#include "fleetspawning/SpawnWorld.h"

#include "gamedata/FleetSpawnObject.h"
#include "gamedata/UnitCommand.h"

// Gives the computer faction a single layout of strength 60, so the make-up of a spawned fleet
// follows from the strength alone.
class FleetSpawningTest : public SpawnWorld {
protected:
    void SetUp() override
    {
        SpawnWorld::SetUp();
        addLayout(COMPUTER_FACTION, "spawner_raiders", 60.0f);
    }

    // A point of the computer faction in system 1 that spawns 120 strength of "raiders"; the system owns it.
    FleetSpawnObject* addSpawnPoint(int32_t id = 1)
    {
        auto* point = new FleetSpawnObject(id, COMPUTER_FACTION);
        point->alias = L"raid" + std::to_wstring(id);
        point->starsystemID = 1;
        point->position = Ogre::Vector3(10, 0, 0);
        // With at most 100 per ship the layout of 60 is taken twice, 60 + 60 = 120. The tests
        // below that expect two ships and "n2" in the orders depend on these numbers.
        point->strength = 120;
        point->maxStrengthPerShip = 100;
        // The spawner puts "spawner_" in front of this name, so it finds the layout added in SetUp
        // under "spawner_raiders".
        point->layoutCategoryName = "raiders";
        systems[0]->addFleetSpawnObject(point);
        return point;
    }
    size_t fleetCount() const { return match->getFaction(COMPUTER_FACTION)->fleets.size(); }
    FleetSpawnManager& manager() { return *FleetSpawnManager::getSingleton(); }
    // The command types in queue order; the tests below use 2 for a jump and 1 for a move.
    std::vector<int32_t> queueOf(const SpaceUnit& unit) const
    {
        std::vector<int32_t> kinds;
        for (const UnitCommand& command : unit.getCommands())
            kinds.push_back(command.type);
        return kinds;
    }
    // Returns null for no fleet and also for several, so the callers' null check covers both.
    SpaceshipFleet* onlyFleet() const
    {
        const auto& fleets = match->getFaction(COMPUTER_FACTION)->fleets;
        return fleets.size() == 1 ? fleets.begin()->second : nullptr;
    }
};

// The first update spawns at once, in round 5. Rounds 6 and 7 are only 1 and 2 rounds further, and
// in round 8 the difference 8 - 5 = 3 reaches the interval, which gives the counts 1, 1, 1, 2.
TEST_F(FleetSpawningTest, ARoundIntervalSpawnsOnceTheRoundsHaveMovedOn)
{
    FleetSpawnObject* point = addSpawnPoint();
    point->spawnIntervallRounds = true;
    point->spawnIntervall = 3;
    match->round = 5;
    manager().registerSpawnObject(point);
    std::vector<size_t> counts;
    for (int32_t round = 5; round <= 8; ++round) {
        match->round = round;
        manager().update(0.016f);
        counts.push_back(fleetCount());
    }
    EXPECT_EQ((std::vector<size_t>{1, 1, 1, 2}), counts);
    // For an interval in rounds, cur holds the round of the last spawn, here moved from 5 to 8.
    EXPECT_EQ(8, manager().getActiveTable().at(1).cur);
    // One line for each of the two spawns, so the waiting rounds log no attempt. The alias follows
    // the text without a space.
    EXPECT_EQ(2, countLines("logMission.txt", "try spawnSpaceshipsraid1"));
}

// 700 frames of 0.016 seconds make 11.2 seconds: one whole interval of 10 and a remainder of 1.2.
// Unlike an interval in rounds, a timed one doesn't spawn at the start, or there would be two
// fleets.
TEST_F(FleetSpawningTest, ATimeIntervalSpawnsPerWholeIntervalAndKeepsTheRemainder)
{
    FleetSpawnObject* point = addSpawnPoint();
    point->spawnIntervall = 10;
    manager().registerSpawnObject(point);
    for (int frame = 0; frame < 700; ++frame)
        manager().update(0.016f);
    EXPECT_EQ(1u, fleetCount());
    const FleetSpawnManager::ActiveEntry& entry = manager().getActiveTable().at(1);
    // The tolerance allows for the rounding error of 700 float additions.
    EXPECT_NEAR(1.2f, entry.elapsed, 0.05f);
    EXPECT_EQ(1, entry.cur);
}

// An interval of 0 is treated as one second, so a single update of 2.5 seconds holds two whole
// intervals and spawns two fleets in one call.
TEST_F(FleetSpawningTest, IntervalsBelowOneCountAsOne)
{
    FleetSpawnObject* point = addSpawnPoint();
    point->spawnIntervall = 0;
    manager().registerSpawnObject(point);
    // Checked before the first update: the warning comes from registering the point, not from
    // spawning.
    EXPECT_EQ(1, countLines("logMission.txt", "FleetSpawnobject 'raid1' has an invalid interval, using 1"));
    manager().update(2.5f);
    EXPECT_EQ(2u, fleetCount());
}

// An interval of one round would spawn on the first update, so zero fleets here comes from the
// removed services. Both ways in are tried, the update and the direct spawn.
TEST_F(FleetSpawningTest, NothingSpawnsWithoutTheServersServices)
{
    FleetSpawnObject* point = addSpawnPoint();
    point->spawnIntervallRounds = true;
    point->spawnIntervall = 1;
    manager().registerSpawnObject(point);
    FleetSpawnServices::install(nullptr);
    manager().update(1.0f);
    manager().spawn(point);
    EXPECT_EQ(0u, fleetCount());
}

// The category is set on the spawn point and the line is the message expected in the mission log;
// the name only labels the test.
struct AttemptCase {
    const char* name;
    std::string category;
    std::string line;
};

class FailedAttempts : public FleetSpawningTest, public ::testing::WithParamInterface<AttemptCase> {};

// With an interval of one round, each of the three rounds makes one attempt. Three log lines show
// that a failure neither removes the entry nor silences later attempts.
TEST_P(FailedAttempts, EveryAttemptLogsAndSpawnsNothing)
{
    FleetSpawnObject* point = addSpawnPoint();
    point->layoutCategoryName = GetParam().category;
    point->spawnIntervallRounds = true;
    point->spawnIntervall = 1;
    manager().registerSpawnObject(point);
    for (int32_t round = 1; round <= 3; ++round) {
        match->round = round;
        manager().update(0.0f);
    }
    EXPECT_EQ(3, countLines("logMission.txt", GetParam().line));
    EXPECT_EQ(0u, fleetCount());
}

// An empty category has a message of its own; an unknown one is reported with the prefix that was
// used for the search.
const AttemptCase ATTEMPT_CASES[] = {
    {"NoCategory", "", "FleetSpawnobject 'raid1' has no layout category set"},
    {"UnknownCategory", "pirates", "FleetSpawnobject 'raid1' references an invalid layout category 'spawner_pirates'"},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Attempts, FailedAttempts, ::testing::ValuesIn(ATTEMPT_CASES),
                         [](const ::testing::TestParamInfo<AttemptCase>& info) { return info.param.name; });

// Type 1 measures all ships of the reference faction, type 2 only those in the spawn point's
// system. A referenceFaction of -1 stands for the local faction.
struct StrengthCase {
    const char* name;
    int32_t type;
    int32_t referenceFaction;
    std::string line;
    float expected;
};

class RelativeStrength : public FleetSpawningTest, public ::testing::WithParamInterface<StrengthCase> {};

// The strength of the point is a percentage for these types: 50 of the 1000 in all gives 500, and
// 50 of the 800 in system 1 gives 400. The calculation is called directly, so no fleet is spawned.
TEST_P(RelativeStrength, MeasuresTheReferenceFactionsShips)
{
    const StrengthCase& c = GetParam();
    // 1000 in all: 800 in system 1, 200 in system 2.
    const SpaceshipLayout* layout = addLayout(HUMAN_FACTION, "fleet", 100.0f);
    // Ships 0 to 7 go to system 1 and ships 8 and 9 to system 2, each with strength 100.
    for (int k = 0; k < 10; ++k)
        addShip(HUMAN_FACTION, k < 8 ? 1 : 2, *layout);
    FleetSpawnObject* point = addSpawnPoint();
    point->strengthType = c.type;
    point->strength = 50;
    point->strengthFactionID = c.referenceFaction;
    // Needed for the case with -1, which must give the same 500 as naming the human faction.
    LocalFaction::setSource([] { return HUMAN_FACTION; });
    EXPECT_FLOAT_EQ(c.expected, FleetSpawning::computeStrength(*point, *match));
    EXPECT_EQ(1, countLines("logMission.txt", c.line));
}

// The second case compares only the end of the line. Faction 9 isn't in the match and has to give
// strength 0 with a message.
const StrengthCase STRENGTH_CASES[] = {
    {"AllShips", 1, 0, "FleetSpawning relative to all enemy units, rel. strength:50, FleetSpawnStrength:500", 500},
    {"TheLocalPlayersShips", 1, -1, ", FleetSpawnStrength:500", 500},
    {"ShipsInTheStarsystem", 2, 0,
     "FleetSpawning relative to enemy units in Starsystem, rel. strength:50, FleetSpawnStrength:400", 400},
    {"AMissingFactionMeasuresNothing", 1, 9, "FleetSpawnobject 'raid1' measures the missing faction 9, strength 0", 0},
};

INSTANTIATE_TEST_SUITE_P(Strengths, RelativeStrength, ::testing::ValuesIn(STRENGTH_CASES),
                         [](const ::testing::TestParamInfo<StrengthCase>& info) { return info.param.name; });

// The expected text "k1 q0 t-1 n2" is one move order without a target object, for two ships. The
// first order of a fleet has q0, those that follow it q1.
TEST_F(FleetSpawningTest, ADestinationInTheSpawnSystemIsOneMoveOrder)
{
    addMarker(L"rally", 1, Ogre::Vector3(500, 0, 0));
    FleetSpawnObject* point = addSpawnPoint();
    point->destinationAlias = L"rally";
    // Two battles run, in systems 1 and 2, to show that the new ships enter only the one in their
    // own system.
    BattleRecord* here = server->addRunningBattle(4, 1);
    BattleRecord* elsewhere = server->addRunningBattle(5, 2);
    manager().spawn(point);
    SpaceshipFleet* fleet = onlyFleet();
    ASSERT_NE(nullptr, fleet);
    const std::vector<Spaceship*> ships = shipsOf(*fleet);
    ASSERT_EQ(2u, ships.size());
    EXPECT_EQ(std::vector<std::string>{"k1 q0 t-1 n2"}, services->orders);
    for (const Spaceship* ship : ships) {
        // The server's group placement spreads the ships around the destination.
        EXPECT_LT(ship->destination.distance(Ogre::Vector3(500, 0, 0)), 100.0f);
        EXPECT_FALSE(ship->stopping);
        EXPECT_EQ(1u, here->physics->units.count(ship->id)) << "in the battle of its system";
        EXPECT_EQ(0u, elsewhere->physics->units.count(ship->id));
    }
    ASSERT_FALSE(network->orders.empty());
    // A find result of 0 means that the text sent to the network starts with this order.
    EXPECT_EQ(0u, network->orders[0].find("k1 q0 t-1"));
}

// The target lies in system 3 and is reached through system 2, so two jumps with the gates of
// systems 1 and 2 come before the move.
TEST_F(FleetSpawningTest, ADestinationTwoLanesAwayQueuesBothJumpsThenTheMove)
{
    addMarker(L"target", 3, Ogre::Vector3(0, 0, 700));
    // The route is searched among explored systems; without this line the fleet would stay where
    // it is, as the last test shows.
    match->getFaction(COMPUTER_FACTION)->exploredStarsystems = {1, 2, 3};
    FleetSpawnObject* point = addSpawnPoint();
    point->destinationAlias = L"target";
    manager().spawn(point);
    SpaceshipFleet* fleet = onlyFleet();
    ASSERT_NE(nullptr, fleet);
    const std::vector<Spaceship*> ships = shipsOf(*fleet);
    ASSERT_FALSE(ships.empty());
    EXPECT_EQ((std::vector<std::string>{"k2 q0 t" + std::to_string(gateTowards(1, 7)) + " n2",
                                        "k2 q1 t" + std::to_string(gateTowards(2, 8)) + " n2", "k1 q1 t-1 n2"}),
              services->orders);
    // The orders sent are not enough: each ship's own queue must also hold exactly two jumps and
    // end with the move. Other commands in the queue are tolerated.
    for (const Spaceship* ship : ships) {
        const std::vector<int32_t> queue = queueOf(*ship);
        // Has to stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(queue.empty()) << ship->id;
        EXPECT_EQ(1, queue.back()) << ship->id;
        EXPECT_EQ(2, static_cast<int>(std::count(queue.begin(), queue.end(), 2))) << ship->id;
    }
}

// The shortest route with a jump. The move must be added behind the jump, so its order has q1; if
// it replaced the queue, the count of jumps below would be 0.
TEST_F(FleetSpawningTest, ADestinationOneLaneAwayKeepsTheJumpAheadOfTheMove)
{
    addMarker(L"target", 2, Ogre::Vector3(0, 0, 700));
    match->getFaction(COMPUTER_FACTION)->exploredStarsystems = {1, 2};
    FleetSpawnObject* point = addSpawnPoint();
    point->destinationAlias = L"target";
    manager().spawn(point);
    SpaceshipFleet* fleet = onlyFleet();
    ASSERT_NE(nullptr, fleet);
    const std::vector<Spaceship*> ships = shipsOf(*fleet);
    ASSERT_FALSE(ships.empty());
    EXPECT_EQ((std::vector<std::string>{"k2 q0 t" + std::to_string(gateTowards(1, 7)) + " n2", "k1 q1 t-1 n2"}),
              services->orders);
    for (const Spaceship* ship : ships) {
        const std::vector<int32_t> queue = queueOf(*ship);
        ASSERT_FALSE(queue.empty()) << ship->id;
        EXPECT_EQ(1, queue.back()) << ship->id;
        EXPECT_EQ(1, static_cast<int>(std::count(queue.begin(), queue.end(), 2))) << ship->id << " keeps its jump";
    }
}

// The marker names a system that the match doesn't have. The fleet is spawned all the same and
// only its orders are left out.
TEST_F(FleetSpawningTest, AnUnknownDestinationSystemSendsNothing)
{
    addMarker(L"nowhere", 42, Ogre::Vector3::ZERO);
    FleetSpawnObject* point = addSpawnPoint();
    point->destinationAlias = L"nowhere";
    manager().spawn(point);
    EXPECT_EQ(1, countLines("logMission.txt", "ERROR: SpawnSpaceships: unknown Starsystem 42"));
    EXPECT_TRUE(services->orders.empty());
    EXPECT_EQ(1u, fleetCount());
}

// The same target as in the test with two lanes, but the explored systems are not filled, so no
// route is found. This message goes to log.txt, not to the mission log.
TEST_F(FleetSpawningTest, AFactionWithoutAUsableLaneToTheDestinationStays)
{
    addMarker(L"target", 3, Ogre::Vector3(0, 0, 700));
    FleetSpawnObject* point = addSpawnPoint();
    point->destinationAlias = L"target";
    manager().spawn(point);
    EXPECT_EQ(1, countLines("log.txt", "unknown way to Starsystem 3 for faction1"));
    EXPECT_TRUE(services->orders.empty());
    EXPECT_EQ(1u, fleetCount());
}
