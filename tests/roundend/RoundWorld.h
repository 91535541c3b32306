#pragma once
// Test helpers of the lane travel and the round end: a front end that records the match-state sends as short
// texts, a server whose round work the test calls directly and that records the orders handed to it, a
// statistics manager that notes its reset after the sends, and a match of three factions with two star systems
// joined by one lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/Economy.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "network/GamePhase.h"
#include "server/ServerTestSupport.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"
#include "statistics/FactionStatistics.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsTracker.h"

inline std::string idList(const std::vector<const SpaceUnit*>& units)
{
    std::string text;
    for (const SpaceUnit* unit : units)
        text += (text.empty() ? "" : ",") + std::to_string(unit->id);
    return text;
}

// Beyond the base's texts: "142 u<unit>", "145 f<faction> a<ids> m<ids>", "188 f<faction> s<systems>",
// "189 f<faction>" (its records kept by faction), "132 u<unit>", "193", "194 f<faction>", "198 c<client>
// f<faction>", "199 c<client>", "200 c<client> <group> <entry>". Every text also goes to the shared event log
// when one is given.
class RoundNetwork : public RecordingNetwork {
public:
    void sendSpaceUnit(int32_t factionId, const SpaceUnit& unit) override
    {
        note("139 f" + std::to_string(factionId) + " u" + std::to_string(unit.id));
    }
    void sendRemoveSpaceUnit(int32_t unitId, bool destroyed) override
    {
        note("140 u" + std::to_string(unitId) + " " + std::to_string(destroyed));
    }
    void sendUnitRoute(const SpaceUnit& unit) override { note("142 u" + std::to_string(unit.id)); }
    void sendUnitPositions(int32_t factionId, const std::vector<const SpaceUnit*>& arrived,
                           const std::vector<const SpaceUnit*>& moving) override
    {
        note("145 f" + std::to_string(factionId) + " a" + idList(arrived) + " m" + idList(moving));
    }
    void sendSettlementStatus(const Faction& faction) override
    {
        std::string systems;
        for (int32_t id : faction.settlements)
            systems += (systems.empty() ? "" : ",") + std::to_string(id);
        note("188 f" + std::to_string(faction.id) + " s" + systems);
    }
    void sendUnitVisibility(int32_t factionId, const std::vector<UnitVisibilityRecord>& list) override
    {
        note("189 f" + std::to_string(factionId));
        records[factionId] = list;
    }
    void sendStructureProgress(const SpaceUnit& structure) override { note("132 u" + std::to_string(structure.id)); }
    void sendRoundEndPlanets(const GameData&) override { note("193"); }
    void sendRoundEndFaction(const Faction& faction) override { note("194 f" + std::to_string(faction.id)); }
    void sendStatistics(int32_t clientId, const FactionStatistics& record) override
    {
        note("198 c" + std::to_string(clientId) + " f" + std::to_string(record.factionID));
        lastSent = std::make_unique<FactionStatistics>(record);
    }
    void sendFactionStatistics(int32_t clientId, const LayoutStatistics&) override
    {
        note("199 c" + std::to_string(clientId));
    }
    void sendStatisticsReport(int32_t clientId, int32_t group, int32_t entry, const FactionStatistics&) override
    {
        note("200 c" + std::to_string(clientId) + " " + std::to_string(group) + " " + std::to_string(entry));
    }

    // The sends whose text starts with the prefix, in order.
    std::vector<std::string> sendsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& text : sends)
            if (text.compare(0, prefix.size(), prefix) == 0)
                found.push_back(text);
        return found;
    }

    std::map<int32_t, std::vector<UnitVisibilityRecord>> records;
    std::vector<std::string>* events = nullptr;
    // The record of the latest 198, as it was when sent.
    std::unique_ptr<FactionStatistics> lastSent;

private:
    void note(const std::string& text)
    {
        sends.push_back(text);
        if (events)
            events->push_back(text);
    }
};

// The manager's reset after the statistics sends as "close" in the shared event log.
class RecordingStatistics : public StatisticsManager {
public:
    explicit RecordingStatistics(std::vector<std::string>& events) : events(events) {}
    void resetAll() override
    {
        add("close");
        StatisticsManager::resetAll();
    }

private:
    void add(const std::string& text) { events.push_back(text); }
    std::vector<std::string>& events;
};

struct RecordedOrder {
    int32_t kind;
    int32_t targetId;
    bool queued;
    std::vector<int32_t> unitIds;
};

class RoundServer : public TestServer {
public:
    using TestServer::TestServer;

    void onUnitCommand(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back({order->commandKind, order->targetId, order->queued, order->unitIds});
        if (queueOrders)
            Server::onUnitCommand(message);
    }

