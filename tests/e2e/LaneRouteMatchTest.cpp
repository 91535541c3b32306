// A route over three lanes in a whole match: the host's ship is ordered, as the galaxy map orders it, through
// the gate out of its home system and on through the gates of the next two systems. Round by round it flies
// each lane and passes each system on its way without waiting there a round, and reaches the end of its route
// in the rounds the lanes take.
//
// The host's frames are counted, never timed; a computer slot stays at home, away from the route.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"

namespace {

constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)
constexpr int ROUND_SECONDS = 3600;
constexpr float ROUND_TRAVEL_SECONDS = 5.0f;
constexpr int GALAXY_STARCLUSTER = 0;
constexpr int GALAXY_MEDIUM = 2;
constexpr size_t LANES = 3;
const char* const PASSWORD = "lane-route";

// Where the ship was at the start of a round: in a star system or on a lane, with its id.
struct Place {
    int32_t type = -1;
    int32_t id = -1;
    bool operator==(const Place& other) const { return type == other.type && id == other.id; }
};

std::string describe(const std::map<int, Place>& places)
{
    std::string text;
    for (const auto& entry : places)
        text += " r" + std::to_string(entry.first) + (entry.second.type == LOCATION_STARLANE ? ":lane " : ":system ") +
                std::to_string(entry.second.id);
    return text.empty() ? " (none)" : text;
}

class LaneRouteMatch : public E2eMatchTest {
protected:
    void releaseMatch() override { script.reset(); }

    GameData& serverMatch() { return *host->getServer()->getGameData(); }

    // The shortest way of exactly LANES plain lanes from the home system to a system that, like every system
    // on the way, holds nothing of another faction: the systems in order (home first) and the lanes.
    bool findRoute(int32_t faction, std::vector<int32_t>& systems, std::vector<const Starlane*>& lanes)
    {
        GameData& match = serverMatch();
        const GalaxyData& galaxy = *match.getGalaxy();
        const Faction& own = *match.getFaction(faction);
        std::set<int32_t> occupied;
        for (const auto& entry : match.getSpaceUnits()) {
            const SpaceUnit* unit = entry.second;
            if (unit && unit->factionID >= 0 && unit->factionID != faction && unit->locationType == LOCATION_STARSYSTEM)
                occupied.insert(unit->locationID);
        }
        std::map<int32_t, std::pair<int32_t, const Starlane*>> cameFrom;  // system -> (previous, lane)
        std::map<int32_t, size_t> depth{{own.homeSystemID, 0}};
        std::queue<int32_t> open;
        open.push(own.homeSystemID);
        while (!open.empty()) {
            const int32_t at = open.front();
            open.pop();
            if (depth[at] == LANES) {
                for (int32_t step = at; step != own.homeSystemID; step = cameFrom[step].first) {
                    systems.insert(systems.begin(), step);
                    lanes.insert(lanes.begin(), cameFrom[step].second);
                }
                systems.insert(systems.begin(), own.homeSystemID);
                return true;
            }
            for (const auto& entry : galaxy.getStarlanes()) {
                const Starlane* lane = entry.second;
                if (!lane || lane->type != 0 || (lane->from != at && lane->to != at) || own.isStarlaneHidden(*lane))
                    continue;
                const int32_t next = lane->otherEnd(at);
                if (depth.count(next) || occupied.count(next))
                    continue;
                depth[next] = depth[at] + 1;
                cameFrom[next] = {at, lane};
                open.push(next);
            }
        }
        return false;
    }

    // An order as the galaxy map gives it: through the client's server proxy (141).
    void order(MoveUnitsMessage& message)
    {
        MessageDispatcher view;
        view.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(message, view);
    }

    // One frame with the script acting for the host's client; frames until the condition holds, false when the
    // phase stays unchanged for `budget` frames.
    bool runUntil(const std::function<bool()>& done, int budget)
    {
        int unchanged = 0;
        size_t known = host->phasesSeen().size();
        while (!done()) {
            if (!host->getClient() || unchanged >= budget)
                return false;
            host->frame();
            if (host->getClient())
                script->act(E2eHost::FRAME_SECONDS);
            unchanged = host->phasesSeen().size() == known ? unchanged + 1 : 0;
            known = host->phasesSeen().size();
        }
        return true;
    }

    std::unique_ptr<PlayerScript> script;
};

