// Star-system generation: orbits, planet and field positions, names, colours, and the home planet.
#include <cmath>

#include "galaxy/GalaxyWorld.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/PlanetGeneration.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/StarsystemGeneration.h"

namespace {
// Generates single systems into an otherwise empty galaxy, with the limits set per test.
class StarsystemGenerationTest : public GalaxyTest {
protected:
    // The galaxy must be installed before the first system is generated, because the helper adds
    // each system to it.
    StarsystemGenerationTest() { data.setGalaxy(new GalaxyData(&data)); }

    void setSystem(const std::string& key, int value)
    {
        // Reloads the globals, so it has to come before the generate call it is meant to affect.
        setKey("galaxyParameters/system/" + key, std::to_string(value));
    }

    // Generates into the galaxy, so the system is deleted with it.
    Starsystem* generate(const std::wstring& name = L"Sol")
    {
        Starsystem* system = Starsystem::generate(&data, SpaceUnitIDManager::nextID(), name);
        data.getGalaxy()->addStarsystem(system);
        return system;
    }

    // The orbit a distance from the sun stands for (fields may lie on half orbits).
    static float orbitOf(float distance) { return (distance / 1.5f - 600.0f) / 400.0f - 1.0f; }

    static void addColourPair(const std::string& id, const Ogre::ColourValue& first)
    {
        // The second colour is derived from the first, so a test can tell that both colours of a
        // system came from the same pair.
        auto* pair = new StarsystemColorPair();
        pair->firstColor = first;
        pair->secondColor = first * 0.5f;
        ResourceMananger::getSingleton()->addResource("StarsystemColors", id, pair);
    }

    // Built after the base fixture has loaded the globals and destroyed before the base destructor
    // drops them.
    GameData data{"Server"};
};
} // namespace

TEST_F(StarsystemGenerationTest, OnePlanetOnOneOrbitLiesAtTheFirstOrbitDistance)
{
    // The minimum stays at 1 from the default keys, so a maximum of 1 leaves exactly one planet.
    setSystem("numberOfOrbits", 1);
    setSystem("maxPlanets", 1);
    setSystem("maxAsteroidFields", 0);
    // The seed may change the angle around the sun, so the distance is checked through the
    // vector's length, which must stay at 1500.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        seedRandom(seed);
        Starsystem* system = generate();
        ASSERT_EQ(1u, system->planets.size());
        const Planet* planet = system->planets.front();
        EXPECT_NEAR((400.0f + 600.0f) * 1.5f, planet->position.length(), 0.01f);
        EXPECT_EQ(0.0f, planet->position.y);
        // The stargate orbit is one past the outermost used orbit: the planet is on orbit 0, so
        // the gate is on 1.
        EXPECT_EQ(1, system->stargateOrbit);
        EXPECT_EQ(L"Sol - 0", planet->name);
        EXPECT_EQ(planet, data.getSpaceUnit(planet->id)) << "registered";
        EXPECT_EQ(system->id, planet->locationID);
        EXPECT_TRUE(system->asteroidFields.empty());
        EXPECT_EQ("Skybox/Milkyway", system->skyboxId);
        EXPECT_GE(system->scale, 6);
        EXPECT_LE(system->scale, 8);
        EXPECT_TRUE(system->sunColorType == 0 || system->sunColorType == 1);
    }
}

