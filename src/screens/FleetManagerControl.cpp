/*
 * Lets ships be put into groups and groups into fleets, shown as four lists over one Fleetmanager:
 * the fleets, the selected fleet's groups, the selected group's ships, and the ships that can be
 * dragged in. The manager is either built on activation for the local faction or lent by the
 * editor. Clicks, buttons and dialog answers come in through handleAction, dropped ships through
 * elementDropped; both end in methods that change the fleet data and then bring the lists up to
 * date. Some refill a list at once, others set mListsDirty and leave it to the next update. The
 * selected fleet and group are bare pointers shared by these methods, so they are cleared before
 * what they point at is removed.
 */
#include "screens/FleetManagerControl.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <OgreColourValue.h>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/BorderLayout.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DragClassFilter.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "screens/FleetEditorLink.h"
#include "screens/ScreenHost.h"
#include "ships/Fleetmanager.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {

const char* const kFleetList = "FleetManager/FleetList";
const char* const kGroupList = "FleetManager/GroupList";
const char* const kGroupDetail = "FleetManager/GroupDetail";
const char* const kShipPane = "FleetManager/Ships/List";
const char* const kNewGroupButton = "FleetManager/GroupList/NewGroupButton";
const char* const kNewFleetButton = "FleetManager/NewFleetButton";
const char* const kGroupCaption = "FleetManager/GroupList/Caption";
const char* const kDetailCaption = "FleetManager/GroupDetail/Caption";
const char* const kRemoveLook = "Button/Cancel2";
const char* const kConfirmDeleteGroup = "ConfirmDeleteGroup";
const char* const kShowMessage = "MessageDialog";
const char* const kOpenContext = "cmd_open_ship_context_menu";
const char* const kStarsystemScreen = "StrategyStarsystem";
const char* const kEditorScreen = "Editor";
const int kMusicTriggerEvent = 4;
const int kMusicRaceTheme = 8;
const int kRowHeight = 24;

const Ogre::ColourValue kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
const Ogre::ColourValue kEditorHere(0.168f, 0.282f, 0.058f, 1.0f);

// Rows in name order; equal names stay apart by id.
template <typename T>
using ByName = std::map<std::pair<std::wstring, int>, T*>;

GuiTextureInfo* guiTexture(const std::string& id)
{
    return ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", id);
}

// A whole decimal 32-bit id, or false.
bool parseId(const std::string& text, int32_t& id)
{
    // The longest 32-bit value, -2147483648, has 11 characters, so longer text cannot be a valid
    // id without padding.
    if (text.empty() || text.size() > 11)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12a". errno reports overflow where long has 32
    // bits, and the range test does the same job where it has 64.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX)
        return false;
    // strtol skips leading blanks and accepts a plus sign, so " 12" and "+12" get this far and are
    // refused here; "-5" passes.
    if (!(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    id = static_cast<int32_t>(value);
    return true;
}

// Gives back the untyped pointer stored with a list row, or null for no row or another kind of
// panel. Callers cast it straight to the type they filled that list with, so a list must hold one
// type of object.
void* rowData(Panel* row)
{
    auto* listRow = dynamic_cast<ListRow*>(row);
    return listRow ? listRow->mUserData : nullptr;
}

// Shows a name as it was typed. Both flags are set before the text, so a name that looks like a
// localization key or like markup is not treated as one.
void peerText(TextArea* area, const std::wstring& text)
{
    if (!area)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
    area->setText(text);
}

// The two keys translated around the player's word, which is not read for keys itself.
std::wstring around(const char* before, const std::wstring& word, const char* after)
{
    return parseLocalizationTemplate(before, true) + word + parseLocalizationTemplate(after, true);
}

// A dialog message that holds a player's word: its keys are translated already, the text is shown as it is.
void showPlayerWords(MessageDialog* dialog, const std::wstring& text)
{
    // The flags below need a message area to be set on, so a dialog without one first gets a blank
    // message to bring it into being. The real text follows once the flags are in place.
    if (!dialog->getMessageArea())
        dialog->setMessage(L" ");
    dialog->getMessageArea()->mLocalize = false;
    dialog->getMessageArea()->mPlainText = true;
    dialog->setMessage(text);
}

} // namespace

const char* const FleetManagerControl::SCREEN_NAME = "FleetManager";

FleetManagerControl::FleetManagerControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay)
{
}

// Detaches the receivers even when the screen is destroyed without having been deactivated first.
FleetManagerControl::~FleetManagerControl() { setMusicReceivers(false); }

