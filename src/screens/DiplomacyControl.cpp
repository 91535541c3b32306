// The diplomacy screen's relation half: life cycle, the faction list, the commands and the three dialogs.
// The guild half is in DiplomacyControlGuilds.cpp.
#include "screens/DiplomacyControl.h"

#include <iostream>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/DiplomacyMessage.h"
#include "core/Localization.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gui/ActionEvent.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "missions/MissionManager.h"
#include "screens/DiplomacyFactionPanel.h"
#include "screens/GuildsProgressBar.h"
#include "screens/ScreenHost.h"

const char* const DiplomacyControl::FILL_PANEL = "Diplomacy/WorkPlane/CenterPanel/LeftPanel/FillPanel";
// Each dialog name is used twice: as the dialog's id and name, and as the command under which its
// answer comes back to handleAction. Changing one here changes both.
const char* const DiplomacyControl::WAR_DIALOG = "Diplomacy/DeclareWarPanel";
const char* const DiplomacyControl::ALLIANCE_DIALOG = "Diplomacy/AcceptAlliancePanel";
const char* const DiplomacyControl::CEASEFIRE_DIALOG = "Diplomacy/AcceptCeaseFirePanel";

namespace {

// Names the screen for the screen manager and also the theme sent to the music manager.
const char* const kScreenName = "Diplomacy";

// The relation commands' channels of the diplomacy listener.
enum Channel { REQUEST_CEASEFIRE = 0, ACCEPT_CEASEFIRE = 1, REQUEST_ALLIANCE = 3, ACCEPT_ALLIANCE = 4,
               DECLARE_WAR = 6 };

// Request values of the game data.
const int kAllianceRequested = 1;
const int kCeasefireRequested = 2;
const int kWarRequested = 3;
const int kWarConfirmed = 6;

const int kDialogSize = 300;

// Meant for the fixed text around a faction name; the name itself is joined on afterwards and does
// not pass through here.
std::wstring translated(const std::string& keys) { return parseLocalizationTemplate(keys, true); }

} // namespace

DiplomacyControl::DiplomacyControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

DiplomacyControl::~DiplomacyControl() = default;

// Returns -1 without a host or a local faction. The faction list then has no own id to leave out.
int DiplomacyControl::localFactionId() const
{
    ScreenHost* host = ScreenHost::get();
    Faction* local = host ? host->getLocalFaction() : nullptr;
    return local ? local->id : -1;
}

void DiplomacyControl::init()
{
    GuiControl::init();
    buildGuildPanels();
}

void DiplomacyControl::release()
{
    if (MessageReceiver* music = getMusicManagerReceiver())
        mMusicDispatcher.removeReceiver(music);
    // The dialogs sit on the glass pane and not in this screen's overlay, so they are closed one
    // by one. This and the reset go through the GUI manager and run ahead of the base class's
    // release.
    closeDialog(mWarDialog);
    closeDialog(mAllianceDialog);
    closeDialog(mCeasefireDialog);
    reset();
    GuiControl::release();
}

void DiplomacyControl::reset() { clearFactionList(); }

void DiplomacyControl::setActive(bool active)
{
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    if (active) {
        // Only marks the contents as out of date; the next update rebuilds them, so reopening the
        // screen shows the current relations.
        mDirty = true;
        if (music)
            mMusicDispatcher.addReceiver(music, false);
        MusicMessage theme;
        theme.name = kScreenName;
        // The music manager must already be a receiver at this point, or the theme request would
        // not reach it.
        mMusicDispatcher.broadcast(theme, MusicMessage::TRIGGER_EVENT);
        return;
    }
    // The reverse order of opening: the request for the race theme goes out first, and only then
    // is the receiver removed.
    MusicMessage back(static_cast<int32_t>(0));
    mMusicDispatcher.broadcast(back, MusicMessage::RETURN_TO_RACE_THEME);
    if (music)
        mMusicDispatcher.removeReceiver(music);
}

// Does its work once per change: while mDirty is unset a frame costs nothing more than the test.
bool DiplomacyControl::update(float)
{
    if (!mDirty)
        return true;
    // buildFactionList only appends, so the old panels must go first or each faction would be
    // listed twice.
    reset();
    buildFactionList();
    updateGuildBars();
    updateBonusButtons();
    for (int guild : {1, 2, 4, 3})
        updateGuildHeadline(guild);
    mDirty = false;
    return true;
}

