// What others ask of a star system: planet ownership, domination, the free-position search.
#include <cmath>
#include <limits>

#include "StarsystemWorld.h"

namespace {

class StarsystemQueriesTest : public StarsystemTest {
protected:
    StarsystemQueriesTest()
    {
        addFactions(data, {1, 2, 3});
        installGalaxy(data);
        system = addSystem(data, 5);
    }

    // The owners of the system's planets, in order.
    void givePlanets(const std::vector<int32_t>& owners)
    {
        // Ids start at 100 on every call, so planets of an earlier call must be destroyed first or
        // their ids would still be taken. The x positions are 10000, 10100 and so on.
        int32_t id = 100;
        for (int32_t owner : owners) {
            addPlanet(*system, id, owner, Ogre::Vector3(100.0f * id, 0, 0));
            ++id;
        }
    }

    GameData data{"Server"};
    Starsystem* system = nullptr;
};

TEST_F(StarsystemQueriesTest, SoleOwnerAndDomination)
{
    struct Case {
        const char* name;
        std::vector<int32_t> owners;
        bool sole;
        bool dominated;
    };
    // Sole ownership needs at least one own planet and none of another faction; unowned ones do
    // not count. Domination also needs an own planet but allows a tie: 2 against 2 passes, 1
    // against 2 fails, and so does 2 against the 3 of faction 3.
    const Case cases[] = {
        {"own and two unowned", {1, -1, -1}, true, true},
        {"plus a foreign planet", {1, -1, -1, 2}, false, true},
        {"no planets", {}, false, false},
        {"two own against two foreign", {1, 2, 1, 2}, false, true},
        {"one own against two foreign", {2, 1, 2}, false, false},
        {"no own planet", {2, -1}, false, false},
        {"a stronger third faction", {1, 1, 3, 3, 3, 2}, false, false},
    };
    for (const Case& c : cases) {
        system->destroyPlanets();
        givePlanets(c.owners);
        EXPECT_EQ(c.sole, system->isSoleOwner(1)) << c.name;
        EXPECT_EQ(c.dominated, system->isDominatedBy(1, data)) << c.name;
    }
}

TEST_F(StarsystemQueriesTest, PlanetOwnerQueriesIgnoreUnownedPlanets)
{
    // Planet 100 is unowned and comes first, so a search that took any owner other than the asking
    // faction would answer -1. planetIDs still lists it.
    givePlanets({-1, 3, 1, 3});
    EXPECT_EQ(3, system->findForeignPlanetOwner(1));
    EXPECT_EQ(1, system->findForeignPlanetOwner(3));
    std::set<int32_t> owners;
    system->collectPlanetOwners(owners);
    EXPECT_EQ((std::set<int32_t>{1, 3}), owners);
    EXPECT_EQ(2, system->countPlanetsOfFaction(3));
    std::vector<int32_t> ids;
    for (int32_t id : system->planetIDs)
        ids.push_back(id);
    EXPECT_EQ((std::vector<int32_t>{100, 101, 102, 103}), ids);
}

TEST_F(StarsystemQueriesTest, DestroyPlanetsDeletesThemFromTheSystemsOwnGameData)
{
    givePlanets({1, -1});
    system->destroyPlanets();
    EXPECT_TRUE(system->planets.empty());
    EXPECT_EQ(nullptr, data.getSpaceUnit(100));
    EXPECT_TRUE(data.getFaction(1)->getRegisteredUnits().empty());
}

TEST_F(StarsystemQueriesTest, AFreePointIsItsOwnResult)
{
    addPlanet(*system, 100, -1, Ogre::Vector3(50, 0, 0), 5.0f);
    EXPECT_EQ(Ogre::Vector3(10, 3, 0), system->findFreePosition(Ogre::Vector3(10, 3, 0)));
}

TEST_F(StarsystemQueriesTest, APlanetOnThePointPushesTheResultToTheFirstFreeRing)
{
    const Ogre::Vector3 point(7, 0, -3);
    // The planet's sphere of radius 5 is centred on the point itself. Rings 2 and 4 lie inside it,
    // so the first free even ring is 6, and its point along +x is the expected result.
    addPlanet(*system, 100, -1, point, 5.0f);
    const Ogre::Vector3 found = system->findFreePosition(point);
    EXPECT_NEAR(0.0f, found.distance(point + Ogre::Vector3(6, 0, 0)), 1e-4f);
}

TEST_F(StarsystemQueriesTest, ShipsBlockWithTheirDestinationOnlyWhenHeadingHere)
{
    struct Case {
        const char* name;
        int32_t destinationSystem;
        bool blocksOrigin;
    };
    const Ogre::Vector3 origin = Ogre::Vector3::ZERO;
    // The ship stands at x 400 and its destination point is the origin. Heading here, it blocks
    // the origin but not its own place; without a destination it blocks only its place; heading
    // elsewhere it blocks neither.
    for (const Case& c : {Case{"heading here", 5, true}, Case{"no destination", -1, false},
                          Case{"heading elsewhere", 9, false}}) {
        auto* ship = new TestShip(SpaceUnitIDManager::nextID(), 5, Ogre::Vector3(400, 0, 0), 3.0f);
        ship->destinationSystem = c.destinationSystem;
        data.addSpaceUnit(ship, false);
        const bool blocked = system->findFreePosition(origin) != origin;
        EXPECT_EQ(c.blocksOrigin, blocked) << c.name;
        const bool blocksItsCentre = system->findFreePosition(ship->position) != ship->position;
        EXPECT_EQ(c.destinationSystem == -1, blocksItsCentre) << c.name;
        // Removed so that the next case meets only its own ship.
        data.removeAndDestroySpaceUnit(ship->id, false);
    }
}

TEST_F(StarsystemQueriesTest, UnitsElsewhereOrWithBrokenSpheresDoNotBlock)
{
    // Each of these ships fails for one reason. This one has the right location id, 5, but a lane
    // as location type; the next has the right type but system 6. Their radius of 50 would
    // otherwise cover the origin.
    auto* onLane = new TestShip(600, 5, Ogre::Vector3::ZERO, 50.0f);
    onLane->locationType = LOCATION_STARLANE;
    data.addSpaceUnit(onLane, false);
    auto* otherSystem = new TestShip(601, 6, Ogre::Vector3::ZERO, 50.0f);
    data.addSpaceUnit(otherSystem, false);
    auto* broken = new TestShip(602, 5, Ogre::Vector3::ZERO, std::numeric_limits<float>::quiet_NaN());
    data.addSpaceUnit(broken, false);
    // The radius is huge but finite here; it is the infinite position that spoils the sphere.
    auto* far = new TestShip(603, 5, Ogre::Vector3(std::numeric_limits<float>::infinity(), 0, 0), 1e30f);
    data.addSpaceUnit(far, false);
    EXPECT_EQ(Ogre::Vector3::ZERO, system->findFreePosition(Ogre::Vector3::ZERO));
}

// Only an absurd radius fills every ring up to 1,000: the search then gives the first even ring beyond every
// blocking sphere, which is free by construction.
TEST_F(StarsystemQueriesTest, ACrowdedSystemEndsTheSearchOutsideEveryBlocker)
{
    // The sphere spans x from -2497 to 2503, so every point up to ring 1,000 is at most 1,003 from
    // its centre and blocked. The first even number above 2503 is 2504, at distance 2501 from the
    // centre.
    addPlanet(*system, 100, -1, Ogre::Vector3(3, 0, 0), 2500.0f);
    const Ogre::Vector3 found = system->findFreePosition(Ogre::Vector3::ZERO);
    EXPECT_EQ(Ogre::Vector3(2504, 0, 0), found);
    EXPECT_GT(found.distance(Ogre::Vector3(3, 0, 0)), 2500.0f);
    EXPECT_TRUE(logHas("no free position found"));
}

} // namespace
