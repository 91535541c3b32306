// The victory monitor on hand-built matches: the delay, the three conditions, and the factions that never
// take part.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"

namespace {

// Runs the victory monitor against small matches with a hand-driven clock and a network that
// records what is sent. A test first calls build, then places planets, then calls start, which
// enables the condition and moves the clock past the delay. After that each tick returns just the
// messages of that tick, where 201 names a faction that lost and 202 the one that won. Planets are
// handed back as pointers, so a test can change an owner between two ticks and watch the next
// decision.
class VictoryTest : public ServerCoreTest {
protected:
    // factions: (id, race); each gets its home planet when homePlanet is not -1.
    void build(const std::vector<FactionSpec>& factions, int condition)
    {
        match = makeMatch(factions);
        server = std::make_unique<TestServer>(match, true);
        clock = new TestClock();
        server->setClock(clock);
        network = new RecordingNetwork();
        server->setNetwork(network);
        monitor = std::make_unique<VictoryMonitor>(clock);
        this->condition = condition;
    }
    // Needs build to have run. A failed assertion here leaves only this helper, not the test that
    // called it. The clock moves by exactly the start delay, so the next tick may already decide.
    void start()
    {
        ASSERT_TRUE(monitor->start(server.get()));
        monitor->enable(condition);
        clock->advance(0.0, VictoryMonitor::START_DELAY_SECONDS);
    }
    // Finds the system or creates it, so planets placed under the same system id end up sharing
    // one system.
    Starsystem* system(int id)
    {
        if (Starsystem* found = match->getGalaxy()->getStarsystem(id))
            return found;
        auto* made = new Starsystem(match, id, L"system");
        match->getGalaxy()->addStarsystem(made);
        return made;
    }
    Planet* planet(int systemId, int planetId, int owner)
    {
        auto* made = new Planet();
        made->id = planetId;
        made->factionID = owner;
        made->locationID = systemId;
        made->locationType = LOCATION_STARSYSTEM;
        system(systemId)->planets.push_back(made);
        return made;
    }
    std::vector<std::string> tick()
    {
        // The sends are taken out of the recorder, so a message repeated by a later tick would
        // show up there.
        monitor->tick();
        return network->takeSends();
    }

    GameData* match = nullptr;
    std::unique_ptr<TestServer> server;
    TestClock* clock = nullptr;
    RecordingNetwork* network = nullptr;
    std::unique_ptr<VictoryMonitor> monitor;
    // Kept from build for start to enable. A test may overwrite it before starting another
    // monitor.
    int condition = 0;
};

using Sends = std::vector<std::string>;

} // namespace

// At four seconds nothing is sent, at five the delay is over. Faction 0 owns no planet and loses,
// which leaves faction 1 as the last one within the same tick.
TEST_F(VictoryTest, NothingIsDecidedInTheFirstFiveSeconds)
{
    build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}, VictoryMonitor::CONDITION_TOTAL_ANNIHILATION);
    planet(1, 100, 1);
    ASSERT_TRUE(monitor->start(server.get()));
    monitor->enable(condition);
    clock->advance(0.0, 4);
    EXPECT_TRUE(tick().empty());
    clock->advance(0.0, 1);
    EXPECT_EQ((Sends{"201 f0", "202 f1"}), tick());
}

TEST_F(VictoryTest, TotalAnnihilationDeclaresTheLoserOnceThenTheLastOneWins)
{
    // The last faction has id 5 and race 4 and owns nothing. If it took part, it would lose on the
    // first tick.
    build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}, {2, 2, OCCUPIED, HUMAN}, {5, 4, OCCUPIED, HUMAN}},
          VictoryMonitor::CONDITION_TOTAL_ANNIHILATION);
    planet(1, 100, 0);
    Planet* second = planet(2, 101, 1);
    Planet* third = planet(3, 102, 2);
    start();
    EXPECT_TRUE(tick().empty()) << "the guild without planets takes no part";

    third->factionID = 0;
    EXPECT_EQ((Sends{"201 f2"}), tick());
    EXPECT_TRUE(tick().empty()) << "lost exactly once";

    // A planet with owner -1 no longer counts for faction 1, so losing it to nobody is enough to
    // be annihilated.
    second->factionID = -1;
    EXPECT_EQ((Sends{"201 f1"}), tick());
    EXPECT_EQ((Sends{"202 f0"}), tick()) << "the last playable faction wins at the next tick";
    EXPECT_TRUE(tick().empty());
    // Two losers and the winner are recorded, the guild is not.
    EXPECT_EQ(3u, monitor->getDecided().size());
}

TEST_F(VictoryTest, HomeworldDefenderLosesWithTheHomePlanet)
{
    build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}, {2, 2, OCCUPIED, HUMAN}},
          VictoryMonitor::CONDITION_HOMEWORLD_DEFENDER);
    match->getFaction(0)->homePlanetID = 100;
    match->getFaction(1)->homePlanetID = 101;
    // No planet 999 is ever placed, so faction 2 starts without a home.
    match->getFaction(2)->homePlanetID = 999;
    planet(1, 100, 0);
    Planet* home = planet(2, 101, 1);
    start();
    EXPECT_EQ((Sends{"201 f2"}), tick()) << "a home planet that does not exist is lost";
    EXPECT_TRUE(tick().empty());

    // The planet still exists and merely changes hands. The condition looks at who owns the home
    // planet, not just at whether it is there.
    home->factionID = 0;
    EXPECT_EQ((Sends{"201 f1"}), tick());
    EXPECT_EQ((Sends{"202 f0"}), tick());
}

