/*
 * Lets a test drive a galaxy map controller as a user with a mouse would: a system's marker is
 * projected through the scene's camera to a pixel, and mouse messages at that pixel go to the
 * controller. Call bind() first, because panel(), hover(), rightClick() and selectShips() use the
 * controller without a null check. Move orders sent in response collect in recorder, where the
 * test reads them.
 */
#pragma once
// The galaxy map controller's world: the galaxy map world with the map's GUI on an 800 x 600 window, the
// controller bound to the built scene, mouse events at markers and a recorder of the orders it sends.
#include <memory>
#include <vector>

#include <OgreCamera.h>

#include "GalaxyMapGuiStage.h"
#include "GalaxyMapWorld.h"
#include "OrderRecorder.h"
#include "core/MessageReceiver.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextAreaModel.h"
#include "scene/ScreenProjection.h"
#include "scene/galaxymap/GalaxyMapController.h"
#include "scene/galaxymap/GalaxyMapPanel.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"

class GalaxyMapControllerWorld : public GalaxyMapWorld {
protected:
    explicit GalaxyMapControllerWorld(const GlobalKeys& keys = galaxyMapKeys()) : GalaxyMapWorld(keys) {}
    // Members are destroyed in reverse order, so recorder would go before the controller whose
    // sender has its address. Resetting here ends the controller while recorder, gui and the
    // base's scene still exist.
    ~GalaxyMapControllerWorld() override { controller.reset(); }

    // Builds the scene and binds a fresh controller to it, the orders recorded.
    GalaxyMapController& bind()
    {
        // A scene the test has already built is kept, so a second bind() puts a new controller on
        // the same scene.
        if (!scene)
            build();
        controller = std::make_unique<GalaxyMapController>();
        controller->setScene(scene.get());
        controller->getUnitCommandSender().addReceiver(&recorder, false);
        // The same 800 x 600 as the gui member; change both together.
        scene->getCamera()->setAspectRatio(800.0f / 600.0f);
        return *controller;
    }
    GalaxyMapPanel& panel() { return *controller->getGalaxyMapPanel(); }

    Spaceship* spaceship(int32_t id, int32_t system, int32_t faction = 0)
    {
        auto* made = new Spaceship(SPACEUNIT_SPACESHIP);
        made->id = id;
        made->factionID = faction;
        made->locationID = system;
        made->locationType = LOCATION_STARSYSTEM;
        // Every command bit is set, whereas ship() in the base allows only jumps.
        made->commandMask = ~0u;
        data.addSpaceUnit(made, false);
        return made;
    }

    std::pair<int, int> screenOf(int32_t system) const
    {
        return projectToScreen(scene->getMarker(system)->getPosition(), scene->getCamera());
    }
    std::unique_ptr<MouseMessage> mouse(std::pair<int, int> at, int channel, int button = 0)
    {
        // The message is built from the addresses of the members state and keys, and each call
        // overwrites state, so deliver one message before making the next.
        state.x = at.first;
        state.y = at.second;
        state.buttons = button;
        return std::make_unique<MouseMessage>(&state, button, &keys, channel);
    }
    void hover(int32_t system) { controller->onMouseMoved(*mouse(screenOf(system), 1)); }
    void rightClick(int32_t system)
    {
        // The pointer is moved onto the marker first, so the release arrives where the controller
        // has already seen the mouse.
        hover(system);
        controller->onMouseReleased(*mouse(screenOf(system), 3, 2));
    }
    // The own ship icon of the system clicked, then the ships' buttons toggled on.
    void selectShips(int32_t system, const std::vector<int32_t>& ships)
    {
        StarsystemInfoPanel* info = panel().getInfoPanels().at(system);
        ActionEvent open(StarsystemInfoPanel::SHIPS_COMMAND, system, info, std::to_string(local->id), std::wstring());
        panel().handleAction(open);
        for (int32_t id : ships) {
            auto* button = dynamic_cast<Button*>(panel().getShipList()->findByName("GalaxySSS" + std::to_string(id)));
            // A failed ASSERT leaves only this helper: the remaining ships stay unselected and the
            // calling test goes on.
            ASSERT_NE(button, nullptr) << id;
            button->toggle(false);
            ActionEvent chosen("SpaceshipSelected", id, button);
            panel().handleAction(chosen);
        }
    }
    void exploreAll()
    {
        // Covers just the systems that exist at the call, so add them first.
        for (Starsystem* system : galaxy->getStarsystems())
            local->exploredStarsystems.insert(system->id);
    }

    GalaxyMapGuiStage gui{800, 600};
    std::unique_ptr<GalaxyMapController> controller;
    OrderRecorder recorder;
    MouseState state;
    KeyboardState keys;
};
