// The movement inside the star systems and the battles it leads to: small matches of ships placed by hand in
// two star systems joined by one lane, each run through one detection and checked for the battles recorded,
// the passes, the sightings, where the units end and what is left of their orders, and the unit sends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/MessageReceiver.h"
#include "core/PairNotification.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/BattleRecord.h"
#include "server/ServerTestSupport.h"
#include "ships/Spaceship.h"
#include "statistics/StatisticsManager.h"

namespace {

constexpr int32_t HOME = 1;       // at the map's origin
constexpr int32_t NEIGHBOUR = 2;  // joined to HOME by LANE
constexpr int32_t LANE = 5;
// The gates are units of the match like the ships, so ship ids must stay clear of 900 and 901. The
// matches below use 1 to 60, 100 to 159 and 1000 to 1399; 777, 950 and 951 serve as gate ids that
// no gate has.
constexpr int32_t HOME_GATE = 900;       // HOME's gate onto LANE
constexpr int32_t NEIGHBOUR_GATE = 901;  // NEIGHBOUR's gate onto LANE
const Ogre::Vector3 GATE_AT(0, 0, 100);
const Ogre::Vector3 NEIGHBOUR_ON_MAP(30, 0, 40);
// Stands in move targets and in a sensor radius. It compares unequal even to itself, so a plain
// distance check against it can neither confirm nor rule out an arrival.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The players: factions 0 and 1 have one each, faction 2 has none.
constexpr int32_t NEUTRAL = 2;

// Filled by position in the helpers below. Only a jump sets targetId, to the gate's id; the other
// orders keep -1.
struct Order {
    int32_t type;
    Ogre::Vector3 target;
    int32_t targetId = -1;
};

// The tables fill this by position, so a new field belongs at the end with a default, or the
// existing rows shift. sensors becomes the ship's sensorRadius, and orders are queued in the
// sequence given.
struct ShipSpec {
    int32_t id;
    int32_t faction;
    Ogre::Vector3 at;
    float sensors;
    std::vector<Order> orders;
    int32_t type = SPACEUNIT_SPACESHIP;
    int32_t system = HOME;
};

// What one unit must look like after the detection. The defaults describe a unit still in HOME, so
// a row names a location only when the unit left it or when a face follows. Without a face the
// direction goes unchecked.
struct UnitOutcome {
    int32_t id;
    Ogre::Vector3 position;
    size_t ordersLeft;
    int32_t locationType = LOCATION_STARSYSTEM;
    int32_t locationId = HOME;
    std::optional<Ogre::Vector3> face = std::nullopt;
};

using BattleList = std::vector<std::pair<int32_t, std::vector<int32_t>>>;  // star system, factions
using SightingSet = std::set<std::pair<int32_t, int32_t>>;               // observer, observed

// One row of the table: the set-up first, then the results. battles is compared as a list, so its
// order counts, while sightings, states and routes are sets. Ships without an entry in outcomes
// are placed but their end state is not compared; logged names lines that must appear and does not
// rule out further ones.
struct DetectionCase {
    std::string name;
    int32_t status;  // between factions 0 and 1
    std::vector<ShipSpec> ships;
    BattleList battles;
    int64_t passes;
    SightingSet sightings;
    std::vector<UnitOutcome> outcomes;
    std::set<int32_t> states;
    std::set<int32_t> routes;
    std::vector<std::string> logged = {};
};

Order move(const Ogre::Vector3& to) { return {UNITCOMMAND_MOVE, to}; }
// The gate travels as the target id and the place to walk to as the target. The two are
// independent, so a row can name a gate that does not exist at a place the unit reaches.
Order jump(int32_t gate, const Ogre::Vector3& at) { return {UNITCOMMAND_JUMP, at, gate}; }
Order wait() { return {UNITCOMMAND_WAIT, Ogre::Vector3::ZERO}; }
Order defend() { return {UNITCOMMAND_DEFEND, Ogre::Vector3::ZERO}; }

// 143 and 142 by unit; every other send is the recording front end's.
class DetectionNetwork : public RecordingNetwork {
public:
    void sendUnitState(const SpaceUnit& unit) override { states.push_back(unit.id); }
    void sendUnitRoute(const SpaceUnit& unit) override { routes.push_back(unit.id); }

    std::vector<int32_t> states;
    std::vector<int32_t> routes;
};

// Collects the sightings as a set, so neither their order nor a repeat shows here. Whatever is not
// a pair notification of the expected type on channel 1 counts as a stray, and the table demands
// zero strays.
class SightingRecorder : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        auto* sighting = dynamic_cast<PairNotification*>(&message);
        if (sighting && message.typeId == MSG_PAIR_NOTIFICATION && message.channel == 1)
            pairs.emplace(sighting->partyA, sighting->partyB);
        else
            ++strays;
        return false;
    }

    SightingSet pairs;
    int strays = 0;
};

