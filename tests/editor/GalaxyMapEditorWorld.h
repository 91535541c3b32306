#pragma once
// The galaxy map editor's tests' world: the galaxy map world in editor mode (headless root, map scene,
// factions 0 and 1) with the camera's globals, a 1280 x 720 window, the editor's shipped GUI (for the
// "Scene_GalaxyMapEditor" element the panel binds), and the controller fed with hand-made mouse and key
// events. The camera looks down at the galaxy from a fixed point.
#include <filesystem>
#include <memory>
#include <string>

#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/MouseMessage.h"
#include "core/ScreenSize.h"
#include "core/StartupOptions.h"
#include "editor/GalaxyMapEditorController.h"
#include "editor/GalaxyMapEditorPanel.h"
#include "galaxymap/GalaxyMapWorld.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/RenderWindowSize.h"
#include "scene/CameraControl.h"
#include "scene/ScreenProjection.h"
#include "support/ShippedGui.h"

inline GlobalKeys galaxyMapEditorKeys()
{
    GlobalKeys keys = galaxyMapKeys();
    keys["sceneVariables/galaxyMap/starsystemsScale"] = "8";
    for (const char* key : {"maxZoomSpeed", "cameraMaxVelocity", "zoomAcceleration", "cameraAcceleration",
                            "cameraMaxPanSpeed"})
        keys[std::string("cameraControl/galaxyMap/") + key] = "1000";
    keys["cameraControl/galaxyMap/minZoomDistance"] = "10";
    keys["cameraControl/galaxyMap/maxZoomDistance"] = "100000";
    keys["cameraControl/galaxyMap/cameraMaxPitchDegree"] = "89";
    keys["cameraControl/galaxyMap/cameraMinPitchDegree"] = "-89";
    return keys;
}

class GalaxyMapEditorWorld : public GalaxyMapWorld {
protected:
    static constexpr int32_t LEFT = 1;
    static constexpr int32_t RIGHT = 2;
    static constexpr int32_t MIDDLE = 4;

    GalaxyMapEditorWorld() : GalaxyMapWorld(galaxyMapEditorKeys())
    {
        StartupOptions::getSingleton()->editor = true;
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        gui = new GuiManager();
        GuiManager::replaceSingleton(gui);
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Editor.xml"})
            EXPECT_TRUE(gui->loadGuiFile(file)) << file;
        std::filesystem::current_path(before);
        galaxy->galaxyRadius = 1000.0f;
    }
    ~GalaxyMapEditorWorld() override
    {
        controller.reset();
        scene.reset();
        shippedgui::release();
        clearGuiRenderWindowSize();
        ScreenSize::destroySingleton();
        StartupOptions::getSingleton()->editor = false;
    }

    // The map built with the controller on it, the camera above the point (0, 0, 0) looking down at it.
    GalaxyMapEditorController& open(const Ogre::Vector3& eye = Ogre::Vector3(0.0f, 800.0f, 400.0f))
    {
        build();
        controller = std::make_unique<GalaxyMapEditorController>();
        controller->setScene(scene.get());
        look(eye, Ogre::Vector3::ZERO);
        return *controller;
    }
    void look(const Ogre::Vector3& eye, const Ogre::Vector3& at)
    {
        controller->getCameraControl()->setPositionAndLookAt(eye, at);
        // The node's pose reaches the camera's derived pose at once.
        scene->getCamera()->getParentSceneNode()->_update(true, false);
    }
    GalaxyMapEditorPanel& panel() { return *controller->getEditorPanel(); }
    Ogre::Camera* camera() const { return scene->getCamera(); }
    std::pair<int, int> pixelOf(const Ogre::Vector3& point) const { return projectToScreen(point, camera()); }
    std::pair<int, int> pixelOfSystem(int32_t id) const
    {
        return pixelOf(scene->getMarker(id)->getPosition());
    }

    // Mouse events as the input manager builds them.
    bool move(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.buttons = 0;
        MouseMessage event(&mouse, 0, &keyboard, 1);
        return controller->onMouseMoved(event);
    }
    bool hover(int32_t system)
    {
        const std::pair<int, int> at = pixelOfSystem(system);
        return move(at.first, at.second);
    }
    bool press(int32_t button)
    {
        mouse.buttons |= button;
        MouseMessage event(&mouse, button, &keyboard, 2);
        return controller->onMousePressed(event);
    }
    bool drag(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        MouseMessage event(&mouse, 0, &keyboard, 4);
        return controller->onMouseDragged(event);
    }
    bool release(int32_t button)
    {
        MouseMessage event(&mouse, button, &keyboard, 3);
        mouse.buttons &= ~button;
        return controller->onMouseReleased(event);
    }
    bool key(const std::string& name)
    {
        KeyMessage event(&keyboard, keyCodeFromName(name), 3);
        return controller->onKeyStroke(event);
    }
    // A left click on the system (selects it alone).
    void click(int32_t system)
    {
        hover(system);
        press(LEFT);
        release(LEFT);
    }

    GuiManager* gui = nullptr;
    MouseState mouse;
    KeyboardState keyboard;
    std::unique_ptr<GalaxyMapEditorController> controller;
};
