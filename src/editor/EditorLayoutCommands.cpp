// The layout and ship commands of the spawn and fleet panels: layout categories made, removed, saved and
// filled; the layout to spawn; the ship designer and the fleet manager opened on the editor's data; an
// unplaced ship deleted; the two modes. Questions and refusals go through the editor's dialogs.
#include <cwctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/MessageDialog.h"
#include "gui/ScreenManager.h"
#include "screens/FleetManagerControl.h"
#include "shipdesigner/LayoutCategoryEditing.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {

// The dialog commands come first; openEditorDialog uses each as both name and command of its
// MessageDialog. The widget paths follow.
const char* const kInsertName = "NewLayoutCategory/InsertName";
const char* const kCategoryExists = "NewLayoutCategory/CategoryExists";
const char* const kRemoveCategory = "NewLayoutCategory/RemoveCategory";
const char* const kDeleteLayouts = "LayoutManagerDeleteSelectedLayoutsConfirm";
const char* const kDeleteShip = "DeleteShipInScene";
const char* const kMoveCombo = "Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb";
const char* const kRaceCombo = "Editor/SpawnSpaceUnit/ShipEditor/Settings/Race/cb";
const char* const kTechLevelCombo = "Editor/SpawnSpaceUnit/ShipEditor/Settings/TechLevel/cb";
const char* const kExtraCoresList = "Editor/SpawnSpaceUnit/ShipEditor/ExtraCores/List";
const char* const kDesignerScreen = "ShipDesigner";
const size_t kMaxCategoryName = 64;
const int kDialogSize = 300;

// The limit counts wide characters, not UTF-8 bytes: 64 pass, 65 do not. An empty name passes too,
// so createLayoutCategory tests for that beforehand.
bool validCategoryName(const std::wstring& name)
{
    if (name.size() > kMaxCategoryName)
        return false;
    for (wchar_t c : name)
        if (std::iswcntrl(static_cast<wint_t>(c)))
            return false;
    return true;
}

// A path from the globals the editor may write to: relative and without "..".
bool writablePath(const std::string& path)
{
    // Refusing every ':' also rules out drive letters such as "C:".
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos)
        return false;
    std::string piece;
    // The loop runs one step past the last character so that the final piece is compared as well:
    // in "a/.." the ".." is complete only when at equals the size. Only a whole piece counts, so
    // "a..b" is accepted.
    for (size_t at = 0; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/' || path[at] == '\\') {
            if (piece == "..")
                return false;
            piece.clear();
        } else {
            piece += path[at];
        }
    }
    return true;
}

bool partOfFleet(const SpaceUnit* unit)
{
    auto* ship = unit && unit->unitType == SPACEUNIT_SPACESHIP ? dynamic_cast<const Spaceship*>(unit) : nullptr;
    return ship && ship->group;
}

} // namespace

// ---- dialogs ----

MessageDialog* Editor::openEditorDialog(const std::string& command, int style, const std::wstring& title,
                                        const std::wstring& message)
{
    // Returns null when there is no GUI or no glass pane to hold the dialog, so a caller that
    // wants to attach something to the dialog has to test the result.
    if (!mGuiManager)
        return nullptr;
    ContentPane* glass = mGuiManager->getOverlay(GuiManager::GLASS_PANE);
    if (!glass || !glass->getContentPanel())
        return nullptr;
    auto* dialog = new MessageDialog(command, command, this, title, style, L"", kDialogSize, kDialogSize, -1);
    dialog->setMessage(message);
    glass->getContentPanel()->add(dialog, dialog->layoutConstraint, true);
    dialog->showAsPopup(false);
    // closeEditorDialog acts only on dialogs found in this set, so each one opened has to be
    // entered here.
    mEditorDialogs.insert(dialog);
    return dialog;
}