TEST_F(LaneRouteMatch, AShipFliesThreeLanesOnThroughEachSystemWithoutWaitingThere)
{
    host = std::make_unique<E2eHost>(environment);
    E2eLobbySetup setup;
    setup.humanSlots = 1;
    setup.computerSlots = 1;
    setup.galaxyType = GALAXY_STARCLUSTER;
    setup.galaxySize = GALAXY_MEDIUM;
    ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
    ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
    script = std::make_unique<PlayerScript>(*host->getClient());

    std::vector<int32_t> systems;
    std::vector<const Starlane*> lanes;
    int32_t shipId = -1;
    int roundsAllowed = 0;
    std::map<int, Place> places;  // round -> where the ship was at its start
    std::string failure;
    script->strategyMain = [&](int round) {
        if (round == 1 && shipId == -1) {
            const int32_t own = host->getClient()->getFactionId();
            if (!findRoute(own, systems, lanes)) {
                failure = "no way of three lanes from the home system";
                return true;
            }
            const MovableSpaceUnit* ship = nullptr;
            for (const auto& entry : serverMatch().getSpaceUnits())
                if (entry.second && entry.second->factionID == own && entry.second->unitType == SPACEUNIT_SPACESHIP)
                    if (auto* movable = dynamic_cast<const MovableSpaceUnit*>(entry.second))
                        if (!ship || movable->impulse > ship->impulse)
                            ship = movable;
            if (!ship || !(ship->impulse > 0.0f)) {
                failure = "no ship that moves";
                return true;
            }
            shipId = ship->id;
            const GalaxyData& galaxy = *serverMatch().getGalaxy();
            // Each lane's gate in the system before it: the first order replaces, the others queue behind it.
            for (size_t i = 0; i < LANES; ++i) {
                const Stargate* gate = galaxy.getStarsystem(systems[i])->findStargateByStarlane(lanes[i]->id);
                if (!gate) {
                    failure = "no gate of lane " + std::to_string(lanes[i]->id);
                    return true;
                }
                MoveUnitsMessage jump = MoveUnitsMessage::createToPosition(
                    host->getClient()->getClientId(), i > 0, -1, UNITCOMMAND_JUMP, gate->position, gate->id, -1, false);
                jump.unitIds = {shipId};
                order(jump);
                const float length = galaxy.getStarsystem(systems[i])->position.distance(
                    galaxy.getStarsystem(systems[i + 1])->position);
                // The round that takes it onto the lane, and the rounds on it.
                roundsAllowed += 1 + static_cast<int>(std::ceil(length / (ship->impulse * ROUND_TRAVEL_SECONDS)));
            }
        }
        if (const SpaceUnit* ship = shipId >= 0 ? serverMatch().getSpaceUnit(shipId) : nullptr)
            places[round] = {ship->locationType, ship->locationID};
        return true;
    };

    auto arrived = [&] {
        return !systems.empty() && !places.empty() &&
               places.rbegin()->second == Place{LOCATION_STARSYSTEM, systems.back()};
    };
    // Until the end of the route, or two rounds beyond the ones the lanes take: a ship that waited in a system
    // on its way is still seen there.
    const bool reached = runUntil(
        [&] {
            return !failure.empty() || arrived() || (roundsAllowed > 0 && script->round() > roundsAllowed + 2);
        },
        PHASE_BUDGET);
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(reached) << "phases: " << host->describePhases();
    ASSERT_EQ(systems.size(), LANES + 1);
    EXPECT_TRUE(arrived()) << "not at the end of its route after " << script->round() << " rounds:" << describe(places);
    EXPECT_LE(places.rbegin()->first - 1, roundsAllowed) << describe(places);

    // Each lane flown in order, and no round started with the ship still in a system it only passes.
    std::vector<int32_t> lanesFlown;
    for (const auto& entry : places) {
        const Place& place = entry.second;
        if (place.type == LOCATION_STARLANE && (lanesFlown.empty() || lanesFlown.back() != place.id))
            lanesFlown.push_back(place.id);
        for (size_t i = 1; i < LANES; ++i)
            EXPECT_FALSE(place == (Place{LOCATION_STARSYSTEM, systems[i]}))
                << "round " << entry.first << " started with the ship waiting in system " << systems[i] << ":"
                << describe(places);
    }
    std::vector<int32_t> route;
    for (const Starlane* lane : lanes)
        route.push_back(lane->id);
    EXPECT_EQ(lanesFlown, route) << describe(places);
}

} // namespace