// Brings members of Server into public reach, so a test can run one detection or one lane entry
// directly, without a whole turn, and read the counters it leaves.
class DetectionServer : public Server {
public:
    using Server::Server;
    using Server::detectBattles;
    using Server::detectionPasses;
    using Server::detectionSightTests;
    using Server::detectionDistanceTests;
    using Server::enterStarlane;
};

// Hands the new system to the galaxy and returns the same pointer, so the caller can go on to
// attach lanes and gates. The match must have its galaxy by then.
Starsystem* addSystem(GameData& match, int32_t id, const Ogre::Vector3& onMap)
{
    auto* system = new Starsystem(&match, id, L"system " + std::to_wstring(id));
    system->position = onMap;
    match.getGalaxy()->addStarsystem(system);
    return system;
}

// Registers the same gate object twice: in the system's own list and among the match's units. Both
// gates lead onto LANE, whichever system they stand in.
void addGate(GameData& match, Starsystem& system, int32_t id, const Ogre::Vector3& at)
{
    auto* gate = new Stargate(SpaceUnit(id, SPACEUNIT_STARGATE, -1, system.id, LOCATION_STARSYSTEM, at), LANE,
                              "Stargate/01");
    system.stargates.push_back(gate);
    match.addSpaceUnit(gate, false);
}

// Factions 0, 1 and 2 in a galaxy of HOME and NEIGHBOUR joined by LANE, one gate at each end.
GameData* makeGalaxyMatch()
{
    auto* match = new GameData("Server");
    for (int32_t id : {0, 1, NEUTRAL}) {
        auto* faction = new Faction(match);
        faction->id = id;
        match->addFaction(faction);
    }
    // Has to precede addSystem and addStarlane, which reach the galaxy through the match.
    match->setGalaxy(new GalaxyData(match));
    Starsystem* home = addSystem(*match, HOME, Ogre::Vector3::ZERO);
    Starsystem* neighbour = addSystem(*match, NEIGHBOUR, NEIGHBOUR_ON_MAP);
    auto* lane = new Starlane(LANE, HOME, NEIGHBOUR);
    match->getGalaxy()->addStarlane(lane);
    // Both systems share the one lane object under the same key; its two ends tell a unit which
    // way it is heading.
    home->starlanes[LANE] = lane;
    neighbour->starlanes[LANE] = lane;
    addGate(*match, *home, HOME_GATE, GATE_AT);
    addGate(*match, *neighbour, NEIGHBOUR_GATE, Ogre::Vector3(0, 0, -100));
    return match;
}

class BattleDetectionTest : public ::testing::Test {
protected:
    // Also called by hand after TearDown in the tests that run several matches, so it must build
    // everything anew and rely on nothing from the round before.
    void SetUp() override
    {
        // The managers are shared by the whole process. Dropping them here as well as in TearDown
        // keeps a mission or statistics of an earlier test out of this match.
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        // logged() searches the whole file, so a line left by an earlier row of a table could
        // otherwise satisfy a later one.
        clearLogFiles();
        server = std::make_unique<DetectionServer>(makeGalaxyMatch(), false);
        // The plain pointer is kept for reading the recorded ids; the fixture itself does not
        // delete the object.
        network = new DetectionNetwork();
        server->setNetwork(network);
        first = std::make_unique<RecordingPlayer>();
        second = std::make_unique<RecordingPlayer>();
        attachPlayer(*server, *first, 10, 0);
        attachPlayer(*server, *second, 11, 1);
        sightings = std::make_unique<SightingRecorder>();
        server->sightingSource.addReceiver(sightings.get(), false);
        // Faction 2 is at war with both others from the start, so when it takes no part in a
        // battle the reason is its missing player and not peace. The terms between 0 and 1 are
        // left to the tests.
        match().setDiplomacyStatus(0, NEUTRAL, DIPLOMACY_WAR);
        match().setDiplomacyStatus(1, NEUTRAL, DIPLOMACY_WAR);
    }
    void TearDown() override
    {
        // A participant unhooks itself from its server as it goes, so it goes first.
        first.reset();
        second.reset();
        sightings.reset();
        server.reset();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }

    GameData& match() { return *server->getGameData(); }
    Starsystem& system(int32_t id) { return *match().getGalaxy()->getStarsystem(id); }

    // Builds the ship, queues its orders and adds it to the match, where a refused unit fails the
    // test. The returned pointer is the match's own unit, so a test can adjust it before the
    // detection runs.
    Spaceship* place(const ShipSpec& spec)
    {
        auto* ship = new Spaceship(spec.id, spec.type, spec.faction, spec.system, spec.at, nullptr);
        ship->sensorRadius = spec.sensors;
        // Sets every bit, so no order type is masked out and the outcome depends on the order
        // itself.
        ship->commandMask = ~0u;
        for (const Order& order : spec.orders)
            ship->addCommand(order.type, order.targetId, order.target, 0, false);
        EXPECT_TRUE(match().addSpaceUnit(ship, false));
        return ship;
    }

