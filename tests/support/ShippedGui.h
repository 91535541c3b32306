#pragma once
// The game's own GUI files loaded without a window, for the tests of the screens: a 1280 x 720 screen, the
// GUI manager on its recording renderer and a font built in code under the shipped font's name (its glyphs
// would come from the TrueType file). Run with content/ (or its mirror) as the working folder.
#include <gtest/gtest.h>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"

namespace shippedgui {

// The manager (a plain one, or the one given) with the three index files loaded; a file that fails is a
// test failure.
inline GuiManager* load(GuiManager* gui = nullptr)
{
    ScreenSize::getSingleton()->width = 1280;
    ScreenSize::getSingleton()->height = 720;
    setGuiRenderWindowSize(1280, 720);
    GuiAnimator::replaceSingleton(new GuiAnimator());
    GuiLoader::guiScale = 1.0f;
    if (!gui)
        gui = new GuiManager();
    GuiManager::replaceSingleton(gui);
    auto* font = new GuiFont("Humans/Font1");
    font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
    for (unsigned int c = 32; c <= 126; ++c) {
        const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
        font->createGlyph(c, uv, 0.5f);
    }
    ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
    for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
        EXPECT_TRUE(gui->loadGuiFile(file)) << file;
    return gui;
}

// Screens, manager and everything the files registered, gone; the registry itself stays (it may hold more).
inline void releaseGui()
{
    ScreenManager::destroySingleton();
    GuiManager::destroySingleton();
    GuiAnimator::destroySingleton();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextureBank", "Gui/TextareaModels",
                                 "Gui/CursorInfos", "Gui/Clickshapes", "Gui/ScrollbarModels", "fonts"})
        registry->releaseCategory(category, true);
}

// The GUI released, then the registry and the screen size.
inline void release()
{
    releaseGui();
    ResourceMananger::destroySingleton();
    ScreenSize::destroySingleton();
    clearGuiRenderWindowSize();
}

} // namespace shippedgui