// The limit is twice the whole-number third of the systems, and the controlled count must exceed
// it. With 11 systems that is 2 * 3 = 6, so 7 wins although it is less than two thirds of 11. With
// 9 the limit is also 6, so 6 is not enough. With a single system the limit is 0 and 1 wins.
TEST_F(VictoryTest, GalacticConquerorNeedsMoreThanTwoThirdsInWholeThirds)
{
    struct Case {
        int systems;
        int controlled;
        bool wins;
    };
    const Case cases[] = {{10, 6, false}, {10, 7, true}, {9, 6, false}, {9, 7, true},
                          {12, 8, false}, {12, 9, true}, {11, 7, true}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.controlled) + " of " + std::to_string(c.systems));
        build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}, VictoryMonitor::CONDITION_GALACTIC_CONQUEROR);
        for (int id = 0; id < c.systems; ++id)
            planet(id, 100 + id, id < c.controlled ? 0 : 1);
        start();
        // The winner is announced first and the other playable faction is then declared lost, all
        // in one tick.
        const Sends expected = c.wins ? Sends{"202 f0", "201 f1"} : Sends{};
        EXPECT_EQ(expected, tick());
        // Winning switches the condition off, which is why the following tick stays silent.
        EXPECT_EQ(!c.wins, monitor->isGalacticConqueror());
        EXPECT_TRUE(tick().empty());
        // The monitor was started with a plain pointer to the server, so it goes first, before the
        // next round builds both anew.
        monitor.reset();
        server.reset();
    }
}

TEST_F(VictoryTest, AControlledSystemCountsOnlyWhenNoOtherFactionOwnsMore)
{
    build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}}, VictoryMonitor::CONDITION_GALACTIC_CONQUEROR);
    // Three systems: one each alone, one tied (counts for both), and one where faction 1 owns more.
    planet(0, 100, 0);
    planet(1, 101, 0);
    planet(1, 102, 1);
    planet(2, 103, 0);
    planet(2, 104, 1);
    planet(2, 105, 1);
    start();
    // 3 systems need more than 2: faction 0 controls 0 and 1, faction 1 controls 1 and 2.
    EXPECT_TRUE(tick().empty());
    // Faction 0 now has two planets in system 2 against two of faction 1. That gives it all three
    // systems, more than the limit of 2.
    planet(2, 106, 0);
    EXPECT_EQ((Sends{"202 f0", "201 f1"}), tick()) << "the tie in system 2 now counts for faction 0 too";
}

TEST_F(VictoryTest, FactionsOfOtherRacesAreNeverDecided)
{
    build({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}, {3, 3, OCCUPIED, HUMAN}, {4, 6, OCCUPIED, HUMAN}},
          VictoryMonitor::CONDITION_GALACTIC_CONQUEROR);
    // Faction 3 holds four of five systems, well over the limit of 2 * (5 / 3) = 2, so only its
    // race keeps it from winning.
    for (int id = 0; id < 4; ++id)
        planet(id, 100 + id, 3);
    planet(5, 200, 0);
    start();
    EXPECT_TRUE(tick().empty()) << "race 3 owns every system but is no playable race";

    // A fresh monitor on the same match and server begins with no decisions and its own delay,
    // which start lets pass again.
    monitor = std::make_unique<VictoryMonitor>(clock);
    condition = VictoryMonitor::CONDITION_TOTAL_ANNIHILATION;
    start();
    // Faction 1 has no planet; faction 3 (race 3) and 4 (a guild) have none either but are passed over.
    EXPECT_EQ((Sends{"201 f1"}), tick());
    EXPECT_EQ((Sends{"202 f0"}), tick());
    EXPECT_TRUE(tick().empty());
}

TEST_F(VictoryTest, StartNeedsAServerAndEnableOnlyKnowsThreeConditions)
{
    // The condition given here is never enabled, because the test starts the monitor directly and
    // not through the fixture's start.
    build({{0, 0, OCCUPIED, HUMAN}}, 0);
    EXPECT_FALSE(monitor->start(nullptr));
    ASSERT_TRUE(monitor->start(server.get()));
    // Unknown numbers are ignored without switching on any of the three conditions.
    for (int unknown : {-1, 3, 7})
        monitor->enable(unknown);
    EXPECT_FALSE(monitor->isTotalAnnihilation());
    EXPECT_FALSE(monitor->isHomeworldDefender());
    EXPECT_FALSE(monitor->isGalacticConqueror());
    monitor->enable(VictoryMonitor::CONDITION_HOMEWORLD_DEFENDER);
    EXPECT_TRUE(monitor->isHomeworldDefender());
}
