#include "MenuFixture.h"

#include <unistd.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "frontend/LoadingScreenControl.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gui/ActionEvent.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"

void MenuFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-menus-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    scratch = pattern;
    setenv("USERPROFILE", scratch.c_str(), 1);
    resetLoggingForTest();
    setupLogFolder("Halcyrex Studios\\Vardane Reach");
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);

    ScreenSize::getSingleton()->width = 1280;
    ScreenSize::getSingleton()->height = 720;
    setGuiRenderWindowSize(1280, 720);
    GuiAnimator::replaceSingleton(new GuiAnimator());
    GuiLoader::guiScale = 1.0f;
    gui = new GuiManager();
    GuiManager::replaceSingleton(gui);
    // The shipped text models name this font; its glyphs are built here instead of from the TrueType file.
    auto* font = new GuiFont("Humans/Font1");
    font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
    for (unsigned int c = 32; c <= 126; ++c) {
        const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
        font->createGlyph(c, uv, 0.5f);
    }
    ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
    for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
        ASSERT_TRUE(gui->loadGuiFile(file)) << file;

    ScreenHost::set(&host);
    menu = new MainMenuControl(gui, gui->getOverlay("MainMenu"));
    lobby = new TestLobby(gui, gui->getOverlay("Lobby"));
    loading = new LoadingScreenControl(gui, gui->getOverlay("LoadingScreen"));
    menu->init();
    lobby->init();
    loading->init();
    ScreenManager::getSingleton()->showScreen("MainMenu");
}

void MenuFixture::TearDown()
{
    ScreenHost::set(nullptr);
    ScreenManager::destroySingleton();
    GuiManager::destroySingleton();
    GuiAnimator::destroySingleton();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (const char* category : {"Gui/Templates", "Gui/Textures", "Gui/TextureBank", "Gui/TextareaModels",
                                 "Gui/CursorInfos", "Gui/Clickshapes", "Gui/ScrollbarModels", "fonts"})
        registry->releaseCategory(category, true);
    ResourceMananger::destroySingleton();
    ScreenSize::destroySingleton();
    clearGuiRenderWindowSize();
    std::filesystem::current_path(previousFolder);
    resetLoggingForTest();
    unsetenv("USERPROFILE");
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

Panel* MenuFixture::element(const std::string& id) const { return gui->getElement(id); }

bool MenuFixture::shown(const std::string& id) const
{
    Panel* panel = element(id);
    return panel && panel->isVisible();
}

std::wstring MenuFixture::text(const std::string& id) const
{
    TextArea* area = gui->getTextArea(id);
    return area ? area->getSourceText() : L"<missing>";
}

void MenuFixture::command(const std::string& name, const std::string& sourceName, int id)
{
    ActionEvent event(name, id, nullptr, sourceName, std::wstring());
    menu->handleAction(event);
}

void MenuFixture::lobbyCommand(const std::string& name, const std::string& item, int id)
{
    ActionEvent event(name, id, nullptr, item, std::wstring());
    lobby->handleAction(event);
}
