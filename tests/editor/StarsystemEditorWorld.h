#pragma once
// The star-system editor's tests' world: the star-system scene world (headless root, factions 0 and 1,
// systems 1 and 2) with orbits of 100 units from the star (N = 10, d = 100, s = 0, f = 1), a 1280 x 720
// window, the editor's shipped GUI for the "Scene_Starsystem" element the plates hang in, and the controller
// attached to system 1 with its camera high above the star.
#include <filesystem>
#include <memory>
#include <string>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/MouseMessage.h"
#include "core/ScreenSize.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/RenderWindowSize.h"
#include "scene/CameraControl.h"
#include "starsystem/Scene3DWorld.h"
#include "support/ShippedGui.h"

inline GlobalKeys starsystemEditorKeys()
{
    GlobalKeys keys = scene3DKeys();
    keys["galaxyParameters/system/numberOfOrbits"] = "10";
    keys["galaxyParameters/system/orbitDistance"] = "100";
    keys["galaxyParameters/system/sunToFirstOrbit"] = "0";
    keys["galaxyParameters/system/planetsPositionFactor"] = "1";
    return keys;
}

// The hovered object is the base's; the tests set it as its picking would.
class TestStarsystemEditor : public StarsystemEditorController {
public:
    using SceneController::setHoveredObject;
};

class StarsystemEditorWorld : public Scene3DWorld {
protected:
    static constexpr int32_t LEFT = 1;
    static constexpr int32_t RIGHT = 2;

    StarsystemEditorWorld()
    {
        keys = starsystemEditorKeys();
        loadGlobals(profile, keys);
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
    }
    ~StarsystemEditorWorld() override
    {
        controller.reset();
        scene.reset();
        shippedgui::release();
        clearGuiRenderWindowSize();
    }

    // The scene of system 1 with the controller on it, the camera above the star looking down.
    TestStarsystemEditor& open(const Ogre::Vector3& eye = Ogre::Vector3(0.0f, 2000.0f, 1.0f))
    {
        build();
        controller = std::make_unique<TestStarsystemEditor>();
        controller->setScene(scene.get());
        look(eye, Ogre::Vector3::ZERO);
        return *controller;
    }
    void look(const Ogre::Vector3& eye, const Ogre::Vector3& at)
    {
        controller->getCameraControl()->setPositionAndLookAt(eye, at);
        scene->getCamera()->getParentSceneNode()->_update(true, false);
        // The camera's events come with its next frame: the plates follow now.
        if (StarsystemEditorPanel* plates = controller->getScenePanel()) {
            plates->placeFleetSpawnPanels();
            plates->placeObjectPlates();
            plates->placeWaypointPanels();
            plates->placeMarkerPanels();
            plates->updateShipIconVisibility();
        }
    }
    StarsystemEditorPanel& panel() { return *controller->getScenePanel(); }

    // A planet of system 1 at the position.
    Planet* planetAt(int32_t id, const Ogre::Vector3& at, const std::wstring& name, int32_t owner = -1)
    {
        Planet* planet = addPlanet(*system, id, owner);
        planet->position = at;
        planet->name = name;
        return planet;
    }
    // A straight ray down onto the point of the ground.
    static Ogre::Ray rayDownTo(const Ogre::Vector3& point)
    {
        return Ogre::Ray(point + Ogre::Vector3(0.0f, 500.0f, 0.0f), Ogre::Vector3::NEGATIVE_UNIT_Y);
    }
    bool key(const std::string& name)
    {
        KeyMessage event(&keyboard, keyCodeFromName(name), 2);
        return controller->onKeyReleased(event);
    }
    bool release(int32_t button)
    {
        MouseMessage event(&mouse, button, &keyboard, 3);
        mouse.buttons &= ~button;
        return controller->onMouseReleased(event);
    }

    GuiManager* gui = nullptr;
    MouseState mouse;
    KeyboardState keyboard;
    std::unique_ptr<TestStarsystemEditor> controller;
};