    // Keeps the order in which the server holds its battles, which is why the expected lists name
    // HOME before NEIGHBOUR.
    BattleList battles() const
    {
        BattleList list;
        for (const auto& entry : server->getBattles())
            list.emplace_back(entry.second->starsystemId, entry.second->factions);
        return list;
    }

    // Looks for a part of a line, so whatever the logger writes around the message does not
    // matter.
    static bool logged(const std::string& line)
    {
        for (const std::string& entry : TempProfile::logLines("logNetwork.txt"))
            if (entry.find(line) != std::string::npos)
                return true;
        return false;
    }

    // Declared ahead of the server and therefore destroyed after it, so the profile is still there
    // while the server shuts down.
    TempProfile profile{true};
    // A fresh set for every match of a table; the server is declared first, so it goes last.
    std::unique_ptr<DetectionServer> server;
    std::unique_ptr<RecordingPlayer> first;
    std::unique_ptr<RecordingPlayer> second;
    std::unique_ptr<SightingRecorder> sightings;
    DetectionNetwork* network = nullptr;
};

// A walking unit covers one length unit a pass, and a last pass that moves nobody ends the search.
// Fleets 100 apart with sensors of 10 are still walking after 45 passes at exactly 10 apart; after
// 46 they stand at 46 and 54, and pass 47 finds the sighting. The move to a target that is not a
// number costs a pass of its own: one to drop it, three to walk to 3 and an idle one make 5. At
// 1e9 neighbouring floats lie 64 apart, so a step of 1 rounds back to the start.
const std::vector<DetectionCase> CASES = {
    {"hostile fleets without move orders: one pass, mutual sighting, one battle, orders cleared",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 100, {defend()}}, {2, 0, {10, 0, 0}, 100, {}}, {3, 1, {50, 0, 0}, 100, {defend()}}},
     {{HOME, {0, 1}}},
     1,
     {{3, 1}, {1, 3}, {3, 2}, {2, 3}},
     {{1, {0, 0, 0}, 0}, {3, {50, 0, 0}, 0}},
     {},
     {1, 2, 3}},
    {"fleets closing in stop where they first see each other, not at their targets",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 10, {move({100, 0, 0})}}, {2, 1, {100, 0, 0}, 10, {move({0, 0, 0})}}},
     {{HOME, {0, 1}}},
     47,
     {{2, 1}, {1, 2}},
     {{1, {46, 0, 0}, 0}, {2, {54, 0, 0}, 0, LOCATION_STARSYSTEM, HOME, Ogre::Vector3(-1, 0, 0)}},
     {1, 2},
     {1, 2}},
    {"factions at peace see each other and keep their orders; a wait lasts one cycle",
     DIPLOMACY_CEASEFIRE,
     {{1, 0, {0, 0, 0}, 100, {defend()}}, {2, 1, {20, 0, 0}, 100, {wait(), defend()}}},
     {},
     1,
     {{2, 1}, {1, 2}},
     {{1, {0, 0, 0}, 1}, {2, {20, 0, 0}, 1}},
     {},
     {2}},
    {"a faction without a player takes no part: the other is alone",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 100, {move({0, 0, 30})}}, {7, NEUTRAL, {5, 0, 0}, 100, {move({5, 0, 50})}}},
     {},
     0,
     {},
     {{1, {0, 0, 30}, 0}, {7, {5, 0, 0}, 1}},
     {1},
     {1}},
    {"a lone faction's moves complete at once, whatever the distance, and its wait is dropped",
     DIPLOMACY_WAR,
     {{1, 1, {0, 0, 0}, 10, {move({1000, 0, 0}), move({1000, 0, 500}), wait(), move({0, 0, 0})}}},
     {},
     0,
     {},
     {{1, {1000, 0, 500}, 1, LOCATION_STARSYSTEM, HOME, Ogre::Vector3(0, 0, 1)}},
     {1},
     {1}},
    {"structures and deep-space structures are units of their faction's entry",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 1, {defend()}},
      {6, 0, {500, 0, 0}, 0, {defend()}, SPACEUNIT_DEEPSPACESTRUCTURE},
      {4, 1, {5, 0, 0}, 100, {}, SPACEUNIT_STRUCTURE}},
     {{HOME, {0, 1}}},
     1,
     {{4, 1}},
     {{1, {0, 0, 0}, 0}, {6, {500, 0, 0}, 0}},
     {},
     {1, 4, 6}},
    {"arriving jumps go onto their lane, the next unit of the entry in the same pass",
     DIPLOMACY_WAR,
     {{1, 0, GATE_AT + Ogre::Vector3(0, 0, -0.5f), 0,
       {jump(HOME_GATE, GATE_AT), jump(HOME_GATE, GATE_AT), move({1, 2, 3})}},
      {2, 0, GATE_AT + Ogre::Vector3(0.5f, 0, 0), 0, {jump(HOME_GATE, GATE_AT)}},
      {3, 1, {-500, 0, 0}, 0, {}}},
     {},
     2,
     {},
     {{1, Ogre::Vector3::ZERO, 1, LOCATION_STARLANE, LANE}, {2, Ogre::Vector3::ZERO, 0, LOCATION_STARLANE, LANE}},
     {1, 2},
     {1, 2}},
    {"a lone faction's jump enters its lane at once",
     DIPLOMACY_WAR,
     {{1, 1, {0, 0, 0}, 0, {jump(HOME_GATE, GATE_AT)}}},
     {},
     0,
     {},
     {{1, Ogre::Vector3::ZERO, 0, LOCATION_STARLANE, LANE}},
     {1},
     {1}},
    {"a jump to a gate the system lacks is dropped and the unit stays",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 0, {jump(777, {0, 0, 0.5f}), defend()}}, {2, 1, {-500, 0, 0}, 0, {}}},
     {},
     2,
     {},
     {{1, {0, 0, 0}, 1}},
     {1},
     {1},
     {"Server::enterStarlane: no stargate 777 leading out of star system 1 for unit 1"}},
    {"a target at 1e30 ends at the pass limit with its move still queued",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 0, {move({1e30f, 0, 0})}}, {2, 1, {0, 0, -50}, 0, {}}},
     {},
     Server::DETECTION_PASS_LIMIT,
     {},
     {{1, {static_cast<float>(Server::DETECTION_PASS_LIMIT), 0, 0}, 1}},
     {1},
     {},
     {"Server::detectBattles: pass limit reached in star system 1"}},
    {"a target that is not a number loses its move; the next one is walked",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 0, {move({NOT_A_NUMBER, 0, 0}), move({3, 0, 0})}}, {2, 1, {0, 0, -50}, 0, {}}},
     {},
     5,
     {},
     {{1, {3, 0, 0}, 0}},
     {1},
     {1},
     {"Server::detectBattles: invalid move target for unit 1"}},
    {"a lone faction's move that is not a number is dropped, the next one carried out",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 0, {move({0, NOT_A_NUMBER, 0}), move({0, 0, 7})}}},
     {},
     0,
     {},
     {{1, {0, 0, 7}, 0}},
     {1},
     {1},
     {"Server::detectBattles: invalid move target for unit 1"}},
    {"a step too small to change the float position drops the move",
     DIPLOMACY_WAR,
     {{1, 0, {1e9f, 0, 0}, 0, {move({0, 0, 0})}}, {2, 1, {0, 0, -50}, 0, {}}},
     {},
     2,
     {},
     {{1, {1e9f, 0, 0}, 0}},
     {1},
     {1}},
    {"each star system fights its own battle",
     DIPLOMACY_WAR,
     {{1, 0, {0, 0, 0}, 100, {}},
      {2, 1, {5, 0, 0}, 100, {}},
      {3, 0, {0, 0, 0}, 100, {}, SPACEUNIT_SPACESHIP, NEIGHBOUR},
      {4, 1, {5, 0, 0}, 0, {}, SPACEUNIT_SPACESHIP, NEIGHBOUR}},
     {{HOME, {0, 1}}, {NEIGHBOUR, {0, 1}}},
     2,
     {{2, 1}, {1, 2}, {3, 4}},
     {},
     {},
     {1, 2, 3, 4}},
};

