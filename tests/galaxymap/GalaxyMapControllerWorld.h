#pragma once
// The galaxy map controller's world: the galaxy map world with a GUI manager on an 800 x 600 window, the
// element "Scene_GalaxyMap", a font and the text models, the ship-list template built in code, the
// controller bound to the built scene, mouse events at markers and a recorder of the orders it sends.
#include <memory>
#include <vector>

#include <OgreCamera.h>

#include "GalaxyMapWorld.h"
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

class OrderRecorder : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back(*order);
        return false;
    }
    std::vector<MoveUnitsMessage> orders;
};

class GalaxyMapControllerWorld : public GalaxyMapWorld {
protected:
    explicit GalaxyMapControllerWorld(const GlobalKeys& keys = galaxyMapKeys()) : GalaxyMapWorld(keys)
    {
        GuiManager::replaceSingleton(new GuiManager());
        ScreenSize::getSingleton()->width = 800;
        ScreenSize::getSingleton()->height = 600;
        setGuiRenderWindowSize(800, 600);
        GuiLoader::guiScale = 1.0f;
        font = new GuiFont("TestFont");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, 0.5f);
        }
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<GuiFont>("fonts", "TestFont", font);
        for (const char* id : {"Default/Text", "Default/TextL/Left"}) {
            auto* model = new TextAreaModel();
            model->id = id;
            model->font = font;
            model->fontName = "TestFont";
            model->fontSize = 10;
            registry->addResource<TextAreaModel>("Gui/TextareaModels", id, model);
        }
        root2d = std::make_unique<Panel>(GalaxyMapPanel::ELEMENT, GalaxyMapPanel::ELEMENT);
        root2d->setBounds(0, 0, 800, 600);
        GuiManager::getSingletonPtr()->setFileLoader(
            [this](const std::string&, GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry&,
                   ChangeListener*, float) {
                elements[GalaxyMapPanel::ELEMENT] = root2d.get();
                return true;
            });
        GuiManager::getSingletonPtr()->loadGuiFile("test");
        registry->addResource<Panel>("Gui/Templates", GalaxyMapPanel::SHIP_LIST_TEMPLATE, shipListTemplate());
    }
    ~GalaxyMapControllerWorld() override
    {
        controller.reset();
        GuiManager::destroySingleton();
        root2d.reset();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextareaModels", "fonts"})
            registry->releaseCategory(category, true);
        clearGuiRenderWindowSize();
        ScreenSize::destroySingleton();
    }

    static Panel* shipListTemplate()
    {
        auto* list = new Panel(GalaxyMapPanel::SHIP_LIST_TEMPLATE, GalaxyMapPanel::SHIP_LIST_TEMPLATE);
        list->setSize(200, 236);
        list->add(new TextArea(GalaxyMapPanel::SHIP_LIST_LABEL, GalaxyMapPanel::SHIP_LIST_LABEL, "Default/Text"));
        for (const char* id : {GalaxyMapPanel::SHIPS_BUTTON, GalaxyMapPanel::FLEETS_BUTTON}) {
            auto* button = new Button(id, id, nullptr, true);
            button->mActionCommand = id == std::string(GalaxyMapPanel::SHIPS_BUTTON) ? "cmd_shiplist_select_ships"
                                                                                       : "cmd_shiplist_select_fleets";
            list->add(button);
        }
        auto* pane = new ScrollPane(GalaxyMapPanel::SHIP_LIST_PANE, GalaxyMapPanel::SHIP_LIST_PANE);
        pane->setInnerPanel(new Panel("Rows", "Rows"));
        list->add(pane);
        return list;
    }

    // Builds the scene and binds a fresh controller to it, the orders recorded.
    GalaxyMapController& bind()
    {
        if (!scene)
            build();
        controller = std::make_unique<GalaxyMapController>();
        controller->setScene(scene.get());
        controller->getUnitCommandSender().addReceiver(&recorder, false);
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
        state.x = at.first;
        state.y = at.second;
        state.buttons = button;
        return std::make_unique<MouseMessage>(&state, button, &keys, channel);
    }
    void hover(int32_t system) { controller->onMouseMoved(*mouse(screenOf(system), 1)); }
    void rightClick(int32_t system)
    {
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
            ASSERT_NE(button, nullptr) << id;
            button->toggle(false);
            ActionEvent chosen("SpaceshipSelected", id, button);
            panel().handleAction(chosen);
        }
    }
    void exploreAll()
    {
        for (Starsystem* system : galaxy->getStarsystems())
            local->exploredStarsystems.insert(system->id);
    }

    GuiFont* font = nullptr;
    std::unique_ptr<Panel> root2d;
    std::unique_ptr<GalaxyMapController> controller;
    OrderRecorder recorder;
    MouseState state;
    KeyboardState keys;
};
