// The route finder: the search over the galaxy's lanes for one faction, and the dragged via systems.
#include <gtest/gtest.h>

#include "RulesWorld.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"

namespace {

enum : int32_t { S = 1, P = 2, Q = 3, N = 4, T = 5, X = 6 };

// S (0,0,0), P (8,0,0.5), Q (2.5,0,1), N (5,0,0), T (10,0,0) with lanes S-P, S-Q, P-N, Q-N, N-T; X off
// the map, joined to T only; one lane of N leads to a system that is not in the galaxy.
class RouteFinderTest : public ::testing::Test {
protected:
    RouteFinderTest()
    {
        world.addSystem(S, Ogre::Vector3(0, 0, 0));
        world.addSystem(P, Ogre::Vector3(8, 0, 0.5f));
        world.addSystem(Q, Ogre::Vector3(2.5f, 0, 1));
        world.addSystem(N, Ogre::Vector3(5, 0, 0));
        world.addSystem(T, Ogre::Vector3(10, 0, 0));
        world.addSystem(X, Ogre::Vector3(10, 0, 30));
        // Lane ids run from 100 in this order, so N-T is 104 and T-X is 105. Tests look gates up
        // by these numbers; a new lane belongs at the end.
        const int32_t lanes[][2] = {{S, P}, {S, Q}, {P, N}, {Q, N}, {N, T}, {T, X}, {N, 999}};
        int32_t id = 100;
        for (const auto& lane : lanes)
            galaxy()->addStarlane(new Starlane(id++, lane[0], lane[1]));
        galaxy()->registerStarlanes();
        galaxy()->createStargates(50000);
        faction = world.addFaction(1);
        // Never searches; it only stands for the other faction in lock and avoidance entries.
        world.addFaction(2);
        // Everything starts explored, so that a failed search in a test comes from the lock,
        // avoidance or hiding it sets up.
        for (int32_t system : {S, P, Q, N, T, X})
            faction->exploredStarsystems.insert(system);
        finder = RouteFinder::getSingleton();
        // The finder is a singleton, so route and selection are reset before each test.
        finder->clear();
        finder->selectedSystem = nullptr;
    }
    // Runs before the members are destroyed, so the finder goes while the systems it points to
    // still exist.
    ~RouteFinderTest() override { RouteFinder::destroySingleton(); }

    GalaxyData* galaxy() { return world.gameData.getGalaxy(); }
    Starsystem* at(int32_t id) { return galaxy()->getStarsystem(id); }
    // A lane has a gate at each of its ends; the system chooses which one.
    Stargate* gate(int32_t system, int32_t lane) { return at(system)->findStargateByStarlane(lane); }
    std::vector<int32_t> ids(const RouteFinder::SystemList& list) const
    {
        std::vector<int32_t> out;
        for (const Starsystem* system : list)
            out.push_back(system->id);
        return out;
    }
    bool find(int32_t from, int32_t to) { return finder->findRoute(galaxy(), faction, at(from), at(to)); }

    RulesWorld world;
    Faction* faction;
    RouteFinder* finder;
};

} // namespace

// The route found is not the shortest. Over P it costs 8.02 + 3.04 + 5 = 16.06, over Q only 2.69 +
// 2.69 + 5 = 10.39. P lies closer to T, 2.06 against 7.57, and once N has been reached through P
// the cheaper way does not replace it.
TEST_F(RouteFinderTest, TheFirstPathToReachASystemFixesIt)
{
    ASSERT_TRUE(find(S, T));
    EXPECT_EQ((std::vector<int32_t>{S, P, N, T}), ids(finder->route));
    EXPECT_NEAR(16.06f, at(T)->routeCost, 0.01f);
}

TEST_F(RouteFinderTest, StartIsGoal)
{
    ASSERT_TRUE(find(N, N));
    EXPECT_EQ(std::vector<int32_t>{N}, ids(finder->route));
}

TEST_F(RouteFinderTest, LocksBlockAtEitherEndOfTheLane)
{
    // N-T is lane 104: a lock at N's gate, then at T's gate, cuts T off.
    gate(N, 104)->locked = true;
    EXPECT_FALSE(find(S, T));
    EXPECT_TRUE(finder->route.empty());
    gate(N, 104)->locked = false;
    gate(T, 104)->lockedFactions.insert(1);
    EXPECT_FALSE(find(S, T));
    // Replaces the whole set, so faction 1 is no longer listed and a lock on faction 2 does not
    // concern it.
    gate(T, 104)->lockedFactions = {2};
    EXPECT_TRUE(find(S, T));
}