// ---- set-up -----------------------------------------------------------------------------------------------

MessageDialog* FleetManagerControl::makeDialog(const std::string& word, const std::wstring& caption, int style)
{
    // The id is the overlay name plus the word. handleAction recognises an answer by comparing the
    // command with this id, taken from getId().
    auto* dialog = new MessageDialog(mOverlayName + word, word, this, caption, style, std::wstring(), DIALOG_SIZE,
                                     DIALOG_SIZE, -1);
    if (Panel* content = mOverlay ? mOverlay->getContentPanel() : nullptr)
        content->add(dialog, dialog->layoutConstraint, true);
    // Stays hidden until handleAction or showDialogMessage opens it as a popup.
    dialog->setVisible(false, false);
    return dialog;
}

void FleetManagerControl::init()
{
    GuiControl::init();
    // Without an overlay or manager neither the dialogs nor the lists are set up, which is why the
    // other methods test these pointers before using them.
    if (!mOverlay || !mGuiManager) {
        logGui("FleetManagerControl: overlay 'FleetManager' missing");
        return;
    }
    mNewFleetDialog = makeDialog("DialogNewFleet", L"[new_fleet_dialog]", MessageDialog::INPUT_OK_CANCEL);
    mNewFleetDialog->setMessage(L"[insert_name_of_new_fleet]");
    mNewGroupDialog = makeDialog("DialogNewGroup", L"[new_group_dialog]", MessageDialog::INPUT_OK_CANCEL);
    mNewGroupDialog->setMessage(L"[insert_name_of_new_group]");
    mMessageDialog = makeDialog("DialogMessage", L"[attention]", MessageDialog::OK);
    mDestroyFleetDialog = makeDialog("DialogDestroyFleet", L"[delete_fleet]", MessageDialog::YES_NO);

    Panel* content = mOverlay->getContentPanel();
    // Yields null when the content panel or the element is missing. The casts below pass null
    // through, so a missing list simply stays null.
    auto find = [content](const char* name) -> Panel* {
        VardaneContainer* found = content ? content->findChild(name, true) : nullptr;
        return found ? found->asPanel() : nullptr;
    };
    mFleetList = dynamic_cast<List*>(find(kFleetList));
    mGroupList = dynamic_cast<List*>(find(kGroupList));
    mGroupDetailList = dynamic_cast<List*>(find(kGroupDetail));
    mShipListPane = find(kShipPane);
    for (const char* name : {kFleetList, kGroupList, kGroupDetail, kShipPane})
        if (!find(name))
            logGui(std::string("FleetManagerControl: element missing: ") + name);
    if (mGroupDetailList) {
        // The filter uses the same drag class that addShipRow gives its rows. Listening to this
        // list is what brings its drops to elementDropped.
        mGroupDetailList->setDropFilter(std::make_unique<DragClassFilter>(SHIP_DRAG_CLASS));
        mGroupDetailList->addGuiElementListener(this);
    }
    mNewGroupButton = mGuiManager->getButton(kNewGroupButton);
    mNewFleetButton = mGuiManager->getButton(kNewFleetButton);
    for (Button* button : {mNewGroupButton, mNewFleetButton})
        if (button)
            button->setSound(Button::SOUND_CLICKED, "NONE");
}

// Switches to a manager that is borrowed: it is not deleted here and must outlive its use by this
// screen. The mode holds until reset(), and while it does setActive builds no manager of its own.
void FleetManagerControl::useEditorFleetmanager(Fleetmanager* editorFleetmanager)
{
    mOwnFleetmanager.reset();
    mFleetmanager = editorFleetmanager;
    mEditorMode = true;
}

void FleetManagerControl::reset()
{
    GuiControl::reset();
    // Compared before the owned manager is destroyed: afterwards get() is null, the test would
    // fail and mFleetmanager would be left pointing at a deleted object.
    if (mFleetmanager == mOwnFleetmanager.get())
        mFleetmanager = nullptr;
    mOwnFleetmanager.reset();
    // The editor's manager is just forgotten, since it belongs to the editor.
    if (mEditorMode)
        mFleetmanager = nullptr;
    mEditorMode = false;
    mSelectedFleet = nullptr;
    mSelectedGroup = nullptr;
    mFleetToDestroy = nullptr;
    mListsDirty = false;
    // The rows point at the old match's fleets, groups and ships.
    for (List* list : {mFleetList, mGroupList, mGroupDetailList})
        if (list)
            list->clear();
    if (Panel* rows = getShipRows())
        rows->removeAllChildren(true);
    // The captions name the old match's fleet and group; with nothing selected they are empty.
    setCaption(kGroupCaption, std::wstring());
    setCaption(kDetailCaption, std::wstring());
}