TEST_F(BattleDetectionTest, ResolvesEachMatch)
{
    for (const DetectionCase& c : CASES) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so tearing down first keeps the calls
        // paired; the TearDown after the last row is the framework's.
        TearDown();
        SetUp();
        match().setDiplomacyStatus(0, 1, c.status);
        for (const ShipSpec& spec : c.ships)
            place(spec);

        server->detectBattles();

        EXPECT_EQ(c.battles, battles());
        // The counter adds up over the star systems: two systems with one pass each give 2. A
        // faction alone in its system needs no pass, hence the rows with 0.
        EXPECT_EQ(c.passes, server->detectionPasses);
        EXPECT_EQ(c.sightings, sightings->pairs);
        EXPECT_EQ(0, sightings->strays);
        for (const UnitOutcome& expected : c.outcomes) {
            SCOPED_TRACE("unit " + std::to_string(expected.id));
            const SpaceUnit* unit = match().getSpaceUnit(expected.id);
            // A missing unit ends the whole test here, since the lines below read through the
            // pointer.
            ASSERT_NE(nullptr, unit);
            // An exact comparison, which holds because the rows use whole steps along one axis,
            // and floats represent those positions exactly.
            EXPECT_EQ(expected.position, unit->position);
            // A battle clears the orders of its units, and a completed, dropped or used-up order
            // is gone too; what remains is what the unit still has to do.
            EXPECT_EQ(expected.ordersLeft, unit->getCommands().size());
            EXPECT_EQ(expected.locationType, unit->locationType);
            EXPECT_EQ(expected.locationId, unit->locationID);
            if (expected.face) {
                EXPECT_EQ(*expected.face, unit->face);
            }
        }
        // As sets, the sends may come in whatever order; the size compared next exposes a unit
        // sent twice, which the set alone would swallow.
        EXPECT_EQ(c.states, std::set<int32_t>(network->states.begin(), network->states.end()));
        EXPECT_EQ(c.states.size(), network->states.size()) << "a unit's state was sent twice";
        // In a battle the route goes out even for a unit that had no orders: the first row expects
        // 1, 2 and 3 although ship 2 was given none. The unit stopped by the pass limit keeps its
        // move, and no route is expected for it.
        EXPECT_EQ(c.routes, std::set<int32_t>(network->routes.begin(), network->routes.end()));
        EXPECT_EQ(c.routes.size(), network->routes.size()) << "a unit's route was sent twice";
        for (const std::string& line : c.logged)
            EXPECT_TRUE(logged(line)) << line;
    }
}