    void runLaneTravel() { updateBeforeBattle(); }
    void runEndRound() { endRound(); }
    void runVisibility(const std::map<int32_t, SpaceUnit*>& units, bool notify) { sendUnitVisibility(units, notify); }
    void runStatistics() { sendStatistics(); }
    void runInitServices() { initServices(); }
    void putPhase(int phase) { mPhase = phase; }
    // The round's services on this match, without the computer opponents initServices would add.
    void installServices()
    {
        mEconomyService = EconomyManager::getSingleton();
        mEconomyService->setGameData(mGameData);
        mResearchService = TEchnologyManager::getSingleton();
        mResearchService->setGameData(mGameData);
        mConstructionManager = PlanetConstructionManager::getSingleton();
        mConstructionManager->setGameData(mGameData);
        delete mDiplomacyManager;
        mDiplomacyManager = new DiplomacyManager(mGameData);
    }
    using Server::autosaveName;
    DeepSpaceConstructionTracker& tracker() { return getStructureTracker(); }

    std::vector<RecordedOrder> orders;
    // Also queue the recorded orders on their units, as the server does.
    bool queueOrders = false;
};

// Systems WEST at (0, 0, 0) and EAST at (100, 0, 0) of the galaxy map, lane LANE between them with a gate in
// each at 200 units from the centre; factions 0 and 1 human, 2 a computer.
class RoundTest : public ServerCoreTest {
protected:
    static constexpr int32_t WEST = 1;
    static constexpr int32_t EAST = 2;
    static constexpr int32_t LANE = 7;

    void SetUp() override
    {
        ServerCoreTest::SetUp();
        SpaceUnitIDManager::reset();
        GalaxyData::nextStarlaneId = 0;
        setGlobals("");
        match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 0, OCCUPIED, HUMAN}, {2, 1, OCCUPIED, AI_HARD}});
        server = std::make_unique<RoundServer>();
        server->attach(match);
        network = new RoundNetwork();
        server->setNetwork(network);
        west = addSystem(WEST, Ogre::Vector3::ZERO);
        east = addSystem(EAST, Ogre::Vector3(100.0f, 0.0f, 0.0f));
        lane = new Starlane(LANE, WEST, EAST);
        match->getGalaxy()->addStarlane(lane);
        westGate = west->createStargate(lane, match);
        eastGate = east->createStargate(lane, match);
        westGate->setPosition(Ogre::Vector3(200.0f, 0.0f, 0.0f));
        eastGate->setPosition(Ogre::Vector3(-200.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        server.reset();
        Globals::destroySingleton();
        SpaceUnitIDManager::reset();
        ServerCoreTest::TearDown();
    }

    // The globals file with the given entries of "spaceshipBaseParameter" (XML text).
    void setGlobals(const std::string& baseParameters)
    {
        const std::string file = profile.writeFile(
            "globals.xml", "<?xml version=\"1.0\"?>\n<unused/>\n<spaceshipBaseParameter><hitpointsFactor>"
                           "<default value=\"1\"/></hitpointsFactor>" +
                               baseParameters + "</spaceshipBaseParameter>\n");
        Globals::destroySingleton();
        Globals::getSingleton()->load(file);
    }

    Starsystem* addSystem(int32_t id, const Ogre::Vector3& position)
    {
        auto* system = new Starsystem(match, id, L"System " + std::to_wstring(id));
        system->position = position;
        match->getGalaxy()->addStarsystem(system);
        return system;
    }

    // A ship that takes every command, in a star system.
    Spaceship* addShip(int32_t id, int32_t faction, int32_t system, const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                       bool notify = false)
    {
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, system, position, nullptr);
        ship->locationType = LOCATION_STARSYSTEM;
        ship->locationID = system;
        ship->commandMask = ~0u;
        match->addSpaceUnit(ship, notify);
        return ship;
    }

    // A ship on the lane at a galaxy-map point, bound for the target system.
    Spaceship* addTraveller(int32_t id, int32_t faction, const Ogre::Vector3& position, int32_t target,
                            float impulse)
    {
        Spaceship* ship = addShip(id, faction, WEST, position);
        ship->locationType = LOCATION_STARLANE;
        ship->locationID = LANE;
        ship->destinationStarsystem = target;
        ship->destination = match->getGalaxy()->getStarsystem(target)->position;
        ship->impulse = impulse;
        return ship;
    }

    int logCount(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.find(text) != std::string::npos)
                ++count;
        return count;
    }

    TempProfile profile{true};
    GameData* match = nullptr;
    std::unique_ptr<RoundServer> server;
    RoundNetwork* network = nullptr;
    Starsystem* west = nullptr;
    Starsystem* east = nullptr;
    Starlane* lane = nullptr;
    Stargate* westGate = nullptr;
    Stargate* eastGate = nullptr;
};