// ---- activation -------------------------------------------------------------------------------------------

void FleetManagerControl::setMusicReceivers(bool attached)
{
    MessageReceiver* music = getMusicManagerReceiver();
    MessageReceiver* sounds = getSoundManagerReceiver();
    // Attaching twice is harmless, because a receiver already present is not added again. A
    // manager that gives no receiver is skipped.
    if (attached) {
        if (music && !musicDispatcher.hasReceiver(music))
            musicDispatcher.addReceiver(music, false);
        if (sounds && !soundDispatcher.hasReceiver(sounds))
            soundDispatcher.addReceiver(sounds, false);
        return;
    }
    if (music)
        musicDispatcher.removeReceiver(music);
    if (sounds)
        soundDispatcher.removeReceiver(sounds);
}

void FleetManagerControl::setActive(bool active)
{
    if (active) {
        // A second activation changes nothing, so the lists are not rebuilt and the theme is not
        // sent again.
        if (mActive)
            return;
        // Built at the first activation and kept when the screen is hidden, so reopening it finds
        // the same fleets; reset() discards it. Without a host it is built for no faction.
        if (!mEditorMode && !mFleetmanager) {
            ScreenHost* host = ScreenHost::get();
            mOwnFleetmanager = std::make_unique<Fleetmanager>(host ? host->getLocalFaction() : nullptr);
            mFleetmanager = mOwnFleetmanager.get();
        }
        refreshLists();
        // The receivers have to be attached before the theme is broadcast, or the music manager
        // would not get it.
        setMusicReceivers(true);
        MusicMessage theme = MusicMessage::named(SCREEN_NAME, -1.0f);
        musicDispatcher.broadcast(theme, kMusicTriggerEvent);
        GuiControl::setActive(true);
        return;
    }
    // Sent while the receivers are still attached; detaching first would lose the message that
    // ends this screen's theme.
    MusicMessage back = MusicMessage::flagged(false);
    musicDispatcher.broadcast(back, kMusicRaceTheme);
    setMusicReceivers(false);
    GuiControl::setActive(false);
}

bool FleetManagerControl::update(float)
{
    if (mListsDirty) {
        // Cleared before the rebuild, so a request made during it is kept for the next update.
        // Rebuilding here and not in the handlers matters for drops: buildShipList takes away the
        // very row that is being dropped.
        mListsDirty = false;
        buildFleetList();
        fillGroupList();
        fillGroupDetail();
        buildShipList();
    }
    return true;
}

// Refills the four lists immediately from the current selection, without choosing another fleet or
// group.
void FleetManagerControl::refreshLists()
{
    buildFleetList();
    fillGroupList();
    buildShipList();
    fillGroupDetail();
}

// ---- lookups ----------------------------------------------------------------------------------------------

Panel* FleetManagerControl::getShipRows() const
{
    // In a scroll pane the rows live in the inner panel; a plain panel holds them itself. Null if
    // the pane was not found.
    if (auto* pane = dynamic_cast<ScrollPane*>(mShipListPane))
        return pane->getInnerPanel();
    return mShipListPane;
}

// The first entry in the table's own order that is not null. It supplies the new selection after a
// fleet has been destroyed; null when no fleet is left.
SpaceshipFleet* FleetManagerControl::firstFleet() const
{
    if (!mFleetmanager || !mFleetmanager->fleets)
        return nullptr;
    for (const auto& entry : *mFleetmanager->fleets)
        if (entry.second)
            return entry.second;
    return nullptr;
}

SpaceshipGroup* FleetManagerControl::firstGroup(const SpaceshipFleet* fleet)
{
    // The fleet's own order is its group ids'.
    SpaceshipGroup* first = nullptr;
    // Looks for the lowest id whatever order the table yields: ids 7, 3 and 5 give group 3. The
    // list is shown by name, so this need not be its top row. Null for no fleet or no groups.
    if (fleet)
        for (const auto& entry : fleet->groups)
            if (entry.second && (!first || entry.second->id < first->id))
                first = entry.second;
    return first;
}