TEST_F(BattleDetectionTest, CountsOneSightTestEachWayPerPairAndPass)
{
    place({1, 0, {0, 0, 0}, 0, {move({0, 0, 3})}});
    place({2, 0, {0, 0, 9}, 0, {}});
    // Needed although it does nothing: without a second faction the first would be alone and its
    // move would complete in no pass at all. With sensors of 0 on all three ships no sighting cuts
    // the walk short.
    place({3, 1, {-500, 0, 0}, 0, {}});
    server->detectBattles();
    // Unit 1 walks 3 units in 3 passes, a fourth moves nobody; two pairs, both ways, each pass.
    EXPECT_EQ(4, server->detectionPasses);
    // Gives 16. Units 1 and 2 share a faction and are not tested against each other; with that
    // third pair the count would be 24.
    EXPECT_EQ(4 * 2 * 2, server->detectionSightTests);
}

TEST_F(BattleDetectionTest, WithoutAFrontEndTheBattleIsStillRecorded)
{
    server->setNetwork(nullptr);
    network = nullptr;
    // The enemy stands 5 away, well inside both sensor circles, so the battle begins before the
    // walk of 50 can finish. An empty queue at the end therefore means that the battle cleared it.
    // No terms are set between 0 and 1, so this also relies on those of a new match leading to
    // war.
    place({1, 0, {0, 0, 0}, 100, {move({0, 0, 50})}});
    place({2, 1, {5, 0, 0}, 100, {}});
    server->detectBattles();
    EXPECT_EQ((BattleList{{HOME, {0, 1}}}), battles());
    EXPECT_TRUE(match().getSpaceUnit(1)->getCommands().empty());
}

// The battle takes its end test delay from the mission's battleFightTimeMin and its time limit
// from battleFightTimeMax. Without a mission it gets 0 and -1.
TEST_F(BattleDetectionTest, ABattleTakesTheRunningMissionsSettings)
{
    struct Setting {
        const char* mission;  // null: a free game
        bool isMission;
        float endTestDelay;
        float timeLimit;
    };
    // The third row separates two things: a mission whose id is the text "null" does not make the
    // battle a mission battle, yet its times still apply.
    for (const Setting& s : {Setting{nullptr, false, 0.0f, -1.0f}, Setting{"scenario", true, 2.5f, 60.0f},
                             Setting{"null", false, 2.5f, 60.0f}}) {
        SCOPED_TRACE(s.mission ? s.mission : "free game");
        TearDown();
        SetUp();
        // SetUp has dropped the mission manager, so leaving this out is enough to get a free game,
        // even after a round that had a mission.
        if (s.mission) {
            auto* mission = new Mission();
            mission->id = s.mission;
            mission->battleFightTimeMin = 2.5f;
            mission->battleFightTimeMax = 60.0f;
            MissionManager::getSingleton()->setMission(mission);
        }
        place({1, 0, {0, 0, 0}, 100, {}});
        place({2, 1, {5, 0, 0}, 100, {}});
        server->detectBattles();
        // Stops the test before the next line would read through the iterator of an empty
        // container.
        ASSERT_EQ(1u, server->getBattles().size());
        const BattleRecord& battle = *server->getBattles().begin()->second;
        EXPECT_EQ(s.isMission, battle.isMission);
        EXPECT_EQ(s.endTestDelay, battle.endTestDelay);
        EXPECT_EQ(s.timeLimit, battle.timeLimit);
        EXPECT_NE(nullptr, battle.log);
        EXPECT_EQ(BattleRecord::STATE_CREATED, battle.state);
    }
}

