// The editor's file menu: the save request and what follows a save, the load and save panels with their
// folder and file lists, a new galaxy, the title line, the view toggles and the galaxy settings panel.
#include "editor/Editor.h"

#include <cstdio>

#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "editor/EditorGalaxyPaths.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "screens/ScreenHost.h"

namespace {
// Ids of the rows that mean "nothing chosen". comboSelection can hand such a row back, so the
// handlers turn it into an empty string before it is stored as a campaign or scenario name.
const char* const kNoCampaign = "no_campaign";
const char* const kNoScenario = "no_scenario";

const char* const kSaveRequest = "Editor/SaveRequestPanel";
const char* const kLoadPanel = "Editor/LoadGameDataPanel";
const char* const kSavePanel = "Editor/SaveGamePanel";
const char* const kGalaxySettings = "Editor/GalaxySettings";
const char* const kProperties = "Editor/Buttons/Properties";

const char* const kLoadCampaigns = "Editor/LoadGameDataPanel/CampaignName/ComboBox";
const char* const kLoadScenarios = "Editor/LoadGameDataPanel/ScenarioName/ComboBox";
const char* const kLoadFiles = "Editor/LoadGameDataPanel/FileName/ComboBox";
const char* const kSaveCampaigns = "Editor/SaveGamePanel/CampaignName/ComboBox";
const char* const kSaveCampaignBox = "Editor/SaveGamePanel/CampaignName/TB";
const char* const kSaveScenarios = "Editor/SaveGamePanel/ScenarioName/ComboBox";
const char* const kSaveScenarioBox = "Editor/SaveGamePanel/ScenarioName/TB";
const char* const kSaveFiles = "Editor/SaveGamePanel/SaveGameName/ComboBox";
const char* const kSaveFileBox = "Editor/SaveGamePanel/SaveGameName/TB";

// Both toggle lists end with nullptr because setTogglesEnabled walks them until it meets one; an
// entry added after the nullptr would not be reached, and without it the walk would run past the
// array.
const char* const kGalaxyMapToggles[] = {"Editor/Toggles/Starsystems", "Editor/Toggles/Starlanes",
                                         "Editor/Toggles/StarsystemGroups", nullptr};
const char* const kStarsystemToggles[] = {"Editor/Toggles/Planets", "Editor/Toggles/Waypoints",
                                          "Editor/Toggles/Spaceships", nullptr};

// Describes one settings box. The position of a key in keys becomes the value of its row, so the
// order is part of the meaning: "[spiral]" is 1 and "[medium_galaxy]" is 2. The handlers for
// "galaxyType", "systemSize" and "eccentricity" write these numbers into the creation parameters.
struct SettingsRows {
    const char* box;
    std::vector<const char*> keys;
    const char* selected;
};
// The selected key of each entry must agree with the numbers that buildGalaxySettings assigns by
// hand; changing one without the other makes the panel show something else than what is built.
const SettingsRows kSettingsRows[] = {
    {"GalaxySettings/GalaxyType/ComboBox", {"[starcluster]", "[spiral]", "[disc]"}, "[spiral]"},
    {"GalaxySettings/SystemSize/ComboBox", {"[tiny]", "[small]", "[medium_galaxy]", "[big]", "[giant]"},
     "[medium_galaxy]"},
    {"GalaxySettings/Eccentricity/ComboBox", {"[e0]", "[e1]", "[e2]", "[e3]", "[e4]", "[e5]", "[e6]", "[e7]"},
     "[e3]"},
};

// The rows of this file carry their name as shown text; the "none" rows show nothing.
std::string shownText(const ListRow* row)
{
    const std::string& name = row->getId();
    return name == kNoCampaign || name == kNoScenario ? std::string() : name;
}

// Null when the event does not come from a combo box. comboSelection accepts null, so the result
// can be passed on unchecked.
ComboBox* eventBox(ActionEvent& event) { return dynamic_cast<ComboBox*>(event.mSource); }
} // namespace