// Takes the source of an event as it comes. Null, another kind of widget or a dialog the editor
// did not open is ignored. The first close removes the dialog from mEditorDialogs, so a second
// event from the same dialog does nothing.
void Editor::closeEditorDialog(VardaneContainer* source)
{
    auto* dialog = dynamic_cast<MessageDialog*>(source);
    if (!dialog || !mEditorDialogs.count(dialog))
        return;
    mEditorDialogs.erase(dialog);
    mDialogTexts.erase(dialog);
    dialog->setVisible(false, true);
    if (VardaneContainer* parent = dialog->getParent())
        parent->removeChild(dialog, false);
    // The dialog is usually the source of the event still being handled, so it is handed to
    // removeLater instead of being deleted on the spot.
    if (mGuiManager)
        mGuiManager->removeLater(dialog);
}

// ---- categories ----

void Editor::askNewLayoutCategory(ActionEvent&)
{
    openEditorDialog(kInsertName, MessageDialog::INPUT_OK_CANCEL, L"New Category", L"Category name");
}

// Handles the answer to askNewLayoutCategory. Anything but "OK" just closes the question, and an
// empty name closes it without a message. The input dialog goes away in every case, so after a
// refusal the name has to be entered again from the start.
void Editor::createLayoutCategory(ActionEvent& event)
{
    auto* dialog = dynamic_cast<MessageDialog*>(event.mSource);
    if (!dialog || event.mText != "OK") {
        closeEditorDialog(event.mSource);
        return;
    }
    // Both forms are needed: categories are looked up and stored by the UTF-8 name, while length
    // and control characters are checked on the wide one.
    const std::wstring input = dialog->getInputText();
    const std::string name = wideToUtf8(input);
    if (!name.empty()) {
        if (mLayoutCategories.findCategory(name)) {
            openEditorDialog(kCategoryExists, MessageDialog::OK, L"Category exists",
                             L"A layout category witch that name already exists.");
        } else if (name[0] == '_' || !validCategoryName(input)) {
            if (name[0] != '_')
                writeLog("Editor: layout category name refused (control character or too long)", "log.txt");
            openEditorDialog(kCategoryExists, MessageDialog::OK, L"Invalide Name",
                             L"A layout name must not begin with a '_'.");
        } else if (ShipLayoutCategory* category = mLayoutCategories.addCategory(name)) {
            // The combo row carries the category pointer as user data; targetCategory reads it
            // back when layouts are moved or copied.
            if (ComboBox* move = mGuiManager ? mGuiManager->getComboBox(kMoveCombo) : nullptr)
                move->addItem(name, name, -1, category, true);
            rebuildSpawnPanel();
        }
    }
    closeEditorDialog(dialog);
}

void Editor::closeCategoryExists(ActionEvent& event) { closeEditorDialog(event.mSource); }

namespace {

// Turns the selected row of the move combo into a category. The row's pointer may belong to a
// category that has since been removed, so it is only compared with the categories in the editor
// and not followed. Without a selected row the result is null.
ShipLayoutCategory* targetCategory(const Editor& editor, GuiManager* gui)
{
    ListRow* row = editor.comboSelection(gui ? gui->getComboBox(kMoveCombo) : nullptr);
    auto* target = row ? static_cast<ShipLayoutCategory*>(row->mUserData) : nullptr;
    // Only a category the editor still has.
    for (const auto& entry : editor.mLayoutCategories.getCategories())
        if (entry.second == target)
            return target;
    return nullptr;
}

} // namespace

void Editor::moveLayoutsIntoCategory(ActionEvent&)
{
    ShipLayoutCategory* target = targetCategory(*this, mGuiManager);
    if (!target || !mCurrentLayoutCategory)
        return;
    // With the current category as target no layout is touched, but the panel is still rebuilt.
    if (target != mCurrentLayoutCategory)
        for (SpaceshipLayout* layout : selectedLayouts()) {
            // A layout whose name the target already holds stays where it is: it would belong nowhere.
            if (target->layouts.count(wideToUtf8(layout->name)))
                continue;
            LayoutCategoryEditing::removeLayoutFromCategory(layout, mCurrentLayoutCategory, mGameData);
            LayoutCategoryEditing::addLayoutToCategory(layout, target, mGameData);
        }
    rebuildSpawnPanel();
}

