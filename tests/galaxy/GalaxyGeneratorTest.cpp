// Galaxy generation: the shapes and sizes, the spiral's groups and arm lanes, the settings mapped into range,
// the lane network over many seeds, the gates, reproducibility and the home candidates.
#include <functional>
#include <map>
#include <set>

#include "galaxy/GalaxyWorld.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/Stargate.h"

namespace {
// Generates galaxies from chosen parameters and settings keys and checks the result by structure:
// system counts, positions, groups, homes, lanes and gates. Two helpers serve several tests:
// isConnected walks the lanes from one system, and expectSoundLanes compares lanes, gates and the
// game data with each other. The constructor only sets keys, so a test that does need planets can
// set them again before it generates. Some tests use the shared data, while those that compare
// runs or go through many seeds make a new game data for each galaxy.
class GalaxyGeneratorTest : public GalaxyTest {
protected:
    // Structure tests need no planets: generation stays quick.
    GalaxyGeneratorTest()
    {
        setKey("galaxyParameters/system/minPlanets", "0");
        setKey("galaxyParameters/system/maxPlanets", "0");
        setKey("galaxyParameters/system/maxAsteroidFields", "0");
    }

    // The ids of the home systems go into homes when a vector is given; tests that do not look at
    // homes leave it null.
    GalaxyData* generate(const GalaxyCreationParameters& parameters, std::vector<int32_t>* homes = nullptr)
    {
        return generateInto(data, parameters, homes);
    }

    // Which arm a spiral system belongs to, from its name ("Sigma 2 - 1").
    static std::wstring armOf(const Starsystem* system) { return system->name.substr(0, system->name.find(L' ')); }

    GameData data{"Server"};
};

// Whether every system is reached from the first one over the lanes.
bool isConnected(const GalaxyData& galaxy)
{
    // Each lane is entered in both directions, because it can be travelled either way whichever
    // end is stored as from.
    std::map<int32_t, std::set<int32_t>> next;
    for (const auto& entry : galaxy.getStarlanes()) {
        next[entry.second->from].insert(entry.second->to);
        next[entry.second->to].insert(entry.second->from);
    }
    std::set<int32_t> reached;
    // Needs at least one system, as begin() of an empty map must not be dereferenced.
    std::vector<int32_t> open{galaxy.getStarsystemMap().begin()->first};
    while (!open.empty()) {
        const int32_t id = open.back();
        open.pop_back();
        // A system can be put on the open list several times before its turn comes. Skipping the
        // ones already reached is what ends the walk on a ring of lanes.
        if (!reached.insert(id).second)
            continue;
        // For a starting system without lanes this makes an empty set, so the walk ends with one
        // system reached.
        for (int32_t other : next[id])
            open.push_back(other);
    }
    return reached.size() == galaxy.getStarsystems().size();
}

// Every lane ends in two different systems of the galaxy, no pair is joined twice, and each end holds
// exactly one gate of the lane, named after the other end, registered in the game data.
void expectSoundLanes(const GalaxyData& galaxy, const GameData& data)
{
    std::set<std::pair<int32_t, int32_t>> pairs;
    for (const auto& entry : galaxy.getStarlanes()) {
        const Starlane* lane = entry.second;
        const Starsystem* from = galaxy.getStarsystem(lane->from);
        const Starsystem* to = galaxy.getStarsystem(lane->to);
        // A fatal failure leaves only this function, not the calling test, and keeps the lines
        // below from using a null system.
        ASSERT_TRUE(from && to && from != to) << "lane " << lane->id;
        // Ordering the two ids makes a lane from 5 to 2 and one from 2 to 5 the same pair, so a
        // second lane is caught whatever its direction.
        EXPECT_TRUE(pairs.insert(std::minmax(lane->from, lane->to)).second) << "two lanes join one pair";
        for (const Starsystem* end : {from, to}) {
            const Starsystem* other = end == from ? to : from;
            int gates = 0;
            for (const Stargate* gate : end->stargates) {
                // The system's other gates belong to other lanes and are checked when those lanes
                // have their turn.
                if (gate->starlaneID != lane->id)
                    continue;
                ++gates;
                EXPECT_EQ(L"Gate " + other->name, gate->name);
                EXPECT_EQ("Stargate/01", gate->modelID);
                // Compares pointers: the game data must hold this very gate under its id, not an
                // equal one.
                EXPECT_EQ(gate, data.getSpaceUnit(gate->id));
                EXPECT_EQ(end->id, gate->locationID);
            }
            EXPECT_EQ(1, gates) << "lane " << lane->id << " in system " << end->id;
            EXPECT_EQ(1u, end->starlanes.count(lane->id));
        }
    }
    // The loop above passes over a gate whose lane does not exist. Such a gate still raises this
    // total above two per lane.
    size_t gates = 0;
    for (const Starsystem* system : galaxy.getStarsystems())
        gates += system->stargates.size();
    EXPECT_EQ(2 * galaxy.getStarlanes().size(), gates);
}
} // namespace

