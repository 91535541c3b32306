#include "ScreensFixture.h"

#include "support/ShippedGui.h"

#include <unistd.h>

#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gamedata/Faction.h"
#include "gamedata/QuitRequestMessageBase.h"
#include "gui/ActionEvent.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiControl.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "missions/MissionManager.h"
#include "network/SessionPlayer.h"
#include "screens/IngameMainMenuControl.h"
#include "screens/MainBarControl.h"

bool RecordingReceiver::handleMessage(GameMessage& message)
{
    // Entry n of received and entry n of firstIds belong to the same message.
    received.emplace_back(message.typeId, message.channel);
    firstIds.push_back(message.firstId);
    return false;
}

void RecordingSubscriber::onNotification3(GameMessage& message)
{
    // A message of another type still adds an entry, -1, so modes holds one value per
    // notification.
    auto* quit = dynamic_cast<QuitRequestMessageBase*>(&message);
    modes.push_back(quit ? quit->getMode() : -1);
}

namespace {
// The screens the main bar opens and closes, as plain controls without an overlay of their own.
const char* const kStandIns[] = {"Empire",    "Research", "ShipDesigner", "Diplomacy",       "FleetManager",
                                 "PlanetManagement", "ReportLog", "Tutorial", "BattleLog", "MainMenu/Options"};
} // namespace

void ScreensFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-screens-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    scratch = pattern;
    setenv("USERPROFILE", scratch.c_str(), 1);
    resetLoggingForTest();
    setupLogFolder("Halcyrex Studios\\Vardane Reach");
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(VR_CONTENT_DIR);

    gui = shippedgui::load(new GuiManager(&input));
    // A fatal assertion inside a helper ends only that helper; this check keeps SetUp from going
    // on with a half-loaded GUI.
    if (HasFailure())
        return;
    ScreenManager::getSingleton()->setGuiManager(gui);

    host.gameData = &data;
    host.server = &server;
    ScreenHost::set(&host);
    for (const char* name : kStandIns)
        ScreenManager::getSingleton()->registerScreen(name, new GuiControl(gui, nullptr));
    bar = new MainBarControl(gui, gui->getOverlay("MainBarAndButtons"));
    menu = new IngameMainMenuControl(gui, gui->getOverlay("IngameMainMenu"));
    bar->init();
    menu->init();
    // Added after init, so whatever the bar sends while it is initialised is not recorded.
    bar->getActionSender()->addReceiver(&sent, false);

    KeyConfig* keys = KeyConfig::getSingleton();
    keys->general = {{0, 20}, {1, 21}, {2, 22}, {3, 23}, {4, 24}, {10, 30}, {7, 31}};
    keys->camera.clear();
    keys->battle.clear();
}

void ScreensFixture::TearDown()
{
    ScreenHost::set(nullptr);
    KeyConfig::destroySingleton();
    MissionManager::destroySingleton();
    shippedgui::release();
    std::filesystem::current_path(previousFolder);
    resetLoggingForTest();
    unsetenv("USERPROFILE");
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

Panel* ScreensFixture::element(const std::string& id) const { return gui->getElement(id); }

bool ScreensFixture::shown(const std::string& id) const
{
    // An unknown id counts as not shown, so expecting false here also passes when the panel does
    // not exist.
    Panel* panel = element(id);
    return panel && panel->isVisible();
}

std::wstring ScreensFixture::text(const std::string& id) const
{
    TextArea* area = gui->getTextArea(id);
    return area ? area->getSourceText() : L"<missing>";
}

void ScreensFixture::barCommand(const std::string& command)
{
    ActionEvent event(command, -1, nullptr, std::string(), std::wstring());
    bar->handleAction(event);
}

void ScreensFixture::menuCommand(const std::string& command)
{
    ActionEvent event(command, -1, nullptr, std::string(), std::wstring());
    menu->handleAction(event);
}

bool ScreensFixture::releaseKey(int keyCode)
{
    KeyMessage release(&input.keyboardState, keyCode, 2);
    return input.keyDispatcher.dispatch(release);
}

bool ScreensFixture::active(const std::string& screen) const { return ScreenManager::getSingleton()->isScreenActive(screen); }

void ScreensFixture::show(const std::string& screen) { ScreenManager::getSingleton()->showScreen(screen); }

Faction* ScreensFixture::addFaction(int id, const std::wstring& name, int playerType)
{
    auto* faction = new Faction(&data);
    faction->id = id;
    faction->name = name;
    faction->playerType = playerType;
    faction->resources = new FixedResearchEconomy(100);
    data.addFaction(faction);
    if (!host.localFaction)
        host.localFaction = faction;
    return faction;
}

SessionPlayer* ScreensFixture::addPlayer(int clientId, int factionId, bool ready)
{
    // Held by pointer, so the returned player stays where it is when the vector grows.
    players.push_back(std::make_unique<SessionPlayer>(L"player", 0));
    SessionPlayer* player = players.back().get();
    player->mClientId = clientId;
    player->mReady = ready;
    server.registerPlayer(player, factionId);
    return player;
}

void ScreensFixture::typeSaveName(const std::wstring& name)
{
    TextBox* box = gui->getTextBox("IngameMainMenu/SaveGamePanel/Filename");
    // Ends only this helper; the calling test runs on with the name not typed.
    ASSERT_NE(box, nullptr);
    box->setTextWide(name);
}
