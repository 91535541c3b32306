/*
 * Gives a test its own user folder and the three front-end screens, then undoes the process-wide
 * changes. SetUp points USERPROFILE at a fresh folder before the log folder is set up, and enters
 * the content folder before the GUI files are loaded. The commands call a screen's handleAction
 * directly, so no pointer or key input is needed to drive one.
 */
#include "MenuFixture.h"

#include <unistd.h>

#include "core/Logging.h"
#include "frontend/LoadingScreenControl.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "support/ShippedGui.h"

void MenuFixture::SetUp()
{
    // mkdtemp replaces the six X characters in place, which is why the pattern must be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-menus-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    scratch = pattern;
    setenv("USERPROFILE", scratch.c_str(), 1);
    resetLoggingForTest();
    setupLogFolder("Halcyrex Studios\\Vardane Reach");
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);

    gui = shippedgui::load();
    // A fatal assertion in a called helper returns from that helper alone, so this check stops
    // SetUp before gui is used.
    if (HasFailure())
        return;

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
    shippedgui::release();
    std::filesystem::current_path(previousFolder);
    resetLoggingForTest();
    unsetenv("USERPROFILE");
    // With an error code, a failed delete does not throw out of the teardown.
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
    // The marker makes a missing area readable in a failed comparison.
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
