/*
 * Lists savegame files in one of two panes and loads or deletes the chosen one. setCampaignView
 * picks the view; the listing then runs through clearList and fillList, which build the entries,
 * the panels borrowing them and a map of panels by full path. Commands from those panels and from
 * the menu buttons meet in handleAction. The full path ties the parts together: selection stores
 * it, loading uses it and deletion is looked up by it. Deleted lines wait in panelsToDelete until
 * update frees them. init must run before a view is set, because it finds the panes.
 */
#include "frontend/SavegamesControl.h"

#include <system_error>
#include <filesystem>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/SavegameEntryPanel.h"
#include "frontend/SavegameListEntry.h"
#include "gamedata/SaveGameFile.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "screens/ScreenHost.h"

namespace {

const char* const kScreen = "MainMenu/Savegames";
const char* const kLoadButton = "SouthPanel/Buttons/Load";
const char* const kFirstEpisodeButton = "CampaignView/LeftButtons/HumanEp1";
const char* const kCampaignBackground = "Savegames/CampaignView/Background";
const char* const kNormalBackground = "Savegames/NormalView/Background";
const char* const kCampaignPane = "Savegames/CampaignView/ScrollPane";
const char* const kNormalPane = "Savegames/NormalView/ScrollPane";
// Race letter as used in episode codes, and the name part of the episode buttons: "Human" with
// episode 1 gives "CampaignView/LeftButtons/HumanEp1".
const char* const kRaces[3][2] = {{"h", "Human"}, {"x", "Xor"}, {"a", "Arthrox"}};

Ogre::ColourValue grey() { return Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f); }

} // namespace

SavegamesControl::SavegamesControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

SavegamesControl::~SavegamesControl()
{
    // Lines deleted since the last update are already out of the pane, so this list is what still
    // owns them.
    for (SavegameEntryPanel* panel : panelsToDelete)
        delete panel;
}

Panel* SavegamesControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

void SavegamesControl::enableLoad(bool enabled)
{
    auto* button = dynamic_cast<Button*>(element(kLoadButton));
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(enabled ? Ogre::ColourValue::White : grey());
}

// ---- life cycle ----

void SavegamesControl::takeOver(const std::string& name)
{
    Panel* panel = element(name);
    if (!dynamic_cast<Button*>(panel))
        return;
    ActionSource* source = panel->getActionSource();
    if (!source)
        return;
    // The main menu stops listening to the button, so one click is not answered by both screens.
    if (mainMenu)
        source->removeActionListener(mainMenu);
    source->addActionListener(this);
}

void SavegamesControl::init()
{
    GuiControl::init();
    // Looked up before the takeOver calls, which need it to detach the main menu from the buttons.
    mainMenu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
    takeOver("SouthPanel/Buttons/Load");
    takeOver("SouthPanel/Buttons/Back");
    for (const auto& race : kRaces)
        for (int episode = 1; episode <= 4; ++episode)
            takeOver(std::string("CampaignView/LeftButtons/") + race[1] + "Ep" + std::to_string(episode));
    campaignPane = element(kCampaignPane);
    normalPane = element(kNormalPane);
}

void SavegamesControl::reset()
{
    // Clicks the button instead of listing directly, so the episode is chosen by the same command
    // path as a player's click.
    if (auto* button = dynamic_cast<Button*>(element(kFirstEpisodeButton)))
        button->click();
}

void SavegamesControl::setActive(bool active)
{
    GuiControl::setActive(active);
    if (Panel* panel = element(kScreen)) {
        if (active && !panel->isVisible())
            panel->show();
        else if (!active)
            panel->hide();
    }
    mDirty = true;
}

bool SavegamesControl::update(float)
{
    // By now the events that queued these panels have returned, so no delete button is still
    // running inside one of them.
    for (SavegameEntryPanel* panel : panelsToDelete)
        delete panel;
    panelsToDelete.clear();
    mDirty = false;
    return true;
}