// Each arm has four groups of one system, so two arms make eight systems, and each of them is
// offered as a home.
TEST_F(GalaxyGeneratorTest, ATinySpiralOfTwoArms)
{
    std::vector<int32_t> homes;
    GalaxyData* galaxy = generate(galaxyParameters(1, 0, 2), &homes);

    EXPECT_EQ(8u, galaxy->getStarsystems().size());
    EXPECT_EQ(360.0f, galaxy->galaxyRadius);
    EXPECT_EQ(0, galaxy->galaxySize);
    std::vector<std::wstring> groups;
    for (const StarsystemGroup* group : galaxy->getStarsystemGroups()) {
        groups.push_back(group->name);
        // With a single system in the group, its centre has to be that system's position; the
        // check also guards front().
        ASSERT_EQ(1u, group->starsystems.size());
        EXPECT_EQ(galaxy->getStarsystem(group->starsystems.front())->position, group->center);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha 0", L"Alpha 1", L"Alpha 2", L"Alpha 3", L"Sigma 0", L"Sigma 1",
                                         L"Sigma 2", L"Sigma 3"}),
              groups);
    std::vector<std::wstring> homeNames;
    for (int32_t id : homes)
        homeNames.push_back(galaxy->getStarsystem(id)->name);
    EXPECT_EQ((std::vector<std::wstring>{L"Alpha 0 - 0", L"Alpha 1 - 0", L"Alpha 2 - 0", L"Alpha 3 - 0",
                                         L"Sigma 0 - 0", L"Sigma 1 - 0", L"Sigma 2 - 0", L"Sigma 3 - 0"}),
              homeNames);
    // Adds 1 for each lane whose ends lie in different arms. "Alpha 0 - 0" is cut at its first
    // space to "Alpha", so the sum counts the links between Alpha and Sigma.
    int between = 0;
    for (const auto& entry : galaxy->getStarlanes())
        between += armOf(galaxy->getStarsystem(entry.second->from)) != armOf(galaxy->getStarsystem(entry.second->to));
    EXPECT_EQ(1, between);
    expectSoundLanes(*galaxy, data);
    EXPECT_TRUE(isConnected(*galaxy));
}

