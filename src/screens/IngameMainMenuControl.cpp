/*
 * Runs the menu shown during a match: button commands switch between its main, save and options
 * panels, or leave the menu or the game. Opening the menu moves the main menu's options panel
 * under this menu's root, and closing it moves the panel back. Saving takes two steps: the typed
 * name is checked, turned into a path and handed to the host, and the path is remembered until an
 * answer for it arrives. Only that answer writes the success or failure line and, on success,
 * updates the player's profile.
 */
#include "screens/IngameMainMenuControl.h"

#include <OgreColourValue.h>

#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/Utilities.h"
#include "gamedata/QuitRequestMessage.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "missions/MissionManager.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kScreen = "IngameMainMenu";
const char* const kRoot = "IngameMainMenu/Root";
const char* const kMainPanel = "IngameMainMenu/MainPanel";
const char* const kSavePanel = "IngameMainMenu/SaveGamePanel";
const char* const kNameBox = "IngameMainMenu/SaveGamePanel/Filename";
const char* const kStatus = "IngameMainMenu/SaveGamePanel/SaveStatus";
const char* const kOptionsPanel = "MainMenu/OptionsPanel";
const char* const kOptionsHome = "MainMenu/BackgroundCenterPanel";
const char* const kOptionsScreen = "MainMenu/Options";
const int kEscapeKey = 49;

const Ogre::ColourValue kSuccessColour(0.56f, 0.93f, 0.56f, 1.0f);
const Ogre::ColourValue kMissingNameColour(0.768f, 0.266f, 0.0f, 1.0f);

} // namespace

IngameMainMenuControl::IngameMainMenuControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
}

Panel* IngameMainMenuControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

void IngameMainMenuControl::showElement(const std::string& name, bool visible)
{
    // A missing element is skipped, so the menu also works with a GUI file that lacks some panels.
    if (Panel* panel = element(name))
        panel->setVisible(visible, true);
}

void IngameMainMenuControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    ScreenManager* screens = ScreenManager::getSingleton();
    if (command == "show_save_game_panel") {
        showElement(kMainPanel, false);
        showElement(kSavePanel, true);
        // Hides the result of an earlier save, which would otherwise still show when the panel is
        // reopened.
        showElement(kStatus, false);
    } else if (command == "save_game" || command == "save_game_filename") {
        saveFromNameBox();
    } else if (command == "show_ingame_options") {
        showElement(kMainPanel, false);
        showElement(kOptionsPanel, true);
        if (screens->getScreen(kOptionsScreen))
            screens->showScreen(kOptionsScreen);
    } else if (command == "back") {
        showElement(kSavePanel, false);
        showElement(kMainPanel, true);
    } else if (command == "quit") {
        // The client is subscribed under its key: it adds its id, tells the server and quits.
        QuitRequestMessage quit(QuitRequestMessage::MODE_QUIT);
        subscriptions.dispatch(ChannelSubscriptions::TARGET_KEYED_LISTS, quit);
    } else if (command == "continue_game") {
        screens->hideScreen(kScreen);
    } else if (command == "mainmenu") {
        if (ScreenHost* host = ScreenHost::get())
            host->startPendingMission();
    }
}

void IngameMainMenuControl::setActive(bool active)
{
    // Compared before the base call, which may change the active state. A repeated call with the
    // same value stops below, so it neither closes an open sub-panel nor moves the options panel
    // again.
    const bool changed = active != mActive;
    GuiControl::setActive(active);
    if (!changed)
        return;
    borrowOptionsPanel(active);
    if (active) {
        showElement(kRoot, true);
        showElement(kMainPanel, true);
        showElement(kSavePanel, false);
    } else {
        showElement(kRoot, false);
    }
}

// The main menu's options panel is shown inside this menu while it is open, and goes back to the place it
// was taken from (inside "MainMenu/BackgroundCenterPanel"); without those elements nothing moves.
void IngameMainMenuControl::borrowOptionsPanel(bool borrow)
{
    Panel* options = element(kOptionsPanel);
    Panel* home = element(kOptionsHome);
    Panel* root = element(kRoot);
    if (!options || !home || !root)
        return;
    if (borrow) {
        auto* parent = dynamic_cast<Panel*>(options->getParent());
        // Taken only from inside its home. If it already sits under this root, taking it again
        // would record the root as the place to return it to.
        if (!parent || parent == root || (parent != home && !parent->hasAncestor(home)))
            return;
        optionsHome = parent;
        // The same panel is added to the root on the next line, so this removal must leave it
        // alive.
        parent->removeChild(options, false);
        root->add(options, -1);
        // Stays hidden after the move until "show_ingame_options" shows it.
        options->setVisible(false, false);
        return;
    }
    // Nothing to give back unless the panel was really borrowed.
    if (options->getParent() != root)
        return;
    // The remembered parent is used only while it is the home panel or still lies below it;
    // otherwise the options panel goes straight into the home panel.
    Panel* back = optionsHome && (optionsHome == home || optionsHome->hasAncestor(home)) ? optionsHome : home;
    root->removeChild(options, false);
    back->add(options, -1);
    options->setVisible(false, false);
    optionsHome = nullptr;
}