// An id that belongs to another kind of unit gives null, just like an unknown id, because the cast
// fails.
Spaceship* FleetManagerControl::findShip(int32_t id) const
{
    const Fleetmanager::UnitTable* units = mFleetmanager ? mFleetmanager->getUnits() : nullptr;
    if (!units)
        return nullptr;
    auto found = units->find(id);
    return found == units->end() ? nullptr : dynamic_cast<Spaceship*>(found->second);
}

// Null when there is no such screen or it does not implement the link, so callers test the result.
FleetEditorLink* FleetManagerControl::editorLink() const
{
    return dynamic_cast<FleetEditorLink*>(ScreenManager::getSingleton()->getScreen(kEditorScreen));
}

void FleetManagerControl::setCaption(const std::string& id, const std::wstring& text)
{
    peerText(mGuiManager ? mGuiManager->getTextArea(id) : nullptr, text);
}

void FleetManagerControl::enableNewGroupButton(bool enabled)
{
    if (!mNewGroupButton)
        return;
    mNewGroupButton->setEnabled(enabled);
    if (TextArea* caption = mNewGroupButton->getCaption())
        caption->setColour(enabled ? kWhite : kGrey, true);
}

// ---- the lists --------------------------------------------------------------------------------------------

void FleetManagerControl::buildFleetList()
{
    if (!mFleetList)
        return;
    // Keyed by name and id, so two fleets called "Alpha" with ids 4 and 9 keep a row each, 4
    // before 9.
    ByName<SpaceshipFleet> fleets;
    if (mFleetmanager && mFleetmanager->fleets)
        for (const auto& entry : *mFleetmanager->fleets)
            if (entry.second)
                fleets[{entry.second->name, entry.second->id}] = entry.second;
    mFleetList->clear();
    for (const auto& entry : fleets) {
        SpaceshipFleet* fleet = entry.second;
        // The row's name is the id as text, which is what selectItemsByName is given to find it
        // again. The fleet pointer goes along as the row's data.
        mFleetList->createRow(fleet->name, kRemoveLook, std::to_string(fleet->id), fleet->id, fleet, true);
    }
    // The star system screen has a fleet tree of its own, so it is told that the fleets may have
    // changed, provided it is showing.
    ScreenManager* screens = ScreenManager::getSingleton();
    if (screens->isScreenActive(kStarsystemScreen))
        if (auto* starsystem = dynamic_cast<MatchScreen*>(screens->getScreen(kStarsystemScreen)))
            starsystem->markFleetTreeDirty();
}

void FleetManagerControl::buildGroupList(SpaceshipFleet* fleet)
{
    // Makes this fleet the selected one and moves the group selection to its first group; null
    // clears both. The selected fleet is set first because fillGroupList reads it.
    mSelectedFleet = fleet;
    if (fleet) {
        // Provisional: fillGroupList below disables the button again if the fleet has reached its
        // limit of groups.
        enableNewGroupButton(true);
        setCaption(kGroupCaption, fleet->name);
        if (mFleetList)
            mFleetList->selectItemsByName(std::to_string(fleet->id));
        selectGroup(firstGroup(fleet));
    } else {
        enableNewGroupButton(false);
        setCaption(kGroupCaption, std::wstring());
        if (mFleetList)
            mFleetList->selectItem(nullptr);
        selectGroup(nullptr);
    }
    // selectGroup has just worked on the rows of the previous fleet. This replaces them with the
    // new fleet's and marks the selected group among them.
    fillGroupList();
    fillGroupDetail();
}

void FleetManagerControl::fillGroupList()
{
    if (!mGroupList)
        return;
    mGroupList->clear();
    if (!mSelectedFleet) {
        enableNewGroupButton(false);
        return;
    }
    ByName<SpaceshipGroup> groups;
    for (const auto& entry : mSelectedFleet->groups)
        if (entry.second)
            groups[{entry.second->name, entry.second->id}] = entry.second;
    for (const auto& entry : groups) {
        SpaceshipGroup* group = entry.second;
        mGroupList->createRow(group->name, kRemoveLook, std::to_string(group->id), group->id, group, true);
    }
    // Clearing the list took the marked row with it, so the selection is marked again on the new
    // rows.
    if (mSelectedGroup)
        mGroupList->selectItemsByName(std::to_string(mSelectedGroup->id));
    const int limit = Fleetmanager::groupsInFleet();
    // The button stays usable while one more group fits: with a limit of 10, nine groups leave it
    // enabled and ten disable it.
    enableNewGroupButton(static_cast<int>(mSelectedFleet->groups.size()) < limit);
}