// One arm has twelve groups, from ten systems at the centre down to two at the rim.
TEST_F(GalaxyGeneratorTest, AGiantSpiralThinsOutTowardsTheRim)
{
    GalaxyData* galaxy = generate(galaxyParameters(1, 4, 1));
    const auto& groups = galaxy->getStarsystemGroups();
    // Fatal, since front() and back() below need a group to exist.
    ASSERT_EQ(12u, groups.size());
    EXPECT_EQ(L"Alpha 0", groups.front()->name);
    EXPECT_EQ(10u, groups.front()->starsystems.size());
    EXPECT_EQ(L"Alpha 11", groups.back()->name);
    EXPECT_EQ(2u, groups.back()->starsystems.size());
    EXPECT_EQ(12.0f * 18.0f * 13.0f, galaxy->galaxyRadius);
    // Ring 0's centre lies at (0, 0, 144) and its offsets only go up from there.
    for (int32_t id : groups.front()->starsystems) {
        const Ogre::Vector3 at = galaxy->getStarsystem(id)->position;
        // The small margins in these bounds allow for rounding. The upper one works out at 144 +
        // 286 - 1 = 429.
        EXPECT_GE(at.x, -0.001f);
        EXPECT_GE(at.z, 144.0f - 0.001f);
        EXPECT_LE(at.z, 144.0f + 13 * 22 - 1 + 0.001f);
        // Heights are whole multiples of 3. A negative height gives -0.0 here, which still equals
        // 0.0.
        EXPECT_EQ(0.0f, std::fmod(at.y, 3.0f));
    }
}