// The name is cut at its first '(' before the id is added, so copying a copy replaces the old
// number instead of appending a second one. "Scout" with id 12 becomes "Scout (12)".
std::wstring Editor::layoutCopyName(const std::wstring& name, int32_t copyId)
{
    const size_t open = name.find(L'(');
    const std::wstring stem = open == std::wstring::npos ? name : name.substr(0, open);
    return stem + L" (" + std::to_wstring(copyId) + L")";
}

void Editor::copyLayoutsIntoCategory(ActionEvent&)
{
    ShipLayoutCategory* target = targetCategory(*this, mGuiManager);
    if (!target || !mCurrentLayoutCategory)
        return;
    // The current category is allowed as target here, unlike in a move, because each copy gets an
    // id of its own and a name built from it.
    for (SpaceshipLayout* layout : selectedLayouts()) {
        auto* copy = new SpaceshipLayout(*layout, nextSpaceshipLayoutId());
        copy->name = layoutCopyName(layout->name, copy->id);
        LayoutCategoryEditing::addLayoutToCategory(copy, target, mGameData);
        // The category keeps the copy only if it took it in. Finding another layout or none under
        // the copy's name means it was not accepted; nobody else holds it then, so it is deleted
        // here.
        auto held = target->layouts.find(wideToUtf8(copy->name));
        if (held == target->layouts.end() || held->second != copy)
            delete copy;
    }
    rebuildSpawnPanel();
}

// The category name arrives as the event's text. It is stored in mDialogTexts under the dialog,
// because the text of the answering event is the chosen button and no longer the name.
void Editor::askRemoveLayoutCategory(ActionEvent& event)
{
    if (!mGameData)
        return;
    const std::string& name = event.mText;
    std::map<int32_t, FleetSpawnObject*> spawners;
    mGameData->collectFleetSpawnObjects(spawners);
    // The count only decides whether the question mentions the spawners; they are changed in
    // removeLayoutCategory after a "YES".
    int users = 0;
    for (const auto& entry : spawners)
        if (entry.second && entry.second->layoutCategoryName == name)
            ++users;
    std::wstring message = L"Remove category '" + utf8ToWide(name) + L"' ? ";
    if (users > 0)
        message += L"<br>There are one or more fleet spawners that reference this category.";
    if (MessageDialog* dialog = openEditorDialog(kRemoveCategory, MessageDialog::YES_NO, L"Remove Category", message))
        mDialogTexts[dialog] = name;
}

// The spawners are collected anew when the answer arrives, so those added or changed while the
// question was open are covered. Only a dialog with a stored name can lead to a removal, and every
// answer closes the question.
void Editor::removeLayoutCategory(ActionEvent& event)
{
    auto* dialog = dynamic_cast<MessageDialog*>(event.mSource);
    auto kept = dialog ? mDialogTexts.find(dialog) : mDialogTexts.end();
    if (kept != mDialogTexts.end() && event.mText == "YES" && mGameData) {
        const std::string name = kept->second;
        std::map<int32_t, FleetSpawnObject*> spawners;
        mGameData->collectFleetSpawnObjects(spawners);
        // The default category cannot go: its spawners keep it.
        if (name != defaultLayoutCategoryName())
            for (const auto& entry : spawners)
                if (entry.second && entry.second->layoutCategoryName == name)
                    entry.second->layoutCategoryName.clear();
        removeLayoutCategoryNamed(name);
    }
    closeEditorDialog(event.mSource);
}

// A refused path and a failed write both end in the log only; no dialog opens for either.
void Editor::saveLayoutCategories(ActionEvent&)
{
    const std::string path = getGlobalString("missionEditor", "layoutManagement", "layoutsFilePath");
    if (!writablePath(path)) {
        writeLog("Editor: layouts file path '" + path + "' refused (empty, absolute or with \"..\")", "log.txt");
        return;
    }
    if (!SpaceshipLayout::saveLayoutFile(path, mLayoutCategories))
        writeLog("Editor: layouts file '" + path + "' could not be written", "log.txt");
}

void Editor::askDeleteSelectedLayouts(ActionEvent&)
{
    if (mCurrentLayoutCategory)
        openEditorDialog(kDeleteLayouts, MessageDialog::YES_NO, L"Delete Layouts", L"Delete all selected shiplayouts ?");
}

