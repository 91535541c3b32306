// The spawn space unit panel ("Editor/SpawnSpaceUnit"): the small ship editor's settings, the layout
// categories with one layout list each, the faction for new ships and the two mode buttons. The panel is
// rebuilt whole, never patched; the layout lists live from one build to the next.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/TechCores.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "shipdesigner/LayoutCategoryEditing.h"
#include "gamedata/SpaceUnit.h"
#include "ships/SpaceshipLayout.h"

namespace {

const char* const kRaceCombo = "Editor/SpawnSpaceUnit/ShipEditor/Settings/Race/cb";
const char* const kTechLevelCombo = "Editor/SpawnSpaceUnit/ShipEditor/Settings/TechLevel/cb";
const char* const kExtraCoresList = "Editor/SpawnSpaceUnit/ShipEditor/ExtraCores/List";
const char* const kCategoryList = "Editor/SpawnSpaceUnit/Selection/CategoryList";
const char* const kMoveCombo = "Editor/SpawnSpaceUnit/Layouts/MoveLayouts/cb";
const char* const kCenterPanel = "Editor/SpawnSpaceUnit/Layouts/CenterPanel";
const char* const kFactionCombo = "Editor/SpawnSpaceUnit/Settings/FactionID/cb";
const char* const kCreatingButton = "Editor/SpawnSpaceUnit/Settings/CreatingMode/Button";
const char* const kAddingButton = "Editor/SpawnSpaceUnit/Settings/AddingMode/Button";
const char* const kLayoutListPrefix = "LayoutManagement/LayoutList_";
const char* const kLayoutListCommand = "SpawnSpaceUnitLayoutList";
const char* const kRemoveTexture = "Button/Cancel2";
// The races the small ship editor offers, by technology core id, and the extra cores after them.
const int32_t kRaces[] = {TechCores::XOR, TechCores::ARTHROX, TechCores::HUMANS};
// Both ends count: ids 4 to 11 make eight rows.
const int32_t kFirstExtraCore = 4;
const int32_t kLastExtraCore = 11;
// The technology level combo never holds more rows than this, whatever the globals say.
const int kMaxTechLevelRows = 64;

// A leading underscore marks a category or layout as the program's own, and its row then gets no
// remove texture. An empty name is not such a name.
bool ownName(const std::string& name) { return !name.empty() && name[0] == '_'; }

// Compares pointers, not names: a layout is found under whatever key it is stored, and another
// layout of the same name is no match. The removing methods ask this before they delete a layout.
bool categoriesHold(const ShipLayoutCategories& categories, const SpaceshipLayout* layout)
{
    for (const auto& category : categories.getCategories())
        for (const auto& entry : category.second->layouts)
            if (entry.second == layout)
                return true;
    return false;
}

// Takes a null or untoggled button and does nothing, so callers can pass the result of a lookup
// straight in.
void untoggle(Button* button)
{
    if (!button || !button->isToggled())
        return;
    button->toggle(false);
    // A button disabled in the meantime goes to its disabled look, not to the normal one.
    button->setState(button->isEnabled() ? Button::NORMAL : Button::DISABLED);
}

} // namespace

std::string Editor::defaultLayoutCategoryName()
{
    return getGlobalString("missionEditor", "layoutManagement", "defaultCategoryName");
}

// Empties whatever combos and lists the GUI has and gives up the layout lists.
// mCurrentLayoutCategory stays as it is; rebuildSpawnPanel sets it anew.
void Editor::clearSpawnPanel()
{
    if (!mGuiManager)
        return;
    for (const char* name : {kRaceCombo, kTechLevelCombo, kMoveCombo})
        if (ComboBox* box = mGuiManager->getComboBox(name))
            clearCombo(box);
    for (const char* name : {kExtraCoresList, kCategoryList})
        if (List* list = mGuiManager->getList(name))
            list->clear();
    if (Panel* center = mGuiManager->getElement(kCenterPanel)) {
        center->removeAllChildren(false);
        center->invalidateLayout();
    }
    // Detached above; they go at the end of the frame, since a list may be telling its listeners.
    for (auto& entry : mLayoutListsByCategory)
        mGuiManager->removeLater(entry.second);
    // Emptied at once, although the lists themselves live until the end of the frame: no lookup by
    // category can then reach a list that is about to go.
    mLayoutListsByCategory.clear();
    if (ComboBox* box = mGuiManager->getComboBox(kFactionCombo))
        clearCombo(box);
}

