/*
 * Creates random planets from the galaxy parameters. generatePlanet turns the distance from the
 * origin into a temperature base, which steers both the choice between solid and gas and the
 * values of the model. The finished planet then gets its characteristics, perhaps a xeno ruin and
 * perhaps natives. The steps draw random numbers one after another, so adding, dropping or moving
 * a draw changes everything generated after it. applyHomePlanetPreset is a separate step that
 * overwrites a solid model with the values of a home race.
 */
#include "gamedata/PlanetGeneration.h"

#include "core/Globals.h"
#include "core/Utilities.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelGas.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/SpaceUnitIDManager.h"

namespace {

float parameter(const char* section, const char* key)
{
    return getGameParameterFloat("galaxyParameters", section, key);
}

float distribution(const char* key) { return parameter("planetCharacteristicsDistribution", key); }

int32_t truncatedParameter(const char* section, const char* key)
{
    return truncateTo<int32_t>(parameter(section, key));
}

// The values are fixed except for rockMax, the upper bound of a draw. Where keepsIce is true the
// model's generated ice stays and the ice value here is not used.
struct HomePreset {
    float temperature;
    float water;
    bool keepsIce;
    float ice;
    float vegetation;
    float rockMax;
};

// Humans, Xor, Arthrox.
const HomePreset HOME_PRESETS[] = {
    {0.5f, 0.4f, false, 0.1f, 0.8f, 0.4f},
    {0.7f, 0.0f, true, 0.0f, 0.1f, 0.3f},
    {0.4f, 0.8f, true, 0.0f, 0.4f, 0.5f},
};

int32_t drawConsistency(float temperatureBase)
{
    const float bound = 100.0f * temperatureBase;
    // The gas threshold is compared with a draw up to 100 times the base. With a threshold of 20,
    // a base of 1 gives gas in about 20 percent of cases and a base of 0.5 in about 40. A base of
    // 0 skips the draw, and any threshold above 0 then gives gas.
    const float r = bound == 0.0f ? 0.0f : randomFloat(0.0f, bound);
    return static_cast<float>(truncatedParameter("system", "planetConsistencyDistribution")) > r ? PLANET_GAS
                                                                                                  : PLANET_SOLID;
}

void drawCharacteristics(Planet& planet)
{
    for (int32_t index = 0; index <= PLANET_CHARACTERISTIC_LAST; ++index) {
        // Every index costs one draw, even with a probability of 0, so the number of draws does
        // not depend on the parameters.
        const float probability = getCharacteristicProbability(index);
        if (randomFloat(0.0f, 1.0f) <= probability)
            planet.addCharacteristic(index);
    }
}

void drawXenoRuin(Planet& planet)
{
    if (randomFloat(0.0f, 1.0f) > distribution("xenoRuins"))
        return;
    PlanetBuildingEvent* slot = planet.randomFreeSlot();
    // The level is drawn even when no slot is free.
    const int level = randomInt(1, 3);
    if (slot)
        slot->findXenoRuin(level, planet.id);
}

int32_t guildOfDraw(float g)
{
    if (g < 0.25f)
        return 1;  // mekmeran
    if (g < 0.5f)
        return 2;  // krogul
    if (g < 0.75f)
        return 4;  // xelshok
    return 3;      // llell
}

void drawNatives(Planet& planet)
{
    if (randomFloat(0.0f, 1.0f) > distribution("nativePopulation"))
        return;
    planet.getDynamics()->nativePopulation =
        randomInt(truncateTo<int32_t>(distribution("nativeMinPopulation")),
                  truncateTo<int32_t>(distribution("nativeMaxPopulation")));
    // The guild is drawn only for a planet that has natives; otherwise guildType keeps its value.
    if (randomFloat(0.0f, 1.0f) <= distribution("nativesWithGuildAffinity"))
        planet.guildType = guildOfDraw(randomFloat(0.0f, 1.0f));
}

} // namespace

