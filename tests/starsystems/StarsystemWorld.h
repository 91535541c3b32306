/*
 * Sets up a small game world for each test and hands out builders to fill it. The fixture first
 * creates the profile, then writes the keys into a globals file there and loads it, and last
 * resets the id counters and the random generator. Tests then add factions and a galaxy, next
 * systems, and finally planets or ships, because each step uses what the one before put into the
 * game data. The globals and counters are shared by the whole process, so leftovers would carry
 * over from test to test.
 */
#pragma once
// Test helpers of the star-system tests: a temporary profile with logging, globals built from keys, the id
// counters reset, and small builders of planets, gates, asteroids and ships in a game data.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Asteroid.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "transport/BitStream.h"

// The globals replaced by the given keys ("group/section/key" -> value) while the object lives.
class SystemGlobals {
public:
    using Keys = std::map<std::string, std::string>;

    SystemGlobals(TempProfile& profile, const Keys& keys)
    {
        // Each key is cut at its last slash, then its section at the first.
        // "economy/resourceFactors/miningRange" becomes group economy, element resourceFactors,
        // child miningRange, so a key needs exactly two slashes. The maps gather keys of one
        // section into a single element.
        std::map<std::string, std::map<std::string, std::string>> sections;
        for (const auto& entry : keys) {
            const size_t last = entry.first.rfind('/');
            sections[entry.first.substr(0, last)][entry.first.substr(last + 1)] = entry.second;
        }
        std::map<std::string, std::string> groups;
        for (const auto& section : sections) {
            const size_t slash = section.first.find('/');
            const std::string name = section.first.substr(slash + 1);
            // Names and values are pasted in unescaped, so they must not contain quotes,
            // ampersands or angle brackets.
            std::string text = "<" + name + ">";
            for (const auto& key : section.second)
                text += "<" + key.first + " value=\"" + key.second + "\"/>";
            groups[section.first.substr(0, slash)] += text + "</" + name + ">";
        }
        std::string content = "<?xml version=\"1.0\"?>\n<unused/>\n";
        for (const auto& group : groups)
            content += "<" + group.first + ">" + group.second + "</" + group.first + ">\n";
        // Dropping the old instance first keeps values of an earlier load from mixing with the new
        // ones.
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile("globals.xml", content));
    }
    ~SystemGlobals() { Globals::destroySingleton(); }
    SystemGlobals(const SystemGlobals&) = delete;
    SystemGlobals& operator=(const SystemGlobals&) = delete;
};

// Equal minAsteroids and maxAsteroids fix the number at 3. A fixture can change a copy of this map
// and pass it to StarsystemTest.
inline SystemGlobals::Keys defaultSystemKeys()
{
    return {{"spaceshipBaseParameter/hitpointsFactor/default", "1"},
            {"galaxyParameters/system/orbitDistance", "400.7"},
            {"galaxyParameters/system/planetsPositionFactor", "1.5"},
            {"galaxyParameters/asteroid/minBoronium", "200"},
            {"galaxyParameters/asteroid/maxBoronium", "300"},
            {"galaxyParameters/asteroid/minChoxid", "50"},
            {"galaxyParameters/asteroid/maxChoxid", "100"},
            {"galaxyParameters/asteroid/resourceSizeFactor", "0.01"},
            {"galaxyParameters/asteroidField/maxDist", "150"},
            {"galaxyParameters/asteroidField/minAsteroids", "3"},
            {"galaxyParameters/asteroidField/maxAsteroids", "3"},
            {"economy/resourceFactors/miningRange", "100"}};
}

// Every star-system test starts from fresh counters, a seeded generator and a logging profile.
class StarsystemTest : public ::testing::Test {
protected:
    explicit StarsystemTest(const SystemGlobals::Keys& keys = defaultSystemKeys()) : globals(profile, keys)
    {
        // Runs before the constructor of a derived fixture, so the units built there already draw
        // from the reset counters.
        SpaceUnitIDManager::reset();
        FleetSpawnObject::resetIdCounter();
        GalaxyData::nextStarlaneId = 0;
        seedRandom(1234);
    }
    // Derived members, such as a fixture's game data, are already destroyed when this runs.
    ~StarsystemTest() override { SpaceUnitIDManager::reset(); }

    bool logHas(const std::string& text) const
    {
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Must stay declared before globals, whose constructor writes its file through this profile.
    TempProfile profile{true};
    SystemGlobals globals;
};

inline void addFactions(GameData& data, std::initializer_list<int> ids)
{
    for (int id : ids) {
        FactionDefinition definition;
        definition.id = id;
        data.createFaction(definition, true);
    }
}

// A galaxy holding the given systems, installed in the game data.
inline GalaxyData* installGalaxy(GameData& data)
{
    // The galaxy starts empty. The game data takes it over, and installing another one destroys it
    // together with its systems.
    auto* galaxy = new GalaxyData();
    data.setGalaxy(galaxy);
    return galaxy;
}

inline Starsystem* addSystem(GameData& data, int32_t id, const Ogre::Vector3& position = Ogre::Vector3::ZERO)
{
    auto* system = new Starsystem(&data, id, L"System " + std::to_wstring(id));
    system->position = position;
    data.getGalaxy()->addStarsystem(system);
    return system;
}

// A planet of the system, registered; radius is its bounding radius (0: no model).
inline Planet* addPlanet(Starsystem& system, int32_t id, int32_t faction, const Ogre::Vector3& position,
                         float radius = 0.0f)
{
    auto* planet = new Planet();
    planet->id = id;
    planet->factionID = faction;
    planet->locationID = system.id;
    planet->locationType = LOCATION_STARSYSTEM;
    planet->position = position;
    if (radius > 0.0f) {
        auto* model = new PlanetModel();
        // The size is in hundredths: radius 5 gives 500. Anything finer is cut off by the cast.
        model->size = static_cast<int32_t>(radius * 100.0f);
        planet->setModel(model);
    }
    // The planet joins the system even if the game data then refuses to register it.
    system.planets.push_back(planet);
    if (system.getGameData())
        system.getGameData()->addSpaceUnit(planet, false);
    return planet;
}

// A spaceship-kind unit with a sphere and an optional movement order.
class TestShip : public SpaceUnit, public MovementDestination {
public:
    TestShip(int32_t id, int32_t system, const Ogre::Vector3& at, float radius)
        : SpaceUnit(id, SPACEUNIT_SPACESHIP, -1, system, LOCATION_STARSYSTEM, at), radius(radius)
    {
    }
    Sphere getBoundingSphere() const override { return Sphere(position, radius); }
    int32_t getMovementDestinationStarsystemID() const override { return destinationSystem; }
    Ogre::Vector3 getMovementDestinationPosition() const override { return destinationPoint; }

    float radius;
    int32_t destinationSystem = -1;
    // Tests that set only destinationSystem send the ship to the origin.
    Ogre::Vector3 destinationPoint = Ogre::Vector3::ZERO;
};

inline std::string xmlText(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.CStr();
}

// Looks at direct children only and keeps their order and repeats.
inline std::vector<std::string> childNames(const TiXmlElement& element, const std::set<std::string>& of)
{
    std::vector<std::string> names;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        if (of.count(child->Value()))
            names.push_back(child->Value());
    return names;
}