void SavegamesControl::setCampaignView(bool campaign)
{
    // Set before anything else, because currentPane, loadSelected and close choose their branch by
    // it.
    campaignView = campaign;
    if (campaign) {
        mGuiManager->show(kCampaignBackground);
        mGuiManager->hide(kNormalBackground);
        reset();
    } else {
        mGuiManager->hide(kCampaignBackground);
        mGuiManager->show(kNormalBackground);
        showSkirmishSavegames();
    }
}

// ---- commands ----

void SavegamesControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "cmd_savegames_back") {
        close();
    } else if (command == "cmd_savegames_load") {
        loadSelected();
    } else if (command == "savegame_selected") {
        select(dynamic_cast<SavegameEntryPanel*>(event.mSource));
    } else if (command == "cmd_del_savegame") {
        deleteSavegame(event.mText);
    } else if (command.rfind("cmd_select_episode_", 0) == 0) {
        // "cmd_select_episode_h_1": race letter and episode digit.
        const std::string rest = command.substr(19);
        // The prefix is 19 characters long, so "cmd_select_episode_x_3" leaves "x_3" and the code
        // becomes "x3". Anything of another shape is ignored and the shown list stays.
        if (rest.size() == 3 && rest[1] == '_' && (rest[0] == 'h' || rest[0] == 'x' || rest[0] == 'a') &&
            rest[2] >= '1' && rest[2] <= '4') {
            episodeCode = std::string(1, rest[0]) + rest[2];
            showCampaignSavegames();
        }
    }
}

void SavegamesControl::select(SavegameEntryPanel* panel)
{
    // The cast in handleAction gives null when the event's source is not an entry panel; the old
    // selection then stays.
    if (!panel)
        return;
    selectedPath = panel->getFullPath();
    // Every other line goes back to its plain look: one still hovered (its exit not yet heard) as well.
    for (const auto& line : entryPanels)
        if (line.second != panel)
            line.second->deselect();
    enableLoad(true);
}

// ---- listing ----

std::string SavegamesControl::campaignSaveFolder(const std::string& code)
{
    // Checks the length first, so both characters can be read. "x3" passes and asks the globals
    // for "xorEp3"; "x5" or "b1" gives an empty string.
    if (code.size() != 2 || code[1] < '1' || code[1] > '4')
        return std::string();
    const char* race = code[0] == 'h' ? "humanEp" : code[0] == 'x' ? "xorEp" : code[0] == 'a' ? "arthroxEp" : nullptr;
    if (!race)
        return std::string();
    return getGlobalString("missionManager", "campaignSavePath", race + code.substr(1));
}

std::string SavegamesControl::campaignFolder() const
{
    const std::string name = campaignSaveFolder(episodeCode);
    // The value comes from a data file: it names a folder below the missions' saves and nothing else.
    if (!name.empty() && !isSafeSaveGameName(name)) {
        writeLog("Savegames: the campaign save folder \"" + name + "\" leaves savegames\\missions\\; nothing listed", "log.txt");
        return std::string();
    }
    return saveGamesFolder() + "missions\\" + name;
}

std::string SavegamesControl::skirmishFolder() { return saveGamesFolder() + "skirmish\\"; }

void SavegamesControl::clearList(Panel* pane)
{
    if (auto* scroll = dynamic_cast<ScrollPane*>(pane)) {
        scroll->clearContent(true);
        scroll->invalidateLayout();
    }
    // The map holds bare pointers to the lines, so it is emptied together with the pane. With no
    // line left there is nothing to load, hence the disabled button and the empty path.
    entryPanels.clear();
    enableLoad(false);
    selectedPath.clear();
}

void SavegamesControl::showCampaignSavegames()
{
    // The lines go before their entries are freed, since each panel keeps a reference to its
    // entry.
    clearList(campaignPane);
    const std::string folder = campaignFolder();
    entries.clear();
    if (!folder.empty())
        fillList(folder, campaignPane);
}

void SavegamesControl::showSkirmishSavegames()
{
    clearList(normalPane);
    entries.clear();
    fillList(skirmishFolder(), normalPane);
}

