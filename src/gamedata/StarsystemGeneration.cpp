// Star-system generation: a new system's sun, colours, planets on random orbits and asteroid fields, and the
// preparation of a faction's home planet.
#include "gamedata/StarsystemGeneration.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GeometryHelpers.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetGeneration.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/Starsystem.h"

namespace {
void logGeneration(const std::string& message) { writeLog(message, "log.txt"); }

// The "galaxyParameters"/"system" numbers of one generation; missing ones count as 0.
struct SystemParameters {
    int32_t orbits = 0;
    int32_t orbitDistance = 0;
    int32_t sunToFirstOrbit = 0;
    float factor = 0.0f;
    int32_t minPlanets = 0;
    int32_t maxPlanets = 0;
    int32_t minFields = 0;
    int32_t maxFields = 0;
};

SystemParameters readParameters()
{
    const GlobalsSection* section = Globals::getSingleton()->getSection("galaxyParameters", "system");
    // The section stores floats, so whole-number settings are converted here; an absent section or
    // key gives 0.
    const auto integer = [section](const char* key) { return truncateTo<int32_t>(findFloatByName(key, section)); };
    SystemParameters p;
    p.orbits = integer("numberOfOrbits");
    p.orbitDistance = integer("orbitDistance");
    p.sunToFirstOrbit = integer("sunToFirstOrbit");
    p.factor = findFloatByName("planetsPositionFactor", section);
    p.minPlanets = integer("minPlanets");
    p.maxPlanets = integer("maxPlanets");
    p.minFields = integer("minAsteroidFields");
    p.maxFields = integer("maxAsteroidFields");
    // Only the upper end is capped. A count of 0 or below passes through and leaves the list of
    // free orbits empty, so no planet is placed.
    if (p.orbits > Starsystem::MAX_CONTENTS) {
        logGeneration("Starsystem generation: numberOfOrbits " + std::to_string(p.orbits) +
                      " is more than a system holds, " + std::to_string(Starsystem::MAX_CONTENTS) + " used");
        p.orbits = Starsystem::MAX_CONTENTS;
    }
    return p;
}

// The distance of an orbit (a half-orbit for fields between used orbits) from the sun, before the factor.
float orbitRadius(float orbit, const SystemParameters& p)
{
    // Orbits count from 0, hence the + 1. With orbitDistance 100 and sunToFirstOrbit 50, orbit 0
    // lies at 150, orbit 2 at 350 and the half-orbit 0.5 at 200.
    return (orbit + 1.0f) * static_cast<float>(p.orbitDistance) + static_cast<float>(p.sunToFirstOrbit);
}

// Draws one of the free orbits, takes it out of the list and raises maxOrbit to it.
int32_t takeFreeOrbit(std::vector<int32_t>& free, int32_t& maxOrbit)
{
    // The list must not be empty, which both callers check first; otherwise the upper bound would
    // be -1. With one orbit left the index is 0 and no random number is used up.
    const int32_t index = randomIndexUpTo(static_cast<int32_t>(free.size()) - 1);
    const int32_t orbit = free[static_cast<size_t>(index)];
    free.erase(free.begin() + index);
    maxOrbit = std::max(maxOrbit, orbit);
    return orbit;
}

// A point of the orbit circle in one of its four quarters: x first, then the z sign, then the x sign.
Ogre::Vector3 drawOrbitPosition(int32_t orbit, const SystemParameters& p)
{
    const float r = orbitRadius(static_cast<float>(orbit), p);
    // Drawing x evenly, rather than an angle, puts fewer planets near the x axis than near the z
    // axis.
    float x = r == 0.0f ? 0.0f : randomFloat(0.0f, r);
    // Pythagoras keeps the point on the circle: r = 5 and x = 3 give z = 4. Rounding could push
    // the difference slightly below 0 when x is close to r, and the max keeps the square root from
    // returning NaN.
    float z = std::sqrt(std::max(0.0f, r * r - x * x));
    // Rounding a number between 0 and 1 works as a coin toss for the sign.
    if (roundToInt(randomFloat(0.0f, 1.0f)) != 0)
        z = -z;
    if (roundToInt(randomFloat(0.0f, 1.0f)) != 0)
        x = -x;
    return Ogre::Vector3(x, 0.0f, z) * p.factor;
}

// The index counts from 0, so the first planet of "Sol" is called "Sol - 0".
std::wstring planetName(const Starsystem& system, int index) { return system.name + L" - " + std::to_wstring(index); }

void admitPlanet(Starsystem& system, Planet* planet)
{
    // The planet goes into the system's own list even when there is no game data; registration is
    // the optional second step.
    system.planets.push_back(planet);
    if (GameData* data = system.getGameData())
        data->addSpaceUnit(planet, false);
}

void generatePlanets(Starsystem& system, const SystemParameters& p, std::vector<int32_t>& free, int32_t& maxOrbit)
{
    const int planetCount = randomInt(p.minPlanets, p.maxPlanets);
    for (int i = 0; i < planetCount; ++i) {
        // Each planet uses up one orbit, so the drawn count can exceed what is left. The planets
        // made so far stay, and the fields then find no free orbit.
        if (free.empty()) {
            logGeneration("Starsystem generation: " + std::to_string(planetCount) + " planets drawn for " +
                          wideToUtf8(system.name) + " but only " + std::to_string(p.orbits) +
                          " orbits, the rest is left out");
            return;
        }
        // Orbit, position and planet are drawn in this order from the shared random generator;
        // swapping steps changes which system a given random sequence produces.
        const int32_t orbit = takeFreeOrbit(free, maxOrbit);
        const Ogre::Vector3 position = drawOrbitPosition(orbit, p);
        admitPlanet(system, generatePlanet(planetName(system, i), position, &system, PLANET_UNKNOWN));
    }
}

void generateAsteroidFields(Starsystem& system, const SystemParameters& p, std::vector<int32_t>& free,
                            int32_t& maxOrbit)
{
    // Rounding gives the two end counts half the chance of those between: with 0 to 2 fields, a
    // draw below 0.25 gives 0, one up to 0.75 gives 1 and the rest give 2.
    int fieldCount = p.minFields + roundToInt(randomFloat(0.0f, 1.0f) * static_cast<float>(p.maxFields - p.minFields));
    if (fieldCount > Starsystem::MAX_CONTENTS) {
        logGeneration("Starsystem generation: " + std::to_string(fieldCount) + " asteroid fields drawn, " +
                      std::to_string(Starsystem::MAX_CONTENTS) + " made");
        fieldCount = Starsystem::MAX_CONTENTS;
    }
    for (int i = 0; i < fieldCount; ++i) {
        float orbit = 0.0f;
        // Orbits left over by the planets are used first, one per field, and they can raise
        // maxOrbit too.
        if (!free.empty()) {
            orbit = static_cast<float>(takeFreeOrbit(free, maxOrbit));
        } else {
            // Every orbit holds a planet: the field lies halfway between two of them.
            const int v = roundToInt(randomFloat(0.0f, 1.0f) * static_cast<float>(maxOrbit));
            // With maxOrbit 4, v = 3 gives 2.5, while v = 0 and v = 1 both give 0.5. Half-orbits
            // are not used up, so several fields can share one at different angles.
            orbit = v >= 1 ? static_cast<float>(v) - 0.5f : 0.5f;
        }
        // orbitRadius leaves the factor out, so it is applied here, as drawOrbitPosition does for
        // planets.
        const float distance = orbitRadius(orbit, p) * p.factor;
        const Ogre::Vector3 position = rotateAroundY(Ogre::Vector3(distance, 0.0f, 0.0f), randomUpTo(360.0f));
        system.addAsteroidField(AsteroidField::generate(system.getGameData(), system.id, position));
    }
}

// A home system needs a solid planet: the first planet gives way to a new solid one with its name and
// position. The old one leaves the game data too (the match has not been sent yet, so nobody is told), and the
// new one is registered as generation does, so the faction can be given it.
Planet* makeSolidHomePlanet(Starsystem& system)
{
    GameData* data = system.getGameData();
    Ogre::Vector3 position;
    std::wstring name;
    if (system.planets.empty()) {
        const SystemParameters p = readParameters();
        // This fallback uses no random numbers: the planet sits on the positive x axis at the
        // radius of orbit 0.
        position = Ogre::Vector3(orbitRadius(0.0f, p) * p.factor, 0.0f, 0.0f);
        name = planetName(system, 0);
        logGeneration("Starsystem " + std::to_string(system.id) + " has no planet, a home planet is made on orbit 0");
    } else {
        Planet* first = system.planets.front();
        // Position and name are copied before the old planet is destroyed below.
        position = first->position;
        name = first->getDisplayName();
        system.removePlanet(first);
        // The game data is asked to destroy the planet only if it holds this very object under the
        // id. Otherwise the planet is deleted directly, so it is freed on one path or the other,
        // not both.
        if (data && data->getSpaceUnit(first->id) == first)
            data->removeAndDestroySpaceUnit(first->id, false);
        else
            delete first;
    }
    Planet* planet = generatePlanet(name, position, &system, PLANET_SOLID);
    // The new planet is appended, so it ends up last: A, B, C becomes B, C and the new A.
    admitPlanet(system, planet);
    return planet;
}
} // namespace