TEST_F(StarsystemGenerationTest, PlanetsLieOnTheirOrbitsInEveryQuarterAndAreNamedInOrder)
{
    setSystem("numberOfOrbits", 6);
    setSystem("minPlanets", 6);
    setSystem("maxPlanets", 6);
    setSystem("maxAsteroidFields", 0);
    // Collected over the seeds, because a single system need not have planets on both negative
    // sides.
    bool negativeX = false, negativeZ = false;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        seedRandom(seed);
        Starsystem* system = generate(L"Vega");
        ASSERT_EQ(6u, system->planets.size());
        std::set<int> orbits;
        for (size_t i = 0; i < system->planets.size(); ++i) {
            const Planet* planet = system->planets[i];
            EXPECT_EQ(L"Vega - " + std::to_wstring(i), planet->name);
            // orbitOf undoes ((orbit + 1) * 400 + 600) * 1.5, so 1500 gives 0 and 2100 gives 1. It
            // holds only while the distance keys keep their default values.
            const float orbit = orbitOf(planet->position.length());
            EXPECT_NEAR(std::round(orbit), orbit, 0.001f) << "on an orbit circle";
            orbits.insert(static_cast<int>(std::lround(orbit)));
            negativeX |= planet->position.x < 0.0f;
            negativeZ |= planet->position.z < 0.0f;
        }
        // Six planets and six different orbits together mean that no orbit is used twice.
        EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5}), orbits) << "each orbit once";
        EXPECT_EQ(6, system->stargateOrbit);
    }
    EXPECT_TRUE(negativeX && negativeZ);
}

TEST_F(StarsystemGenerationTest, TheFirstFieldTakesTheOrbitThePlanetsLeftFree)
{
    // Two planets on three orbits leave exactly one free, and the single field has to take it.
    setSystem("numberOfOrbits", 3);
    setSystem("minPlanets", 2);
    setSystem("maxPlanets", 2);
    setSystem("minAsteroidFields", 1);
    setSystem("maxAsteroidFields", 1);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        seedRandom(seed);
        Starsystem* system = generate();
        std::set<int> taken;
        for (const Planet* planet : system->planets)
            taken.insert(static_cast<int>(std::lround(orbitOf(planet->position.length()))));
        ASSERT_EQ(1u, system->asteroidFields.size());
        const float field = orbitOf(system->asteroidFields.front()->origin.length());
        // A whole number shows that the field is on a real orbit; fields placed between orbits
        // would give a half.
        EXPECT_NEAR(std::round(field), field, 0.001f);
        EXPECT_EQ(0u, taken.count(static_cast<int>(std::lround(field))));
        // Planets and field together fill orbits 0 to 2, so the gate orbit is 3 whichever orbit
        // the field took.
        EXPECT_EQ(3, system->stargateOrbit);
    }
}

TEST_F(StarsystemGenerationTest, WithEveryOrbitTakenFieldsLieBetweenUsedOrbits)
{
    setSystem("numberOfOrbits", 5);
    setSystem("minPlanets", 5);
    setSystem("maxPlanets", 5);
    setSystem("minAsteroidFields", 3);
    setSystem("maxAsteroidFields", 3);
    std::set<float> seen;
    // Twelve seeds with up to three fields each give enough draws for all four gaps between the
    // five orbits to turn up.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        seedRandom(seed);
        Starsystem* system = generate();
        EXPECT_EQ(5, system->stargateOrbit) << "maxOrbit 4";
        for (const AsteroidField* field : system->asteroidFields) {
            EXPECT_NEAR(0.0f, field->origin.y, 0.001f);
            // Rounds to the nearest half: 1.4999 doubles to 2.9998, rounds to 3 and halves to 1.5.
            // Halves are exact in a float, so the set can be compared without a tolerance.
            seen.insert(std::round(orbitOf(field->origin.length()) * 2.0f) / 2.0f);
        }
    }
    EXPECT_EQ((std::set<float>{0.5f, 1.5f, 2.5f, 3.5f}), seen);
}

TEST_F(StarsystemGenerationTest, MorePlanetsThanOrbitsStopAtTheLastFreeOrbit)
{
    // The minimum is above the number of orbits here. Generation places a planet per free orbit,
    // logs the shortfall once and goes on.
    setSystem("numberOfOrbits", 2);
    setSystem("minPlanets", 5);
    setSystem("maxPlanets", 5);
    setSystem("maxAsteroidFields", 0);
    Starsystem* system = generate();
    EXPECT_EQ(2u, system->planets.size());
    EXPECT_EQ(1, logCount("5 planets drawn for Sol but only 2 orbits"));
}

