#pragma once
// The camera and controller tests' world: the scene tests' headless root, a 1280 x 720 screen, an input core
// on a fake clock that the views use, the camera keys bound to the arrows, camera parameter sets in the
// globals, a match with a galaxy of a chosen radius, and a view of any type showing prefab cubes.
#include <map>
#include <memory>
#include <string>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "SceneWorld.h"
#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/KeyTranslation.h"
#include "core/ScreenSize.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gui/RenderWindowSize.h"
#include "missions/MissionManager.h"
#include "scene/CameraControl.h"
#include "scene/FreeCameraController.h"
#include "scene/SceneCounters.h"
#include "scene/SceneInput.h"

// A view of the given type on the match, with its own scene manager and camera.
class ViewScene : public Scene {
public:
    ViewScene(Ogre::Root* root, GameData* data, int type, float scale = 1.0f) : Scene(root, data, type)
    {
        sceneScale = scale;
        makeSceneManager("ViewScene" + makeUniqueName());
        createCamera();
    }
    Ogre::Camera* createCamera() override
    {
        if (getCamera())
            return getCamera();
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        camera->setAspectRatio(1280.0f / 720.0f);
        camera->setNearClipDistance(1.0f);
        camera->setFarClipDistance(100000.0f);
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        setCamera(camera, node);
        return camera;
    }
    void collectCameraObstacles(std::vector<CameraObstacle>& into) override
    {
        into.insert(into.end(), obstacles.begin(), obstacles.end());
    }
    // The bodies the camera keeps out of (none unless a test adds them).
    std::vector<CameraObstacle> obstacles;
};

// A visual with a prefab cube (100 units across, scaled) on its own node.
class CubeVisual : public SpaceUnitVisual {
public:
    CubeVisual(SpaceUnit* unit, Scene* scene, const Ogre::Vector3& position, float scale = 1.0f)
        : SpaceUnitVisual(unit, scene, scene->getSceneManager()->getRootSceneNode()->createChildSceneNode(position),
                          nullptr)
    {
        cube = scene->getSceneManager()->createEntity(Ogre::SceneManager::PT_CUBE);
        getNode()->attachObject(cube);
        getNode()->setScale(Ogre::Vector3(scale));
    }
    void setSelected(bool value) override { selected = value; }
    Ogre::Entity* cube;
    bool selected = false;
};

// The camera parameters every test starts from; a test replaces single keys.
using CameraKeys = std::map<std::string, std::string>;
inline std::string cameraSet(const std::string& name, const CameraKeys& overrides = {})
{
    CameraKeys keys = {{"maxZoomSpeed", "1000"},        {"cameraMaxVelocity", "1000"},
                       {"zoomAcceleration", "100"},     {"cameraAcceleration", "100"},
                       {"cameraPanRate", "0.5"},        {"zoomFactor", "600"},
                       {"minZoomDistance", "50"},       {"maxZoomDistance", "4000"},
                       {"cameraMaxPanSpeed", "1000"},   {"cameraMaxPitchDegree", "89"},
                       {"cameraMinPitchDegree", "-89"}, {"cameraMaxYawDegree", "360"},
                       {"cameraMinYawDegree", "-360"}};
    for (const auto& entry : overrides)
        keys[entry.first] = entry.second;
    std::string text = "<" + name + ">";
    for (const auto& entry : keys)
        text += "<" + entry.first + " value=\"" + entry.second + "\"/>";
    return text + "</" + name + ">";
}

class CameraWorld : public SceneWorld {
protected:
    CameraWorld() : input([this] { return clockMs; })
    {
        input.setWindowSize(1280, 720);
        setSceneInput(&input);
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        KeyConfig* keys = KeyConfig::getSingleton();
        keys->camera = {{6, translateKeyCode(0xC8)}, {7, translateKeyCode(0xD0)}, {8, translateKeyCode(0xCB)},
                        {9, translateKeyCode(0xCD)}};
        useCameraGlobals();
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        LocalFaction::setSource([this] { return localFaction; });
    }
    ~CameraWorld() override
    {
        controller.reset();
        view.reset();
        LocalFaction::setSource({});
        MissionManager::destroySingleton();
        KeyConfig::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
        setSceneInput(nullptr);
    }

    // The galaxy map set may be replaced; the others stay.
    void useCameraGlobals(const CameraKeys& overrides = {}, const std::string& extra = "")
    {
        useGlobals("<cameraControl>" + cameraSet("galaxyMap", overrides) + cameraSet("starsystem", overrides) +
                   cameraSet("tacticalView") + "</cameraControl>" +
                   "<sceneVariables><starsystem><backToGalaxyMapDistance value=\"1234\"/></starsystem></sceneVariables>"
                   "<galaxyParameters><system><numberOfOrbits value=\"8\"/><orbitDistance value=\"400\"/>"
                   "<sunToFirstOrbit value=\"600\"/><lastOrbitToEndOfMap value=\"800\"/></system></galaxyParameters>" +
                   extra);
    }

    // A view with a controller whose camera starts at the position looking at the point.
    CameraControl& open(int type, const Ogre::Vector3& position, const Ogre::Vector3& point, bool box = false)
    {
        controller.reset();
        view.reset();
        view = std::make_unique<ViewScene>(root.get(), &data, type);
        controller = std::make_unique<FreeCameraController>(type, position, point, box);
        controller->setScene(view.get());
        controller->setActive(true);
        input.mouseDispatcher.addReceiver(controller->getMouseListener(), false);
        return *controller->getCameraControl();
    }

    CameraControl& camera() { return *controller->getCameraControl(); }
    void step(float dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            clockMs += dt * 1000.0;
            input.update();
            controller->update(dt, &data);
        }
    }
    // The cursor to a pixel by relative motion, as the device reports it.
    void moveCursorTo(int x, int y) { input.mouseMoved(x - input.mouseState.x, y - input.mouseState.y, 0); }

    double clockMs = 0.0;
    InputCore input;
    GameData data;
    GalaxyData* galaxy;
    int32_t localFaction = 1;
    std::unique_ptr<ViewScene> view;
    std::unique_ptr<FreeCameraController> controller;
};