void Editor::deleteSelectedLayouts(ActionEvent& event)
{
    // Every answer closes the question; only "YES" deletes.
    closeEditorDialog(event.mSource);
    // The category is tested again and the selection read only now, so the layouts deleted are
    // those selected when the answer arrives, not when the question was asked.
    if (event.mText != "YES" || !mCurrentLayoutCategory)
        return;
    for (SpaceshipLayout* layout : selectedLayouts())
        dropLayoutFromCategory(layout, mCurrentLayoutCategory);
    rebuildSpawnPanel();
}

// Serves the rows of all category lists. The sending list tells the category and the event's text
// the row; a command ending in "Remove" drops the layout, any other makes it the layout to spawn.
// Events from other lists are ignored.
void Editor::onLayoutListRow(ActionEvent& event)
{
    std::string categoryName;
    List* list = nullptr;
    for (const auto& entry : mLayoutListsByCategory)
        if (entry.second == event.mSource) {
            categoryName = entry.first;
            list = entry.second;
        }
    if (!list)
        return;
    auto* row = dynamic_cast<ListRow*>(list->findItem(event.mText));
    auto* layout = row ? static_cast<SpaceshipLayout*>(row->mUserData) : nullptr;
    if (!layout)
        return;
    // Only the last piece of the command matters: "A/List/Remove" splits into "A", "List" and
    // "Remove".
    std::vector<std::string> pieces;
    std::stringstream command(event.mCommand);
    for (std::string piece; std::getline(command, piece, '/');)
        pieces.push_back(piece);
    if (!pieces.empty() && pieces.back() == "Remove") {
        // The list shows its own category: the layout leaves that one.
        dropLayoutFromCategory(layout, mLayoutCategories.findCategory(categoryName));
        // The panel is only marked here, not rebuilt as in deleteSelectedLayouts, since the list
        // that would be refilled is the one sending this event.
        mSpawnPanelDirty = true;
        return;
    }
    mSpawnLayout = layout;
}

// The row ids of this list are the category names, so the id can be passed on directly.
void Editor::selectLayoutCategory(ActionEvent& event)
{
    List* list = asList(event.mSource);
    Panel* row = list ? list->getCurrentRow() : nullptr;
    if (row)
        showLayoutCategory(row->getId());
}

void Editor::selectSpawnLayout(ActionEvent& event)
{
    List* list = asList(event.mSource);
    bool layoutList = false;
    // The list has to be one of the category lists, because only their rows are known to carry a
    // SpaceshipLayout as user data for the cast below.
    for (const auto& entry : mLayoutListsByCategory)
        layoutList = layoutList || entry.second == list;
    auto* row = layoutList ? dynamic_cast<ListRow*>(list->getCurrentRow()) : nullptr;
    if (row && row->mUserData)
        mSpawnLayout = static_cast<SpaceshipLayout*>(row->mUserData);
}

void Editor::setCreatingMode(ActionEvent& event)
{
    // A source without a button state leaves the mode unchanged; setAddingMode follows the same
    // rule.
    if (const std::optional<bool> state = buttonState(event.mSource))
        mCreatingMode = *state;
}

void Editor::setAddingMode(ActionEvent& event)
{
    if (const std::optional<bool> state = buttonState(event.mSource))
        mAddingMode = *state;
}

// ---- the ship designer and the fleet manager ----