// Returns true when the command belongs to this menu, even if it had nothing to do, and false
// otherwise. The pick is stored before the commands are compared, so a combo pick is remembered in
// mComboSelections even when the result is false. The branches below depend on that, as they read
// the chosen row back through comboSelection.
bool Editor::handleMenuCommand(ActionEvent& event)
{
    const std::string& c = event.mCommand;
    // A pick names its row: that row is the box's selection from now on.
    // A row may have an empty name (the "none" rows of the spawner panel): it counts when the box has it.
    if (ComboBox* box = eventBox(event))
        if (!event.mText.empty() || (box->getList() && box->getList()->findItem(event.mText)))
            mComboSelections[box->getId()] = event.mText;
    if (c == "cmd_quit_editor") {
        if (!mGalaxyOpen) {
            quitProgram();
        } else {
            // Both flags are set, but followUpAfterSave and "saverequest_no" test mQuitPending
            // first, so quitting wins over the new galaxy.
            mNewGalaxyPending = true;
            mQuitPending = true;
            showPanel(kSaveRequest, true);
        }
    } else if (c == "menu_new") {
        if (mGalaxyOpen)
            askSaveBeforeNew();
        else
            showPanel(kGalaxySettings, true);
    } else if (c == "menu_open") {
        openLoadPanel();
    } else if (c == "CampaignNameSelected") {
        // With no selected row, or with the "none" row, the campaign becomes empty, which the list
        // functions read as the folder for scenarios without a campaign.
        ListRow* row = comboSelection(mGuiManager->getComboBox(kLoadCampaigns));
        mSelectedCampaign = row && row->getId() != kNoCampaign ? row->getId() : std::string();
        if (ScreenHost* host = ScreenHost::get())
            if (PlayerProfile* profile = host->getPlayerProfile()) {
                // Stored at once, so that openLoadPanel can select the same campaign the next time
                // the panel opens.
                profile->lastEditedCampaign = mSelectedCampaign;
                host->saveUserProfile();
            }
        // The old scenario and file belong to the previous campaign. They must be empty before the
        // refill, because fillLoadScenarioList picks a first scenario, and fillLoadFileList a
        // first file, only when none is wanted.
        mSelectedScenario.clear();
        mSelectedFile.clear();
        fillLoadScenarioList();
    } else if (c == "ScenarioNameSelected") {
        ListRow* row = comboSelection(mGuiManager->getComboBox(kLoadScenarios));
        mSelectedScenario = row && row->getId() != kNoScenario ? row->getId() : std::string();
        if (ScreenHost* host = ScreenHost::get())
            if (PlayerProfile* profile = host->getPlayerProfile()) {
                profile->lastEditedScenario = mSelectedScenario;
                host->saveUserProfile();
            }
        // The file with the same name as the scenario is the preferred one. For scenario "alpha"
        // the row "alpha" gets selected if alpha.xml is in the folder; with an empty scenario the
        // name is empty too and fillLoadFileList takes the first row.
        mSelectedFile = mSelectedScenario;
        fillLoadFileList();
    } else if (c == "load_yes") {
        showPanel(kLoadPanel, false);
        // Each of the three names is replaced only if its box has a selected row; otherwise the
        // name set while the lists were filled stays in force.
        if (ListRow* row = comboSelection(mGuiManager->getComboBox(kLoadCampaigns)))
            mSelectedCampaign = shownText(row);
        if (ListRow* row = comboSelection(mGuiManager->getComboBox(kLoadScenarios)))
            mSelectedScenario = shownText(row);
        if (ListRow* row = comboSelection(mGuiManager->getComboBox(kLoadFiles)))
            mSelectedFile = shownText(row);
        loadGameData(mSelectedCampaign, mSelectedScenario, mSelectedFile);
        if (Button* properties = mGuiManager->getButton(kProperties))
            properties->setEnabled(true);
    } else if (c == "load_cancel") {
        showPanel(kLoadPanel, false);
    } else if (c == "menu_save") {
        // A scenario or a file name is enough to save in place. A campaign name alone does not say
        // where to write, so the save panel asks for the rest.
        if (!mCurrentScenario.empty() || !mCurrentFile.empty())
            saveAndReport(mCurrentCampaign, mCurrentScenario, mCurrentFile);
        else
            openSavePanel();
    } else if (c == "menu_save_as") {
        openSavePanel();
    } else if (c == "cmd_SaveGame_CampaignNameSelected") {
        // The campaign has to be stored before the scenario list is filled, because the folder to
        // list is derived from mSelectedCampaign.
        if (ListRow* row = comboSelection(eventBox(event)))
            mSelectedCampaign = shownText(row);
        fillSaveScenarioList();
        setTextBox(kSaveCampaignBox, mSelectedCampaign);
    } else if (c == "cmd_SaveGame_ScenarioNameSelected") {
        ListRow* row = comboSelection(eventBox(event));
        // Unlike the campaign branch, a missing selection empties the scenario here instead of
        // keeping the earlier one.
        mSelectedScenario = row && row->getId() != kNoScenario ? row->getId() : std::string();
        fillSaveFileList();
        setTextBox(kSaveScenarioBox, mSelectedScenario);
    } else if (c == "cmd_SaveGame_SaveGameNameSelected") {
        if (ListRow* row = comboSelection(eventBox(event)))
            mSelectedFile = row->getId();
        // A picked row only fills the text box. "save_yes" reads the text boxes and not the
        // selections, so a picked name can still be edited and a new name needs no row.
        setTextBox(kSaveFileBox, mSelectedFile);
    } else if (c == "save_yes") {
        // A save that wrote nothing leaves the panel open with the names as they were, and nothing follows.
        if (saveAndReport(textBoxText(kSaveCampaignBox), textBoxText(kSaveScenarioBox), textBoxText(kSaveFileBox))) {
            // Hidden before the follow-up, since that may quit the program or bring up the
            // settings panel.
            showPanel(kSavePanel, false);
            followUpAfterSave();
        }
    } else if (c == "save_cancel") {
        showPanel(kSavePanel, false);
        // Both flags must go when the save is called off. Left set, a later "save as" would end in
        // followUpAfterSave and quit or open the galaxy settings unasked.
        mNewGalaxyPending = false;
        mQuitPending = false;
    } else if (c == "saverequest_yes") {
        showPanel(kSaveRequest, false);
        // A galaxy without names has to get them first. The pending flags stay set meanwhile, so
        // "save_yes" in the save panel carries on with the quit or the new galaxy.
        if (mCurrentScenario.empty() && mCurrentFile.empty())
            openSavePanel();
        else if (saveAndReport(mCurrentCampaign, mCurrentScenario, mCurrentFile))
            followUpAfterSave();
    } else if (c == "saverequest_no") {
        showPanel(kSaveRequest, false);
        // Declining the save goes straight to the step that a successful save would have led to.
        if (mQuitPending)
            quitProgram();
        else
            showPanel(kGalaxySettings, true);
    } else if (c == "galaxySettingsOK") {
        showPanel(kGalaxySettings, false);
        // Builds from mGameCreationParameters as the picks and sliders have left them; newGalaxy
        // also clears the pending flags.
        newGalaxy();
        if (Button* properties = mGuiManager->getButton(kProperties))
            properties->setEnabled(true);
    } else if (c == "galaxySettingsCancel") {
        showPanel(kGalaxySettings, false);
        mNewGalaxyPending = false;
    } else if (c == "saverequest_cancel") {
        showPanel(kSaveRequest, false);
        mNewGalaxyPending = false;
        mQuitPending = false;
    } else if (c == "galaxyType") {
        // The row's value is the index of its key in kSettingsRows, so picking "[disc]" stores 2.
        if (ListRow* row = comboSelection(eventBox(event)))
            mGameCreationParameters.galaxyCreationParameters.type = row->mValue;
    } else if (c == "systemSize") {
        if (ListRow* row = comboSelection(eventBox(event)))
            mGameCreationParameters.galaxyCreationParameters.size = row->mValue;
    } else if (c == "eccentricity") {
        // The eight rows stand for tenths: "[e0]" gives 0.0, "[e3]" gives 0.3 and "[e7]" gives
        // 0.7.
        if (ListRow* row = comboSelection(eventBox(event)))
            mGameCreationParameters.galaxyCreationParameters.eccentricity = static_cast<float>(row->mValue) * 0.1f;
    } else {
        return false;
    }
    return true;
}

