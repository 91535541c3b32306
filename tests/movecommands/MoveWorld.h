#pragma once
// The world of the move-order tests: the ship world of the motion tests (hulls, components, layouts) with
// a match holding one star system, the globals of warp, group movement and repair read from a temporary
// profile, ships and planets made in that system, and a sink that records the orders it is handed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "motion/ShipWorld.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"
#include "ships/UnitCommandListener.h"

// Keeps a copy of every order handed to it, in order.
class OrderRecorder : public UnitCommandListener {
public:
    void onUnitCommand(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back(*order);
    }
    std::vector<MoveUnitsMessage> of(int32_t unitId) const
    {
        std::vector<MoveUnitsMessage> found;
        for (const MoveUnitsMessage& order : orders)
            if (order.unitIds == std::vector<int32_t>{unitId})
                found.push_back(order);
        return found;
    }
    std::vector<Ogre::Vector3> pointsOf(int32_t unitId) const
    {
        std::vector<Ogre::Vector3> points;
        for (const MoveUnitsMessage& order : of(unitId))
            points.push_back(order.targetPosition);
        return points;
    }
    std::vector<MoveUnitsMessage> orders;
};

inline bool finitePoint(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline float flatDistance(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class MoveWorld : public ShipWorld {
protected:
    static constexpr int32_t SYSTEM = 1;

    void SetUp() override
    {
        ShipWorld::SetUp();
        loadGlobals("<groupmovement><maxDistanceBetweenShips value=\"0\"/><maxDistanceToCenter value=\"0\"/>"
                    "<maxIterations value=\"10\"/></groupmovement>");
        newMatch();
        hull->targettype = 0;
        laser->targetPrimary = 0;
    }
    void TearDown() override
    {
        // The ships go before the hulls their layouts point at.
        data.reset();
        ShipWorld::TearDown();
    }

    // A fresh match: factions 0, 1 and 2, one star system.
    void newMatch()
    {
        data = std::make_unique<GameData>();
        for (int32_t id : {0, 1, 2}) {
            FactionDefinition definition;
            definition.id = id;
            data->createFaction(definition, true);
        }
        auto* galaxy = new GalaxyData(data.get());
        data->setGalaxy(galaxy);
        system = new Starsystem(data.get(), SYSTEM, L"Testing Ground");
        galaxy->addStarsystem(system);
    }

    // The globals: boards, hit points, warp with minDistance 50 and the given extra sections.
    void loadGlobals(const std::string& extra)
    {
        Globals::destroySingleton();
        Globals::getSingleton()->load(profile.writeFile(
            "movement-globals.xml",
            "<?xml version=\"1.0\"?>\n<unused/>\n"
            "<shipdesigner><layoutBoard><cols value=\"20\"/><rows value=\"12\"/></layoutBoard>"
            "<componentBoard><cols value=\"6\"/><rows value=\"3\"/></componentBoard></shipdesigner>"
            "<spaceshipBaseParameter><hitpointsFactor><default value=\"1\"/></hitpointsFactor>"
            "<warp><velocityFactor value=\"10\"/><minDistance value=\"50\"/></warp>" +
                extra + "</spaceshipBaseParameter>"));
    }
    void groupLimits(float toCentre, float between, float iterations)
    {
        loadGlobals("<groupmovement><maxDistanceBetweenShips value=\"" + std::to_string(between) +
                    "\"/><maxDistanceToCenter value=\"" + std::to_string(toCentre) +
                    "\"/><maxIterations value=\"" + std::to_string(iterations) + "\"/></groupmovement>");
    }

    // A ship of the hull (the world's frigate-like test hull by default) in the system, owned by the match;
    // armed ships carry the 300-range laser. Every command kind is allowed.
    Spaceship* addShip(int32_t id, const Ogre::Vector3& at, int32_t faction = 0, ShipHull* of = nullptr,
                       bool armed = false)
    {
        const SpaceshipLayout layout = armed ? layoutWith({laser}, of) : layoutWith({}, of);
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, at, &layout);
        ship->commandMask = 0xFFFFFFFFu;
        admit(ship);
        return ship;
    }

    // A planet of the system, of type size `size` (avoidance radius size x 0.01 + 6).
    Planet* addPlanet(int32_t id, const Ogre::Vector3& at, int32_t size)
    {
        auto* planet = new Planet();
        planet->id = id;
        planet->unitType = SPACEUNIT_PLANET;
        planet->locationID = SYSTEM;
        planet->locationType = LOCATION_STARSYSTEM;
        planet->position = at;
        auto* model = new PlanetModel();
        model->size = size;
        planet->setModel(model);
        system->planets.push_back(planet);
        admit(planet);
        return planet;
    }

    void admit(SpaceUnit* unit)
    {
        if (!data->addSpaceUnit(unit, false)) {
            ADD_FAILURE() << "unit " << unit->id << " refused by the match";
            delete unit;
        }
    }

    size_t logCount(const std::string& text) const
    {
        size_t count = 0;
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

    std::unique_ptr<GameData> data;
    Starsystem* system = nullptr;
    OrderRecorder sink;
};