// Sets the selected group, its caption and its member list, but does not rebuild the group rows. A
// caller that has added or removed a group must refill them or set mListsDirty.
void FleetManagerControl::selectGroup(SpaceshipGroup* group)
{
    mSelectedGroup = group;
    if (group) {
        setCaption(kDetailCaption, group->name);
        if (mGroupList)
            mGroupList->selectItemsByName(std::to_string(group->id));
    } else {
        setCaption(kDetailCaption, std::wstring());
        if (mGroupList)
            mGroupList->selectItem(nullptr);
    }
    fillGroupDetail();
}

void FleetManagerControl::fillGroupDetail()
{
    if (!mGroupDetailList)
        return;
    mGroupDetailList->clear();
    if (!mSelectedGroup)
        return;
    // The group's own order: its formation positions.
    std::map<std::pair<int, int>, Spaceship*> members;
    for (const auto& entry : mSelectedGroup->ships) {
        if (!entry.second)
            continue;
        // A ship without a position sorts last, and ties go by id. With ship 12 at position 1,
        // ship 9 at position 0 and ship 4 without one, the order is 9, 12, 4.
        auto position = mSelectedGroup->positions.find(entry.first);
        members[{position == mSelectedGroup->positions.end() ? INT_MAX : position->second, entry.first}] =
            entry.second;
    }
    for (const auto& entry : members) {
        Spaceship* ship = entry.second;
        mGroupDetailList->createRow(ship->getDisplayName(), kRemoveLook, std::to_string(ship->id), ship->id, ship,
                                    true);
    }
}

void FleetManagerControl::buildShipList()
{
    Panel* rows = getShipRows();
    if (!rows)
        return;
    rows->removeAllChildren(true);
    const Fleetmanager::UnitTable* units = mFleetmanager ? mFleetmanager->getUnits() : nullptr;
    ScreenHost* host = ScreenHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    ByName<Spaceship> ships;
    if (units)
        for (const auto& entry : *units) {
            // Only ships can join groups: the faction's planets and other units have no row.
            auto* ship = dynamic_cast<Spaceship*>(entry.second);
            if (!ship)
                continue;
            // Normally the local faction's ships are offered, and none without a local faction. On
            // the editor's data, units of the plain spaceship type are offered whatever their
            // faction.
            const bool own = local && ship->factionID == local->id;
            const bool edited = mEditorMode && ship->unitType == SPACEUNIT_SPACESHIP;
            if (own || edited)
                ships[{ship->getDisplayName(), ship->id}] = ship;
        }
    // Two different switches: the startup option says the program runs with the editor,
    // mEditorMode that this screen works on the editor's fleetmanager. The context buttons depend
    // on the first.
    FleetEditorLink* editor = StartupOptions::getSingleton()->editor ? editorLink() : nullptr;
    const int32_t editorUnit = editor ? editor->getShownUnitId() : -1;
    for (const auto& entry : ships)
        addShipRow(rows, entry.second, editorUnit);
    if (auto* pane = dynamic_cast<ScrollPane*>(mShipListPane))
        pane->invalidateLayout();
}

void FleetManagerControl::addShipRow(Panel* rows, Spaceship* ship, int32_t editorUnit)
{
    // The ship's id becomes the row's name. onElementDropped parses it back to find the ship and
    // uses it again to find the row, so it must stay a bare decimal number.
    const std::string id = std::to_string(ship->id);
    auto* row = new Panel(id, id);
    row->setSize(1, kRowHeight);
    row->setLayout(std::make_unique<BorderLayout>(true, true, false));
    if (StartupOptions::getSingleton()->editor) {
        auto* context = new Button(kShipPane + std::string("/") + id + "/openContext", L"C", "openContext",
                                   "Default/Button", GuiRect{0, 0, 20, 20});
        context->addActionListener(this);
        // Command and value travel in the action event: handleAction matches the command and
        // passes the ship's id on to the editor.
        context->mActionCommand = kOpenContext;
        context->mActionValue = ship->id;
        // Tints the button of a ship that is located at the unit the editor shows. The test for -1
        // keeps a ship whose location is also -1 from matching when no unit is shown.
        if (editorUnit != -1 && ship->locationID == editorUnit)
            context->setColour(kEditorHere, true);
        row->add(context, BorderLayout::WEST, true);
    }
    auto* label = new TextArea(kShipPane + std::string("/") + id + "/Label", "Label", "Default/Text");
    // A ship without a name of its own shows its layout's.
    peerText(label, ship->getDisplayName());
    row->add(label, BorderLayout::CENTER, true);
    auto* icon = new Panel(kShipPane + std::string("/") + id + "/GroupIcon", "GroupIcon");
    icon->setBounds(0, 0, kRowHeight, kRowHeight);
    // Highlighted means the ship is in some group, not necessarily the selected one. Grouped ships
    // stay in this list and can be dragged to another group.
    icon->setTextureInfo(guiTexture(ship->group ? "Editor/Icon/InFleet/Highlighted" : "Editor/Icon/InFleet/Normal"));
    row->add(icon, BorderLayout::EAST, true);
    row->addGuiElementListener(this);
    // The drag class is what the member list's drop filter is set to accept.
    row->draggable = true;
    row->dragClass = SHIP_DRAG_CLASS;
    // Added whole: each child added to a row already in the pane would lay out every row again.
    rows->add(row, -1, true);
}