TEST_F(RouteFinderTest, AvoidedSystemsCanBeLeftButNotEntered)
{
    // S is the start and is only left, so the mark does no harm; T must be entered, so there the
    // same mark ends the search.
    at(S)->avoidedBy[1] = true;
    EXPECT_TRUE(find(S, T));
    at(T)->avoidedBy[1] = true;
    EXPECT_FALSE(find(S, T));
    at(T)->avoidedBy[1] = false;
    at(P)->avoidedBy[2] = true; // another faction's choice
    at(P)->avoidedBy[1] = true;
    ASSERT_TRUE(find(S, T));
    EXPECT_EQ((std::vector<int32_t>{S, Q, N, T}), ids(finder->route));
}

TEST_F(RouteFinderTest, LanesTheFactionMayNotUseAreSkipped)
{
    // P-N still has an explored end in P, so the search can get as far as N but not beyond.
    faction->exploredStarsystems = {S, P, Q};
    EXPECT_FALSE(find(S, T)); // N-T has no explored end
    gate(T, 104)->hiddenFactions.insert(1);
    faction->exploredStarsystems.insert(N);
    EXPECT_FALSE(find(S, T)); // hidden
}

TEST_F(RouteFinderTest, SystemsOutsideTheGalaxyGiveNoRoute)
{
    // Built on the same game data but never added to the galaxy, so it must be refused as start
    // and as goal.
    Starsystem stray(&world.gameData, 77, L"stray");
    EXPECT_FALSE(finder->findRoute(galaxy(), faction, &stray, at(T)));
    EXPECT_FALSE(finder->findRoute(galaxy(), faction, at(S), &stray));
    EXPECT_FALSE(finder->findRoute(galaxy(), faction, at(S), nullptr));
    EXPECT_FALSE(finder->findRoute(nullptr, faction, at(S), at(T)));
    EXPECT_TRUE(finder->route.empty());
}

TEST_F(RouteFinderTest, SplitRouteFillsAndInsertsViaSystems)
{
    // Without a route there is nothing to split.
    EXPECT_FALSE(finder->splitRoute(at(Q), true));
    ASSERT_TRUE(find(S, T));
    // No selected system: the ends become the via list, nothing inserted.
    EXPECT_TRUE(finder->splitRoute(at(Q), true));
    EXPECT_EQ((std::vector<int32_t>{S, T}), ids(finder->viaSystems));
    EXPECT_EQ((std::vector<int32_t>{S, T}), ids(finder->trialViaSystems));
    // Dragging an end inserts nothing.
    ASSERT_TRUE(finder->selectOnRoute(at(S)));
    EXPECT_TRUE(finder->splitRoute(at(Q), true));
    EXPECT_EQ((std::vector<int32_t>{S, T}), ids(finder->trialViaSystems));
    // Dragging N onto Q: a trial first, then committed.
    ASSERT_TRUE(finder->selectOnRoute(at(N)));
    // Q is not on the route S, P, N, T. The failed selection also drops the earlier one, which is
    // why N is selected again below.
    EXPECT_FALSE(finder->selectOnRoute(at(Q)));
    EXPECT_EQ(nullptr, finder->selectedSystem);
    ASSERT_TRUE(finder->selectOnRoute(at(N)));
    EXPECT_TRUE(finder->splitRoute(at(Q), true));
    // Q takes the place of the dragged N between the ends; the committed list stays S, T until the
    // call with false.
    EXPECT_EQ((std::vector<int32_t>{S, Q, T}), ids(finder->trialViaSystems));
    EXPECT_EQ((std::vector<int32_t>{S, T}), ids(finder->viaSystems));
    RouteFinder::SystemList preview;
    // Given a list, walkRoute fills that list; given null, as below, it writes the finder's own
    // route. Where two legs meet, Q appears once.
    ASSERT_TRUE(finder->walkRoute(&preview, galaxy(), faction));
    EXPECT_EQ((std::vector<int32_t>{S, Q, N, T}), ids(preview));
    EXPECT_TRUE(finder->splitRoute(at(Q), false));
    EXPECT_EQ((std::vector<int32_t>{S, Q, T}), ids(finder->viaSystems));
    ASSERT_TRUE(finder->walkRoute(nullptr, galaxy(), faction));
    EXPECT_EQ((std::vector<int32_t>{S, Q, N, T}), ids(finder->route));
}

TEST_F(RouteFinderTest, WalkRouteStopsAtAnUnreachableLegKeepingTheFirst)
{
    finder->trialViaSystems = {at(S), at(N), at(X)};
    gate(X, 105)->locked = true;
    RouteFinder::SystemList preview;
    EXPECT_FALSE(finder->walkRoute(&preview, galaxy(), faction));
    // With N as the goal of the leg the search goes over Q, unlike the search for T. The leg from
    // N to X fails at X's locked gate and adds nothing.
    EXPECT_EQ((std::vector<int32_t>{S, Q, N}), ids(preview));
    // A single via system makes no leg: the walk succeeds and empties the list left from the walk
    // before.
    finder->trialViaSystems = {at(S)};
    EXPECT_TRUE(finder->walkRoute(&preview, galaxy(), faction));
    EXPECT_TRUE(preview.empty());
}
