// The galaxy's tables: systems, lanes and gates, groups, markers, and the owner queries.
#include "galaxy/GalaxyWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/Marker.h"
#include "gamedata/Stargate.h"
#include "gamedata/StarsystemGroup.h"

namespace {
// Checks the galaxy's tables against small galaxies built by hand, without a generator or a
// server. A GameData and its GalaxyData are joined in the constructor, and the tests then add
// systems, lanes, planets, groups and markers and compare what the lookups return, mostly by
// pointer. Gates need a fixed order of steps, which buildChain keeps: systems, lanes, registration
// of the lanes, then gates. Removal is followed into the tables of both objects, because a gate is
// listed in its system and as a space unit of the GameData.
class GalaxyDataTest : public GalaxyTest {
protected:
    // Both directions are wired before a test adds anything: the helpers that add systems are
    // given just the GameData and reach the galaxy through it.
    GalaxyDataTest()
    {
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
    }

    // Creates factions that have nothing but an id set, which is as much as the owner queries
    // compare.
    void addFactions(std::initializer_list<int> ids)
    {
        for (int id : ids) {
            FactionDefinition definition;
            definition.id = id;
            data.createFaction(definition, true);
        }
    }

    // Three systems in a row joined 1-2 and 2-3, with a gate at each lane end.
    void buildChain()
    {
        for (int32_t id : {1, 2, 3})
            addSystem(data, id, Ogre::Vector3(100.0f * static_cast<float>(id), 0.0f, 0.0f));
        addLane(*galaxy, 1, 2);
        addLane(*galaxy, 2, 3);
        // Lanes are registered with their systems before the gates are made, since a system's
        // gates follow from the lanes it knows.
        galaxy->registerStarlanes();
        galaxy->createStargates(SpaceUnitIDManager::nextID());
    }

    // Makes a marker without adding it. One that addMarker refuses remains with the caller, who
    // has to delete it.
    Marker* marker(const std::wstring& alias, int32_t system)
    {
        auto* made = new Marker();
        made->alias = alias;
        made->starsystemID = system;
        return made;
    }

    GameData data{"Server"};
    GalaxyData* galaxy = nullptr;
};
} // namespace

TEST_F(GalaxyDataTest, GatesGoToBothLaneEndsWithConsecutiveIds)
{
    buildChain();
    // The id that nextID gives buildChain for its first gate.
    const int32_t first = 10000;
    struct Expected {
        int32_t system;
        int32_t id;
        int32_t lane;
        const wchar_t* name;
    };
    // Systems in ascending id, each system's lanes in ascending id.
    const Expected gates[] = {
        {1, first, 0, L"Gate System 2"},
        {2, first + 1, 0, L"Gate System 1"},
        {2, first + 2, 1, L"Gate System 3"},
        {3, first + 3, 1, L"Gate System 2"},
    };
    // Runs on across both loops, so one flat table checks the order of systems and of the gates
    // within them. Two lanes with two ends make four gates, and system 2 in the middle has two of
    // them.
    size_t index = 0;
    for (const Starsystem* system : galaxy->getStarsystems())
        for (const Stargate* gate : system->stargates) {
            // Stops before a fifth gate would read past the table.
            ASSERT_LT(index, 4u);
            const Expected& want = gates[index++];
            EXPECT_EQ(want.system, system->id);
            EXPECT_EQ(want.id, gate->id);
            EXPECT_EQ(want.lane, gate->starlaneID);
            EXPECT_EQ(want.name, gate->name);
            EXPECT_EQ("Stargate/01", gate->modelID);
            EXPECT_EQ(gate, data.getSpaceUnit(gate->id));
        }
    EXPECT_EQ(4u, index);
    // The last gate has 10003 and the counter stands at 10004, so one id is left unused between
    // these gates and the next unit.
    EXPECT_EQ(first + 4, SpaceUnitIDManager::getLastUsedID()) << "one above the last gate";
}

