/*
 * Generates planets from fixed seeds and checks which random draws the generator makes, in which
 * order, and what each draw decides. A PlanetGlobals object supplies the parameters without being
 * passed to the generator, so it has to stay alive through each generation. Seeding comes directly
 * before generation, and several tests then draw on from the state left behind, or replay the
 * seed, to learn what a draw inside the generator was. An extra, missing or reordered draw
 * therefore fails a test even when the resulting planet looks plausible.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetGeneration.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starsystem.h"
#include "planets/PlanetDescription.h"
#include "planets/PlanetTestWorld.h"

namespace {

// Returns a fresh map on each call, so a test can overwrite single entries without affecting other
// tests. An override must use the full path, since a misspelt key would add a new entry and leave
// the old value in force.
PlanetGlobals::Keys generationKeys()
{
    // These values put the maximum planet distance at 1 x (3 x 100 + 100) = 400, which decides
    // whether a test position lies inside the system or at its edge. Probabilities of 0.5 leave a
    // trait to the seed; tests replace them with 1 to force it or -1 to rule it out.
    return {
        {"galaxyParameters/planet/temperatureVariation", "10"},
        {"galaxyParameters/planet/minSizeSolid", "600"},
        {"galaxyParameters/planet/maxSizeSolid", "1500"},
        {"galaxyParameters/planet/minSizeGas", "1200"},
        {"galaxyParameters/planet/maxSizeGas", "2500"},
        {"galaxyParameters/planet/maxRotationSpeed", "10"},
        {"galaxyParameters/system/numberOfOrbits", "3"},
        {"galaxyParameters/system/orbitDistance", "100"},
        {"galaxyParameters/system/sunToFirstOrbit", "100"},
        {"galaxyParameters/system/planetsPositionFactor", "1"},
        {"galaxyParameters/system/planetConsistencyDistribution", "40.9"},
        {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMin", "1"},
        {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMax", "3"},
        {"galaxyParameters/planetCharacteristicsDistribution/slotChanceToBeSpecial", "0.3"},
        {"galaxyParameters/planetCharacteristicsDistribution/maxSlotsPerPlanet", "8"},
        {"galaxyParameters/planetCharacteristicsDistribution/toxicAtmosphere", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/seismicInstability", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/disturbedMagneticField", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/xenoRuins", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/nativePopulation", "0.5"},
        {"galaxyParameters/planetCharacteristicsDistribution/nativeMinPopulation", "100"},
        {"galaxyParameters/planetCharacteristicsDistribution/nativeMaxPopulation", "900"},
        {"galaxyParameters/planetCharacteristicsDistribution/nativesWithGuildAffinity", "0.5"},
    };
}

class PlanetGenerationTest : public ::testing::Test {
protected:
    // The level of a ruin is drawn, so a component has to exist for each of the levels 1 to 3. The
    // id prefix is the one by which the ruin test recognises the component later.
    void SetUp() override
    {
        for (int level = 1; level <= 3; ++level)
            components.add("General/Internal/XenoRuin" + std::to_string(level), COMPONENT_CLASS_SPECIAL, -1, 1,
                           STRUCTURE_XENORUIN);
    }

    // Seeds immediately before generating, so the planet depends on the seed and not on earlier
    // draws. On return the random state stands just behind the generator's last draw, and callers
    // rely on that. The raw pointer from generatePlanet is owned by the returned unique_ptr. A
    // consistency of -1 leaves the choice between solid and gas to the generator.
    std::unique_ptr<Planet> generate(uint32_t seed, const Ogre::Vector3& position, int32_t consistency = -1)
    {
        seedRandom(seed);
        return std::unique_ptr<Planet>(generatePlanet(L"Tessa", position, &system, consistency));
    }

    // Members are constructed in this order and destroyed in reverse, so the profile is there
    // before the other members and outlasts them.
    TempProfile profile{true};
    ActiveAppearance appearance;
    ComponentRegistry components;
    GameData gameData;
    // Takes the address of gameData, which therefore has to be declared earlier. The id 7 is what
    // a generated planet must report as its locationID.
    Starsystem system{&gameData, 7, L"Vega"};
};

// States the expected mapping separately from the generator. Each bound belongs to the upper
// range: 0.25 gives 2, 0.6 gives 4 and 0.8 gives 3, so the last two guilds are swapped against
// numeric order.
int32_t guildOfDraw(float g)
{
    return g < 0.25f ? 1 : g < 0.5f ? 2 : g < 0.75f ? 4 : 3;
}

} // namespace

TEST_F(PlanetGenerationTest, SameSeedGivesTheSamePlanet)
{
    PlanetGlobals globals(profile, generationKeys());
    for (uint32_t seed : {1u, 17u, 12345u}) {
        // Ids are reset before both runs, so that ids handed out earlier can't make the two
        // descriptions differ.
        SpaceUnitIDManager::reset();
        std::unique_ptr<Planet> first = generate(seed, {120, 0, 40});
        SpaceUnitIDManager::reset();
        std::unique_ptr<Planet> second = generate(seed, {120, 0, 40});
        SCOPED_TRACE(seed);
        EXPECT_EQ(describePlanet(*first), describePlanet(*second));
        EXPECT_EQ(7, first->locationID);
        EXPECT_EQ(L"Tessa", first->name);
    }
}

TEST_F(PlanetGenerationTest, BeyondTheMaxDistanceIsGasWithoutAConsistencyDraw)
{
    PlanetGlobals globals(profile, generationKeys());
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        // 400 is exactly the maximum distance, so this also pins the limit itself as belonging to
        // the gas side.
        std::unique_ptr<Planet> planet = generate(seed, {400, 0, 0});
        // Replays the seed from its start. If the generator drew for the consistency first, both
        // atmosphere values would be shifted by one draw and the comparisons would fail.
        seedRandom(seed);
        // The second atmosphere is drawn before the first; swapping these two lines would compare
        // each value with the wrong draw.
        const int atmosphere2 = randomInt(0, 4);
        const int atmosphere1 = randomInt(0, 4);
        SCOPED_TRACE(seed);
        EXPECT_EQ(PLANET_GAS, planet->consistency);
        EXPECT_EQ(atmosphere2, planet->atmosphere2);
        EXPECT_EQ(atmosphere1, planet->atmosphere1);
        EXPECT_TRUE(planet->getSlots().empty());
    }
}

TEST_F(PlanetGenerationTest, ConsistencyByDistanceWhenAsked)
{
    PlanetGlobals::Keys keys = generationKeys();
    // With the distribution at 0, a position 10 from the centre, far inside the limit of 400, has
    // to give a solid planet for each seed tried.
    keys["galaxyParameters/system/planetConsistencyDistribution"] = "0";
    PlanetGlobals globals(profile, keys);
    for (uint32_t seed = 1; seed <= 5; ++seed)
        EXPECT_EQ(PLANET_SOLID, generate(seed, {10, 0, 0})->consistency);
    // An explicit consistency wins over the distance: the same position that gave solid planets
    // now gives gas.
    EXPECT_EQ(PLANET_GAS, generate(3, {10, 0, 0}, PLANET_GAS)->consistency);
}

TEST_F(PlanetGenerationTest, GuildAffinityMapsTheDrawOutOfNumericOrder)
{
    PlanetGlobals::Keys keys = generationKeys();
    keys["galaxyParameters/planetCharacteristicsDistribution/nativePopulation"] = "1";
    keys["galaxyParameters/planetCharacteristicsDistribution/nativesWithGuildAffinity"] = "1";
    // Indexed directly by guild type, 1 to 4. Slot 0 keeps the index in range should a planet come
    // back without a guild.
    bool seen[5] = {false, false, false, false, false};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        int32_t guild = 0;
        {
            // The inner scope ends these globals before the second set is constructed, so the two
            // never overlap. Only the guild number is carried out of it.
            PlanetGlobals globals(profile, keys);
            guild = generate(seed, {50, 0, 0})->guildType;
        }
        // The same planet without affinity makes the affinity draw but not the guild draw: the next draw is g.
        PlanetGlobals::Keys without = keys;
        // -1 lies below any draw from 0 to 1, so the affinity is refused although its draw still
        // takes place. Removing that draw as well would put the following one out of step.
        without["galaxyParameters/planetCharacteristicsDistribution/nativesWithGuildAffinity"] = "-1";
        PlanetGlobals globals(profile, without);
        std::unique_ptr<Planet> plain = generate(seed, {50, 0, 0});
        EXPECT_EQ(0, plain->guildType);
        // Has to be the first draw after generation. Both runs share the seed and all draws up to
        // the affinity, so this returns the number that chose the guild in the first run.
        const float g = randomFloat(0.0f, 1.0f);
        SCOPED_TRACE(g);
        EXPECT_EQ(guildOfDraw(g), guild);
        EXPECT_GE(plain->getDynamics()->nativePopulation, 100);
        EXPECT_LE(plain->getDynamics()->nativePopulation, 900);
        seen[guild] = true;
    }
    // Without this the loop could pass while some branch of the mapping was never reached.
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

TEST_F(PlanetGenerationTest, XenoRuinLevelIsDrawnEvenWithoutAFreeSlot)
{
    PlanetGlobals::Keys keys = generationKeys();
    // Rules out the other traits, so the two runs below differ only in what the ruin does.
    for (const char* key : {"toxicAtmosphere", "seismicInstability", "disturbedMagneticField", "nativePopulation"})
        keys[std::string("galaxyParameters/planetCharacteristicsDistribution/") + key] = "-1";
    keys["galaxyParameters/planetCharacteristicsDistribution/xenoRuins"] = "1";
    float afterRuin = 0.0f;
    {
        PlanetGlobals globals(profile, keys);
        // A gas planet has no surface slot to offer, so the ruin can't be placed and only its
        // effect on the random sequence remains.
        std::unique_ptr<Planet> gas = generate(21, {50, 0, 0}, PLANET_GAS);
        afterRuin = randomFloat(0.0f, 1.0f);
    }
    keys["galaxyParameters/planetCharacteristicsDistribution/xenoRuins"] = "-1";
    PlanetGlobals globals(profile, keys);
    std::unique_ptr<Planet> gas = generate(21, {50, 0, 0}, PLANET_GAS);
    // Discards one number in place of the level draw. If the run without a ruin makes n draws, the
    // run with one makes n + 1, and both comparisons then look at draw n + 2.
    randomFloat(0.0f, 1.0f);
    EXPECT_EQ(randomFloat(0.0f, 1.0f), afterRuin);
}

TEST_F(PlanetGenerationTest, XenoRuinTakesAFreeSurfaceSlotAsAFinishedComponent)
{
    PlanetGlobals::Keys keys = generationKeys();
    keys["galaxyParameters/planetCharacteristicsDistribution/xenoRuins"] = "1";
    PlanetGlobals globals(profile, keys);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::unique_ptr<Planet> planet = generate(seed, {50, 0, 0}, PLANET_SOLID);
        SCOPED_TRACE(seed);
        ASSERT_TRUE(planet->hasXenoRuin());
        int ruins = 0;
        for (const auto& entry : planet->getSlots()) {
            // The cast yields null for an empty slot as well as for another kind of order, so both
            // are skipped and only placed components are counted.
            const auto* order = dynamic_cast<const PlanetComponentOrder*>(entry.second->getOrder());
            if (!order)
                continue;
            ++ruins;
            EXPECT_NE(SLOT_ORBIT, entry.second->type);
            EXPECT_TRUE(entry.second->buildingFinished);
            // A position of 0 means that the id starts with the prefix, whichever of the three
            // levels was drawn.
            EXPECT_EQ(0u, order->component->id.find("General/Internal/XenoRuin"));
            EXPECT_EQ(planet->id, order->planetID);
        }
        EXPECT_EQ(1, ruins);
    }
}

TEST_F(PlanetGenerationTest, CharacteristicsOfCertainProbabilities)
{
    PlanetGlobals::Keys keys = generationKeys();
    for (const char* key : {"toxicAtmosphere", "seismicInstability", "disturbedMagneticField"})
        keys[std::string("galaxyParameters/planetCharacteristicsDistribution/") + key] = "1";
    PlanetGlobals globals(profile, keys);
    // The extra parentheses keep the macro from splitting the braced list at its commas. The
    // temporary planet lives until the full expression ends, so reading its member here is valid.
    EXPECT_EQ((std::set<int32_t>{0, 1, 2}), generate(4, {80, 0, 0})->characteristics);
}

// A plain TEST, because the fixture would set up an appearance. Generation has to manage without
// one and without a star system: the solid model gets no geography and a white atmosphere colour,
// yet the planet still receives slots.
TEST(PlanetGenerationWithoutAppearance, GoesOnWithoutSurfacesOrGeography)
{
    TempProfile profile(true);
    PlanetAppearance::setActive(nullptr);
    PlanetGlobals globals(profile, generationKeys());
    seedRandom(2);
    std::unique_ptr<Planet> planet(generatePlanet(L"Bare", {50, 0, 0}, nullptr, PLANET_SOLID));
    const auto* model = dynamic_cast<const PlanetModelSolid*>(planet->getModel());
    ASSERT_NE(nullptr, model);
    EXPECT_EQ(nullptr, model->geography);
    EXPECT_EQ(nullptr, planet->getSurfaceSet()->forest1);
    EXPECT_EQ(Ogre::ColourValue::White, model->atmosphereColor);
    EXPECT_FALSE(planet->getSlots().empty());
}
