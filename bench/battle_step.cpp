// One battle step of the server's physics: N ships of two factions at war on box models and B bullets in
// flight, with a recording outlet, timed over ships and bullets; and the armed battle: 64 to 512 ships of the
// four factions' shipped warship designs (every second one with its bullet weapons changed for the race's
// beams) on a ring within reach of each other, their weapons choosing targets and firing, bullets and beams
// in flight and their hits applied, one server tick (0.1 s) a step after three seconds of fighting.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <tinyxml.h>

#include "BenchE2eEnvironment.h"
#include "core/Box.h"
#include "e2e/support/ArmedBattle.h"
#include "core/ResourceMananger.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "ships/BattleOutlet.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/BulletPool.h"
#include "ships/BulletProjectile.h"
#include "ships/EngineComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponEvent.h"
#include "transport/BitStream.h"

namespace {

// Times battle steps in two settings. The first builds two fleets on box hulls by hand, fires
// bullets past them and steps the physics directly; its outlet only adds up the bytes it is given.
// The second has ArmedBattle build four factions of armed ships and lets them fight for a while
// before timing starts. Both read running totals before the timed loop and report the difference
// per step, so setup and warm-up stay out of those averages.
class CountingOutlet : public BattleOutlet {
public:
    void sendToClient(int, const BitStream& stream) override { bytes += stream.getNumberOfBytesUsed(); }
    void broadcast(const BitStream& stream) override { bytes += stream.getNumberOfBytesUsed(); }
    size_t bytes = 0;
};

// Gives the hull a single box as its collision shape, built in code. The half size below matches
// it: 1, 1 and 4 for a box 2 wide, 2 high and 8 long.
class BoxModel : public ShipModelView {
public:
    BoxModel()
    {
        // The box is filled in through its own type first, since the member that takes ownership
        // only knows it as a Shape.
        auto* box = new Box();
        box->length = 8.0f;
        box->height = 2.0f;
        box->width = 2.0f;
        shape.reset(box);
    }
    const std::string& getName() const override { return name; }
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return 1; }
    // Only index 0 exists, in step with the count of 1 above; other indices give null.
    const Shape* getCollisionShape(size_t index) const override { return index == 0 ? shape.get() : nullptr; }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3(1, 1, 4); }
    std::string getSkeletonName() const override { return std::string(); }

    std::string name = "BenchBox";
    std::unique_ptr<Shape> shape;
};

// Owns a whole battle. The hull points to the model member, and the physics holds plain pointers
// to the game, the record and the outlet, so the order of teardown matters.
struct BenchBattle {
    BenchBattle(int ships, int bullets)
    {
        hull = new ShipHull("Bench/Hull");
        hull->hitpoints = 1000000;
        hull->mass = 10.0f;
        hull->model = &model;
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull);
        cannon.weaponType = 0;
        cannon.mountType = 0;
        cannon.velocity = 200.0f;
        // Range over velocity is 5000, or 50000 steps of 0.1, which leaves the bullets a long
        // flight.
        cannon.range = 1.0e6f;
        game = std::make_unique<GameData>("bench");
        for (int32_t id : {0, 1}) {
            auto* faction = new Faction(game.get());
            faction->id = id;
            game->addFaction(faction);
        }
        game->setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        SpaceshipLayout layout(L"Bench", 1, hull);
        for (int i = 0; i < ships; ++i) {
            const int32_t faction = i % 2;
            // Rows of 32 ships per faction, 20 apart, with the fleets facing each other 200 apart.
            // Ship 70 is of faction 0, column 3, row 1, so it stands at 60, 20, 0; ship 71 stands
            // opposite at z 200.
            const Ogre::Vector3 at(static_cast<float>((i / 2) % 32) * 20.0f, static_cast<float>(i / 64) * 20.0f,
                                   faction == 0 ? 0.0f : 200.0f);
            game->addSpaceUnit(new Spaceship(i + 1, SPACEUNIT_SPACESHIP, faction, 1, at, &layout), false);
        }
        record = std::make_unique<BattleRecord>(1, 1, std::set<int32_t>{0, 1}, false, 1.0e9f, -1.0f, true);
        record->clients = {1, 2};
        // The state is set by hand, because no server is here to start the battle.
        record->state = BattleRecord::STATE_RUNNING;
        physics = std::make_unique<BulletDatas>(game.get(), record.get(), &outlet);
        // Shots along the lines between the fleets' planes miss, so the bullets stay in flight.
        for (int b = 0; b < bullets; ++b) {
            WeaponEvent event;
            event.component = &cannon;
            event.ship = game->getSpaceUnit(1);
            event.weaponIndex = 0;
            // Starts fill 100 heights from 500 to 599, then move one along z: bullet 250 starts at
            // y 550, z 2. Even 512 ships reach only y 140, far below.
            event.start = Ogre::Vector3(-50.0f, 500.0f + static_cast<float>(b % 100), static_cast<float>(b / 100));
            event.direction = Ogre::Vector3::UNIT_X;
            physics->onWeaponFired(event);
        }
        physics->network = &outlet;
    }
    // Users go before what they use: the physics first, then the record, then the game with its
    // ships, and the hull last. The model and the cannon are members and outlive this body.
    ~BenchBattle()
    {
        physics.reset();
        record.reset();
        game.reset();
        ResourceMananger::getSingleton()->releaseCategory("ShipHulls", true);
    }

    BoxModel model;
    ShipHull* hull = nullptr;
    WeaponComponent cannon{"Bench/Cannon"};
    std::unique_ptr<GameData> game;
    std::unique_ptr<BattleRecord> record;
    CountingOutlet outlet;
    std::unique_ptr<BulletDatas> physics;
};

