/*
 * Sets up and clears away the match that a fleet spawning test runs against, and keeps two logs of
 * the orders given in it. An order from the spawner reaches the services object, which notes it
 * and hands it on to its base class; an order the server sends out lands in the network object's
 * own list, so a test can look at either end. Ids, templates and singletons live for the whole
 * process, so the fixture resets them around each test. The helpers work on the match that SetUp
 * makes and can be used only after it.
 */
#pragma once
// The world of the fleet manager and spawner tests: the ship world's hull, components whose battle strength
// the test chooses, the fleet globals and the shipped formation templates, and a server holding a match of a
// human faction 0 (client 10) and a computer faction 1 (no client) over three star systems in a row
// (1 - 2 - 3, each lane with its two stargates). The server's spawner services are installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Marker.h"
#include "gamedata/ShipLayoutCategories.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitAliasRegistry.h"
#include "motion/ShipWorld.h"
#include "network/Server.h"
#include "network/ServerFleetSpawnServices.h"
#include "network/ServerNetwork.h"
#include "server/ServerTestSupport.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/FleetSpawnManager.h"
#include "ships/Fleetmanager.h"
#include "ships/FormationTemplates.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

// A component of a chosen battle strength that allows every command.
class StrengthComponent : public ShipComponent {
public:
    // In the initializer the outer name is the field and the inner one the parameter. The
    // component type is the same for every instance, so only id and strength tell two of them
    // apart.
    StrengthComponent(const std::string& id, float strength) : ShipComponent(id, SHIP_COMPONENT_UNKNOWN), strength(strength)
    {
    }
    float getBattleStrength() const override { return strength; }
    float strength;
};

// Records the orders the server forwards ("k<kind> q<queued> t<target> u<ids>") and the units it announces.
class SpawnNetwork : public RecordingNetwork {
public:
    void sendMoveUnits(const MoveUnitsMessage& order) override
    {
        // Joins the ids with commas in the order the message holds them: kind 1, not queued,
        // target 9 and units 4 and 7 give "k1 q0 t9 u4,7". An order without units ends in a bare
        // "u". The order stops here, as nothing is passed on to a base class.
        std::string ids;
        for (int32_t id : order.unitIds)
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        orders.push_back("k" + std::to_string(order.commandKind) + " q" + std::to_string(order.queued) + " t" +
                         std::to_string(order.targetId) + " u" + ids);
    }
    std::vector<std::string> orders;
};

// The server's services, recording each order the spawner hands them ("k<kind> q<queued> t<target> n<ids>").
class RecordingSpawnServices : public ServerFleetSpawnServices {
public:
    using ServerFleetSpawnServices::ServerFleetSpawnServices;
    void moveUnits(const MoveUnitsMessage& order, int32_t factionId) override
    {
        // The last part is the number of units, not their ids: an order for three ships ends in
        // "n3". Recording comes before the call to the base class, so the order is in the list
        // whatever the server then does with it. The faction is passed on but not recorded.
        orders.push_back("k" + std::to_string(order.commandKind) + " q" + std::to_string(order.queued) + " t" +
                         std::to_string(order.targetId) + " n" + std::to_string(order.unitIds.size()));
        ServerFleetSpawnServices::moveUnits(order, factionId);
    }
    std::vector<std::string> orders;
};

class SpawnServer : public Server {
public:
    SpawnServer() : Server(false, true) {}
    void attach(GameData* match)
    {
        // Links both ways: the server works on this match, and the match reports to the server as
        // its observer. It must run before addRunningBattle, which builds its physics from
        // mGameData.
        mGameData = match;
        match->setObserver(this);
    }
    // The server's map owns the record.
    BattleRecord* addRunningBattle(int32_t id, int32_t starsystemId)
    {
        // The two participants are the fixture's factions 0 and 1. The state is set by hand, so
        // the battle counts as running without having gone through a start. Give each battle an id
        // of its own, since the map keeps one record per id.
        auto* battle = new BattleRecord(id, starsystemId, std::set<int32_t>{0, 1}, false, 1000.0f, -1.0f, false);
        battle->state = BattleRecord::STATE_RUNNING;
        battle->physics = std::make_unique<BulletDatas>(mGameData, battle, nullptr);
        mBattles[battle->id] = battle;
        return battle;
    }
};