TEST_F(GalaxyDataTest, RemovingASystemTakesItsLanesAndTheGatesAtTheOtherEnds)
{
    buildChain();
    auto* group = new StarsystemGroup(L"Alpha 0");
    group->addStarsystem(galaxy->getStarsystem(2));
    galaxy->addStarsystemGroup(group);
    // The id is noted now, because the gate is gone after the removal and could no longer be asked
    // for it.
    const int32_t gateInOne = galaxy->getStarsystem(1)->stargates.front()->id;

    // The return value is the group that the removal emptied. System 2 was its sole member.
    EXPECT_EQ(group, galaxy->removeStarsystem(galaxy->getStarsystem(2))) << "its group is empty now";

    EXPECT_EQ(nullptr, galaxy->getStarsystem(2));
    EXPECT_TRUE(galaxy->getStarlanes().empty());
    // Systems 1 and 3 each had a single lane, to system 2, so both must end up with neither lanes
    // nor gates.
    for (int32_t id : {1, 3}) {
        const Starsystem* system = galaxy->getStarsystem(id);
        EXPECT_TRUE(system->starlanes.empty());
        EXPECT_TRUE(system->stargates.empty());
    }
    EXPECT_EQ(nullptr, data.getSpaceUnit(gateInOne));
    EXPECT_EQ(nullptr, galaxy->removeStarsystem(galaxy->getStarsystem(1))) << "no group held it";
}

TEST_F(GalaxyDataTest, AddingASystemOfATakenIdIsRefused)
{
    Starsystem* first = addSystem(data, 5);
    // Lives on the stack: the refusal means that the galaxy keeps no pointer to it once the test
    // ends.
    Starsystem second(&data, 5, L"Impostor");
    EXPECT_FALSE(galaxy->addStarsystem(&second));
    EXPECT_EQ(first, galaxy->getStarsystem(5));
    EXPECT_TRUE(logHas("star system 5 refused"));
}

TEST_F(GalaxyDataTest, TheGroupOfASystemIsTheFirstThatHoldsIt)
{
    buildChain();
    auto* empty = new StarsystemGroup(L"empty");
    auto* holds = new StarsystemGroup(L"holds");
    auto* alsoHolds = new StarsystemGroup(L"also");
    holds->addStarsystem(galaxy->getStarsystem(3));
    alsoHolds->addStarsystem(galaxy->getStarsystem(3));
    // The order of adding decides the search: the empty group is passed over, then "holds" is
    // found before "also".
    for (StarsystemGroup* group : {empty, holds, alsoHolds})
        galaxy->addStarsystemGroup(group);
    EXPECT_EQ(holds, galaxy->findGroupOfStarsystem(galaxy->getStarsystem(3)));
    EXPECT_EQ(nullptr, galaxy->findGroupOfStarsystem(galaxy->getStarsystem(1)));
    // Takes away the group but not its system, so the search moves on to the next group holding
    // system 3.
    galaxy->removeStarsystemGroup(holds);
    EXPECT_EQ(alsoHolds, galaxy->findGroupOfStarsystem(galaxy->getStarsystem(3)));
}

TEST_F(GalaxyDataTest, MarkersAreKeptByAlias)
{
    Marker* gate = marker(L"gate", 1);
    ASSERT_TRUE(galaxy->addMarker(gate));
    ASSERT_TRUE(galaxy->addMarker(marker(L"base", 1)));
    ASSERT_TRUE(galaxy->addMarker(marker(L"far", 2)));
    // In another system than the first "gate" and still refused: an alias is unique across the
    // galaxy, not per system.
    Marker* twin = marker(L"gate", 3);
    EXPECT_FALSE(galaxy->addMarker(twin)) << "the alias is taken";
    delete twin;
    EXPECT_FALSE(galaxy->addMarker(nullptr));

    EXPECT_FALSE(galaxy->renameMarker(gate, L"base"));
    EXPECT_TRUE(galaxy->renameMarker(gate, L"approach"));
    // The marker must be found under its new alias and no longer under the old one, so a rename
    // has to move the entry as well as change the name.
    EXPECT_EQ(gate, galaxy->findMarkerByAlias(L"approach"));
    EXPECT_EQ(nullptr, galaxy->findMarkerByAlias(L"gate"));

    std::vector<std::wstring> inOne;
    for (const Marker* found : galaxy->getMarkersInStarsystem(1))
        inOne.push_back(found->alias);
    EXPECT_EQ((std::vector<std::wstring>{L"approach", L"base"}), inOne);

    galaxy->removeMarker(galaxy->findMarkerByAlias(L"far"));
    EXPECT_EQ(2u, galaxy->getMarkers().size());
}