void Editor::openShipDesigner(ActionEvent&)
{
    if (!mGuiManager)
        return;
    ListRow* race = comboSelection(mGuiManager->getComboBox(kRaceCombo));
    // Without a race in the range 0 to 2 the designer does not open at all, whereas cores out of
    // range are merely skipped.
    if (!race || race->mValue < 0 || race->mValue > 2)
        return;
    // The race always comes first, followed by the selected cores in list order. Race 1 with cores
    // 4 and 7 selected gives {1, 4, 7}; a core with value 3 or 12 is left out.
    std::vector<int32_t> trees{race->mValue};
    if (List* cores = mGuiManager->getList(kExtraCoresList))
        for (Panel* row : cores->getRows())
            if (cores->getSelectedRows().count(row))
                if (auto* core = dynamic_cast<ListRow*>(row))
                    if (core->mValue >= 4 && core->mValue <= 11)
                        trees.push_back(core->mValue);
    ListRow* level = comboSelection(mGuiManager->getComboBox(kTechLevelCombo));
    // A missing or negative tech level falls back to 0 instead of stopping the command.
    const int techLevel = level && level->mValue >= 0 ? level->mValue : 0;
    ScreenManager* screens = ScreenManager::getSingleton();
    auto* designer = dynamic_cast<ShipDesignerControl*>(screens->getScreen(kDesignerScreen));
    // A designer already registered with the ScreenManager is reused; a new one is built only when
    // none is found, and that needs its overlay.
    if (!designer) {
        ContentPane* overlay = mGuiManager->getOverlay(kDesignerScreen);
        if (!overlay) {
            writeLog("Editor: no \"ShipDesigner\" overlay, the ship designer cannot open", "log.txt");
            return;
        }
        designer = new ShipDesignerControl(mGuiManager, overlay, mGameData);
    }
    const std::string defaultName = defaultLayoutCategoryName();
    // This test comes before getOrCreateCategory, which would otherwise be asked to create a
    // category without a name.
    if (defaultName.empty())
        return;
    ShipLayoutCategory* category = mLayoutCategories.getOrCreateCategory(defaultName);
    designer->openLayoutForEditing(trees, techLevel, category);
    screens->toggleScreen(kDesignerScreen);
    // The flag is read back after the toggle, because toggling a screen that is already open
    // closes it.
    mShipDesignerOpen = designer->isActive();
}

void Editor::openFleetManager(ActionEvent&)
{
    auto* screen = dynamic_cast<FleetManagerControl*>(ScreenManager::getSingleton()->getScreen(
        FleetManagerControl::SCREEN_NAME));
    // Leaving before anything is built keeps the present access object in place when the screen is
    // not registered.
    if (!screen)
        return;
    // The screen lets go of the old access object before it goes.
    auto fleets = std::make_unique<Fleetmanager>(mGroups, mFleets, mSpaceships);
    screen->useEditorFleetmanager(fleets.get());
    // The editor owns the access object and the screen has only the raw pointer, so
    // mEditorFleetmanager must not be reset while the screen still uses it.
    mEditorFleetmanager = std::move(fleets);
    ScreenManager::getSingleton()->toggleScreen(FleetManagerControl::SCREEN_NAME);
}

// Deletes a ship for good, provided it is in neither the galaxy nor a fleet. The row named by the
// event's text is preferred; the list's current row is the fallback.
void Editor::deleteUnplacedShip(ActionEvent& event)
{
    List* list = asList(event.mSource);
    if (!list)
        return;
    auto* row = dynamic_cast<ListRow*>(list->findItem(event.mText));
    if (!row)
        row = dynamic_cast<ListRow*>(list->getCurrentRow());
    auto* ship = row ? static_cast<SpaceUnit*>(row->mUserData) : nullptr;
    if (!ship)
        return;
    // The galaxy is asked by id alone, so any unit registered under this id blocks the deletion,
    // not just this object as in eyeLookOf.
    if ((mGameData && mGameData->getSpaceUnit(ship->id)) || partOfFleet(ship)) {
        openEditorDialog(kDeleteShip, MessageDialog::OK, L"Deletion not possible",
                         L"You must remove ships from any scene and fleet/group before deleting them!");
        return;
    }
    auto found = mSpaceships.find(ship->id);
    // Only the object that mSpaceships holds under this id may be deleted, since the entry erased
    // next must be the one pointing to it.
    if (found == mSpaceships.end() || found->second != ship)
        return;
    mSpaceships.erase(found);
    // The map entry and the selection are dropped before the delete, so neither is left pointing
    // to a destroyed ship.
    if (mSelectedUnit == ship)
        mSelectedUnit = nullptr;
    delete ship;
    // The ship's row still has the old pointer as user data, so refreshFleetLists has to run
    // before that row is read again.
    mFleetPanelDirty = true;
}
