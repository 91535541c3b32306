#pragma once
// The scene tests' world: the effect tests' headless root, plus a scene of the plain kind with its own scene
// manager and camera, space units made in the test, and a visual that counts its deletions.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include "effects/EffectsWorld.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"

// A scene with a scene manager and a camera but no window (so no viewport).
class TestScene : public Scene {
public:
    TestScene(Ogre::Root* root, int type = 2, bool battle = false, const std::string& name = "TestScene")
        : Scene(root, nullptr, type), battle(battle)
    {
        makeSceneManager(name);
        createCamera();
    }
    Ogre::Camera* createCamera() override
    {
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        setCamera(camera, node);
        return camera;
    }
    bool isBattle() const override { return battle; }
    bool battle;
};

// Counts how often each visual is deleted, by unit id.
inline std::map<int, int>& deletions()
{
    static std::map<int, int> counts;
    return counts;
}

class CountedVisual : public SpaceUnitVisual {
public:
    CountedVisual(SpaceUnit* unit, Scene* scene)
        : SpaceUnitVisual(unit, scene, scene->getSceneManager()->getRootSceneNode()->createChildSceneNode(),
                          nullptr),
          countedId(unit ? unit->id : -1)
    {
    }
    ~CountedVisual() override { ++deletions()[countedId]; }
    int countedId;
};

class SceneWorld : public EffectsWorld {
protected:
    SceneWorld() { deletions().clear(); }

    SpaceUnit* unit(int id, int type = SPACEUNIT_SPACESHIP, int faction = 1)
    {
        units.push_back(std::make_unique<SpaceUnit>(id, type, faction, 0, 0, Ogre::Vector3::ZERO));
        return units.back().get();
    }

    std::vector<std::unique_ptr<SpaceUnit>> units;
};