// ---- the faction list ----

void DiplomacyControl::clearFactionList()
{
    if (Panel* fill = mGuiManager ? mGuiManager->getElement(FILL_PANEL) : nullptr)
        fill->removeAllChildren();
}

void DiplomacyControl::buildFactionList()
{
    Panel* fill = mGuiManager ? mGuiManager->getElement(FILL_PANEL) : nullptr;
    if (!fill)
        return;
    // While a scripted mission runs, the list stays empty.
    const std::string mission = MissionManager::getSingleton()->getCurrentMissionName();
    // Both an empty name and the text "null" count as no mission running.
    if (!mission.empty() && mission != "null")
        return;
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    if (!data)
        return;
    const int local = localFactionId();
    for (const auto& entry : data->getFactions()) {
        Faction* faction = entry.second;
        // Leaves out empty entries, the player's own faction and those flagged as invisible for
        // diplomacy.
        if (!faction || faction->id == local || faction->InvisibleForDiplomacy)
            continue;
        DiplomacyFactionPanel* panel = createFactionPanel(faction);
        fill->add(panel, -1, true);
        closeStaleDialogs(*panel);
    }
}

DiplomacyFactionPanel* DiplomacyControl::createFactionPanel(Faction* faction)
{
    ScreenHost* host = ScreenHost::get();
    auto* panel = new DiplomacyFactionPanel(host ? host->getLocalFaction() : nullptr, faction,
                                            host ? host->getClientGameData() : nullptr);
    // The panel's buttons report to this control, so their commands arrive in handleAction.
    panel->addActionListener(this);
    return panel;
}

void DiplomacyControl::closeStaleDialogs(const DiplomacyFactionPanel& panel)
{
    const int own = panel.getOwnRequest();
    const int theirs = panel.getTheirRequest();
    // The dialog is worth keeping only while an answer is still due. Their request 1 with an own
    // request of 0 leaves it open; once both are 1, or theirs is withdrawn, it closes.
    if (mAllianceDialog && !(theirs == kAllianceRequested && own != kAllianceRequested))
        closeDialog(mAllianceDialog);
    // The cease-fire dialog answers the other side's cease-fire request, as the alliance dialog does.
    if (mCeasefireDialog && !(theirs == kCeasefireRequested && own != kCeasefireRequested))
        closeDialog(mCeasefireDialog);
    // With war already requested or confirmed by the other side there is nothing left to confirm.
    if (mWarDialog && (theirs == kWarRequested || theirs == kWarConfirmed))
        closeDialog(mWarDialog);
}

// ---- commands ----

void DiplomacyControl::sendRelation(int channel, int target)
{
    // The message carries just the pair of factions, from the local one to the target; what is
    // being asked is told by the channel alone.
    DiplomacyMessage message(0, localFactionId(), target);
    dispatchGameMessage(message, mEventSource, channel);
}

// Serves the faction panels, the dialogs and the guild half. For the relation commands and the
// dialog answers the event's value is the other faction's id, and its text chooses between asking
// the player and sending at once.
void DiplomacyControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    const std::string& parameter = event.mText;
    const int value = event.mValue;
    if (command == "close_overlay") {
        ScreenManager* screens = ScreenManager::getSingleton();
        if (screens->isScreenActive(kScreenName))
            screens->hideScreen(kScreenName);
    } else if (command == "diplomacy_request_alliance") {
        // "askForAcceptance" opens a yes/no dialog, and the acceptance is sent only after YES.
        // With other text the command sends the player's own request straight away. The cease-fire
        // branch works the same way.
        if (parameter == "askForAcceptance")
            showAllianceDialog(value);
        else
            sendRelation(REQUEST_ALLIANCE, value);
    } else if (command == "diplomacy_request_ceasefire") {
        if (parameter == "askForAcceptance")
            showCeasefireDialog(value);
        else
            sendRelation(REQUEST_CEASEFIRE, value);
    } else if (command == "diplomacy_declare_war") {
        ScreenHost* host = ScreenHost::get();
        GameData* data = host ? host->getClientGameData() : nullptr;
        // Reads the request from the other faction towards the local one. If that is already war
        // (3), the declaration is sent without a dialog; otherwise "change" asks first. Without
        // game data the status is 0, so "change" still asks.
        const int theirs = data ? data->getDiplomacyRequestStatus(value, localFactionId()) : 0;
        if (parameter == "change" && theirs != kWarRequested)
            showDeclareWarDialog(value);
        else
            sendRelation(DECLARE_WAR, value);
    } else if (command == WAR_DIALOG) {
        // Only YES sends something; whatever the answer, the dialog is closed afterwards. The
        // alliance and cease-fire answers follow the same pattern.
        if (parameter == "YES")
            sendRelation(DECLARE_WAR, value);
        closeDialog(mWarDialog);
    } else if (command == ALLIANCE_DIALOG) {
        if (parameter == "YES")
            sendRelation(ACCEPT_ALLIANCE, value);
        closeDialog(mAllianceDialog);
    } else if (command == CEASEFIRE_DIALOG) {
        if (parameter == "YES") {
            std::cout << "diplomacyControl: accept creasefire from " << localFactionId() << " to " << value
                      << std::endl;
            sendRelation(ACCEPT_CEASEFIRE, value);
        }
        closeDialog(mCeasefireDialog);
    } else {
        // Commands not matched above are left to the guild half.
        handleGuildCommand(command);
    }
}