// ---- changes ----------------------------------------------------------------------------------------------

void FleetManagerControl::createFleet(const std::wstring& name)
{
    SpaceshipFleet* fleet = mFleetmanager ? mFleetmanager->createFleet(name) : nullptr;
    // A refused fleet leaves the selection and the lists as they were.
    if (!fleet)
        return;
    buildGroupList(fleet);
    buildFleetList();
}

void FleetManagerControl::destroyFleet(SpaceshipFleet* fleet)
{
    if (!fleet || !mFleetmanager)
        return;
    // The selected group belongs to this fleet, so both pointers are dropped before the removal.
    // Choosing the next fleet is left to the caller, as answerDestroyFleet does.
    if (mSelectedFleet == fleet) {
        mSelectedFleet = nullptr;
        mSelectedGroup = nullptr;
    }
    mFleetmanager->removeFleet(fleet->id);
    buildFleetList();
}

void FleetManagerControl::createGroup(const std::wstring& name)
{
    if (!mSelectedFleet)
        return;
    SpaceshipGroup* group =
        mSelectedFleet->createGroup(name, FormationTemplates::createDefaultFormation("group"), mEditorMode);
    // A group the fleet refused is in no table: it would be lost.
    if (group && mSelectedFleet->groups.count(group->id) == 0) {
        delete group;
        group = nullptr;
    }
    // A refused group arrives here as null and so clears the group selection. The refill after it
    // creates the new group's row and marks it.
    selectGroup(group);
    fillGroupList();
    fillGroupDetail();
}

// False leaves drops on other elements alone. For the member list the result is true even if the
// drop changes nothing.
bool FleetManagerControl::elementDropped(GuiElementEvent& event)
{
    if (!mGroupDetailList || event.source != mGroupDetailList)
        return false;
    Panel* dropped = event.dropped ? event.dropped->asPanel() : nullptr;
    return onElementDropped(dropped);
}

bool FleetManagerControl::onElementDropped(Panel* dropped)
{
    if (!mSelectedGroup || !dropped)
        return true;
    // Tested before the ship is looked up, so a full group shows the message even for a ship that
    // is already in it.
    if (mSelectedGroup->ships.size() >= MAX_SHIPS_IN_GROUP) {
        showMessage(L"[group_is_full_caption]", L"[group_is_full_message]");
        return true;
    }
    int32_t id = 0;
    if (!parseId(dropped->getName(), id))
        return true;
    Spaceship* ship = findShip(id);
    // Dropping a ship on the group it is already in does nothing.
    if (!ship || ship->group == mSelectedGroup)
        return true;
    // The result is the group the ship has left, or null if it was in none.
    SpaceshipGroup* previous = mSelectedGroup->addShip(ship, mEditorMode);
    // In the editor a ship that has joined a group is also taken out of the editor's own fleet
    // lists.
    if (mEditorMode)
        if (FleetEditorLink* editor = editorLink())
            editor->removeShipFromFleet(ship->id);
    // A ship that had a group already shows the highlighted icon. For one that had none the icon
    // is switched now, ahead of the rebuild in the next update.
    if (!previous)
        if (Panel* rows = getShipRows())
            if (VardaneContainer* row = rows->findChild(dropped->getName(), false))
                if (VardaneContainer* icon = row->findChild("GroupIcon", false))
                    if (Panel* panel = icon->asPanel())
                        panel->setTextureInfo(guiTexture("Editor/Icon/InFleet/Highlighted"));
    mListsDirty = true;
    return true;
}

