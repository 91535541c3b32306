/*
 * Builds small, repeatable galaxies for tests and puts process-wide state back afterwards. A map
 * of slash-separated keys becomes an XML file in a temporary profile, and the globals singleton is
 * loaded from it, so generation code run later reads the values a test chose. The fixture does
 * this in its constructor, before the members of a derived fixture exist, and its destructor
 * clears the shared state after those members are gone. The builders work on a game data that
 * already holds a galaxy; they allocate objects and hand them over to the galaxy, the system or
 * the game data. Lane ids come from a static counter which the fixture sets to zero.
 */
#pragma once
// Test helpers of the galaxy tests: a logging profile, globals built from "group/section/key" values, the id
// and lane counters reset, and small builders of systems, planets and lanes in a game data.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "core/xml/TempProfile.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

using GlobalKeys = std::map<std::string, std::string>;

// Small systems: four orbits, one or two planets with a few slots, at most one field of one asteroid, a fixed
// seed.
inline GlobalKeys generationKeys()
{
    // With these values orbit 0 lies at (400 + 600) * 1.5 = 1500 from the sun and each further
    // orbit 400 * 1.5 = 600 beyond. Tests rely on these distances, so changing the orbit keys
    // means changing their expected positions too.
    return {{"spaceshipBaseParameter/hitpointsFactor/default", "1"},
            {"galaxyParameters/galaxy/randomSeed", "77"},
            {"galaxyParameters/system/numberOfOrbits", "4"},
            {"galaxyParameters/system/orbitDistance", "400"},
            {"galaxyParameters/system/sunToFirstOrbit", "600"},
            {"galaxyParameters/system/planetsPositionFactor", "1.5"},
            {"galaxyParameters/system/minPlanets", "1"},
            {"galaxyParameters/system/maxPlanets", "2"},
            {"galaxyParameters/system/minAsteroidFields", "0"},
            {"galaxyParameters/system/maxAsteroidFields", "1"},
            {"galaxyParameters/system/planetConsistencyDistribution", "40"},
            {"galaxyParameters/planet/minSizeSolid", "600"},
            {"galaxyParameters/planet/maxSizeSolid", "1500"},
            {"galaxyParameters/planet/minSizeGas", "1200"},
            {"galaxyParameters/planet/maxSizeGas", "2500"},
            {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMin", "1"},
            {"galaxyParameters/planetCharacteristicsDistribution/orbitSlotsMax", "2"},
            {"galaxyParameters/planetCharacteristicsDistribution/maxSlotsPerPlanet", "6"},
            {"galaxyParameters/asteroid/minBoronium", "100"},
            {"galaxyParameters/asteroid/maxBoronium", "200"},
            {"galaxyParameters/asteroidField/maxDist", "150"},
            {"galaxyParameters/asteroidField/minAsteroids", "1"},
            {"galaxyParameters/asteroidField/maxAsteroids", "1"}};
}

// The globals file made of the keys ("group/section/key" -> value).
inline void loadGlobals(TempProfile& profile, const GlobalKeys& keys)
{
    // Collecting first brings keys of one group and section under a single element, whatever order
    // they come in.
    std::map<std::string, std::map<std::string, std::string>> groups; // group -> section -> entries
    for (const auto& entry : keys) {
        // For "galaxyParameters/system/minPlanets" the slashes are at 16 and 23, giving the group
        // "galaxyParameters", the section "system" (6 characters from 17) and the entry
        // "minPlanets". A key needs both slashes for this split to work.
        const size_t first = entry.first.find('/');
        const size_t last = entry.first.rfind('/');
        const std::string group = entry.first.substr(0, first);
        const std::string section = entry.first.substr(first + 1, last - first - 1);
        // Key and value go into the XML unescaped, so they must hold no quotes, ampersands or
        // angle brackets.
        groups[group][section] += "<" + entry.first.substr(last + 1) + " value=\"" + entry.second + "\"/>";
    }
    std::string content = "<?xml version=\"1.0\"?>\n<unused/>\n";
    for (const auto& group : groups) {
        content += "<" + group.first + ">";
        for (const auto& section : group.second)
            content += "<" + section.first + ">" + section.second + "</" + section.first + ">";
        content += "</" + group.first + ">\n";
    }
    // Dropping the old singleton first keeps entries of an earlier load from surviving, so the
    // globals hold just the given keys.
    Globals::destroySingleton();
    Globals::getSingleton()->load(profile.writeFile("globals.xml", content));
}

// Every galaxy test starts from fresh counters and a logging profile, and leaves the globals, the colour
// pairs and the editor switch as it found them.
class GalaxyTest : public ::testing::Test {
protected:
    // The base constructor runs before the members of a derived fixture are built, so a GameData
    // member there already finds the globals loaded.
    explicit GalaxyTest(const GlobalKeys& initial = generationKeys()) : keys(initial)
    {
        loadGlobals(profile, keys);
        resetCounters();
        // The fixed seed makes random draws repeat from run to run; a test that needs other draws
        // seeds again.
        seedRandom(1234);
    }
    ~GalaxyTest() override
    {
        // Members of a derived fixture, such as its GameData, are destroyed before this body runs,
        // so they can still use the globals and counters while they go.
        StartupOptions::getSingleton()->editor = false;
        ResourceMananger::getSingleton()->releaseCategory("StarsystemColors", true);
        Globals::destroySingleton();
        resetCounters();
    }

    static void resetCounters()
    {
        // Both counters are static and outlive a test; without the reset the ids would depend on
        // which tests ran before.
        SpaceUnitIDManager::reset();
        GalaxyData::nextStarlaneId = 0;
    }

    void setKey(const std::string& key, const std::string& value)
    {
        // The key is stored as well as loaded, so several calls add up: each reload writes the
        // whole map again. Only code that reads the globals afterwards sees the new value.
        keys[key] = value;
        loadGlobals(profile, keys);
    }

    int logCount(const std::string& text) const
    {
        // Counts matching lines, not occurrences: a line that holds the text twice adds one.
        int count = 0;
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }
    bool logHas(const std::string& text) const { return logCount(text) > 0; }

    TempProfile profile{true};
    GlobalKeys keys;
};

inline Starsystem* addSystem(GameData& data, int32_t id, const Ogre::Vector3& position = Ogre::Vector3::ZERO)
{
    // The caller picks the id, so it must be unique within the galaxy, and the data must already
    // have a galaxy installed.
    auto* system = new Starsystem(&data, id, L"System " + std::to_wstring(id));
    system->position = position;
    data.getGalaxy()->addStarsystem(system);
    return system;
}

// A bare planet of the system, registered in its game data.
inline Planet* addPlanet(Starsystem& system, int32_t id, int32_t faction, int32_t consistency = 0)
{
    auto* planet = new Planet();
    planet->id = id;
    planet->factionID = faction;
    planet->consistency = consistency;
    // The location fields, the system's planet list and the game data must agree, since code may
    // reach the planet by any of the three.
    planet->locationID = system.id;
    planet->locationType = LOCATION_STARSYSTEM;
    system.planets.push_back(planet);
    system.getGameData()->addSpaceUnit(planet, false);
    return planet;
}

inline Starlane* addLane(GalaxyData& galaxy, int32_t from, int32_t to)
{
    // The counter starts at zero for each test, so the first lane made here has id 0 and the next
    // id 1.
    auto* lane = new Starlane(GalaxyData::nextStarlaneId++, from, to);
    galaxy.addStarlane(lane);
    return lane;
}

inline std::string xmlText(const TiXmlNode& node)
{
    // The printer owns the text buffer; returning a std::string copies it before the printer is
    // destroyed.
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/Marker.h"
#include "gamedata/StarsystemGroup.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"

inline GalaxyCreationParameters galaxyParameters(int type, int size, int arms = 2, float eccentricity = 0.0f)
{
    GalaxyCreationParameters parameters;
    parameters.type = type;
    parameters.size = size;
    parameters.arms = arms;
    parameters.eccentricity = eccentricity;
    return parameters;
}

// A generated galaxy installed in the game data; homes receives the home candidates.
inline GalaxyData* generateInto(GameData& data, const GalaxyCreationParameters& parameters,
                                std::vector<int32_t>* homes = nullptr)
{
    // Generation needs a vector to fill, so a local one serves callers that pass no homes pointer.
    std::vector<int32_t> candidates;
    GalaxyData* galaxy = generateGalaxy(&data, parameters, candidates);
    data.setGalaxy(galaxy);
    if (homes)
        *homes = candidates;
    return galaxy;
}

// Two markers and two waypoint lists over the galaxy's first systems.
inline void addMissionData(GalaxyData& galaxy)
{
    // These are the lowest and the highest system id, not the first two, and both are the same
    // when there is one system. The galaxy must hold at least one, as begin and rbegin of an empty
    // map can't be dereferenced.
    const int32_t first = galaxy.getStarsystemMap().begin()->first;
    const int32_t last = galaxy.getStarsystemMap().rbegin()->first;
    int index = 0;
    for (const wchar_t* alias : {L"rendezvous", L"ambush"}) {
        auto* marker = new Marker();
        marker->alias = alias;
        // The index is still 0 for the first marker here and is raised on the next line, so
        // "rendezvous" gets the first system and x 12.5, "ambush" the last system and x 25.
        marker->starsystemID = index == 0 ? first : last;
        marker->x = 12.5f * static_cast<float>(++index);
        marker->z = -3.0f;
        galaxy.addMarker(marker);
    }
    for (const char* name : {"patrol", "convoy"}) {
        auto* list = new WaypointList();
        list->name = name;
        // True for "patrol" and false for "convoy", so both values of the flag occur in the data.
        list->ordered = name[0] == 'p';
        for (int i = 0; i < 3; ++i) {
            auto* point = new Waypoint();
            // The three points differ on purpose: the middle one is inactive, the third lies in
            // the last system, and the radii are 50, 51 and 52, so a swapped or lost point shows
            // up.
            point->active = i != 1;
            point->starsystemID = i == 2 ? last : first;
            point->radius = 50.0f + static_cast<float>(i);
            point->position = Ogre::Vector3(static_cast<float>(i), 0.0f, 100.0f);
            list->addWaypoint(point);
        }
        galaxy.getWaypointLists().addList(list);
    }
}