// Calls enterStarlane directly, so no walk to the gate comes first and the ship enters from (7, 0,
// 7). On the lane its position is no longer one inside the system but that system's place on the
// map, and its destination is the other end's place.
TEST_F(BattleDetectionTest, EnteringTheLaneHeadsForItsOtherEnd)
{
    struct Entry {
        int32_t from;
        int32_t gate;
        int32_t towards;
        Ogre::Vector3 fromOnMap;
        Ogre::Vector3 destination;
    };
    // The second row runs the same lane backwards, which shows that the direction follows from the
    // system the ship leaves and not from the order of the lane's ends.
    for (const Entry& e : {Entry{HOME, HOME_GATE, NEIGHBOUR, Ogre::Vector3::ZERO, NEIGHBOUR_ON_MAP},
                           Entry{NEIGHBOUR, NEIGHBOUR_GATE, HOME, NEIGHBOUR_ON_MAP, Ogre::Vector3::ZERO}}) {
        SCOPED_TRACE(e.from);
        TearDown();
        SetUp();
        // Two jumps through the real gate, one through a gate that does not exist, then a wait.
        // The two leading ones go and the other two stay, so the queue must end at 2 with gate +
        // 50 in front.
        Spaceship* ship = place({1, 0, {7, 0, 7}, 0,
                                 {jump(e.gate, GATE_AT), jump(e.gate, GATE_AT), jump(e.gate + 50, GATE_AT), wait()},
                                 SPACEUNIT_SPACESHIP, e.from});
        // Set beforehand so that the check below shows the entry clearing it, and not merely a
        // default value.
        ship->stopping = true;

        server->enterStarlane(system(e.from), *ship);

        EXPECT_EQ(e.fromOnMap, ship->position);
        EXPECT_EQ(LOCATION_STARLANE, ship->locationType);
        EXPECT_EQ(LANE, ship->locationID);
        EXPECT_EQ(e.towards, ship->destinationStarsystem);
        EXPECT_EQ(e.destination, ship->destination);
        EXPECT_FALSE(ship->stopping);
        // Only the leading jumps through this gate are used up.
        ASSERT_EQ(2u, ship->getCommands().size());
        EXPECT_EQ(e.gate + 50, ship->getCommands().front().targetID);
    }
}

TEST_F(BattleDetectionTest, AUnitWithoutAJumpOrderStaysInItsSystem)
{
    // The queue holds a move and no jump, so there is no gate to leave by. The call must leave
    // place, location and queue untouched and only log the fact.
    Spaceship* ship = place({1, 0, {7, 0, 7}, 0, {move({0, 0, 0})}});
    server->enterStarlane(system(HOME), *ship);
    EXPECT_EQ(LOCATION_STARSYSTEM, ship->locationType);
    EXPECT_EQ(HOME, ship->locationID);
    EXPECT_EQ(Ogre::Vector3(7, 0, 7), ship->position);
    EXPECT_EQ(1u, ship->getCommands().size());
    EXPECT_TRUE(logged("Server::enterStarlane: unit 1 has no jump order"));
}

} // namespace

namespace {

// Every sighting in the order it was broadcast.
class OrderedSightings : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* sighting = dynamic_cast<PairNotification*>(&message))
            pairs.emplace_back(sighting->partyA, sighting->partyB);
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> pairs;
};

// A ship whose sight is not its sensor circle: it sees every unit.
class AllSeeingShip : public Spaceship {
public:
    using Spaceship::Spaceship;
    // Disregards sensorRadius, so a detection that looked for candidates only within that radius
    // would lose sightings of this ship.
    bool canSee(const SpaceUnit* other) const override { return other != nullptr; }
};

} // namespace