// Notes the shown category by name, empties the panel, refills the combos and makes one list for
// each category. The first category is shown, then the noted one if it still exists. Race,
// technology level and faction go back to their first row.
void Editor::rebuildSpawnPanel()
{
    if (!mGuiManager)
        return;
    // Reads through the pointer, so mCurrentLayoutCategory has to be null or a live category here;
    // removeLayoutCategoryNamed clears it for that reason.
    const std::string current = mCurrentLayoutCategory ? mCurrentLayoutCategory->name : std::string();
    // Kept apart from the name, as an empty string alone would not tell "none shown" from a
    // category with an empty name.
    const bool hadCurrent = mCurrentLayoutCategory != nullptr;
    clearSpawnPanel();

    if (ComboBox* races = mGuiManager->getComboBox(kRaceCombo)) {
        for (int32_t race : kRaces)
            races->addItem(techCoreToString(race), techCoreToString(race), race, nullptr);
        selectComboRow(races, techCoreToString(kRaces[0]));
    }
    if (ComboBox* levels = mGuiManager->getComboBox(kTechLevelCombo)) {
        // A negative setting counts as 0, so level 0 is offered in any case.
        int maxLevel = std::max(0, maxTechLevel());
        // Levels start at 0, so 64 rows end at level 63. A maximum of 63 passes unchanged, while
        // 64 would need 65 rows and is cut to 63.
        if (maxLevel >= kMaxTechLevelRows) {
            writeLog("Editor: research/technologies/maxLevel " + std::to_string(maxLevel) + " is too high, " +
                         std::to_string(kMaxTechLevelRows - 1) + " offered",
                     "log.txt");
            maxLevel = kMaxTechLevelRows - 1;
        }
        for (int level = 0; level <= maxLevel; ++level)
            levels->addItem(std::to_string(level), std::to_string(level), level, nullptr);
        selectComboRow(levels, "0");
    }
    if (List* cores = mGuiManager->getList(kExtraCoresList))
        for (int32_t core = kFirstExtraCore; core <= kLastExtraCore; ++core)
            cores->addItem(std::to_string(core), techCoreToString(core), core, nullptr);

    List* categoryList = mGuiManager->getList(kCategoryList);
    if (categoryList) {
        // The category list outlives a rebuild, unlike the layout lists, so the editor is taken
        // off before it is added; otherwise each rebuild could register it once more.
        categoryList->removeActionListener(this);
        categoryList->addActionListener(this);
    }
    ComboBox* moveBox = mGuiManager->getComboBox(kMoveCombo);
    Panel* center = mGuiManager->getElement(kCenterPanel);
    const std::string defaultName = defaultLayoutCategoryName();
    for (const auto& entry : mLayoutCategories.getCategories()) {
        const std::string& name = entry.first;
        ShipLayoutCategory* category = entry.second;
        // The program's own categories and the default one (which every removal fills) cannot be removed.
        const bool removable = !ownName(name) && name != defaultName;
        if (categoryList)
            categoryList->createRow(utf8ToWide(name), removable ? kRemoveTexture : "", name, -1, category, true);
        if (moveBox)
            moveBox->addItem(name, name, -1, category, true);
        // The map holds the list until clearSpawnPanel passes it to removeLater. A category
        // "Cargo" gets the list "LayoutManagement/LayoutList_Cargo".
        auto* list = new List(kLayoutListPrefix + name, kLayoutListPrefix + name, true);
        list->mActionCommand = kLayoutListCommand;
        list->setRelativeSize(1.0f, 1.0f);
        list->highlightElements = true;
        list->multiSelection = true;
        list->setResizeable(true);
        list->addActionListener(this);
        mLayoutListsByCategory[name] = list;
        if (center) {
            // Sized before its rows are made: a row takes the list's width when it is added.
            list->setSize(center->getOuterSize().first, center->getOuterSize().second);
            center->add(list, -1, true);
            center->invalidateLayout();
        }
        // Each row shows the words a player reads for the layout (a shipped one's translation), in their
        // order; the row's name stays the layout's own.
        struct Shown {
            std::wstring words;
            std::string name;
            SpaceshipLayout* layout;
        };
        // Copied out of the category because its container keeps its own order; entries without a
        // layout get no row.
        std::vector<Shown> layouts;
        for (const auto& layout : category->layouts)
            if (layout.second)
                layouts.push_back({layout.second->displayName(), wideToUtf8(layout.second->name), layout.second});
        // Layouts with equal words keep the order they have in the category. The comparison goes
        // by character code, so "Zeta" comes before "alpha".
        std::stable_sort(layouts.begin(), layouts.end(),
                         [](const Shown& a, const Shown& b) { return a.words < b.words; });
        for (const Shown& layout : layouts)
            list->createRow(layout.words, ownName(layout.name) ? "" : kRemoveTexture, layout.name, -1, layout.layout,
                            true);
    }
    if (moveBox && !mLayoutCategories.getCategories().empty())
        selectComboRow(moveBox, mLayoutCategories.getCategories().begin()->first);

    if (center) {
        // The loop above put every list into the center panel to size it. All are taken out again
        // and only the first goes back, so that one list shows at a time.
        center->removeAllChildren(false);
        if (!mLayoutListsByCategory.empty()) {
            center->add(mLayoutListsByCategory.begin()->second, -1, true);
            center->invalidateLayout();
            mCurrentLayoutCategory = mLayoutCategories.findCategory(mLayoutListsByCategory.begin()->first);
        }
    } else if (!mLayoutListsByCategory.empty()) {
        // Without a center panel nothing can be shown, but a current category is still chosen, so
        // currentLayoutList has an answer.
        mCurrentLayoutCategory = mLayoutCategories.findCategory(mLayoutListsByCategory.begin()->first);
    }
    if (mLayoutListsByCategory.empty())
        mCurrentLayoutCategory = nullptr;

    // The faction's id is the row's name, and getSpawnFactionId reads the number back from there.
    if (ComboBox* factions = mGuiManager->getComboBox(kFactionCombo)) {
        if (mGameData)
            for (const auto& entry : mGameData->getFactions())
                if (entry.second)
                    factions->addItem(std::to_string(entry.second->id), std::to_string(entry.second->id), -1,
                                      entry.second);
        if (factions->getList() && !factions->getList()->getRows().empty())
            selectComboRow(factions, factions->getList()->getRows().front()->getId());
    }

    // The category may have been removed since; then the first one stays shown.
    if (hadCurrent && mLayoutListsByCategory.count(current))
        showLayoutCategory(current);
    refreshFleetLists();
    mSpawnPanelDirty = false;
}