void FleetManagerControl::removeShipFromGroup()
{
    auto* ship = mGroupDetailList ? static_cast<Spaceship*>(rowData(mGroupDetailList->getCurrentRow())) : nullptr;
    if (!ship || !ship->group)
        return;
    // Goes through the ship's own group pointer and not through mSelectedGroup, so the ship leaves
    // the group it is really in.
    ship->group->removeShip(ship->id);
    mListsDirty = true;
}

// ---- dialogs ----------------------------------------------------------------------------------------------

void FleetManagerControl::showDialogMessage(const std::wstring& message)
{
    if (!mMessageDialog)
        return;
    mMessageDialog->setMessage(message);
    mMessageDialog->showAsPopup(false);
}

// Builds a new dialog on the glass pane for each message, unlike showDialogMessage, which reuses
// the one made in init. closeGlassDialog disposes of it once it is answered. Without a glass pane
// nothing is shown.
void FleetManagerControl::showMessage(const std::wstring& caption, const std::wstring& message)
{
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!glass)
        return;
    auto* dialog = new MessageDialog(kShowMessage, kShowMessage, this, caption, MessageDialog::OK, std::wstring(),
                                     DIALOG_SIZE, DIALOG_SIZE, -1);
    dialog->setMessage(message);
    glass->getContentPanel()->add(dialog, dialog->layoutConstraint, true);
    dialog->showAsPopup(false);
}

void FleetManagerControl::askDeleteGroup(SpaceshipGroup* group)
{
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay(GuiManager::GLASS_PANE) : nullptr;
    if (!glass || !group)
        return;
    // The group's id is the dialog's value and comes back with the answer as event.mValue, so no
    // group pointer has to be kept while the question is open.
    auto* dialog = new MessageDialog(kConfirmDeleteGroup, kConfirmDeleteGroup, this, L"[Delete_group]",
                                     MessageDialog::YES_NO, std::wstring(), DIALOG_SIZE, DIALOG_SIZE, group->id);
    showPlayerWords(dialog, around("[Delete_group_part1] ", group->name, " [Delete_group_part2]"));
    glass->getContentPanel()->add(dialog, dialog->layoutConstraint, true);
    dialog->showAsPopup(false);
}

void FleetManagerControl::closeGlassDialog(ActionEvent& event)
{
    Panel* dialog = event.mSource ? event.mSource->asPanel() : nullptr;
    if (!dialog || !mGuiManager)
        return;
    dialog->setVisible(false, false);
    if (VardaneContainer* parent = dialog->getParent())
        parent->removeChild(dialog, false);
    // The event being handled came from this dialog, so it is hidden and detached now and handed
    // over for later removal; deleting it here would pull it away from under its own call.
    mGuiManager->removeLater(dialog);
}

void FleetManagerControl::answerNewFleet(const std::wstring& name)
{
    if (!mFleetmanager)
        return;
    // A fleet name must not be empty and must be new within the manager. After a refusal the name
    // dialog stays closed and the message takes its place.
    if (name.empty() || mFleetmanager->findFleetByName(name)) {
        showDialogMessage(name.empty() ? L"[fleet_name_missing]" : L"[fleet_with_name_already_exists]");
        return;
    }
    createFleet(name);
}

void FleetManagerControl::answerNewGroup(const std::wstring& name)
{
    if (!mSelectedFleet)
        return;
    // Group names need to differ only within one fleet, so two fleets may both have a group
    // "Alpha".
    if (name.empty() || mSelectedFleet->findGroupByName(name)) {
        showDialogMessage(name.empty() ? L"[group_name_missing]" : L"[group_with_name_already_exists]");
        return;
    }
    createGroup(name);
}

void FleetManagerControl::answerDestroyFleet(const std::string& answer)
{
    if (answer == "YES" && mFleetToDestroy) {
        destroyFleet(mFleetToDestroy);
        // Moves on to the first remaining fleet, even if the destroyed one was not selected.
        // destroyFleet has rebuilt the fleet rows by now, so the new selection can be marked; with
        // no fleet left this clears the group lists.
        buildGroupList(firstFleet());
    }
    // Forgotten after either answer, so a later answer cannot act on an old pointer.
    mFleetToDestroy = nullptr;
    buildShipList();
}

void FleetManagerControl::answerDeleteGroup(const std::string& answer, int groupId)
{
    if (answer != "YES" || !mSelectedFleet)
        return;
    // Dropped before removeGroup, so the selection does not point at a group that has left the
    // fleet.
    if (mSelectedGroup && mSelectedGroup->id == groupId)
        mSelectedGroup = nullptr;
    mSelectedFleet->removeGroup(groupId, mEditorMode);
    selectGroup(firstGroup(mSelectedFleet));
    // selectGroup has refilled only the members. The group rows and the ships' icons follow with
    // the next update.
    mListsDirty = true;
}