// ---- dialogs ----

std::wstring DiplomacyControl::factionName(int factionId) const
{
    ScreenHost* host = ScreenHost::get();
    GameData* data = host ? host->getClientGameData() : nullptr;
    Faction* faction = data ? data->getFaction(factionId) : nullptr;
    // An unknown faction gives an empty name, so a dialog would still open, with just the fixed
    // text.
    return faction ? faction->name : std::wstring();
}

MessageDialog* DiplomacyControl::showDialog(const char* name, const char* title, const std::wstring& message,
                                            int factionId)
{
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    Panel* glassPanel = glass ? glass->getContentPanel() : nullptr;
    // Without a glass pane no dialog is made. The caller then stores null, which closeDialog
    // accepts.
    if (!glassPanel)
        return nullptr;
    auto* dialog = new MessageDialog(name, name, this, utf8ToWide(title), MessageDialog::YES_NO, L"",
                                     kDialogSize, kDialogSize, factionId);
    glassPanel->add(dialog, dialog->layoutConstraint, true);
    // The faction's name is a player's words: the keys around it are translated here and the whole message
    // is shown as written, so nothing in the name is read as a key or as mark-up.
    dialog->setMessage(L"");
    if (TextArea* area = dialog->getMessageArea()) {
        area->mLocalize = false;
        area->mPlainText = true;
    }
    // Comes after both flags are set, so that they already apply when the text with the player's
    // name arrives.
    dialog->setMessage(message);
    dialog->showAsPopup(false);
    return dialog;
}

void DiplomacyControl::showAllianceDialog(int factionId)
{
    // Closes an earlier dialog first; overwriting the pointer would leave that one on screen with
    // no way to close it from here.
    closeDialog(mAllianceDialog);
    // The blank before the key separates the name from the sentence that follows it.
    mAllianceDialog = showDialog(ALLIANCE_DIALOG, "[diplomacy_dialog_panel_alliance]",
                                 factionName(factionId) + translated(" [alliance_accept1]"), factionId);
}

void DiplomacyControl::showCeasefireDialog(int factionId)
{
    closeDialog(mCeasefireDialog);
    mCeasefireDialog = showDialog(CEASEFIRE_DIALOG, "[diplomacy_dialog_panel_cease_war]",
                                  factionName(factionId) + translated(" [ceasefire_accept1]"), factionId);
}

void DiplomacyControl::showDeclareWarDialog(int factionId)
{
    closeDialog(mWarDialog);
    // Here the name stands in the middle, so the sentence is translated in two parts, with the
    // blank after the first one.
    mWarDialog = showDialog(WAR_DIALOG, "[diplomacy_dialog_panel_war]",
                            translated("[declare_war1] ") + factionName(factionId) + translated("[declare_war2]"),
                            factionId);
}

// Takes the member by reference so it can be set to null here. Closing twice is then harmless, and
// the next show call starts afresh.
void DiplomacyControl::closeDialog(MessageDialog*& dialog)
{
    if (!dialog)
        return;
    // Hidden at once, because the removal itself happens later.
    dialog->setVisible(false, false);
    // Detached and deleted at the end of the frame: the dialog may be firing the event that closes it.
    if (mGuiManager)
        mGuiManager->removeLater(dialog);
    dialog = nullptr;
}