TEST_F(GalaxyDataTest, SolelyOwnedShareCountsSystemsNoOtherFactionShares)
{
    addFactions({1, 2});
    for (int32_t id = 1; id <= 8; ++id)
        addSystem(data, id);
    int32_t unit = 20000;
    addPlanet(*galaxy->getStarsystem(1), unit++, 1);
    addPlanet(*galaxy->getStarsystem(1), unit++, -1); // unowned planets do not count against it
    addPlanet(*galaxy->getStarsystem(2), unit++, 1);
    addPlanet(*galaxy->getStarsystem(2), unit++, 2);
    addPlanet(*galaxy->getStarsystem(3), unit++, 2);
    // Faction 1 has planets in systems 1 and 2 but shares 2 with faction 2, so one of eight
    // systems counts: 1 / 8 = 0.125. The five systems without planets are part of the eight.
    EXPECT_FLOAT_EQ(0.125f, galaxy->getSolelyOwnedShare(1));
    EXPECT_FLOAT_EQ(0.125f, galaxy->getSolelyOwnedShare(2));
    EXPECT_FLOAT_EQ(0.0f, galaxy->getSolelyOwnedShare(3));
    // A galaxy without systems gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(0.0f, GalaxyData().getSolelyOwnedShare(1));
}

// The arguments are the system, the unit to leave out and the faction. The answer tells whether
// that faction has a planet there besides the one left out.
TEST_F(GalaxyDataTest, OtherFactionPlanetLeavesTheExcludedUnitOut)
{
    addFactions({1});
    Starsystem* system = addSystem(data, 4);
    addPlanet(*system, 20000, 1);
    EXPECT_FALSE(galaxy->hasOtherFactionPlanet(4, 20000, 1));
    // The id left out matches no planet, so the faction's one planet counts.
    EXPECT_TRUE(galaxy->hasOtherFactionPlanet(4, 12345, 1));
    addPlanet(*system, 20001, 1);
    EXPECT_TRUE(galaxy->hasOtherFactionPlanet(4, 20000, 1));
    EXPECT_FALSE(galaxy->hasOtherFactionPlanet(4, 20000, 2));
    // An unknown system holds no planets, so the answer is false and not an error.
    EXPECT_FALSE(galaxy->hasOtherFactionPlanet(99, 0, 1));
    EXPECT_EQ(system->planets[1], galaxy->findPlanet(20001));
    EXPECT_EQ(nullptr, galaxy->findPlanet(30000));
}

TEST_F(GalaxyDataTest, LookupsByAliasAndByChance)
{
    EXPECT_EQ(nullptr, galaxy->getRandomStarsystem());
    Starsystem* only = addSystem(data, 9);
    seedRandom(5);
    EXPECT_EQ(only, galaxy->getRandomStarsystem());
    // Drawn after the lookup and compared with the first number of a fresh run from the same seed.
    // They agree only if choosing from a single system used up no random number.
    const float next = randomFloat(0.0f, 1.0f);
    seedRandom(5);
    EXPECT_EQ(next, randomFloat(0.0f, 1.0f)) << "one system: no draw";

    Starsystem* named = addSystem(data, 3);
    named->aliasName = L"home";
    EXPECT_EQ(named, galaxy->findStarsystemByAlias(L"home"));
    EXPECT_EQ(only, galaxy->findStarsystemByAlias(L"")) << "an empty alias matches the first without one";
    // The comparison respects upper and lower case.
    EXPECT_EQ(nullptr, galaxy->findStarsystemByAlias(L"Home"));
    named->aliasName.clear();
    only->aliasName = L"x";

    std::set<int32_t> drawn;
    // The seed was set above, so the 50 draws run the same way in each run. Both systems have to
    // turn up, which shows that neither end of the range is left out.
    for (int i = 0; i < 50; ++i)
        drawn.insert(galaxy->getRandomStarsystem()->id);
    EXPECT_EQ((std::set<int32_t>{3, 9}), drawn);
}

// From the centre, system 3 lies 5 away and systems 1 and 4 both lie 10 away. The tie keeps the
// map's order, 1 before 4. System 2 and the centre itself are at distance 0 and are left out.
TEST_F(GalaxyDataTest, SortingByDistanceLeavesOutTheSameSpotAndKeepsTiesInOrder)
{
    Starsystem* centre = addSystem(data, 5, {0, 0, 0});
    addSystem(data, 1, {0, 0, 10});
    addSystem(data, 2, {0, 0, 0}); // on the same spot: left out
    addSystem(data, 3, {5, 0, 0});
    addSystem(data, 4, {0, 10, 0});
    std::vector<int32_t> order;
    for (const Starsystem* system : GalaxyData::sortStarsystemsByDistance(centre, galaxy->getStarsystemMap()))
        order.push_back(system->id);
    EXPECT_EQ((std::vector<int32_t>{3, 1, 4}), order);
}