float computeMaxPlanetDistance()
{
    // The factors are widened to 64 bits so that orbits times distance cannot overflow.
    const int64_t orbits = truncatedParameter("system", "numberOfOrbits");
    const int64_t distance = truncatedParameter("system", "orbitDistance");
    const int64_t first = truncatedParameter("system", "sunToFirstOrbit");
    return parameter("system", "planetsPositionFactor") * static_cast<float>(orbits * distance + first);
}

float computeTemperatureBase(const Ogre::Vector3& position)
{
    const float maximum = computeMaxPlanetDistance();
    // Written as a negation so that NaN is caught along with 0 and negative values, before the
    // division.
    if (!(maximum > 0.0f))
        return 0.0f;
    const float ratio = position.length() / maximum;
    // The base falls evenly from 1 at the origin to 0 at the greatest distance: a quarter of the
    // way out gives 0.75. Positions further out stay at 0.
    return ratio < 1.0f ? 1.0f - ratio : 0.0f;
}

// The caller owns the model, which is null for a consistency other than solid or gas.
PlanetModel* generatePlanetModel(float temperatureBase, int32_t consistency)
{
    PlanetModel* model = nullptr;
    if (consistency == PLANET_SOLID)
        model = new PlanetModelSolid();
    else if (consistency == PLANET_GAS)
        model = new PlanetModelGas();
    if (model)
        model->generate(temperatureBase);
    return model;
}

void applyHomePlanetPreset(PlanetModel* model, int race)
{
    auto* solid = dynamic_cast<PlanetModelSolid*>(model);
    // Gas models, null and races outside the preset table are left unchanged.
    if (!solid || race < 0 || race > 2)
        return;
    const HomePreset& preset = HOME_PRESETS[race];
    solid->temperature = preset.temperature;
    solid->water = preset.water;
    if (!preset.keepsIce)
        solid->ice = preset.ice;
    solid->vegetation = preset.vegetation;
    solid->rock = randomFloat(0.0f, preset.rockMax);
    solid->height = randomFloat(0.0f, 1.0f);
    // A home planet gets four fifths of the largest solid size, so a maximum of 100 gives 80.
    solid->size = truncateTo<int32_t>(static_cast<float>(truncatedParameter("planet", "maxSizeSolid")) * 0.8f);
    solid->resetGeography();
    const int32_t maxRotation = truncatedParameter("planet", "maxRotationSpeed");
    solid->rotationSpeed = maxRotation == 0 ? 0 : randomInt(0, maxRotation);
}

float getCharacteristicProbability(int32_t characteristic)
{
    switch (characteristic) {
    case TOXIC_ATMOSPHERE:
        return distribution("toxicAtmosphere");
    case SEISMIC_INSTABILITY:
        return distribution("seismicInstability");
    case DISTURBED_MAGNETIC_FIELD:
        return distribution("disturbedMagneticField");
    default:
        // Characteristics without a parameter of their own get a probability of 0.
        return 0.0f;
    }
}

Planet* generatePlanet(const std::wstring& name, const Ogre::Vector3& position, const Starsystem* starsystem,
                       int32_t consistency)
{
    const float temperatureBase = computeTemperatureBase(position);
    // Only an unknown consistency is drawn; a given one is used as it is and saves that draw.
    if (consistency == PLANET_UNKNOWN)
        consistency = drawConsistency(temperatureBase);
    // The second atmosphere is drawn before the first, and swapping the two lines would exchange
    // their values for the same random state.
    const uint8_t atmosphere2 = static_cast<uint8_t>(randomInt(0, 4));
    const uint8_t atmosphere1 = static_cast<uint8_t>(randomInt(0, 4));
    PlanetModel* model = generatePlanetModel(temperatureBase, consistency);
    auto* planet = new Planet(position, SpaceUnitIDManager::nextID(), consistency, model, atmosphere1, atmosphere2,
                              name, starsystem);
    // These steps change the planet through its own methods and fields, so they follow its
    // construction.
    drawCharacteristics(*planet);
    drawXenoRuin(*planet);
    drawNatives(*planet);
    return planet;
}