// An arm of the smallest size has 4 systems, so 9 arms cut to 7 give 28. Size 7 is read as 4 and
// gives the 72 systems of one giant arm.
TEST_F(GalaxyGeneratorTest, SpiralSettingsOutsideTheTablesAreMappedIntoThem)
{
    struct Case {
        int size;
        int arms;
        size_t systems;
        const char* logLine;
    };
    const Case cases[] = {
        {0, 0, 4, "spiral arms 0 is out of range, 1 used"},
        {0, 9, 28, "spiral arms 9 is out of range, 7 used"},
        {7, 1, 72, "spiral size 7 is out of range, 4 used"},
        {-3, 1, 4, "spiral size -3 is out of range, 0 used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // Lets logCount see the lines of this generation alone; the mapping has to be reported
        // once and not once per arm or group.
        clearLogFiles();
        GalaxyData* galaxy = generate(galaxyParameters(1, c.size, c.arms));
        EXPECT_EQ(c.systems, galaxy->getStarsystems().size());
        EXPECT_EQ(1, logCount(c.logLine));
        EXPECT_TRUE(isConnected(*galaxy));
    }
}

// Sizes outside the table, such as 9 or -1, give the same 25 systems as size 2, and so does type
// -1. Up to four systems become homes, so the disc of two offers just two.
TEST_F(GalaxyGeneratorTest, ClustersAndDiscsOfEachSize)
{
    struct Case {
        int type;
        int size;
        size_t systems;
        size_t homes;
    };
    const Case cases[] = {
        {0, 0, 10, 4}, {0, 1, 15, 4}, {0, 3, 40, 4}, {0, 9, 25, 4}, {-1, 2, 25, 4},
        {2, 0, 2, 2},  {2, 1, 15, 4}, {2, 4, 60, 4}, {2, -1, 25, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " size " + std::to_string(c.size));
        std::vector<int32_t> homes;
        GalaxyData* galaxy = generate(galaxyParameters(c.type, c.size, 2, 0.5f), &homes);
        EXPECT_EQ(c.systems, galaxy->getStarsystems().size());
        // Has to hold before the loop, which steps through the system map once per home.
        ASSERT_EQ(c.homes, homes.size());
        auto first = galaxy->getStarsystemMap().begin();
        for (int32_t id : homes)
            EXPECT_EQ((first++)->first, id) << "the first systems made";
        EXPECT_EQ(300.0f, galaxy->galaxyRadius);
        // The size is kept as it was asked for, so 9 stays 9 although the system count is that of
        // size 2.
        EXPECT_EQ(c.size, galaxy->galaxySize);
        for (const Starsystem* system : galaxy->getStarsystems()) {
            // Systems stay within 200 of the centre although the galaxy's radius is 300.
            EXPECT_LE(system->position.length(), 200.0f + 0.01f);
            if (c.type == 2) {
                EXPECT_EQ(0.0f, system->position.y);
            }
        }
    }
    // Two systems can be joined by one lane only, as no pair may be joined twice.
    GalaxyData* tinyDisc = generate(galaxyParameters(2, 0));
    EXPECT_EQ(1u, tinyDisc->getStarlanes().size());
}

TEST_F(GalaxyGeneratorTest, DiscsFlattenWithTheirEccentricity)
{
    for (float eccentricity : {0.9f, 1.0f, std::nanf("")}) {
        SCOPED_TRACE(eccentricity);
        GalaxyData* galaxy = generate(galaxyParameters(2, 2, 2, eccentricity));
        // The squared ratio of the ellipse's short axis to its long one: 0.19 for 0.9, and 0 for
        // 1.0, which flattens the disc to a line. NaN is expected to act like 0 and give a full
        // circle.
        const float p = std::isnan(eccentricity) ? 1.0f : 1.0f - eccentricity * eccentricity;
        for (const Starsystem* system : galaxy->getStarsystems()) {
            const float x = system->position.x / 200.0f, z = system->position.z / 200.0f;
            // Positions are scaled to a disc of radius 1. With eccentricity 0.9 and x at 0.6, z
            // squared may reach 0.64 * 0.19 = 0.1216, so z goes up to about 0.35, or 70 units. The
            // margin matters most at 1.0, where the right side would otherwise be 0.
            EXPECT_LE(z * z, (1.0f - x * x) * p + 1e-4f) << "inside the ellipse";
        }
        EXPECT_EQ(25u, galaxy->getStarsystems().size());
    }
}

// Eleven shapes with four seeds each make 44 galaxies, and the trace names the one that fails.
TEST_F(GalaxyGeneratorTest, EveryShapeJoinsAllSystemsWithSoundLanesOverManySeeds)
{
    struct Shape {
        int type;
        int size;
        int arms;
    };
    const Shape shapes[] = {{1, 0, 1}, {1, 0, 3}, {1, 1, 7}, {1, 2, 2}, {0, 0, 2}, {0, 2, 2},
                            {0, 4, 2}, {2, 0, 2}, {2, 1, 2}, {2, 4, 2}, {2, 2, 2}};
    for (const Shape& shape : shapes)
        for (int seed : {1, 42, 977, 31337}) {
            SCOPED_TRACE("type " + std::to_string(shape.type) + " size " + std::to_string(shape.size) + " arms " +
                         std::to_string(shape.arms) + " seed " + std::to_string(seed));
            // The seed is taken from the settings during generation, so it must be set before the
            // call.
            setKey("galaxyParameters/galaxy/randomSeed", std::to_string(seed));
            // A new game data for each round, so that the gates found by id can only belong to
            // this galaxy.
            GameData match("Server");
            std::vector<int32_t> homes;
            GalaxyData* galaxy =
                generateInto(match, galaxyParameters(shape.type, shape.size, shape.arms, 0.7f), &homes);
            EXPECT_TRUE(isConnected(*galaxy));
            expectSoundLanes(*galaxy, match);
            for (int32_t id : homes)
                EXPECT_NE(nullptr, galaxy->getStarsystem(id));
        }
}

// Compares whole XML texts, so a difference in names, positions, ids or contents shows up. Planets
// and asteroid fields are switched on again to have them compared too.
TEST_F(GalaxyGeneratorTest, TheSameSeedWritesTheSameGalaxy)
{
    setKey("galaxyParameters/system/minPlanets", "1");
    setKey("galaxyParameters/system/maxPlanets", "3");
    setKey("galaxyParameters/system/maxAsteroidFields", "2");
    const auto written = [](const GalaxyCreationParameters& parameters) {
        // Ids come from counters that run on between galaxies and end up in the XML; without the
        // reset the second text would differ even with the same seed.
        resetCounters();
        GameData match("Server");
        GalaxyData* galaxy = generateInto(match, parameters);
        TiXmlElement element("galaxydata");
        galaxy->exchange(&match, &element, true);
        return xmlText(element);
    };
    for (const GalaxyCreationParameters& parameters : {galaxyParameters(1, 1, 3), galaxyParameters(0, 1)}) {
        const std::string first = written(parameters);
        EXPECT_EQ(first, written(parameters));
        setKey("galaxyParameters/galaxy/randomSeed", "78");
        EXPECT_NE(first, written(parameters));
        // Puts seed 77 in force again for the next parameters.
        setKey("galaxyParameters/galaxy/randomSeed", "77");
    }
}

TEST_F(GalaxyGeneratorTest, StarNamesAreTwoToFourSyllables)
{
    const std::set<std::wstring> syllables = {
        L"fu", L"ku", L"shi", L"ma", L"ta", L"ro", L"ko", L"an", L"dro", L"me", L"aca", L"mar", L"nar", L"bens",
        L"age", L"nau", L"far", L"al", L"ham", L"be", L"bot", L"bun", L"da", L"cur", L"sa", L"en", L"if",
        L"rud", L"ga", L"gru", L"mi", L"um", L"ha", L"dar", L"he", L"ze", L"ja", L"ok", L"ul", L"su"};
    // Splits a name into table syllables in every way; the counts it can be made of.
    std::function<std::set<int>(const std::wstring&)> splits = [&](const std::wstring& rest) {
        // Returns {0} for an empty rest and an empty set where no split works. The lambda calls
        // itself, which is why it is held in a std::function and captured by reference. Trying
        // each length matters: "hamar" fails as "ham" plus "ar" but works as "ha" plus "mar",
        // giving {2}.
        std::set<int> counts;
        if (rest.empty())
            return std::set<int>{0};
        // The table's syllables have two to four letters, so other lengths need no lookup.
        for (size_t length = 2; length <= 4 && length <= rest.size(); ++length)
            if (syllables.count(rest.substr(0, length)))
                for (int count : splits(rest.substr(length)))
                    counts.insert(count + 1);
        return counts;
    };
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const std::wstring name = randomStarName();
        const std::set<int> counts = splits(name);
        bool fits = false;
        // One split within the limits is enough, as a name may be divisible in more than one way.
        for (int count : counts)
            if (count >= 2 && count <= 4) {
                fits = true;
                seen.insert(count);
            }
        EXPECT_TRUE(fits) << wideToUtf8(name);
    }
    // Both limits must turn up among the 200 names; otherwise a generator that made only
    // three-syllable names would pass.
    EXPECT_TRUE(seen.count(2) && seen.count(4));
}

