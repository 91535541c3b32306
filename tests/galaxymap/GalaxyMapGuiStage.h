/*
 * Gives galaxy map panels the global GUI state they need without any GUI files. The constructor
 * installs the manager and window size, registers a font and text models, loads the root panel
 * through a callback and finally registers the ship-list template. The destructor takes this down
 * again, manager first. All of it sits in process-wide singletons and statics, so only one stage
 * should be alive at a time.
 */
#pragma once
// The GUI under a galaxy map test: a GUI manager on a window of the given size, the element
// "Scene_GalaxyMap", a font and the text models the panels write with, and the ship-list template built in
// code. Made before the map's controller and destroyed after it.
#include <memory>
#include <string>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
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
#include "scene/galaxymap/GalaxyMapPanel.h"

class GalaxyMapGuiStage {
public:
    GalaxyMapGuiStage(int width, int height)
    {
        GuiManager::replaceSingleton(new GuiManager());
        ScreenSize::getSingleton()->width = width;
        ScreenSize::getSingleton()->height = height;
        setGuiRenderWindowSize(width, height);
        // A static, set here so that sizes do not depend on what ran earlier in the process.
        GuiLoader::guiScale = 1.0f;
        font = new GuiFont("TestFont");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        // Printable ASCII from space (32) to tilde (126), 95 glyphs sharing one uv rectangle. Test
        // texts should stay within this range, as no other glyph is created.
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
        root2d->setBounds(0, 0, width, height);
        // The callback captures this and puts a plain pointer into the element registry; root2d
        // stays owned by the stage and has to outlive the manager.
        GuiManager::getSingletonPtr()->setFileLoader(
            [this](const std::string&, GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry&,
                   ChangeListener*, float) {
                elements[GalaxyMapPanel::ELEMENT] = root2d.get();
                return true;
            });
        GuiManager::getSingletonPtr()->loadGuiFile("test");
        registry->addResource<Panel>("Gui/Templates", GalaxyMapPanel::SHIP_LIST_TEMPLATE, shipListTemplate());
    }
    ~GalaxyMapGuiStage()
    {
        // The manager goes before root2d, because its loader and elements refer to the stage and
        // to that panel.
        GuiManager::destroySingleton();
        root2d.reset();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // Users are released before what they use: the templates with their text areas first, the
        // text models next, and last the fonts those models point to.
        for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextareaModels", "fonts"})
            registry->releaseCategory(category, true);
        clearGuiRenderWindowSize();
        ScreenSize::destroySingleton();
    }
    // A copy would destroy the same singletons a second time, and the file loader is tied to this
    // object's address.
    GalaxyMapGuiStage(const GalaxyMapGuiStage&) = delete;
    GalaxyMapGuiStage& operator=(const GalaxyMapGuiStage&) = delete;

    // The ship list as the GUI files give it: label, the two tab buttons and the scroll pane of the rows.
    static Panel* shipListTemplate()
    {
        auto* list = new Panel(GalaxyMapPanel::SHIP_LIST_TEMPLATE, GalaxyMapPanel::SHIP_LIST_TEMPLATE);
        list->setSize(200, 236);
        list->add(new TextArea(GalaxyMapPanel::SHIP_LIST_LABEL, GalaxyMapPanel::SHIP_LIST_LABEL, "Default/Text"));
        for (const char* id : {GalaxyMapPanel::SHIPS_BUTTON, GalaxyMapPanel::FLEETS_BUTTON}) {
            auto* button = new Button(id, id, nullptr, true);
            // The std::string makes this a comparison of text; two const char* would compare
            // addresses.
            button->mActionCommand = id == std::string(GalaxyMapPanel::SHIPS_BUTTON) ? "cmd_shiplist_select_ships"
                                                                                       : "cmd_shiplist_select_fleets";
            list->add(button);
        }
        auto* pane = new ScrollPane(GalaxyMapPanel::SHIP_LIST_PANE, GalaxyMapPanel::SHIP_LIST_PANE);
        pane->setInnerPanel(new Panel("Rows", "Rows"));
        list->add(pane);
        return list;
    }

    // Not deleted by the stage: the font is registered under "fonts" and goes when the destructor
    // releases that category.
    GuiFont* font = nullptr;
    std::unique_ptr<Panel> root2d;
};