TEST_F(StarsystemGenerationTest, ColourPairsComeFromTheRegistryOrWhite)
{
    // No pair is registered yet, so this system shows the fallback: white for both colours and a
    // log line.
    Starsystem* plain = generate();
    EXPECT_EQ(Ogre::ColourValue::White, plain->primaryColor);
    EXPECT_EQ(Ogre::ColourValue::White, plain->secondaryColor);
    EXPECT_TRUE(logHas("no \"StarsystemColors\" pairs"));

    const Ogre::ColourValue red(1, 0, 0, 1), green(0, 1, 0, 1);
    addColourPair("0", red);
    addColourPair("1", green);
    std::set<float> reds;
    // Thirty systems make it practically certain that both pairs are drawn. Their red parts are 1
    // and 0, so two different values in the set mean both were used.
    for (int i = 0; i < 30; ++i) {
        Starsystem* system = generate();
        EXPECT_TRUE(system->primaryColor == red || system->primaryColor == green);
        EXPECT_EQ(system->primaryColor * 0.5f, system->secondaryColor);
        reds.insert(system->primaryColor.r);
    }
    EXPECT_EQ(2u, reds.size());

    // The old pairs must go before "0" is registered again.
    ResourceMananger::getSingleton()->releaseCategory("StarsystemColors", true);
    // The draw ranges over the number of pairs, not their ids: two pairs give index 0 or 1. Id "7"
    // is therefore out of reach, and drawing 1 finds no pair, so that system stays white.
    addColourPair("0", red);
    addColourPair("7", green); // an index the draw never names
    clearLogFiles();
    for (int i = 0; i < 10; ++i)
        generate();
    EXPECT_TRUE(logHas("no \"StarsystemColors\" pair 1, the system is white"));
}

TEST_F(StarsystemGenerationTest, OneColourPairDrawsNothing)
{
    // Without pairs and with one pair the draw sequence is the same: the planets come out alike.
    seedRandom(9);
    // Taken with no pair registered. The position is copied, to be compared after the second run
    // from the same seed.
    const Ogre::Vector3 without = generate()->planets.front()->position;
    addColourPair("0", Ogre::ColourValue(0.2f, 0.3f, 0.4f, 1.0f));
    seedRandom(9);
    Starsystem* with = generate();
    // A colour draw for the single pair would shift the random sequence and move the planet.
    // Picking an index up to 0 consumes no random number, so the positions stay equal.
    EXPECT_EQ(without, with->planets.front()->position);
    EXPECT_EQ(Ogre::ColourValue(0.2f, 0.3f, 0.4f, 1.0f), with->primaryColor);
}

TEST_F(StarsystemGenerationTest, AHomeSystemOfGasPlanetsGetsARegisteredSolidPlanetInPlaceOfTheFirst)
{
    // With both limits at 0 generation makes no planets, and the test puts in its own.
    setSystem("maxPlanets", 0);
    setSystem("minPlanets", 0);
    Starsystem* system = generate(L"Gasworld");
    for (int i = 0; i < 2; ++i) {
        Planet* gas = generatePlanet(L"Gasworld - " + std::to_wstring(i),
                                     Ogre::Vector3(1500.0f + 600.0f * static_cast<float>(i), 0.0f, 0.0f), system,
                                     PLANET_GAS);
        // generatePlanet only makes the planet; adding it to the system and registering it in the
        // game data are left to the caller, and both are needed.
        system->planets.push_back(gas);
        data.addSpaceUnit(gas, false);
    }
    // The ids are copied now because choosing a home removes the first planet, after which its
    // pointer must not be used.
    const int32_t oldId = system->planets.front()->id;
    const int32_t keptId = system->planets.back()->id;

    FactionDefinition faction;
    faction.race = 1;
    const int32_t home = system->chooseHomePlanet(faction);

    EXPECT_EQ(nullptr, data.getSpaceUnit(oldId)) << "the replaced planet is gone from the game data";
    ASSERT_EQ(2u, system->planets.size());
    // The first planet is erased and the new one appended, so the order changes: the kept gas
    // planet moves to the front and the home is last. Name and position are taken over from the
    // replaced planet.
    EXPECT_EQ(keptId, system->planets.front()->id);
    Planet* made = system->planets.back();
    EXPECT_EQ(home, made->id);
    EXPECT_EQ(made, data.getSpaceUnit(home)) << "registered, so the match start can hand it over";
    EXPECT_EQ(PLANET_SOLID, made->consistency);
    EXPECT_EQ(L"Gasworld - 0", made->name);
    EXPECT_EQ(Ogre::Vector3(1500.0f, 0.0f, 0.0f), made->position);
    EXPECT_FALSE(made->getSlots().empty()) << "home slots";
}