// Continues what was interrupted by the save question. Call it only after a save that succeeded.
// After an ordinary "save as" neither flag is set and nothing happens; the new-galaxy flag stays
// set until the settings panel is confirmed or cancelled.
void Editor::followUpAfterSave()
{
    if (mQuitPending)
        quitProgram();
    else if (mNewGalaxyPending)
        showPanel(kGalaxySettings, true);
}

// Wraps saveGameData so that a failure is both logged and shown with its reason. Callers must heed
// the result: quitting or replacing the galaxy after false would lose the unsaved work.
bool Editor::saveAndReport(const std::string& campaign, const std::string& scenario, const std::string& file)
{
    std::string reason;
    if (saveGameData(campaign, scenario, file, &reason))
        return true;
    writeLog("Editor: The galaxy was not saved: " + reason, "log.txt");
    if (mGuiManager)
        mGuiManager->showMessage("The galaxy was not saved: " + reason);
    return false;
}

// Checks one name with EditorGalaxyPaths::isSafeName and reports a refusal in the log and, if
// there is a GUI, on screen. The caller has to stop on false, as nothing is corrected here.
bool Editor::acceptName(const std::string& name)
{
    if (EditorGalaxyPaths::isSafeName(name))
        return true;
    writeLog("Editor: refused galaxy name '" + name + "'", "log.txt");
    if (mGuiManager)
        mGuiManager->showMessage("Editor: refused galaxy name '" + name + "'");
    return false;
}