class SpawnWorld : public ShipWorld {
protected:
    static constexpr int32_t HUMAN_FACTION = 0;
    static constexpr int32_t COMPUTER_FACTION = 1;

    void SetUp() override
    {
        ShipWorld::SetUp();
        // Singletons left by an earlier test could still refer to that test's match, so they go
        // before the new match is made.
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        FleetSpawnManager::destroySingleton();
        SpaceUnitIDManager::reset();
        // With the counters back at their start, the ids a test sees do not depend on which tests
        // ran before it in the same process.
        GalaxyData::nextStarlaneId = 0;
        SpaceshipGroup::setIdCounter(-1);
        SpaceshipFleet::setIdCounter(-1);
        setFleetGlobals(4, 6);
        // A failure here leaves SetUp at once with server, player and services still empty.
        // GoogleTest then skips the test body but still runs TearDown, whose resets do nothing on
        // empty pointers.
        ASSERT_TRUE(FormationTemplates::load(std::string(VR_CONTENT_DIR) + "/data/formations.xml"));
        match = makeMatch({{HUMAN_FACTION, 0, OCCUPIED, HUMAN}, {COMPUTER_FACTION, 0, OCCUPIED, AI_HARD}});
        server = std::make_unique<SpawnServer>();
        server->attach(match);
        // The fixture never deletes this object; the plain pointer is there for reading the orders
        // while the server lives.
        network = new SpawnNetwork();
        server->setNetwork(network);
        player = std::make_unique<RecordingPlayer>(false);
        attachPlayer(*server, *player, 10, HUMAN_FACTION);
        // The services hold a reference to the server, so they are made after it and must be gone
        // before it. Installing this subclass is what brings the spawner's orders into its list.
        services = std::make_unique<RecordingSpawnServices>(*server);
        FleetSpawnServices::install(services.get());
        // The systems stand at x = 1000, 2000 and 3000. The vector counts from 0, so systems[0] is
        // the system with id 1.
        for (int32_t id = 1; id <= 3; ++id)
            systems.push_back(addSystem(id, Ogre::Vector3(1000.0f * static_cast<float>(id), 0.0f, 0.0f)));
        connect(1, 2, 7);
        connect(2, 3, 8);
    }
    void TearDown() override
    {
        // Takes things down from the user to the used: the spawn manager before the services, and
        // the services and the player before the server. The ship world's own TearDown comes last.
        FleetSpawnManager::destroySingleton();
        services.reset();
        player.reset();
        server.reset();
        ResourceMananger::getSingleton()->releaseCategory(FormationTemplates::CATEGORY, true);
        destroyUnitAliasRegistry();
        LocalFaction::setSource(nullptr);
        SpaceUnitIDManager::reset();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        ShipWorld::TearDown();
    }

    // The "basic" group of the globals, next to the ship world's own groups.
    void setFleetGlobals(float groupsInFleet, float shipsInGroup)
    {
        // std::to_string writes six decimals, so 4 is stored as "4.000000". The default formation
        // ids 1 and 2 are looked up among the templates that SetUp loads.
        const std::string text = "<?xml version=\"1.0\"?>\n<basic><fleetmanagement>"
                                 "<groupsInFleet value=\"" + std::to_string(groupsInFleet) + "\"/>"
                                 "<shipsInGroup value=\"" + std::to_string(shipsInGroup) + "\"/>"
                                 "<fleetFormationDistanceFactor value=\"600\"/>"
                                 "<groupFormationDistanceFactor value=\"60\"/>"
                                 "<fleetDefaultFormationID value=\"1\"/>"
                                 "<groupDefaultFormationID value=\"2\"/>"
                                 "</fleetmanagement></basic>\n";
        ASSERT_TRUE(Globals::getSingleton()->load(profile.writeFile("fleetglobals.xml", text)));
    }