TEST_F(StarsystemGenerationTest, TheLastSolidPlanetBecomesTheHome)
{
    setSystem("maxPlanets", 0);
    setSystem("minPlanets", 0);
    Starsystem* system = generate();
    // The order tells the rules apart: the first solid planet is at index 0, the last solid one at
    // 1 and the last planet of any kind, a gas one, at 2.
    for (int32_t consistency : {PLANET_SOLID, PLANET_SOLID, PLANET_GAS}) {
        Planet* planet = generatePlanet(L"p", Ogre::Vector3(2000.0f, 0.0f, 0.0f), system, consistency);
        system->planets.push_back(planet);
        data.addSpaceUnit(planet, false);
    }
    // An unchanged count afterwards shows that an existing solid planet is used as it is, with
    // none made or removed.
    const size_t units = data.getSpaceUnits().size();
    EXPECT_EQ(system->planets[1]->id, system->chooseHomePlanet(FactionDefinition()));
    EXPECT_EQ(3u, system->planets.size());
    EXPECT_EQ(units, data.getSpaceUnits().size());
}

TEST_F(StarsystemGenerationTest, AHomeSystemWithoutPlanetsGetsOneOnTheFirstOrbit)
{
    // Both limits at 0 leave the planet list empty, so choosing a home has nothing to pick or
    // replace.
    setSystem("maxPlanets", 0);
    setSystem("minPlanets", 0);
    Starsystem* system = generate(L"Empty");
    const int32_t home = system->chooseHomePlanet(FactionDefinition());
    ASSERT_EQ(1u, system->planets.size());
    const Planet* planet = system->planets.front();
    EXPECT_EQ(home, planet->id);
    EXPECT_EQ(planet, data.getSpaceUnit(home));
    EXPECT_EQ(L"Empty - 0", planet->name);
    // Orbit 0 at (400 + 600) * 1.5 = 1500, straight along the x axis rather than at a random
    // angle.
    EXPECT_EQ(Ogre::Vector3(1500.0f, 0.0f, 0.0f), planet->position);
    EXPECT_TRUE(logHas("has no planet, a home planet is made on orbit 0"));
}

TEST_F(StarsystemGenerationTest, IndexAndParameterHelpers)
{
    seedRandom(3);
    EXPECT_EQ(0, randomIndexUpTo(0));
    // The first random number after seed 3, provided the call before it drew none. The same seed
    // with the call in between must give the same number.
    const float next = randomFloat(0.0f, 1.0f);
    seedRandom(3);
    randomIndexUpTo(0);
    EXPECT_EQ(next, randomFloat(0.0f, 1.0f)) << "no draw for 0";
    // The upper bound is included: up to 3 means four possible values, and 200 draws are ample to
    // meet them all.
    std::set<int32_t> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(randomIndexUpTo(3));
    EXPECT_EQ((std::set<int32_t>{0, 1, 2, 3}), drawn);

    const GlobalsSection* section = Globals::getSingleton()->getSection("galaxyParameters", "system");
    EXPECT_EQ(1.5f, findFloatByName("planetsPositionFactor", section));
    EXPECT_EQ(0.0f, findFloatByName("noSuchKey", section));
    // A null section reads as 0, like a missing key, so callers need not check whether the section
    // exists.
    EXPECT_EQ(0.0f, findFloatByName("planetsPositionFactor", nullptr));
}