// Clearing mQuitPending matters: both questions share one panel, and only the flags tell its
// answers whether to quit or to go on to the settings.
void Editor::askSaveBeforeNew()
{
    showPanel(kSaveRequest, true);
    mNewGalaxyPending = true;
    mQuitPending = false;
}

// Only broadcasts the wish to change the scene; the listeners of mEventSource carry it out.
void Editor::requestScene(int sceneType)
{
    ValueMessage change = makeSceneChangeMessage(sceneType, 0);
    mEventSource.broadcast(change, 0);
}

// Replaces the open galaxy. The old one is closed before mGameData is overwritten, and the
// factions, ship layouts and faction panels are set up only once the new data exists, since they
// work on it.
void Editor::newGalaxy()
{
    closeGalaxy();
    deleteFleetCollections();
    // The galaxy gets its own copy of the parameters, so later picks in the settings panel change
    // mGameCreationParameters but not the values this galaxy was made with.
    mGameData = new GameData(new GameCreationParameters(mGameCreationParameters), "Editor");
    setUpNewFactions();
    loadShipLayoutManagement();
    buildShipLayoutCategories(mGameData);
    rebuildFactionPanels();
    requestScene(GALAXY_MAP);
    // With all three names empty the next "menu_save" opens the save panel instead of writing over
    // the file of the galaxy that was open before.
    mCurrentCampaign.clear();
    mCurrentScenario.clear();
    mCurrentFile.clear();
    if (TextArea* title = mGuiManager ? mGuiManager->getTextArea("Editor/GalaxyName") : nullptr)
        title->setTextUtf8("");
    // From here on "menu_new" and "cmd_quit_editor" ask about saving first.
    mGalaxyOpen = true;
    mNewGalaxyPending = false;
    mQuitPending = false;
    // The scene requested above is the galaxy map, so its toggles are switched on and those of the
    // star system off.
    setGalaxyMapTogglesEnabled(true);
    setStarsystemTogglesEnabled(false);
    hideObjectContexts();
    clearFleetCollections();
}

void Editor::updateTitle()
{
    // Campaign "A" with scenario "B" gives "A, B"; without a campaign only "B" is shown. The file
    // name takes no part in the title.
    const std::string text = mCurrentCampaign.empty() ? mCurrentScenario : mCurrentCampaign + ", " + mCurrentScenario;
    if (TextArea* title = mGuiManager ? mGuiManager->getTextArea("Editor/GalaxyName") : nullptr)
        title->setTextUtf8(text);
}