    Starsystem* addSystem(int32_t id, const Ogre::Vector3& position)
    {
        // The name follows the id, so id 2 gives "System 2". Only SetUp fills the systems vector;
        // a system that a test adds itself is reached through the returned pointer.
        auto* system = new Starsystem(match, id, L"System " + std::to_wstring(id));
        system->position = position;
        match->getGalaxy()->addStarsystem(system);
        return system;
    }
    void connect(int32_t from, int32_t to, int32_t laneId)
    {
        // Both systems must be in the galaxy already, as they are used without a null check. The
        // gate in the first system stands at x = 300 and the one in the second at x = -300, so the
        // two ends face each other along the row. System 2 thus has its lane 7 gate at -300 and
        // its lane 8 gate at 300.
        auto* lane = new Starlane(laneId, from, to);
        match->getGalaxy()->addStarlane(lane);
        Starsystem* a = match->getGalaxy()->getStarsystem(from);
        Starsystem* b = match->getGalaxy()->getStarsystem(to);
        Stargate* gateA = a->createStargate(lane, match);
        Stargate* gateB = b->createStargate(lane, match);
        gateA->setPosition(Ogre::Vector3(300.0f, 0.0f, 0.0f));
        gateB->setPosition(Ogre::Vector3(-300.0f, 0.0f, 0.0f));
    }
    int32_t gateTowards(int32_t from, int32_t laneId) const
    {
        // Gives -1 when the lane does not touch the system: gateTowards(2, 8) is the gate leading
        // to system 3, while gateTowards(1, 8) is -1. The system itself must exist.
        const Stargate* gate = match->getGalaxy()->getStarsystem(from)->findStargateByStarlane(laneId);
        return gate ? gate->id : -1;
    }
    void addMarker(const std::wstring& alias, int32_t system, const Ogre::Vector3& at)
    {
        auto* marker = new Marker();
        marker->alias = alias;
        marker->starsystemID = system;
        marker->x = at.x;
        marker->y = at.y;
        marker->z = at.z;
        ASSERT_TRUE(match->getGalaxy()->addMarker(marker));
    }

    // A layout of that strength in the faction's category (created when missing); the faction owns it.
    SpaceshipLayout* addLayout(int32_t factionId, const std::string& category, float strength)
    {
        // Counting up first makes the ids "T/Strength1", "T/Strength2" and so on, so two layouts
        // of equal strength still have different components.
        auto* component = new StrengthComponent("T/Strength" + std::to_string(++componentCount), strength);
        shaped(component);
        component->unitCommands = ~0u;
        auto* layout = new SpaceshipLayout(layoutWith({component}));
        Faction* faction = match->getFaction(factionId);
        faction->layoutCategories.getOrCreateCategory(category);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that
        // returns void. The same holds for addShip.
        EXPECT_TRUE(faction->layoutCategories.addLayout(layout, category));
        return layout;
    }
    // A ship of the layout in the match (a new id unless one is given).
    Spaceship* addShip(int32_t factionId, int32_t system, const SpaceshipLayout& layout, int32_t id = -1)
    {
        // Any negative id draws the next free one; 0 and above are taken as given. Every ship
        // starts at the origin of its system.
        auto* ship = new Spaceship(id < 0 ? SpaceUnitIDManager::nextID() : id, SPACEUNIT_SPACESHIP, factionId,
                                   system, Ogre::Vector3::ZERO, &layout);
        ship->commandMask = ~0u;
        EXPECT_TRUE(match->addSpaceUnit(ship, false));
        return ship;
    }
    std::vector<Spaceship*> shipsOf(const SpaceshipFleet& fleet) const
    {
        std::vector<Spaceship*> out;
        fleet.collectShips(out);
        return out;
    }
    static int countLines(const std::string& file, const std::string& part)
    {
        // Counts lines, not hits: a line that holds the text twice counts once.
        const std::vector<std::string> lines = TempProfile::logLines(file);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    GameData* match = nullptr;
    std::unique_ptr<SpawnServer> server;
    SpawnNetwork* network = nullptr;
    std::unique_ptr<RecordingPlayer> player;
    std::unique_ptr<RecordingSpawnServices> services;
    std::vector<Starsystem*> systems;
    int componentCount = 0;
};