void SavegamesControl::fillList(const std::string& folder, Panel* pane)
{
    entries.clear();
    // The folder as the lines name it: without a trailing separator, so folder + "\" + name is the file.
    std::string base = folder;
    // "skirmish\" becomes "skirmish"; getFullPath then adds exactly one separator before the file
    // name.
    while (!base.empty() && (base.back() == '\\' || base.back() == '/'))
        base.pop_back();
    // The search runs on the converted path, while the entries keep the game's own spelling.
    for (const std::string& file : findFiles(toPosixPath(folder), "*.xml")) {
        if (file.empty() || file[0] == '.')
            continue;
        // Each entry has its own allocation, so the reference a panel keeps stays valid however
        // the vector moves its elements.
        auto entry = std::make_unique<SavegameListEntry>();
        entry->fileName = utf8ToWide(file);
        entry->folder = utf8ToWide(base);
        entry->displayName = entry->fileName;
        entries.push_back(std::move(entry));
    }
    auto* scroll = dynamic_cast<ScrollPane*>(pane);
    Panel* content = scroll ? scroll->getInnerPanel() : nullptr;
    if (!content)
        return;
    for (const auto& entry : entries) {
        auto* panel = new SavegameEntryPanel(*entry);
        panel->addActionListener(this);
        // The key is the same string the panel sends with its delete command, which is how
        // deleteSavegame finds the line again.
        entryPanels[panel->getFullPath()] = panel;
        content->add(panel, -1, true);
    }
    scroll->invalidateLayout();
}

// ---- delete, load, close ----

void SavegamesControl::deleteSavegame(const std::string& fullPath)
{
    // Only a path the shown list holds may be removed from disk; any other text in a delete
    // command ends here.
    auto found = entryPanels.find(fullPath);
    if (found == entryPanels.end()) {
        writeLog("Savegames: delete of \"" + fullPath + "\" refused, the list does not hold it", "log.txt");
        return;
    }
    std::error_code error;
    // remove also returns false, without an error, when the file no longer exists. That counts as
    // a failure too, and the log line then carries no reason.
    if (!std::filesystem::remove(toPosixPath(fullPath), error) || error) {
        // The line stays, so the list keeps showing what is on disk.
        writeLog("Savegames: could not delete \"" + fullPath + "\"" + (error ? ": " + error.message() : std::string()),
                 "log.txt");
        if (mGuiManager)
            mGuiManager->showMessage("[COULD_NOT_DELETE_SAVEGAME]");
        return;
    }
    // Taken out of the map entry now, because the erase below makes the iterator unusable.
    SavegameEntryPanel* panel = found->second;
    auto* scroll = dynamic_cast<ScrollPane*>(currentPane());
    Panel* content = scroll ? scroll->getInnerPanel() : nullptr;
    if (content && panel->getParent() == content) {
        // False only detaches the panel; it is still needed until update deletes it.
        content->removeChild(panel, false);
        scroll->invalidateLayout();
    }
    entryPanels.erase(found);
    // The panel is still in its own delete button's event: deleted at the next update.
    panelsToDelete.push_back(panel);
    // Load must not point at a file that is gone. Deleting another line leaves the selection as it
    // is.
    if (fullPath == selectedPath) {
        selectedPath.clear();
        enableLoad(false);
    }
}

void SavegamesControl::loadSelected()
{
    if (selectedPath.empty())
        return;
    // A copy, so the path holds even if the calls below lead to the selection being cleared.
    const std::string path = selectedPath;
    // A campaign save is loaded at once by the host; a skirmish save is handed to the lobby
    // instead.
    if (campaignView) {
        if (ScreenHost* host = ScreenHost::get())
            host->loadGame(path);
    } else {
        LobbyControl::uploadSavegame(path);
    }
    close();
}

void SavegamesControl::close()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    // Goes back to where the view was opened from: the campaign screen with its headline, or the
    // lobby.
    if (campaignView) {
        if (mainMenu)
            mainMenu->setDoubleHeadline("[mainmenu_singleplayer]", "[mainmenu_campaign]");
        mGuiManager->show("MainMenu/CampaignPanel");
        if (screens->getScreen("MainMenu/Campaign"))
            screens->showScreen("MainMenu/Campaign");
    } else {
        mGuiManager->show("MainMenu/LobbyPanel");
        mGuiManager->show("Lobby");
    }
    if (mActive)
        screens->hideScreen(kScreen);
}