// Swaps the category's list into the center panel and makes the category current. A name without a
// list changes nothing.
void Editor::showLayoutCategory(const std::string& name)
{
    auto found = mLayoutListsByCategory.find(name);
    if (found == mLayoutListsByCategory.end())
        return;
    if (Panel* center = mGuiManager ? mGuiManager->getElement(kCenterPanel) : nullptr) {
        center->removeAllChildren(false);
        center->add(found->second, -1, true);
        center->invalidateLayout();
    }
    mCurrentLayoutCategory = mLayoutCategories.findCategory(name);
}

// Moves the category's layouts to the default category where their names are still free there,
// removes the category and deletes the layouts nobody holds any more. With A and B in it and
// another B in the default category, A moves and this B is left over.
void Editor::removeLayoutCategoryNamed(const std::string& name)
{
    ShipLayoutCategory* removed = mLayoutCategories.findCategory(name);
    if (!removed)
        return;
    const std::string defaultName = defaultLayoutCategoryName();
    if (name == defaultName) {
        // Every layout of it is "already in the default category": all of them would be destroyed.
        writeLog("Editor: the default layout category '" + name + "' cannot be removed", "log.txt");
        return;
    }
    ShipLayoutCategory* fallback = mLayoutCategories.getOrCreateCategory(defaultName);
    std::vector<SpaceshipLayout*> left;
    for (const auto& entry : removed->layouts) {
        SpaceshipLayout* layout = entry.second;
        if (!layout)
            continue;
        // Looks for the layout's own name, not the key it had in the removed category. Without a
        // default category every layout counts as left over.
        if (fallback && !fallback->layouts.count(wideToUtf8(layout->name)))
            LayoutCategoryEditing::addLayoutToCategory(layout, fallback, mGameData);
        else
            left.push_back(layout);
    }
    // Must come before the removal, since rebuildSpawnPanel reads the name of the current
    // category.
    if (mCurrentLayoutCategory == removed)
        mCurrentLayoutCategory = nullptr;
    mLayoutCategories.removeCategory(name, false);
    // The ones not moved go unless another category of the editor or a faction still holds them.
    std::sort(left.begin(), left.end());
    // One layout may stand under several keys; p, q, p is sorted to p, p, q and cut to p, q, so
    // nothing is deleted twice.
    left.erase(std::unique(left.begin(), left.end()), left.end());
    for (SpaceshipLayout* layout : left) {
        // Asked after the category is gone, so its own entries no longer count as holders.
        if (categoriesHold(mLayoutCategories, layout))
            continue;
        bool faction = false;
        if (mGameData)
            for (const auto& entry : mGameData->getFactions())
                faction = faction || (entry.second && categoriesHold(entry.second->layoutCategories, layout));
        if (faction)
            continue;
        // Cleared before the delete, or getLayoutToCreate could hand out a destroyed layout.
        if (mSpawnLayout == layout)
            mSpawnLayout = nullptr;
        delete layout;
    }
    // Rows carry plain pointers to categories and layouts, so they are made anew after the
    // removal.
    rebuildSpawnPanel();
}