void Editor::setTogglesEnabled(const char* const* names, bool enabled)
{
    // Stops at the closing nullptr; toggles the GUI does not have are skipped.
    for (; *names; ++names)
        if (Button* toggle = mGuiManager ? mGuiManager->getButton(*names) : nullptr)
            toggle->setEnabled(enabled);
}

void Editor::setGalaxyMapTogglesEnabled(bool enabled) { setTogglesEnabled(kGalaxyMapToggles, enabled); }
void Editor::setStarsystemTogglesEnabled(bool enabled)
{
    setTogglesEnabled(kStarsystemToggles, enabled);
    // The creation buttons of the star system belong to the star-system toggles.
    showPanel("Editor/StarsystemTools", enabled);
}

// ---- lists ----

void Editor::fillFolderRows(ComboBox* box, const std::string& folder, bool skipSingleMissions)
{
    // Appends to whatever the box holds, so callers clear it and add their "none" row first. The
    // folder constants are joined with backslashes, hence the conversion before the search.
    for (const std::string& name : findFolders(toPosixPath(folder), "*")) {
        // Names with a leading dot are left out, which covers "." and ".." too. The campaign lists
        // also skip SINGLE_MISSIONS, because that folder is reached by choosing no campaign.
        if (name.empty() || name[0] == '.' || (skipSingleMissions && name == EditorGalaxyPaths::SINGLE_MISSIONS))
            continue;
        // A folder whose name could not be a path part is not offered.
        if (!EditorGalaxyPaths::isSafeName(name))
            continue;
        box->addItem(name, name, -1, nullptr);
    }
}

void Editor::fillFileRows(ComboBox* box, const std::string& folder)
{
    for (const std::string& entry : findFiles(toPosixPath(folder), "*.xml")) {
        // Cuts the four characters of ".xml", so "alpha.xml" is listed as "alpha". The length test
        // keeps the subtraction from wrapping around on a shorter entry.
        const std::string name = entry.size() >= 4 ? entry.substr(0, entry.size() - 4) : std::string();
        if (!EditorGalaxyPaths::isSafeName(name))
            continue;
        box->addItem(name, name, -1, nullptr);
    }
}

// Fills the campaign list, takes the last edited names from the profile and then fills the
// scenario and file lists from them. The names must be set before fillLoadScenarioList runs, as
// both of its lists are built from them.
void Editor::openLoadPanel()
{
    ComboBox* campaigns = mGuiManager->getComboBox(kLoadCampaigns);
    if (campaigns) {
        clearCombo(campaigns);
        campaigns->addItem(kNoCampaign, "", -1, nullptr);
        fillFolderRows(campaigns, EditorGalaxyPaths::MISSIONS_FOLDER, true);
    }
    // Emptied first, so that without a host or a profile the panel starts with no campaign instead
    // of the names of an earlier visit.
    mSelectedCampaign.clear();
    mSelectedScenario.clear();
    mSelectedFile.clear();
    if (ScreenHost* host = ScreenHost::get())
        if (const PlayerProfile* profile = host->getPlayerProfile()) {
            // A stored name that could not be a path part counts as none.
            auto safe = [](const std::string& name) { return EditorGalaxyPaths::isSafeName(name) ? name : ""; };
            mSelectedCampaign = safe(profile->lastEditedCampaign);
            mSelectedScenario = safe(profile->lastEditedScenario);
            mSelectedFile = safe(profile->lastEditedFile);
        }
    // An empty campaign is represented by the "none" row, whose id is kNoCampaign.
    if (campaigns)
        selectComboRow(campaigns, mSelectedCampaign.empty() ? std::string(kNoCampaign) : mSelectedCampaign);
    fillLoadScenarioList();
    showPanel(kLoadPanel, true);
}