// The number of home systems limits the factions. A tiny disc has two, so two factions fit and a
// third is refused. The constructor reports this through isInitialised() and the log.
TEST_F(GalaxyGeneratorTest, TheGameDataGeneratesAndRefusesMoreFactionsThanHomes)
{
    const auto parameters = [](int factions) {
        auto* made = new GameCreationParameters();
        made->galaxyCreationParameters = galaxyParameters(2, 0);
        // Clears the list first, so that it holds exactly the number of factions asked for.
        made->clearFactionDefinitions();
        for (int i = 0; i < factions; ++i)
            made->addFactionDefinition(i, i, L"P" + std::to_wstring(i), 0, 0, 1, -1, Ogre::Vector3::ZERO,
                                       Ogre::Vector3::ZERO);
        return made;
    };
    GameData two(parameters(2), "Server");
    EXPECT_TRUE(two.isInitialised());
    ASSERT_NE(nullptr, two.getGalaxy());
    EXPECT_EQ(2u, two.getGalaxy()->getStarsystems().size());
    EXPECT_EQ(2u, two.getFactions().size());

    GameData three(parameters(3), "Server");
    EXPECT_FALSE(three.isInitialised()) << "a tiny disc offers two home systems";
    EXPECT_TRUE(logHas("not enough home systems for 3 factions"));
}