// Takes the layout out of one category and deletes it once neither the editor's categories nor a
// faction's hold it. The layout may be gone on return, so the caller must not use the pointer
// afterwards.
void Editor::dropLayoutFromCategory(SpaceshipLayout* layout, ShipLayoutCategory* category)
{
    if (!layout || !category)
        return;
    // Every entry of it, whatever its key; for a faction's category the faction lets go too.
    LayoutCategoryEditing::removeLayoutFromCategory(layout, category, mGameData);
    // erase hands back the next entry; stepping on from an erased one would be undefined.
    for (auto it = category->layouts.begin(); it != category->layouts.end();)
        it = it->second == layout ? category->layouts.erase(it) : std::next(it);
    if (categoriesHold(mLayoutCategories, layout))
        return;
    if (mGameData)
        for (const auto& entry : mGameData->getFactions())
            if (entry.second && categoriesHold(entry.second->layoutCategories, layout))
                return;
    if (mSpawnLayout == layout)
        mSpawnLayout = nullptr;
    delete layout;
}

// Null when no category is current or its list does not exist.
List* Editor::currentLayoutList() const
{
    if (!mCurrentLayoutCategory)
        return nullptr;
    auto found = mLayoutListsByCategory.find(mCurrentLayoutCategory->name);
    return found == mLayoutListsByCategory.end() ? nullptr : found->second;
}

std::vector<SpaceshipLayout*> Editor::selectedLayouts() const
{
    std::vector<SpaceshipLayout*> layouts;
    List* list = currentLayoutList();
    if (!list)
        return layouts;
    // Walks the rows rather than the selection, so the layouts come in the order shown. The user
    // data is the layout pointer rebuildSpawnPanel gave the row.
    for (Panel* row : list->getRows())
        if (list->getSelectedRows().count(row))
            if (auto* listRow = dynamic_cast<ListRow*>(row))
                if (listRow->mUserData)
                    layouts.push_back(static_cast<SpaceshipLayout*>(listRow->mUserData));
    return layouts;
}

// Gives -1 when no row is selected or its name is not a usable number.
int32_t Editor::getSpawnFactionId() const
{
    ListRow* row = mGuiManager ? comboSelection(mGuiManager->getComboBox(kFactionCombo)) : nullptr;
    if (!row)
        return -1;
    const std::string& name = row->getId();
    if (name.empty() || name.size() > 10 || name.find_first_not_of("-0123456789") != std::string::npos)
        return -1;
    // The check above still lets through "-" and "2147483648"; stoi throws for both, the second
    // being one past the 32-bit maximum, and the answer is -1.
    try {
        return static_cast<int32_t>(std::stoi(name));
    } catch (...) {
        return -1;
    }
}

// Gives a layout only in creating mode, with one chosen and a faction selected that the game data
// knows.
SpaceshipLayout* Editor::getLayoutToCreate()
{
    if (!mSpawnLayout || !mCreatingMode || !mGameData)
        return nullptr;
    const int32_t id = getSpawnFactionId();
    return id >= 0 && mGameData->getFaction(id) ? mSpawnLayout : nullptr;
}

void Editor::registerCreatedShip(SpaceUnit* ship, bool keepCreatingMode)
{
    // Entered before the refresh below, so the fleet lists are built with the new ship known. A
    // null ship still refreshes them and sets the mode.
    if (ship)
        mSpaceships[ship->id] = ship;
    refreshFleetLists();
    mCreatingMode = keepCreatingMode;
    if (!mCreatingMode)
        untoggle(mGuiManager ? mGuiManager->getButton(kCreatingButton) : nullptr);
}

// The chosen layout stays in mSpawnLayout; getLayoutToCreate withholds it while the mode is off.
void Editor::leaveCreatingMode()
{
    mCreatingMode = false;
    untoggle(mGuiManager ? mGuiManager->getButton(kCreatingButton) : nullptr);
}

// Unlike leaveCreatingMode, this refreshes the fleet lists too, after the mode is off.
void Editor::leaveAddingMode()
{
    mAddingMode = false;
    untoggle(mGuiManager ? mGuiManager->getButton(kAddingButton) : nullptr);
    refreshFleetLists();
}
