/*
 * Puts a fixed XML text of galaxy settings into a temporary file, has the Globals singleton load
 * it from there and removes the file again. Code that generates a galaxy from these settings has
 * to call the loader first; a static flag turns repeated calls into an immediate return, so
 * several benchmarks of one program can each call it.
 */
#pragma once
// The galaxy settings the galaxy and savegame benchmarks generate with (a fixed seed, so every run builds the same
// galaxy), loaded once into the process's globals.
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "core/Globals.h"

namespace benchgalaxy {

constexpr const char* kGlobals =
    "<?xml version=\"1.0\"?>\n<unused/>\n"
    "<spaceshipBaseParameter><hitpointsFactor><default value=\"10\"/></hitpointsFactor></spaceshipBaseParameter>\n"
    "<galaxyParameters>"
    "<galaxy><randomSeed value=\"4711\"/></galaxy>"
    "<system><numberOfOrbits value=\"8\"/><orbitDistance value=\"400\"/><sunToFirstOrbit value=\"600\"/>"
    "<planetsPositionFactor value=\"1\"/><planetConsistencyDistribution value=\"40\"/><minPlanets value=\"1\"/>"
    "<maxPlanets value=\"6\"/><minAsteroidFields value=\"0\"/><maxAsteroidFields value=\"2\"/></system>"
    "<planet><minSizeSolid value=\"600\"/><maxSizeSolid value=\"1500\"/><minSizeGas value=\"1200\"/>"
    "<maxSizeGas value=\"2500\"/><maxRotationSpeed value=\"10\"/></planet>"
    "<planetCharacteristicsDistribution><orbitSlotsMin value=\"1\"/><orbitSlotsMax value=\"3\"/>"
    "<maxSlotsPerPlanet value=\"10\"/></planetCharacteristicsDistribution>"
    "<asteroid><minBoronium value=\"100\"/><maxBoronium value=\"300\"/><minChoxid value=\"50\"/>"
    "<maxChoxid value=\"200\"/></asteroid>"
    "<asteroidField><maxDist value=\"150\"/><minAsteroids value=\"5\"/><maxAsteroids value=\"12\"/></asteroidField>"
    "</galaxyParameters>\n";

inline void loadGlobals()
{
    static bool loaded = false;
    if (loaded)
        return;
    // A writable array and not a pointer to a literal, because mkstemp replaces the six X's in
    // place.
    char path[] = "/tmp/vr-galaxy-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path) << kGlobals;
    Globals::getSingleton()->load(path);
    std::remove(path);
    loaded = true;
}

} // namespace benchgalaxy
