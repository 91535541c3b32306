#pragma once
// A small server battle for the battle-log tests: factions 1 (humans) and 2 (xor) with three ships on two
// layouts in star system 5 (ships 10 and 11 of faction 1 on the frigate layout, ship 20 of faction 2 on the
// corvette layout), faction 3 (arthrox) in the match without ships there, two weapons and an engine in
// "ShipComponentsByNumberID", the statistics manager's records of factions 1 and 2, a battle record whose
// physics world joined the ships, and hand-fed hits, shots and misses. Logging goes to the test profile.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "motion/ShipWorld.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "statistics/BattleLogData.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"

class BattleLogWorld : public ShipWorld {
protected:
    static constexpr int32_t SYSTEM = 5;
    static constexpr int32_t FRIGATE = 3;  // human_frigate
    static constexpr int32_t CORVETTE = 8; // xor_frigate

    void SetUp() override
    {
        ShipWorld::SetUp();
        const StartupOptions* options = StartupOptions::getSingleton();
        saved = {options->battlelog, options->battlelogcomplete, options->battlelogusecomma};
        setSwitches(true, true, false);
        StatisticsManager::replaceSingleton(new StatisticsManager());
        hull->shipclass = FRIGATE;
        corvetteHull = hullOf("T/Hull/Corvette");
        corvetteHull->model = &model;
        corvetteHull->shipclass = CORVETTE;
        cannon = shaped(new WeaponComponent("T/Cannon.mk2"));
        cannon->weaponType = 0;
        cannon->mountType = WEAPON_MOUNT_TURRET_LIGHT;
        cannon->fireTime = 0.8f;
        cannon->cooldown = 1.25f;
        cannon->numberId = 42;
        laser->weaponType = 1;
        laser->fireTime = 5.0f;
        laser->cooldown = 2.0f;
        laser->numberId = 43;
        engine->numberId = 44;
        for (ShipComponent* component : std::vector<ShipComponent*>{cannon, laser, engine})
            ResourceMananger::getSingleton()->addResource<ShipComponent>(
                "ShipComponentsByNumberID", std::to_string(component->numberId), component);
        frigateLayout = std::make_unique<SpaceshipLayout>(layoutWith({cannon, engine}));
        corvetteLayout = std::make_unique<SpaceshipLayout>(layoutWith({laser, cannon}, corvetteHull));

        game = std::make_unique<GameData>("battlelog");
        for (int32_t id : {1, 2, 3}) {
            auto* faction = new Faction(game.get());
            faction->id = id;
            faction->race = id - 1;
            game->addFaction(faction);
        }
        for (int32_t id : {1, 2})
            manager().createFactionStatistics(id, L"F" + std::to_wstring(id), id - 1);
        addShip(10, 1, *frigateLayout);
        addShip(11, 1, *frigateLayout);
        addShip(20, 2, *corvetteLayout);
        battle = startBattle();
    }
    void TearDown() override
    {
        battles.clear();
        game.reset();
        StatisticsManager::destroySingleton();
        StartupOptions* options = StartupOptions::getSingleton();
        options->battlelog = saved[0];
        options->battlelogcomplete = saved[1];
        options->battlelogusecomma = saved[2];
        ResourceMananger::getSingleton()->releaseCategory("ShipComponentsByNumberID", false);
        frigateLayout.reset();
        corvetteLayout.reset();
        ShipWorld::TearDown();
    }

    static void setSwitches(bool battlelog, bool complete, bool comma)
    {
        StartupOptions* options = StartupOptions::getSingleton();
        options->battlelog = battlelog || complete;
        options->battlelogcomplete = complete;
        options->battlelogusecomma = comma;
    }

    Spaceship* addShip(int32_t id, int32_t faction, const SpaceshipLayout& layout)
    {
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, Ogre::Vector3(float(id) * 50, 0, 0),
                                   &layout);
        game->addSpaceUnit(made, false);
        return made;
    }

    // A started battle over the ships of the system: its physics joined them, the log holds the factions. The
    // battle before it goes first: a unit is in one physics world at a time.
    BattleRecord* startBattle()
    {
        battles.clear();
        battles.push_back(std::make_unique<BattleRecord>(int32_t(battles.size()) + 1, SYSTEM,
                                                         std::set<int32_t>{1, 2}, false, 1000.0f, -1.0f, true));
        BattleRecord* made = battles.back().get();
        made->physics = std::make_unique<BulletDatas>(game.get(), made, nullptr);
        made->onBattleStart();
        return made;
    }

    BattleLogData& log() { return *battle->log; }

    // A hit of one ship on another as the physics reports it, with the relative hull damage.
    void hit(int32_t shooter, int32_t target, int32_t weaponId, float hullDamageRel, bool destroyed = false,
             float weaponDamage = 12.5f)
    {
        BattleHitRecord record;
        record.fromFactionId = factionOf(shooter);
        record.toFactionId = factionOf(target);
        record.weaponId = weaponId;
        record.hitLayoutId = layoutIdOf(game->getSpaceUnit(target));
        record.hitByLayoutId = layoutIdOf(game->getSpaceUnit(shooter));
        record.hitUnitId = target;
        record.hitByUnitId = shooter;
        record.weaponDamage = weaponDamage;
        record.hullDamageRel = hullDamageRel;
        record.hullDamage = hullDamageRel * 100.0f;
        record.targetDestroyed = destroyed;
        lastHit = record;
        log().recordBulletHit(record);
    }
    // Replaces the last hit fed with the changed copy.
    void amendLastHit(const BattleHitRecord& record) { log().hits.back() = record; }

    int32_t factionOf(int32_t unit) const
    {
        const SpaceUnit* found = game->getSpaceUnit(unit);
        return found ? found->factionID : (unit == 99 ? 3 : -1);
    }

    StatisticsManager& manager() { return *StatisticsManager::getSingleton(); }
    FactionStatistics& managed(int32_t faction) { return *manager().getFactionStatistics(faction, false); }
    LayoutStatistics& own(int32_t faction) { return *game->getFaction(faction)->getStatistics(); }
    BattleLogFaction& entry(int32_t faction) { return *log().factions.at(faction); }

    // The lines of a log file of the test profile; none when it does not exist.
    static std::vector<std::string> lines(const std::string& file)
    {
        std::vector<std::string> read;
        std::ifstream in(getLogFolder() + file);
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
    }

    std::unique_ptr<GameData> game;
    std::vector<std::unique_ptr<BattleRecord>> battles;
    BattleRecord* battle = nullptr;
    ShipHull* corvetteHull = nullptr;
    WeaponComponent* cannon = nullptr;
    std::unique_ptr<SpaceshipLayout> frigateLayout;
    std::unique_ptr<SpaceshipLayout> corvetteLayout;
    BattleHitRecord lastHit;
    std::array<bool, 3> saved{};
};