// Stationary fleets of factions 0 and 1 give exactly the sightings of the plain walk over every pair: each unit
// of faction 0 against each of faction 1 in ascending id, the other's sight first. The layouts put ships just
// inside and just outside the sight circles, across cell borders and the axes, with wide and narrow sensors
// side by side, broken radii, and a ship that sees without a circle.
TEST_F(BattleDetectionTest, SightingsComeInThePairWalksOrder)
{
    // allSeeing applies to the ship with id 1 alone; the other ships of such a layout keep their
    // ordinary sight.
    struct Layout {
        const char* name;
        std::vector<ShipSpec> ships;
        bool allSeeing = false;
    };
    std::vector<Layout> layouts;
    {
        Layout edge{"at the sight circle and across cell borders", {}};
        int32_t id = 1;
        // Ids run on from one loop to the next: faction 0 gets 1 to 11 and faction 1 gets 12 to
        // 19. Values such as 39.99 and 40.001 lie to either side of a multiple of the radius 20.
        for (float x : {-40.0f, -39.999f, -20.0f, -0.001f, 0.0f, 19.999f, 20.0f, 40.0f, 40.001f, 79.99f, 120.0f})
            edge.ships.push_back({id++, 0, {x, 0, x * 0.5f}, 20, {}});
        for (float x : {-20.0f, 0.0f, 0.001f, 20.0f, 39.99f, 60.0f, 100.0f, 140.0f})
            edge.ships.push_back({id++, 1, {x, 7, -x * 0.25f}, 20, {}});
        layouts.push_back(edge);
    }
    {
        Layout mixed{"one wide sensor among narrow ones, broken radii", {}};
        // The radii include one that is not a number and one below zero. No rule for them is
        // written down here: the expected list asks canSee, and the detection must agree with it.
        mixed.ships = {{1, 0, {0, 0, 0}, 500, {}},         {2, 0, {300, 0, 0}, 1, {}},
                       {3, 0, {-200, 0, 50}, NOT_A_NUMBER, {}}, {4, 0, {10, 0, 10}, -5, {}},
                       {5, 1, {450, 0, 0}, 1, {}},          {6, 1, {301, 0, 0}, 2, {}},
                       {7, 1, {-210, 0, 40}, 30, {}},       {8, 1, {2000, 0, 0}, 0, {}}};
        layouts.push_back(mixed);
    }
    {
        Layout random{"sixty ships scattered over a thousand units", {}};
        // A fixed seed gives the same layout in each run. The multiplication wraps around at 32
        // bits, which is well defined for unsigned numbers, and the upper 24 bits divided by 2 to
        // the power of 24 give a value from 0 up to but excluding 1, which a float holds exactly.
        uint32_t seed = 99u;
        const auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        // Braces evaluate their values from left to right, so x, z and the radius draw from the
        // generator in that fixed order. Positions fall between -500 and 500 and radii between 20
        // and 100.
        for (int32_t id = 1; id <= 60; ++id)
            random.ships.push_back({id, id % 2, {next() * 1000 - 500, 0, next() * 1000 - 500}, 20 + next() * 80, {}});
        layouts.push_back(random);
    }
    {
        Layout far{"a ship that sees without a circle, far from the others", {}, true};
        // Ship 1 must report ship 2 at a distance of 5000 although its radius is 10, while ship 3
        // at 3 is an ordinary mutual sighting.
        far.ships = {{1, 0, {0, 0, 0}, 10, {}}, {2, 1, {5000, 0, 0}, 10, {}}, {3, 1, {3, 0, 0}, 10, {}}};
        layouts.push_back(far);
    }
    for (const Layout& layout : layouts) {
        TearDown();
        SetUp();
        // Without war no battle comes of the sightings, so the pairs of the whole pass are
        // broadcast and can be compared.
        match().setDiplomacyStatus(0, 1, DIPLOMACY_CEASEFIRE);
        OrderedSightings ordered;
        server->sightingSource.addReceiver(&ordered, false);
        // Indexed by faction, so a layout may hold ships of factions 0 and 1 only. Within a
        // faction the layouts list the ids in ascending order, which makes the walk below
        // ascending too.
        std::vector<Spaceship*> of[2];
        for (const ShipSpec& spec : layout.ships) {
            Spaceship* ship = nullptr;
            if (layout.allSeeing && spec.id == 1) {
                ship = new AllSeeingShip(spec.id, spec.type, spec.faction, spec.system, spec.at, nullptr);
                ship->sensorRadius = spec.sensors;
                EXPECT_TRUE(match().addSpaceUnit(ship, false));
            } else {
                ship = place(spec);
            }
            of[spec.faction].push_back(ship);
        }
        // The reference is worked out before the detection runs, straight from canSee and without
        // any shortcut. The ships have no orders, so they stand in the same places when the server
        // looks.
        std::vector<std::pair<int32_t, int32_t>> expected;
        for (const Spaceship* observed : of[0])
            for (const Spaceship* observer : of[1]) {
                if (observer->canSee(observed))
                    expected.emplace_back(observer->id, observed->id);
                if (observed->canSee(observer))
                    expected.emplace_back(observed->id, observer->id);
            }
        server->detectBattles();
        EXPECT_EQ(1, server->detectionPasses) << layout.name;
        EXPECT_EQ(expected, ordered.pairs) << layout.name;
        // Two empty lists would agree as well, so a layout without a sighting would prove nothing.
        EXPECT_FALSE(expected.empty()) << layout.name;
        // The receiver lives on the stack of this round while the server lasts until the next
        // TearDown, so it has to be taken off before it goes out of scope.
        server->sightingSource.removeReceiver(&ordered);
    }
}

namespace {

// What one detection left: the battles, the passes, every unit's place and orders, and the units sent.
struct DetectionResult {
    BattleList battles;
    int64_t passes = 0;
    std::map<int32_t, std::tuple<float, float, float, int32_t, int32_t, size_t>> units;
    std::set<int32_t> states;
    std::set<int32_t> routes;
    int64_t measured = 0;

    // Leaves out measured on purpose: the distances measured are what may differ between the two
    // runs, while everything else has to match exactly, positions to the last bit.
    bool operator==(const DetectionResult& other) const
    {
        return battles == other.battles && passes == other.passes && units == other.units &&
               states == other.states && routes == other.routes;
    }
};

} // namespace