// Lists the scenarios of mSelectedCampaign and settles which one is selected. Without a campaign
// the folder is SINGLE_MISSIONS and a "none" row is offered; inside a campaign there is no such
// row, so the first usable folder is taken when no scenario is wanted.
void Editor::fillLoadScenarioList()
{
    ComboBox* box = mGuiManager->getComboBox(kLoadScenarios);
    if (box) {
        clearCombo(box);
        std::string wanted = mSelectedScenario;
        std::string folder;
        if (mSelectedCampaign.empty()) {
            folder = std::string(EditorGalaxyPaths::MISSIONS_FOLDER) + EditorGalaxyPaths::SINGLE_MISSIONS + "\\";
            box->addItem(kNoScenario, "", -1, nullptr);
            if (wanted.empty())
                wanted = kNoScenario;
        } else {
            folder = std::string(EditorGalaxyPaths::MISSIONS_FOLDER) + mSelectedCampaign + "\\";
        }
        for (const std::string& name : findFolders(toPosixPath(folder), "*")) {
            if (name.empty() || name[0] == '.' || !EditorGalaxyPaths::isSafeName(name))
                continue;
            box->addItem(name, name, -1, nullptr);
            // True at most once, for the first accepted folder of a campaign. Without a campaign
            // wanted already holds kNoScenario, so the "none" row stays selected.
            if (wanted.empty()) {
                wanted = name;
                mSelectedScenario = name;
            }
        }
        selectComboRow(box, wanted);
    }
    // Outside the test for the box, because the file list has to follow the campaign and scenario
    // even if there is no scenario box.
    fillLoadFileList();
}

void Editor::fillLoadFileList()
{
    ComboBox* box = mGuiManager->getComboBox(kLoadFiles);
    if (!box)
        return;
    clearCombo(box);
    fillFileRows(box, EditorGalaxyPaths::galaxyFolder(mSelectedCampaign, mSelectedScenario));
    // Only an empty name is replaced by the first row. A name that is set but not listed is kept,
    // and selectComboRow then shows no selection.
    if (mSelectedFile.empty() && box->getList() && !box->getList()->getRows().empty())
        mSelectedFile = box->getList()->getRows().front()->getId();
    selectComboRow(box, mSelectedFile);
}

// The campaign list must come first: fillSaveCampaignList resets the three selected names to those
// of the open galaxy, and the other two functions read them.
void Editor::openSavePanel()
{
    fillSaveCampaignList();
    fillSaveScenarioList();
    fillSaveFileList();
    showPanel(kSavePanel, true);
}

void Editor::fillSaveCampaignList()
{
    // Drops names left over from the load panel, which shares these fields, so the save panel
    // proposes where the open galaxy came from.
    mSelectedCampaign = mCurrentCampaign;
    mSelectedScenario = mCurrentScenario;
    mSelectedFile = mCurrentFile;
    if (ComboBox* box = mGuiManager->getComboBox(kSaveCampaigns)) {
        clearCombo(box);
        box->addItem(kNoCampaign, "", -1, nullptr);
        fillFolderRows(box, EditorGalaxyPaths::MISSIONS_FOLDER, true);
        selectComboRow(box, mSelectedCampaign);
    }
    setTextBox(kSaveCampaignBox, mSelectedCampaign);
}

void Editor::fillSaveScenarioList()
{
    if (ComboBox* box = mGuiManager->getComboBox(kSaveScenarios)) {
        clearCombo(box);
        box->addItem(kNoScenario, "", -1, nullptr);
        // Scenarios without a campaign live in SINGLE_MISSIONS, the same rule fillLoadScenarioList
        // follows when loading.
        const std::string owner = mSelectedCampaign.empty() ? std::string(EditorGalaxyPaths::SINGLE_MISSIONS)
                                                            : mSelectedCampaign;
        fillFolderRows(box, std::string(EditorGalaxyPaths::MISSIONS_FOLDER) + owner + "\\", false);
        selectComboRow(box, mSelectedScenario);
    }
    setTextBox(kSaveScenarioBox, mSelectedScenario);
}