void BM_StepBattle(benchmark::State& state)
{
    const int ships = static_cast<int>(state.range(0));
    const int bullets = static_cast<int>(state.range(1));
    // The bullet pool is shared by the whole process, so its count is read before the battle is
    // built; bullets fired during setup are included. The ray count below is read after setup and
    // covers the steps alone.
    const int64_t builtBefore = BulletPool::getSingleton()->builtBeyondPool();
    BenchBattle battle(ships, bullets);
    const int64_t raysBefore = battle.physics->rayTestCount;
    size_t syncBytes = 0;
    size_t hitBytes = 0;
    for (auto _ : state) {
        battle.physics->stepBattle(0.1f);
        // These hold the bytes of the latest step only, so they are added up after each one.
        syncBytes += battle.physics->lastSyncBytes;
        hitBytes += battle.physics->lastHitBytes;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["rayTests"] = static_cast<double>(battle.physics->rayTestCount - raysBefore) / steps;
    state.counters["bytes162"] = static_cast<double>(syncBytes) / steps;
    state.counters["bytes167"] = static_cast<double>(hitBytes) / steps;
    state.counters["beyondPool"] = static_cast<double>(BulletPool::getSingleton()->builtBeyondPool() - builtBefore);
    // Ships and bullets are summed into one size for the fit: 512 ships with 5000 bullets count as
    // 5512.
    state.SetComplexityN(ships + bullets);
}

constexpr float SERVER_TICK = 0.1f;
constexpr int ARMED_FACTIONS = 4;
constexpr float WARM_UP_SECONDS = 3.0f;
// Fifty ticks of 0.1 s are five seconds of fighting after the warm-up.
constexpr int ARMED_STEPS = 50;

void BM_StepArmedBattle(benchmark::State& state)
{
    if (!benche2e::environment()) {
        state.SkipWithError("the match setting failed");
        return;
    }
    const int ships = static_cast<int>(state.range(0));
    ArmedBattle battle;
    // Takes ships per faction, so 64 ships become 16 for each of the four. A total that is not a
    // multiple of four would lose the remainder.
    if (!battle.withBeams().build(ARMED_FACTIONS, ships / ARMED_FACTIONS)) {
        state.SkipWithError(battle.error().c_str());
        return;
    }
    // About 30 untimed steps, so that the timed part starts with shots already in flight.
    for (float t = 0.0f; t < WARM_UP_SECONDS; t += SERVER_TICK)
        battle.step(SERVER_TICK);
    BulletDatas& physics = *battle.physics();
    // Taken after the warm-up, whose shots and hits would otherwise raise the averages.
    const size_t shotsBefore = battle.shots();
    const size_t hitsBefore = battle.hits();
    const int64_t raysBefore = physics.rayTestCount;
    size_t inFlight = 0;
    size_t beams = 0;
    for (auto _ : state) {
        battle.step(SERVER_TICK);
        // Sampled after each step; divided by the steps, this gives the mean number in flight.
        inFlight += physics.bullets.size();
        beams += physics.beams.size();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["shots"] = static_cast<double>(battle.shots() - shotsBefore) / steps;
    state.counters["hits"] = static_cast<double>(battle.hits() - hitsBefore) / steps;
    state.counters["bullets"] = static_cast<double>(inFlight) / steps;
    state.counters["beams"] = static_cast<double>(beams) / steps;
    state.counters["rayTests"] = static_cast<double>(physics.rayTestCount - raysBefore) / steps;
    // Unlike the averages above, this is the number at the end of the run.
    state.counters["shipsLeft"] = static_cast<double>(battle.shipsLeft());
    state.SetComplexityN(ships);
}

} // namespace

// The step count is fixed because the battle changes as it goes on; a count chosen by the library
// would time a different stretch of it from run to run.
BENCHMARK(BM_StepArmedBattle)
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Iterations(ARMED_STEPS)
    ->Unit(benchmark::kMillisecond);

// Runs all nine pairs of ship and bullet counts; without an argument, Complexity lets the library
// pick the best fitting curve.
BENCHMARK(BM_StepBattle)
    ->ArgsProduct({{8, 64, 512}, {0, 500, 5000}})
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