// Nobody listening to the sightings, a pass tests a pair of factions at war only until they meet and a pair at
// peace not at all; the battles, moves and sends stay those of the pass that tests every pair (what a listener
// gets), on random layouts of three factions at random terms, close together and spread out.
TEST_F(BattleDetectionTest, WithoutListenersTheSameBattlesAreFoundOnRandomLayouts)
{
    const int32_t statuses[] = {DIPLOMACY_WAR, DIPLOMACY_CEASEFIRE, DIPLOMACY_ALLIANCE, DIPLOMACY_NONE};
    int64_t measuredHeard = 0;
    int64_t measuredUnheard = 0;
    int battlesFound = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The engine yields the same numbers everywhere, but the standard leaves the
        // distributions' algorithms open, so a seed reported by a failure may stand for another
        // layout with a different standard library.
        std::mt19937 random(seed);
        const auto uniform = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        // Even seeds pack the ships into a square of 60 a side, odd ones into 800, so dense fights
        // and long approaches both occur.
        const float spread = seed % 2 == 0 ? 30.0f : 400.0f;
        std::vector<ShipSpec> ships;
        const int32_t count = std::uniform_int_distribution<int32_t>(2, 60)(random);
        for (int32_t i = 0; i < count; ++i) {
            ShipSpec spec{100 + i, static_cast<int32_t>(random() % 3),
                          {uniform(-spread, spread), uniform(-5, 5), uniform(-spread, spread)}, uniform(1, 80), {}};
            if (random() % 2 == 0)
                spec.orders.push_back(move({uniform(-spread, spread), 0, uniform(-spread, spread)}));
            if (random() % 8 == 0)
                spec.orders.push_back(jump(HOME_GATE, GATE_AT));
            ships.push_back(spec);
        }
        // The terms apply to the pairs 0-1, 0-2 and 1-2 in that order. They are drawn once, ahead
        // of both runs, so the runs differ in nothing but the listener.
        const int32_t terms[3] = {statuses[random() % 4], statuses[random() % 4], statuses[random() % 4]};
        DetectionResult results[2];
        // Round 0 runs without a listener and round 1 with the one SetUp attached; each starts
        // from a new server with the same ships.
        for (int heard = 0; heard < 2; ++heard) {
            TearDown();
            SetUp();
            // Gives faction 2 a player, without which it would take no part. Being local to the
            // round, it is gone before the next TearDown resets the server, in keeping with the
            // order TearDown itself follows.
            RecordingPlayer third;
            attachPlayer(*server, third, 12, NEUTRAL);
            match().setDiplomacyStatus(0, 1, terms[0]);
            match().setDiplomacyStatus(0, NEUTRAL, terms[1]);
            match().setDiplomacyStatus(1, NEUTRAL, terms[2]);
            if (!heard)
                server->sightingSource.removeReceiver(sightings.get());
            for (const ShipSpec& spec : ships)
                place(spec);
            server->detectBattles();
            DetectionResult& result = results[heard];
            result.battles = battles();
            result.passes = server->detectionPasses;
            result.measured = server->detectionDistanceTests;
            for (const ShipSpec& spec : ships) {
                const SpaceUnit* unit = match().getSpaceUnit(spec.id);
                ASSERT_NE(nullptr, unit);
                result.units[spec.id] = {unit->position.x, unit->position.y, unit->position.z, unit->locationType,
                                         unit->locationID, unit->getCommands().size()};
            }
            result.states.insert(network->states.begin(), network->states.end());
            result.routes.insert(network->routes.begin(), network->routes.end());
        }
        EXPECT_TRUE(results[0] == results[1]);
        // Holds for each seed, whereas the strict comparison after the loop is for the totals: a
        // single layout may offer nothing to save.
        EXPECT_LE(results[0].measured, results[1].measured);
        measuredUnheard += results[0].measured;
        measuredHeard += results[1].measured;
        battlesFound += static_cast<int>(results[1].battles.size());
    }
    std::cout << "  " << battlesFound << " battles; distances measured " << measuredUnheard << " unheard, "
              << measuredHeard << " heard\n";
    // Guards against an empty proof: if hardly a layout led to a battle, the equal results above
    // would say little.
    EXPECT_GT(battlesFound, 5) << "the layouts lead to battles";
    EXPECT_LT(measuredUnheard, measuredHeard);
}

// Two fleets at war standing close, each unit within sight of every enemy: without a listener the pass measures
// about as many distances for 200 units a side as for 20.
TEST_F(BattleDetectionTest, CloseFleetsAtWarCostATestOrSoAPairWithoutListeners)
{
    std::map<int, int64_t> measured;
    for (int each : {20, 200}) {
        TearDown();
        SetUp();
        server->sightingSource.removeReceiver(sightings.get());
        match().setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        // The factions alternate along rows of 20, so enemies stand side by side. 40 ships fill 2
        // rows and 400 fill 20; the farthest two are then about 27 apart, well inside the radius
        // of 100. Ids start at 1000 to stay clear of the gates.
        for (int i = 0; i < 2 * each; ++i)
            place({1000 + i, i % 2, {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, 100,
                   {move({0, 0, 50})}});
        server->detectBattles();
        EXPECT_EQ((BattleList{{HOME, {0, 1}}}), battles());
        measured[each] = server->detectionDistanceTests;
    }
    // Testing every enemy pair would take 20 * 20 = 400 against 200 * 200 = 40000, a hundredfold
    // rise, so a limit of twice the smaller count fails as soon as the cost grows with the pairs.
    EXPECT_LE(measured[200], measured[20] * 2) << measured[20] << " for 20 a side, " << measured[200] << " for 200";
}
