// The server's battle detection over one star system: F factions at war of U units each, in fleets on a ring
// that walk towards its centre and meet after about D passes. Timed per call, with the passes and sight tests
// of the call as counters; without a listener to the sightings (a match without a spotting goal), and at close
// range with one, which has every pair tested.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MessageReceiver.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "ships/Spaceship.h"

namespace {

constexpr int32_t SYSTEM = 1;
constexpr float SENSORS = 40.0f;
constexpr float SPACING = 2.0f;

class BenchServer : public Server {
public:
    using Server::Server;
    using Server::detectBattles;
    using Server::detectionPasses;
    using Server::detectionSightTests;
    using Server::detectionDistanceTests;
};

struct Placement {
    Spaceship* ship;
    Ogre::Vector3 start;
    Ogre::Vector3 target;
};

class DetectionMatch {
public:
    DetectionMatch(int factions, int units, int distance)
    {
        auto* match = new GameData("Server");
        match->setGalaxy(new GalaxyData(match));
        auto* system = new Starsystem(match, SYSTEM, L"bench");
        match->getGalaxy()->addStarsystem(system);
        for (int32_t f = 0; f < factions; ++f) {
            auto* faction = new Faction(match);
            faction->id = f;
            match->addFaction(faction);
            for (int32_t other = 0; other < f; ++other)
                match->setDiplomacyStatus(f, other, DIPLOMACY_WAR);
        }
        server = std::make_unique<BenchServer>(match, false);
        int32_t nextId = 1;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(units))));
        // Opposite fleets come within sight of each other when both are half the sensor range from the centre.
        const float ringRadius = static_cast<float>(distance) + SENSORS * 0.5f;
        for (int32_t f = 0; f < factions; ++f) {
            auto player = std::make_unique<SessionPlayer>(L"player", 0);
            player->mClientId = f;
            player->mFactionId = f;
            server->registerPlayer(player.get(), f);
            players.push_back(std::move(player));
            const float angle = 6.2831853f * static_cast<float>(f) / static_cast<float>(factions);
            const Ogre::Vector3 heading(std::cos(angle), 0.0f, std::sin(angle));
            for (int i = 0; i < units; ++i) {
                const Ogre::Vector3 offset(SPACING * static_cast<float>(i % side), 0.0f,
                                           SPACING * static_cast<float>(i / side));
                place(nextId++, f, heading * ringRadius + offset, offset);
            }
        }
    }
    ~DetectionMatch()
    {
        players.clear();
        server.reset();
    }

    // Every unit back at its start with its one move order; no battle left from the previous call.
    void reset()
    {
        server->clearBattles();
        for (Placement& p : placements) {
            p.ship->setPosition(p.start);
            p.ship->setCommand(UNITCOMMAND_MOVE, -1, p.target, 0);
        }
    }

    std::unique_ptr<BenchServer> server;

private:
    void place(int32_t id, int32_t faction, const Ogre::Vector3& at, const Ogre::Vector3& target)
    {
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, at, nullptr);
        ship->sensorRadius = SENSORS;
        ship->commandMask = ~0u;
        server->getGameData()->addSpaceUnit(ship, false);
        placements.push_back({ship, at, target});
    }

    std::vector<std::unique_ptr<SessionPlayer>> players;
    std::vector<Placement> placements;
};

// A listener to the sightings (as a mission's spotting goal is): the pass then tests every pair.
class SightingCounter : public MessageReceiver {
public:
    bool handleMessage(GameMessage&) override
    {
        ++heard;
        return false;
    }
    int64_t heard = 0;
};

void detect(benchmark::State& state, bool listened)
{
    DetectionMatch match(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2)));
    SightingCounter counter;
    if (listened)
        match.server->sightingSource.addReceiver(&counter, false);
    for (auto _ : state) {
        state.PauseTiming();
        match.reset();
        state.ResumeTiming();
        match.server->detectBattles();
    }
    state.counters["passes"] = static_cast<double>(match.server->detectionPasses);
    state.counters["sightTests"] = static_cast<double>(match.server->detectionSightTests);
    // The slope: distances measured per pass and unit stay flat when the sight grid holds.
    const double passes = std::max<double>(1.0, static_cast<double>(match.server->detectionPasses));
    const double units = static_cast<double>(state.range(0) * state.range(1));
    state.counters["measured"] = static_cast<double>(match.server->detectionDistanceTests);
    state.counters["measuredPerPassUnit"] = static_cast<double>(match.server->detectionDistanceTests) / passes / units;
    state.counters["battles"] = static_cast<double>(match.server->getBattles().size());
    if (listened)
        match.server->sightingSource.removeReceiver(&counter);
}

void BM_DetectBattles(benchmark::State& state) { detect(state, false); }
void BM_DetectBattlesListened(benchmark::State& state) { detect(state, true); }

} // namespace

BENCHMARK(BM_DetectBattles)
    ->ArgNames({"factions", "units", "distance"})
    ->ArgsProduct({{2, 4, 8}, {10, 50, 200}, {1, 50, 500}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DetectBattlesListened)
    ->ArgNames({"factions", "units", "distance"})
    ->ArgsProduct({{8}, {50, 200}, {1}})
    ->Unit(benchmark::kMillisecond);
