/*
 * Sets up one engine without a window for the whole process and, on top of it, as many generated
 * matches as the benchmarks ask for. Constructing a Match starts the engine if needed, restarts
 * the static id counters, generates the galaxy and creates the local faction with every system
 * explored. Ships are then added in two ways: parked in a system with a queue of jumps, or under
 * way on a lane. Other factions should be added before the ships that carry their ids.
 */
#pragma once
// The galaxy map benchmarks' world: a headless engine with the map's globals, and a match on a giant
// seven-armed spiral the local faction (0) has fully explored, with ships of its own on routes through it.
#include <memory>
#include <set>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>

#include "BenchGalaxyGlobals.h"
#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "ships/MovableSpaceUnit.h"

namespace galaxymapbench {

struct Engine {
    Engine()
    {
        // The log manager must exist before Root, which would otherwise create its own. This
        // default log writes neither to a file nor to the debugger.
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        // Keeps hardware buffers in ordinary memory, so meshes can exist without a render system.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // Registers an empty mesh under this name, so a lookup finds it and no mesh file has to be
        // loaded.
        Ogre::MeshManager::getSingleton().createManual("general_environment_galaxy_spiral_x2.mesh",
                                                       Ogre::RGN_DEFAULT);
        benchgalaxy::loadGlobals();
        Globals* globals = Globals::getSingleton();
        const std::pair<const char*, float> keys[] = {{"sceneScale", 1.0f},        {"starlaneThickness", 10.0f},
                                                      {"dummyStarsSizeMin", 3.0f}, {"dummyStarsSizeMax", 9.0f},
                                                      {"starsystemsScale", 8.0f}};
        for (const auto& key : keys)
            globals->setNumberForTest("sceneVariables", "galaxyMap", key.first, key.second);
        // Must agree with the id 0 that Match gives its local faction and with the default faction
        // of addShips.
        LocalFaction::setSource([] { return 0; });
    }
    // Members are destroyed in reverse order: the buffers go first, then Root, and the log manager
    // last, so Root can log until its end.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

// Built on the first call and kept until the process exits, because Ogre's managers are singletons
// and allow one instance at a time. As the function is inline, all source files that include it
// share the same engine.
inline Engine& engine()
{
    static Engine made;
    return made;
}

struct Match {
    Match()
    {
        // Comes first because the engine's constructor loads the globals that the generation below
        // works with.
        engine();
        SpaceUnitIDManager::reset();
        GalaxyData::nextStarlaneId = 0;
        GalaxyCreationParameters parameters;
        parameters.type = 1;
        parameters.size = 4;
        parameters.arms = 7;
        parameters.eccentricity = 0.5f;
        std::vector<int32_t> homes;
        data.setGalaxy(generateGalaxy(&data, parameters, homes));
        FactionDefinition definition;
        definition.id = 0;
        local = data.createFaction(definition, true);
        for (const auto& entry : data.getGalaxy()->getStarsystemMap())
            local->exploredStarsystems.insert(entry.first);
    }
    // Factions 1 .. count-1 beside the local one.
    void addFactions(int count)
    {
        // Starts at 1 because the constructor has already created faction 0. A count of 8 adds the
        // ids 1 to 7, and a count of 0 or 1 adds nothing.
        for (int32_t id = 1; id < count; ++id) {
            FactionDefinition definition;
            definition.id = id;
            data.createFaction(definition, false);
        }
    }
    // Ship i starts at the i-th system (in id order, wrapping, from `first` on) and jumps on along lanes it has
    // not used, up to eight of them.
    void addShips(int count, int32_t faction = 0, size_t first = 0)
    {
        std::vector<Starsystem*> systems;
        for (const auto& entry : data.getGalaxy()->getStarsystemMap())
            systems.push_back(entry.second);
        for (int i = 0; i < count; ++i) {
            // Wraps around the list: with 100 systems and first at 74, ship 30 starts at index 104
            // % 100 = 4.
            Starsystem* at = systems[(first + static_cast<size_t>(i)) % systems.size()];
            auto* ship = new MovableSpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, faction, at->id,
                                              LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
            ship->commandMask = 1u << UNITCOMMAND_JUMP;
            std::set<int32_t> used;
            for (int hop = 0; hop < 8 && at; ++hop) {
                Stargate* next = nullptr;
                // Takes the first gate whose lane is still unused. Lanes are remembered, not
                // systems, so a route can cross a system twice but cannot go back along a lane. On
                // a chain A, B, C a ship from A jumps to B, skips the lane it came by, jumps to C
                // and stops there after two commands.
                for (Stargate* gate : at->stargates)
                    if (gate && !used.count(gate->starlaneID)) {
                        next = gate;
                        break;
                    }
                const Starlane* lane = next ? data.getGalaxy()->getStarlane(next->starlaneID) : nullptr;
                if (!lane)
                    break;
                used.insert(lane->id);
                // The command names the gate to jump through, while the loop itself moves on to
                // the system at the lane's other end. If that system is not found, at becomes null
                // and the route ends.
                ship->addCommand(UNITCOMMAND_JUMP, next->id, Ogre::Vector3::ZERO, 0, false);
                at = data.getGalaxy()->getStarsystem(lane->otherEnd(at->id));
            }
            data.addSpaceUnit(ship, false);
        }
    }
    // Ship i travels the i-th lane (in id order, wrapping) towards its far end, halfway along it.
    void addTravellers(int count)
    {
        GalaxyData& galaxy = *data.getGalaxy();
        std::vector<const Starlane*> lanes;
        // Both end systems must exist, since their positions are read below without another check.
        for (const auto& entry : galaxy.getStarlanes())
            if (entry.second && galaxy.getStarsystem(entry.second->from) && galaxy.getStarsystem(entry.second->to))
                lanes.push_back(entry.second);
        // The check for an empty list also keeps the modulo below from dividing by zero.
        for (int i = 0; i < count && !lanes.empty(); ++i) {
            const Starlane* lane = lanes[static_cast<size_t>(i) % lanes.size()];
            const Ogre::Vector3 middle =
                (galaxy.getStarsystem(lane->from)->position + galaxy.getStarsystem(lane->to)->position) * 0.5f;
            // The location id is a lane's here, in keeping with LOCATION_STARLANE; for the parked
            // ships of addShips it is a system's.
            auto* ship = new MovableSpaceUnit(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, 0, lane->id,
                                              LOCATION_STARLANE, middle);
            ship->destinationStarsystem = lane->to;
            data.addSpaceUnit(ship, false);
        }
    }
    GameData data{"Client"};
    Faction* local = nullptr;
};

} // namespace galaxymapbench