// Unlike fillLoadFileList this picks no first file: an empty name stays empty, so no existing save
// is proposed for overwriting.
void Editor::fillSaveFileList()
{
    if (ComboBox* box = mGuiManager->getComboBox(kSaveFiles)) {
        clearCombo(box);
        fillFileRows(box, EditorGalaxyPaths::galaxyFolder(mSelectedCampaign, mSelectedScenario));
        selectComboRow(box, mSelectedFile);
    }
    setTextBox(kSaveFileBox, mSelectedFile);
}

// Rows and remembered selection go together. If only the rows were cleared, comboSelection could
// find the old name among the new rows and report a choice nobody made.
void Editor::clearCombo(ComboBox* box)
{
    box->clear();
    mComboSelections.erase(box->getId());
}

// Makes the named row the selection both in mComboSelections and on screen, so the rows have to be
// added before the call. If the box has no such row, the stored selection is erased and the
// caption blanked, which keeps the display and comboSelection in agreement.
void Editor::selectComboRow(ComboBox* box, const std::string& name)
{
    List* list = box->getList();
    const bool found = list && list->findItem(name);
    if (found)
        mComboSelections[box->getId()] = name;
    else
        mComboSelections.erase(box->getId());
    if (found) {
        box->selectItem(name);
        return;
    }
    // No row is selected: the box shows none (adding rows shows the first).
    if (Button* caption = box->getCaptionButton()) {
        caption->caption.clear();
        if (TextArea* area = caption->getCaption())
            area->setText(std::wstring());
    }
}

// The row is looked up by name on each call and not kept as a pointer, so a refilled list cannot
// leave a dangling one. Null means no box, no list, no stored selection or no row of that name,
// and callers have to expect it.
ListRow* Editor::comboSelection(ComboBox* box) const
{
    if (!box || !box->getList())
        return nullptr;
    auto found = mComboSelections.find(box->getId());
    if (found == mComboSelections.end())
        return nullptr;
    return dynamic_cast<ListRow*>(box->getList()->findItem(found->second));
}

void Editor::setTextBox(const std::string& name, const std::string& text)
{
    if (TextBox* box = mGuiManager ? mGuiManager->getTextBox(name) : nullptr)
        box->setText(text);
}

// A missing text box reads as an empty string, the same as one left blank.
std::string Editor::textBoxText(const std::string& name) const
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(name) : nullptr;
    return box ? wideToUtf8(box->getText()) : std::string();
}

// ---- galaxy settings ----

void Editor::buildGalaxySettings()
{
    // Fills the boxes from kSettingsRows. The listener is added last, so neither the filling nor
    // the first selection reaches the editor as a pick.
    for (const SettingsRows& rows : kSettingsRows) {
        ComboBox* box = mGuiManager->getComboBox(rows.box);
        if (!box)
            continue;
        int value = 0;
        for (const char* key : rows.keys)
            box->addItem(key, key, value++, nullptr);
        selectComboRow(box, rows.selected);
        box->addActionListener(this);
    }
    // The shown selections are what a confirm without a pick builds from.
    GalaxyCreationParameters& galaxy = mGameCreationParameters.galaxyCreationParameters;
    // These match the selected keys of kSettingsRows: index 1 is "[spiral]", index 2 is
    // "[medium_galaxy]" and "[e3]" is 3 times 0.1.
    galaxy.type = 1;
    galaxy.size = 2;
    galaxy.eccentricity = 3.0f * 0.1f;
    if (Slider* arms = mGuiManager->getSlider("GalaxySettings/Arms/Slider")) {
        // Set before the editor listens, so this start value is not reported to it. The arms field
        // and the label below are therefore set on their own.
        arms->setValue(2.0f);
        arms->addSliderListener(this);
    }
    galaxy.arms = 3;
    if (Slider* size = mGuiManager->getSlider("Editor/GalaxySize/Slider"))
        size->addSliderListener(this);
    char text[32];
    // The format drops trailing zeros, so 3.0 appears as "3".
    std::snprintf(text, sizeof(text), "%.6g", 3.0);
    if (TextArea* value = mGuiManager->getTextArea("GalaxySettings/Arms/Value"))
        value->setTextUtf8(text);
}