StarsystemColorPair pickStarsystemColors()
{
    auto* table = ResourceMananger::getSingleton()->getTable<StarsystemColorPair>("StarsystemColors");
    const int count = table ? static_cast<int>(table->size()) : 0;
    if (count == 0) {
        logGeneration("Starsystem generation: no \"StarsystemColors\" pairs, the system is white");
        return StarsystemColorPair();
    }
    const int index = count == 1 ? 0 : randomInt(0, count - 1);
    // The keys must run from "0" without gaps. Three pairs stored as "1", "2" and "3" would miss
    // on index 0 and give white.
    const StarsystemColorPair* pair = table->get(std::to_string(index));
    if (!pair) {
        logGeneration("Starsystem generation: no \"StarsystemColors\" pair " + std::to_string(index) +
                      ", the system is white");
        return StarsystemColorPair();
    }
    return *pair;
}

int32_t randomIndexUpTo(int32_t n) { return n == 0 ? 0 : randomInt(0, n); }

float findFloatByName(const std::string& name, const GlobalsSection* group)
{
    if (!group)
        return 0.0f;
    auto it = group->numbers.find(name);
    return it == group->numbers.end() ? 0.0f : it->second;
}

Starsystem* Starsystem::generate(GameData* gameData, int32_t id, const std::wstring& name)
{
    auto* system = new Starsystem(gameData, id, name);
    const StarsystemColorPair colours = pickStarsystemColors();
    system->primaryColor = colours.firstColor;
    system->secondaryColor = colours.secondColor;
    system->sunColorType = randomInt(0, 1); // YELLOW or BLUE
    system->sunColor = Ogre::ColourValue::White;
    system->scale = randomInt(0, 2) + 6;
    system->skyboxId = "Skybox/Milkyway";

    // The parameters are read once, so planets and fields work with the same capped orbit count.
    const SystemParameters parameters = readParameters();
    std::vector<int32_t> free;
    for (int32_t orbit = 0; orbit < parameters.orbits; ++orbit)
        free.push_back(orbit);
    int32_t maxOrbit = 0;
    // Planets come first because the fields take the orbits they leave and need the maxOrbit they
    // reached.
    generatePlanets(*system, parameters, free, maxOrbit);
    generateAsteroidFields(*system, parameters, free, maxOrbit);
    // One orbit beyond the outermost one used, or 1 when nothing was placed. Fields on half-orbits
    // do not raise maxOrbit, but they still lie inside this orbit.
    system->stargateOrbit = maxOrbit + 1;
    return system;
}

int32_t Starsystem::chooseHomePlanet(const FactionDefinition& faction)
{
    Planet* home = nullptr;
    // The loop does not stop at a match, so the last solid planet in the list becomes the home.
    for (Planet* planet : planets)
        if (planet->consistency == PLANET_SOLID)
            home = planet;
    if (!home)
        home = makeSolidHomePlanet(*this);
    // The preset is applied to the model before generateSlots receives that same model, so the
    // slots are made from the preset planet.
    applyHomePlanetPreset(home->getModel(), faction.race);
    home->generateSlots(home->getModel(), true);
    return home->id;
}