void FleetManagerControl::close()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    if (screens->isScreenActive(SCREEN_NAME))
        screens->hideScreen(SCREEN_NAME);
    // The editor shows the same fleet data, so its lists are brought up to date after the changes
    // made here.
    if (mEditorMode)
        if (FleetEditorLink* editor = editorLink())
            editor->refreshFleetLists();
}

void FleetManagerControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    // A list sends its own id as the command when a row is chosen, and the id with "/Remove" for a
    // row's remove button. The branches below compare with these strings.
    const std::string fleetList = mFleetList ? mFleetList->getId() : std::string(kFleetList);
    const std::string groupList = mGroupList ? mGroupList->getId() : std::string(kGroupList);
    const std::string detailList = mGroupDetailList ? mGroupDetailList->getId() : std::string(kGroupDetail);
    if (command == "close_overlay") {
        close();
    } else if (command == "CreateNewFleet") {
        if (mNewFleetDialog) {
            // Emptied on each opening, so the name typed last time is not offered again.
            mNewFleetDialog->setInputText(std::wstring());
            mNewFleetDialog->showAsPopup(false);
        }
    } else if (mNewFleetDialog && command == mNewFleetDialog->getId()) {
        mNewFleetDialog->hide();
        // Other answers just close the dialog. The typed text can still be read after hiding,
        // since the dialog itself lives on.
        if (event.mText == "OK")
            answerNewFleet(mNewFleetDialog->getInputText());
    } else if (command == "CreateNewGroup") {
        // A group needs a fleet to go into, so the command is ignored while none is selected.
        if (mNewGroupDialog && mSelectedFleet) {
            mNewGroupDialog->setInputText(std::wstring());
            mNewGroupDialog->showAsPopup(false);
        }
    } else if (mNewGroupDialog && command == mNewGroupDialog->getId()) {
        mNewGroupDialog->hide();
        if (event.mText == "OK")
            answerNewGroup(mNewGroupDialog->getInputText());
    } else if (mDestroyFleetDialog && command == mDestroyFleetDialog->getId()) {
        answerDestroyFleet(event.mText);
    } else if (command == kConfirmDeleteGroup) {
        // The answer is dealt with before the dialog is taken down, while the event's source is
        // still in place.
        answerDeleteGroup(event.mText, event.mValue);
        closeGlassDialog(event);
    } else if (command == kShowMessage) {
        closeGlassDialog(event);
    } else if (mFleetList && command == fleetList) {
        if (auto* fleet = static_cast<SpaceshipFleet*>(rowData(mFleetList->getCurrentRow())))
            buildGroupList(fleet);
    } else if (mFleetList && command == fleetList + "/Remove") {
        // Works on the list's current row, so it relies on the row whose button was pressed having
        // become the current one.
        auto* fleet = static_cast<SpaceshipFleet*>(rowData(mFleetList->getCurrentRow()));
        if (fleet && mDestroyFleetDialog) {
            // Remembered until answerDestroyFleet, because the dialog made in init does not carry
            // a fleet id with its answer.
            mFleetToDestroy = fleet;
            showPlayerWords(mDestroyFleetDialog,
                            around("[destroy_fleet_part1] ", fleet->name, " [destroy_fleet_part2]"));
            mDestroyFleetDialog->showAsPopup(false);
        }
    } else if (mGroupList && command == groupList) {
        if (auto* group = static_cast<SpaceshipGroup*>(rowData(mGroupList->getCurrentRow())))
            selectGroup(group);
    } else if (mGroupList && command == groupList + "/Remove") {
        if (auto* group = static_cast<SpaceshipGroup*>(rowData(mGroupList->getCurrentRow())))
            askDeleteGroup(group);
    } else if (mGroupDetailList && command == detailList + "/Remove") {
        removeShipFromGroup();
    } else if (command == kOpenContext) {
        if (FleetEditorLink* editor = editorLink()) {
            ScreenHost* host = ScreenHost::get();
            // The menu opens at the middle of the window: 1280 by 720 gives 640, 360. Without a
            // host it falls back to 0, 0.
            const std::pair<int, int> window = host ? host->getWindowSize() : std::pair<int, int>{0, 0};
            editor->openSpaceUnitContext(event.mValue, window.first / 2, window.second / 2);
        }
    }
}
