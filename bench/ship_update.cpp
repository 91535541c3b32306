// The ship unit's frame for 200 ships of two warring factions in one star system (the enemy scan walks every
// unit of the system for every ship), and ray tests against 200 ship bodies in a headless Bullet world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <tinyxml.h>

#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Sphere.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/EngineComponent.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

const int SHIPS = 200;

// Answers the model queries from constants, with one sphere of radius 3 as its only collision
// shape, so a hull can be built on it without loading a mesh.
class SphereModel : public ShipModelView {
public:
    const std::string& getName() const override { return name; }
    float getScaling() const override { return 1.0f; }
    size_t getCollisionShapeCount() const override { return 1; }
    // The count above is 1, so index 0 is the sole valid one and any other yields null.
    const Shape* getCollisionShape(size_t index) const override { return index == 0 ? &sphere : nullptr; }
    Ogre::Vector3 getMeshHalfSize() const override { return Ogre::Vector3(2, 2, 4); }
    std::string getSkeletonName() const override { return std::string(); }

    std::string name = "bench";
    Sphere sphere{Ogre::Vector3::ZERO, 3.0f};
};

// A hull with one sphere and an engine component, registered for the run.
struct Fleet {
    // Builds from the bottom up: hull and engine are filled and registered first, because the
    // layout is constructed on the hull and then takes the engine at cell (0, 0), the one cell set
    // on the hull's board.
    Fleet()
    {
        hull = new ShipHull("Bench/Hull");
        hull->layoutBoard.resize(20, 12);
        hull->layoutBoard.setCell(0, 0, 1);
        hull->model = &model;
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull);
        engine = new EngineComponent("Bench/Engine");
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        board.LinkEndChild(new TiXmlText("100000000000000000"));
        element.InsertEndChild(board);
        engine->readShipFields(element);
        // Power and impulse are set after readShipFields, so the benchmark's values stand whatever
        // the read left in them.
        engine->power = 5.0f;
        engine->impulse = 10.0f;
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", engine->id, engine);
        layout = std::make_unique<SpaceshipLayout>(L"Bench", nextSpaceshipLayoutId(), hull);
        layout->addComponent(0, 0, engine, 0);
    }
    // The layout refers to the hull and the engine, so it goes before their categories are
    // released; the registry itself goes last.
    ~Fleet()
    {
        layout.reset();
        ResourceMananger::getSingleton()->releaseCategory("ShipHulls", true);
        ResourceMananger::getSingleton()->releaseCategory("ShipComponents", true);
        ResourceMananger::destroySingleton();
    }

    // The hull keeps this member's address. Members outlive the destructor's body, so the pointer
    // is still good while the hull category is released.
    SphereModel model;
    ShipHull* hull = nullptr;
    EngineComponent* engine = nullptr;
    std::unique_ptr<SpaceshipLayout> layout;
};

void BM_ShipUpdateInOneSystem(benchmark::State& state)
{
    // Declared before the match so that it is destroyed after it: every ship is built on this one
    // shared layout.
    Fleet fleet;
    GameData gameData("Server");
    std::vector<Spaceship*> ships;
    for (int i = 0; i < SHIPS; ++i) {
        // Even ships go to faction 0 and odd ones to faction 1, 100 each, in a row along x from 0
        // to 1990.
        auto* ship = new Spaceship(1000 + i, SPACEUNIT_SPACESHIP, i % 2, 1,
                                   Ogre::Vector3(static_cast<float>(i * 10), 0, 0), fleet.layout.get());
        ship->setDestination(Ogre::Vector3(0, 0, static_cast<float>(-i)));
        gameData.addSpaceUnit(ship, false);
        ships.push_back(ship);
    }
    // One iteration is one frame of a thirtieth of a second for the whole fleet. Nothing is reset
    // in between, so each frame starts from the state the last one left.
    for (auto _ : state)
        for (Spaceship* ship : ships)
            ship->update(&gameData, 1.0f / 30.0f, true);
    state.SetItemsProcessed(state.iterations() * SHIPS);
}
BENCHMARK(BM_ShipUpdateInOneSystem);

void BM_RayTestsAgainstShipBodies(benchmark::State& state)
{
    Fleet fleet;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    std::vector<std::unique_ptr<Spaceship>> ships;
    for (int i = 0; i < SHIPS; ++i) {
        // A grid of 20 columns and 10 rows, 20 units apart: ship 45 stands in column 5, row 2, at
        // (100, 0, 40).
        ships.push_back(std::make_unique<Spaceship>(1000 + i, SPACEUNIT_SPACESHIP, 0, 1,
                                                    Ogre::Vector3(static_cast<float>(i % 20) * 20.0f, 0,
                                                                  static_cast<float>(i / 20) * 20.0f),
                                                    fleet.layout.get()));
        // enterPhysics has to come first, as the next line hands the ship's rigidBody to the
        // world.
        ships.back()->enterPhysics(&world);
        world.addRigidBody(ships.back()->rigidBody);
    }
    world.stepSimulation(0.0f);
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < SHIPS; ++i) {
            // Repeats the grid formula of the ships, so ray i drops straight through the position
            // of ship i, from 50 above to 50 below.
            const btVector3 from(static_cast<float>(i % 20) * 20.0f, 50, static_cast<float>(i / 20) * 20.0f);
            const btVector3 to(from.x(), -50, from.z());
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world.rayTest(from, to, result);
            hits += result.hasHit() ? 1 : 0;
        }
    benchmark::DoNotOptimize(hits);
    // The ships leave while the world still exists; it is destroyed only after the ships vector,
    // which is declared later.
    for (auto& ship : ships)
        ship->leavePhysics(&world);
    state.SetItemsProcessed(state.iterations() * SHIPS);
}
BENCHMARK(BM_RayTestsAgainstShipBodies);

} // namespace
