// The ship visuals on a headless engine with the shipped hulls: creating 200 visuals of the humans' home
// fleet (time per ship), and the frame of 100 and 1,000 ship visuals, half of them flying, each sending its
// sounds only on a change (the counter "messages" is per frame). The frame should grow linearly. Also a
// dying cruiser's destruction sequence, drawn and run through at 60 frames a second, for 1 to 60 s (linear
// in the time, capped at 512 explosions). And the battle view's frame with 0, 50 and 500 ships.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <tinyxml.h>

#include "audio/AudioManagers.h"
#include "core/Globals.h"
#include "core/MessageReceiver.h"
#include "core/StartupOptions.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "scene/ShipModels.h"
#include "ships/ExplosionTemplates.h"
#include "ships/ShipComponentLoader.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/ShipHullLoaderYed.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFactory.h"
#include "ships/WeaponTemplates.h"
#include "starsystem/Scene3D.h"
#include "starsystem/DestructionSequence.h"
#include "starsystem/SpaceshipVisual.h"
#include "scene/EffectHolder.h"
#include "scene/EffectSpawn.h"

namespace {

struct Counter : MessageReceiver {
    bool handleMessage(GameMessage&) override
    {
        ++count;
        return false;
    }
    long count = 0;
};

struct Engine {
    Engine()
    {
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MaterialManager::getSingleton().create(Scene3D::DEFAULT_SKYBOX, Ogre::RGN_DEFAULT);
        if (chdir(VR_CONTENT_DIR) != 0)
            return;
        Globals::getSingleton()->load("data/VardaneGlobals.xml");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const char* race : {"humans", "xor", "arthrox", "turrets"})
            groups.addResourceLocation(std::string("media/models/") + race, "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        loadExplosionTemplates("data/explosiontemplates.xml");
        loadWeaponTemplates("data/weapontemplates.xml");
        ShipComponentLoader::loadFile("data/shipcomponents.xml");
        ShipModels::loadXml("data/ShipModels.xml");
        ShipHullDataLoader::load("data/shiphulldata.xml");
        for (const char* graph : {"Xor", "Arthrox", "Humans", "General"})
            ShipHullLoaderYed loader(std::string("data/shiphulls") + graph + ".graphml");
        document.LoadFile("data/initialSpaceships/humansSpaceships.xml");
        publishSoundManagerReceivers(&sounds, &sounds);
        publishMusicManagerReceiver(&sounds);
        StartupOptions::getSingleton()->editor = true;
    }
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    TiXmlDocument document;
    Counter sounds;
};

Engine& engine()
{
    static Engine made;
    return made;
}

struct Match {
    Match()
    {
        auto* galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        galaxy->addStarsystem(new Starsystem(&data, 1, L"Bench"));
    }
    // count ships of the home fleet's layouts in system 1, on a grid.
    std::vector<Spaceship*> fleet(int count)
    {
        std::vector<Spaceship*> ships;
        TiXmlElement* list = engine().document.FirstChildElement("spaceships");
        while (int(ships.size()) < count)
            for (TiXmlElement* element = list ? list->FirstChildElement("spaceship") : nullptr;
                 element && int(ships.size()) < count; element = element->NextSiblingElement("spaceship")) {
                Spaceship* ship = createSpaceshipForLoading(0);
                ship->exchange(&data, element, false);
                ship->id = 1000 + int(ships.size());
                ship->locationID = 1;
                ship->locationType = LOCATION_STARSYSTEM;
                ship->topSpeed = 10.0f;
                ship->setPosition(Ogre::Vector3(float(ships.size() % 40) * 150.0f, 0.0f, float(ships.size() / 40) * 150.0f));
                data.addSpaceUnit(ship, false);
                ships.push_back(ship);
            }
        return ships;
    }
    GameData data;
};

void BM_CreateShipVisuals(benchmark::State& state)
{
    Engine& bench = engine();
    Match match;
    std::vector<Spaceship*> ships = match.fleet(200);
    Scene3D scene(bench.root.get(), 1, &match.data, false);
    StartupOptions::getSingleton()->editor = false;
    for (auto _ : state) {
        std::vector<SpaceshipVisual*> made;
        for (Spaceship* ship : ships)
            made.push_back(createSpaceshipVisual("", ship, &scene, 2));
        state.PauseTiming();
        for (SpaceshipVisual* visual : made)
            delete visual;
        state.ResumeTiming();
    }
    StartupOptions::getSingleton()->editor = true;
    state.SetItemsProcessed(state.iterations() * int64_t(ships.size()));
}
BENCHMARK(BM_CreateShipVisuals)->Unit(benchmark::kMillisecond);

void BM_UpdateShipVisuals(benchmark::State& state)
{
    Engine& bench = engine();
    Match match;
    const int count = int(state.range(0));
    std::vector<Spaceship*> ships = match.fleet(count);
    std::vector<std::unique_ptr<SpaceshipVisual>> visuals;
    {
        Scene3D scene(bench.root.get(), 1, &match.data, false);
        StartupOptions::getSingleton()->editor = false;
        for (Spaceship* ship : ships)
            visuals.emplace_back(createSpaceshipVisual("", ship, &scene, 2));
        StartupOptions::getSingleton()->editor = true;
        const long before = bench.sounds.count;
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            // Half the fleet flies on, at a speed that changes every hundred frames.
            for (size_t i = 0; i < ships.size(); i += 2) {
                ships[i]->position.x += 0.5f;
                ships[i]->velocity = float((frame / 100) % 10);
            }
            for (auto& visual : visuals)
                visual->update(0.016f, &match.data);
        }
        state.counters["messages"] =
            benchmark::Counter(double(bench.sounds.count - before) / double(state.iterations()));
        visuals.clear();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateShipVisuals)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The star-system view's frame in a battle (Scene3D::update: the ships' visuals, hiding the far ones, the
// effects and decorations) with 0, 50 and 500 ships of the home fleet's layouts in it, half of them flying and
// the camera swinging round; the empty view's frame is the base the others are read against.
void BM_BattleViewFrame(benchmark::State& state)
{
    Engine& bench = engine();
    Match match;
    const int count = int(state.range(0));
    std::vector<Spaceship*> ships = match.fleet(count);
    {
        Scene3D scene(bench.root.get(), 1, &match.data, true);
        scene.createCamera();
        StartupOptions::getSingleton()->editor = false;
        for (Spaceship* ship : ships)
            scene.addObject(createSpaceshipVisual("", ship, &scene, 2));
        StartupOptions::getSingleton()->editor = true;
        float phase = 0.0f;
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            phase += 0.05f;
            for (size_t i = 0; i < ships.size(); i += 2) {
                ships[i]->position.x += 0.5f;
                ships[i]->velocity = float((frame / 100) % 10);
            }
            scene.getCameraNode()->setPosition(std::cos(phase) * 2000.0f, 600.0f, std::sin(phase) * 2000.0f);
            scene.update(0.016f, &match.data);
        }
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_BattleViewFrame)->Arg(0)->Arg(50)->Arg(150)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Keeps the spawns the sequence starts (no particles are drawn).
struct KeepingHolder : EffectHolder {
    void addEffect(EffectSpawn* spawn, bool) override { delete spawn; ++started; }
    long started = 0;
};

void BM_DestructionSchedule(benchmark::State& state)
{
    engine();
    Match match;
    Spaceship* cruiser = match.fleet(3).back();
    const float seconds = float(state.range(0));
    KeepingHolder holder;
    size_t entries = 0;
    for (auto _ : state) {
        DestructionSequence sequence(cruiser, seconds, &holder);
        entries = sequence.getSchedule().size();
        while (sequence.update(1.0f / 60.0f, nullptr)) {
        }
    }
    state.counters["entries"] = double(entries);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestructionSchedule)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