bool IngameMainMenuControl::keyUp(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key || key->keyCode != kEscapeKey)
        return false;
    Panel* mainPanel = element(kMainPanel);
    // Escape closes the menu only from its main panel. With the save or options panel in front,
    // the main panel is hidden and the key is reported as not handled.
    if (!mainPanel || !mainPanel->isVisible())
        return false;
    ScreenManager::getSingleton()->hideScreen(kScreen);
    return true;
}

bool IngameMainMenuControl::isSubPanelOpen() const
{
    for (const char* name : {kOptionsPanel, kSavePanel}) {
        Panel* panel = element(name);
        if (panel && panel->isVisible())
            return true;
    }
    return false;
}

// Returns to the main panel from either sub-panel and leaves the menu itself open. The options
// screen is a screen of its own, so hiding its panel is not enough and it is hidden separately.
void IngameMainMenuControl::closeSubPanel()
{
    showElement(kSavePanel, false);
    showElement(kOptionsPanel, false);
    ScreenManager* screens = ScreenManager::getSingleton();
    if (screens->isScreenActive(kOptionsScreen))
        screens->hideScreen(kOptionsScreen);
    showElement(kMainPanel, true);
}

bool IngameMainMenuControl::isValidSavegameName(const std::wstring& name)
{
    // The name becomes one component of a path, so separators, colons and ".." are refused: "a.b"
    // passes, "a..b" does not. The loop below also refuses control characters, including the range
    // 0x7f to 0x9f.
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.find(L"..") != std::wstring::npos)
        return false;
    for (wchar_t c : name) {
        if (c == L'\\' || c == L'/' || c == L':' || c < 0x20 || (c >= 0x7f && c < 0xa0))
            return false;
    }
    return true;
}

std::string IngameMainMenuControl::savegamePath(const std::string& fileName)
{
    std::string path = "savegames\\";
    MissionManager* missions = MissionManager::getSingleton();
    const std::string mission = missions->getCurrentMissionName();
    // A mission name of "null" counts as no mission. Saving "a.xml" in mission "m1" of campaign
    // "c1" gives savegames\missions\c1\m1\a.xml, without a campaign savegames\missions\m1\a.xml,
    // and outside a mission savegames\skirmish\a.xml.
    if (missions->getMission() && mission != "null") {
        path += "missions\\";
        if (missions->currentCampaign)
            path += missions->currentCampaign->id + "\\";
        path += mission + "\\";
    } else {
        path += "skirmish\\";
    }
    return path + fileName;
}

// Only asks for the save. The path is returned even without a host, and says nothing about
// success; the caller keeps it to recognise the answer.
std::string IngameMainMenuControl::saveGameAs(const std::string& fileName)
{
    const std::string path = savegamePath(fileName);
    if (ScreenHost* host = ScreenHost::get())
        host->saveGame(path);
    return path;
}

void IngameMainMenuControl::saveFromNameBox()
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(kNameBox) : nullptr;
    if (!box)
        return;
    const std::wstring name = box->getText();
    // Tested ahead of the general check, which also refuses an empty name, so that the player gets
    // a message of its own for it.
    if (name.empty()) {
        showStatus("Please enter a filename.", false, false);
        return;
    }
    if (!isValidSavegameName(name)) {
        logGui("IngameMainMenu: refused savegame name");
        showStatus("[savegame_name_invalid]", false, false);
        return;
    }
    // The status line waits for the server's answer.
    showElement(kStatus, false);
    // The name is kept without ".xml" for the status line and the profile, while the path is the
    // key for the answer. A later save replaces both, so an answer for an earlier, different path
    // is then ignored.
    pendingName = wideToUtf8(name);
    pendingPath = saveGameAs(pendingName + ".xml");
}

void IngameMainMenuControl::onSaveGameAnswered(const std::string& path, bool saved)
{
    // Answers for other paths are ignored, and with nothing pending even an empty path does not
    // match.
    if (pendingPath.empty() || path != pendingPath)
        return;
    // Copied before the pending values are cleared. They are cleared on failure too, so each
    // request is reported once.
    const std::string name = pendingName;
    pendingName.clear();
    pendingPath.clear();
    if (!saved) {
        showStatus("[GAME_COULD_NOT_BE_SAVED]", false, false);
        return;
    }
    showStatus("Savegame '" + name + "' saved.", true, true);
    // Emptied only after success; a failed save leaves the typed name in place for another try.
    if (TextBox* box = mGuiManager ? mGuiManager->getTextBox(kNameBox) : nullptr)
        box->clear();
    ScreenHost* host = ScreenHost::get();
    if (PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr) {
        profile->lastSaveGameFilename = name;
        host->saveUserProfile();
    }
}

void IngameMainMenuControl::showStatus(const std::string& text, bool success, bool playerText)
{
    TextArea* status = mGuiManager ? mGuiManager->getTextArea(kStatus) : nullptr;
    if (!status)
        return;
    // A line holding the player's own name is shown as written; the others are translated.
    status->mLocalize = !playerText;
    status->mPlainText = playerText;
    status->setColour(success ? kSuccessColour : kMissingNameColour, true);
    status->setTextUtf8(text);
    status->setVisible(true, true);
}
