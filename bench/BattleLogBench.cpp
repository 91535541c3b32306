// The battle log: the end-of-battle evaluation of U units of two factions and H hits (with as many shots and a
// fifth as many misses, half the units destroyed), with and without the five CSV logs; and one recorded hit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "statistics/BattleLogData.h"
#include "statistics/StatisticsManager.h"

namespace {

// A match of two factions with U ships in star system 1 (no collision shapes: the physics world only holds
// them) and one registered cannon; the battle record's physics gives the log its match.
class BenchLogBattle {
public:
    explicit BenchLogBattle(int units)
    {
        hull = new ShipHull("Bench/Hull");
        hull->shipclass = 3;
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull);
        cannon.weaponType = 0;
        cannon.numberId = 42;
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponentsByNumberID", "42", &cannon);
        game = std::make_unique<GameData>("bench");
        for (int32_t id : {0, 1}) {
            auto* faction = new Faction(game.get());
            faction->id = id;
            game->addFaction(faction);
        }
        SpaceshipLayout layout(L"Bench", 1, hull);
        for (int i = 0; i < units; ++i)
            game->addSpaceUnit(new Spaceship(i + 1, SPACEUNIT_SPACESHIP, i % 2, 1,
                                             Ogre::Vector3(static_cast<float>(i) * 20.0f, 0, 0), &layout),
                               false);
        record = std::make_unique<BattleRecord>(1, 1, std::set<int32_t>{0, 1}, false, 1.0e9f, -1.0f, true);
        record->physics = std::make_unique<BulletDatas>(game.get(), record.get(), nullptr);
    }
    ~BenchLogBattle()
    {
        record.reset();
        game.reset();
        ResourceMananger::getSingleton()->releaseCategory("ShipComponentsByNumberID", false);
        ResourceMananger::getSingleton()->releaseCategory("ShipHulls", true);
    }

    // A fresh log of the battle, fed as a battle of that size would feed it.
    void feed(int units, int hits)
    {
        record->log = std::make_unique<BattleLogData>(*record, 1);
        BattleLogData& log = *record->log;
        log.collectParticipants();
        for (const auto& entry : record->physics->units)
            log.addUnit(entry.first, entry.second->factionID, 1,
                        static_cast<const Spaceship*>(entry.second)->getLayout());
        std::mt19937 random(7);
        for (int i = 0; i < hits; ++i) {
            BattleHitRecord hit;
            hit.hitByUnitId = static_cast<int32_t>(random() % units) + 1;
            hit.hitUnitId = static_cast<int32_t>(random() % units) + 1;
            hit.fromFactionId = (hit.hitByUnitId - 1) % 2;
            hit.toFactionId = (hit.hitUnitId - 1) % 2;
            hit.weaponId = 42;
            hit.hitLayoutId = 1;
            hit.hitByLayoutId = 1;
            hit.hullDamageRel = static_cast<float>(random() % 100) / 1000.0f;
            hit.armorDamageGone = 1.5f;
            log.recordBulletHit(hit);
            log.recordShot(hit.fromFactionId, 42);
            if (i % 5 == 0)
                log.recordMiss(hit.fromFactionId, 42);
        }
        for (int unit = 1; unit <= units; unit += 2)
            log.markUnit(unit);
    }
    void clearTables()
    {
        for (int32_t id : {0, 1})
            game->getFaction(id)->clearBattleStatistics(false);
    }

    ShipHull* hull = nullptr;
    WeaponComponent cannon{"Bench/Cannon"};
    std::unique_ptr<GameData> game;
    std::unique_ptr<BattleRecord> record;
};

// Logging into a temporary profile while it lives.
class BenchLogFolder {
public:
    BenchLogFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-battlelog-bench-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        setenv("USERPROFILE", root.c_str(), 1);
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
    }
    ~BenchLogFolder()
    {
        resetLoggingForTest();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
};

void BM_EvaluateBattle(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    const int hits = static_cast<int>(state.range(1));
    const bool logs = state.range(2) != 0;
    StartupOptions* options = StartupOptions::getSingleton();
    options->battlelog = logs;
    options->battlelogcomplete = logs;
    std::unique_ptr<BenchLogFolder> folder;
    if (logs)
        folder = std::make_unique<BenchLogFolder>();
    BenchLogBattle battle(units);
    for (auto _ : state) {
        state.PauseTiming();
        battle.clearTables();
        battle.feed(units, hits);
        state.ResumeTiming();
        battle.record->log->writeCsvLogs();
    }
    battle.record->log.reset();
    options->battlelog = false;
    options->battlelogcomplete = false;
    state.SetComplexityN(units + hits);
}

void BM_RecordBulletHit(benchmark::State& state)
{
    BattleRecord record(1, 1, {0, 1}, false, 0.0f, -1.0f, true);
    BattleLogData& log = *record.log;
    BattleHitRecord hit;
    hit.weaponId = 42;
    for (auto _ : state) {
        log.recordBulletHit(hit);
        // Emptying keeps the capacity: no allocation once the vector has grown.
        if (log.hits.size() == (1u << 20))
            log.hits.clear();
        benchmark::DoNotOptimize(log.hits.data());
    }
}

} // namespace

BENCHMARK(BM_EvaluateBattle)
    ->ArgsProduct({{200}, {5000, 50000}, {0, 1}})
    ->Args({200, 200000, 0})
    ->Args({20, 50000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordBulletHit);
