#pragma once
// The star-system scene tests' world: the galaxy tests' globals (with the view's distances), a headless
// engine root, a match with a local faction 0 and a system 1, and the scene built on request; a ship visual
// that counts its level-ups, and a pooled effect that records what the scene does with it.
#include <memory>
#include <string>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/messages/RecordingReceiver.h"
#include "galaxy/GalaxyWorld.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/LevelUpEffect.h"
#include "starsystem/PooledEffect.h"
#include "starsystem/Scene3D.h"

inline GlobalKeys scene3DKeys()
{
    GlobalKeys keys = generationKeys();
    keys["sceneVariables/starsystem/sceneScale"] = "1";
    keys["galaxyParameters/system/spaceshipHideDistance"] = "1000";
    keys["galaxyParameters/system/planetSightRangeShowDistance"] = "500";
    return keys;
}

class ShipVisual : public SpaceUnitVisual, public LevelUpEffect {
public:
    ShipVisual(SpaceUnit* unit, Scene* scene)
        : SpaceUnitVisual(unit, scene, scene->getSceneManager()->getRootSceneNode()->createChildSceneNode(), nullptr)
    {
    }
    void showLevelUp() override { ++levelUps; }
    int levelUps = 0;
};

// What the scene does to a lent effect, in order.
class RecordedEffect : public PooledEffect {
public:
    RecordedEffect(std::vector<std::string>& log, const void* owner = nullptr) : log(log), owner(owner) {}
    bool update(float, GameData*) override
    {
        log.push_back("update");
        return !dead;
    }
    void pause() override
    {
        PooledEffect::pause();
        log.push_back("pause");
    }
    bool isDead() const override { return dead; }
    void start() override { log.push_back("start"); }
    void stop() override { log.push_back("stop"); }
    const void* getOwner() const override { return owner; }
    void returnToPool() override { log.push_back("pool"); }

    std::vector<std::string>& log;
    const void* owner;
    bool dead = false;
};

// A rocket or beam: counts its frames and pauses.
class CountedEffect : public ToggleableEffect {
public:
    bool update(float, GameData*) override
    {
        ++frames;
        return true;
    }
    int frames = 0;
};

class Scene3DWorld : public GalaxyTest {
protected:
    Scene3DWorld() : GalaxyTest(scene3DKeys())
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        // The scene's default sky box: every other name falls back to it.
        Ogre::MaterialManager::getSingleton().create(Scene3D::DEFAULT_SKYBOX, Ogre::RGN_DEFAULT);
        // Without the pools' preloads (no explosion templates here).
        StartupOptions::getSingleton()->editor = true;
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        for (int id : {0, 1}) {
            FactionDefinition definition;
            definition.id = id;
            data.createFaction(definition, true);
        }
        LocalFaction::setSource([] { return 0; });
        system = addSystem(data, 1);
        addSystem(data, 2);
    }
    ~Scene3DWorld() override
    {
        scene.reset();
        LocalFaction::setSource({});
    }

    Scene3D& build(bool battle = false)
    {
        scene = std::make_unique<Scene3D>(root.get(), 1, &data, battle);
        scene->createCamera();
        return *scene;
    }
    // A unit of the match in the system (or elsewhere), of the kind.
    SpaceUnit* unit(int32_t id, int32_t kind, int32_t location = 1, int32_t faction = 0)
    {
        auto* made = new SpaceUnit(id, kind, faction, location, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        data.addSpaceUnit(made, false);
        return made;
    }
    // A ship visual of the scene at that distance from the camera (at the origin) along x.
    ShipVisual* shipAt(int32_t id, float distance)
    {
        SpaceUnit* ship = unit(id, SPACEUNIT_SPACESHIP);
        ship->position = Ogre::Vector3(distance, 0.0f, 0.0f);
        auto* visual = new ShipVisual(ship, scene.get());
        visual->getNode()->setPosition(distance, 0.0f, 0.0f);
        scene->addObject(visual);
        return visual;
    }

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    GameData data;
    GalaxyData* galaxy = nullptr;
    Starsystem* system = nullptr;
    std::unique_ptr<Scene3D> scene;
};
