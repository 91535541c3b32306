// The editor's waypoint list panel: the galaxy's lists in their table's order, the waypoints of the current
// list, the typed name that adds or removes a list, the ordered toggle and the moves up and down.
#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/TextBox.h"

namespace {
// Keeps three things in step: the chosen list's name, the chosen waypoint's index and the rows on
// screen. Commands change the galaxy's data or those two members, then call refreshWaypointLists
// when the set of lists may have changed, or showWaypointList when just the contents may have. The
// list is stored by name and looked up again for each use, so a removed list turns into a null
// lookup instead of a stale pointer. An index of -1 means that no waypoint is chosen.
const char* const LISTS = "Editor/WaypointPanel/WaypointLists/List";
const char* const WAYPOINTS = "Editor/WaypointPanel/Waypoints/List";
const char* const ORDERED = "Editor/WaypointPanel/WaypointsOrdered";
const char* const LIST_NAME = "Editor/WaypointPanel/WaypointListID";

// Null when there is no game data or no galaxy yet, so callers need a single check for both.
WaypointLists* listsOf(GameData* data)
{
    GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    return galaxy ? &galaxy->getWaypointLists() : nullptr;
}

// The row at the position, or null.
Panel* rowAt(List* list, int index)
{
    // The sign is tested before the cast, so -1 for "nothing chosen" gives null and never becomes
    // a huge unsigned index.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->getRows().size())
        return nullptr;
    return list->getRows()[static_cast<size_t>(index)];
}
} // namespace

void Editor::clearWaypointPanel()
{
    if (!mGuiManager)
        return;
    for (const char* name : {LISTS, WAYPOINTS})
        if (List* list = mGuiManager->getList(name))
            list->clear();
}

// Rebuilds both lists from the data. The chosen row is found again by name, because clearing has
// thrown the old rows away.
void Editor::refreshWaypointLists()
{
    clearWaypointPanel();
    List* rows = mGuiManager ? mGuiManager->getList(LISTS) : nullptr;
    WaypointLists* lists = listsOf(mGameData);
    if (rows) {
        rows->highlightElements = true;
        if (lists)
            for (const auto& entry : lists->getLists()) {
                // Names are the designer's own words: shown as typed.
                ListRow* row = rows->addItem(entry.first, entry.first, -1, nullptr, true);
                if (row && entry.first == mCurrentWaypointList)
                    rows->selectItem(row);
            }
    }
    // Runs even when no list is chosen or the name no longer exists: that is what disables the
    // ordered toggle.
    showWaypointList(mCurrentWaypointList);
}

WaypointList* Editor::getCurrentWaypointList() const
{
    WaypointLists* lists = listsOf(mGameData);
    return lists && !mCurrentWaypointList.empty() ? lists->findList(mCurrentWaypointList) : nullptr;
}

// Makes the name current before anything is drawn, since the lookup below reads the member.
// Without a GUI the choice is still remembered.
void Editor::showWaypointList(const std::string& name)
{
    mCurrentWaypointList = name;
    if (!mGuiManager)
        return;
    List* rows = mGuiManager->getList(WAYPOINTS);
    if (rows) {
        rows->highlightElements = true;
        rows->clear();
    }
    Button* ordered = mGuiManager->getButton(ORDERED);
    WaypointList* list = getCurrentWaypointList();
    if (!list) {
        // The toggle keeps its state while there is no list to show.
        if (ordered)
            ordered->setEnabled(false);
        return;
    }
    if (List* lists = mGuiManager->getList(LISTS))
        if (Panel* row = lists->findItem(name))
            lists->selectItem(row);
    if (rows) {
        int index = 0;
        for (const Waypoint* waypoint : list->getWaypoints()) {
            // The index is part of the text, so two stops at the same star system still give
            // different rows.
            const std::string text =
                "Waypoint " + std::to_string(index) + ", StarsystemID: " + std::to_string(waypoint->starsystemID);
            rows->addItem(text, text, index, nullptr);
            ++index;
        }
        // An index beyond the end of a shorter list finds no row and leaves the new rows
        // unselected.
        if (Panel* row = rowAt(rows, mSelectedWaypointIndex))
            rows->selectItem(row);
    }
    if (ordered) {
        ordered->setEnabled(true);
        // A toggle can only be flipped, so it is touched just when it differs from the list's
        // flag.
        if (ordered->isToggled() != list->ordered)
            ordered->toggle(false);
    }
}

std::string Editor::getWaypointListIdText() const
{
    TextBox* box = mGuiManager ? mGuiManager->getTextBox(LIST_NAME) : nullptr;
    return box ? wideToUtf8(box->getText()) : std::string();
}

void Editor::selectWaypoint(int index)
{
    mSelectedWaypointIndex = index;
    List* rows = mGuiManager ? mGuiManager->getList(WAYPOINTS) : nullptr;
    if (Panel* row = rowAt(rows, index))
        rows->selectItem(row);
}

// ---- commands ----

void Editor::addWaypointList(ActionEvent&)
{
    // Dropped before the checks, so a refused name also ends the waypoint selection.
    mSelectedWaypointIndex = -1;
    WaypointLists* lists = listsOf(mGameData);
    const std::string name = getWaypointListIdText();
    if (!lists || name.empty() || lists->findList(name))
        return;
    // The limit counts UTF-8 bytes, not letters: a name with accented letters reaches it sooner.
    if (name.size() > MAX_WAYPOINT_LIST_NAME) {
        writeLog("Editor: waypoint list name longer than " + std::to_string(MAX_WAYPOINT_LIST_NAME) +
                     " bytes refused",
                 "log.txt");
        return;
    }
    createWaypointList(*lists, name);
    // Must be set before the refresh, which selects the row whose name matches it.
    mCurrentWaypointList = name;
    refreshWaypointLists();
    // The focused box holds the pointer: let go, so the next click places a waypoint.
    if (TextBox* box = mGuiManager ? mGuiManager->getTextBox(LIST_NAME) : nullptr)
        box->setFocus(false);
}

void Editor::removeCurrentWaypointList(ActionEvent&)
{
    mSelectedWaypointIndex = -1;
    // The typed name, not the chosen row, names the list that goes.
    if (WaypointLists* lists = listsOf(mGameData))
        removeWaypointList(*lists, getWaypointListIdText());
    // The current name is left as it was. If another list was typed, the shown one stays; if the
    // shown one went, its lookup fails and the panel empties.
    refreshWaypointLists();
}

void Editor::setWaypointsOrdered(ActionEvent& event)
{
    WaypointList* list = getCurrentWaypointList();
    const std::optional<bool> state = buttonState(event.mSource);
    // Without a readable button state the list keeps its flag.
    if (list && state)
        list->ordered = *state;
}

void Editor::showWaypointListRow(ActionEvent& event)
{
    // An index belongs to one list, so it must not carry over to the next.
    mSelectedWaypointIndex = -1;
    showWaypointList(event.mText);
}

void Editor::selectWaypointRow(ActionEvent& event) { selectWaypoint(event.mValue); }

namespace {

// Swaps the waypoint at the index with its neighbour; false when either is missing.
bool swapWithNext(WaypointList& list, int index)
{
    const std::vector<Waypoint*>& points = list.getWaypoints();
    // With three waypoints, index 1 swaps 1 and 2, while index 2 has no neighbour and gives false.
    if (index < 0 || static_cast<size_t>(index) + 1 >= points.size())
        return false;
    list.swapWaypoints(static_cast<size_t>(index), static_cast<size_t>(index) + 1);
    return true;
}

} // namespace

void Editor::moveWaypointDown(ActionEvent&)
{
    WaypointList* list = getCurrentWaypointList();
    if (!list || mSelectedWaypointIndex < 0 || static_cast<size_t>(mSelectedWaypointIndex) >= list->getWaypoints().size())
        return;
    // A last waypoint stays where it is, and so does the selection.
    if (swapWithNext(*list, mSelectedWaypointIndex))
        ++mSelectedWaypointIndex;
    // The scene's waypoint panels are rebuilt from the new order before the list rows are.
    if (StarsystemEditorPanel* plates = mStarsystemEditorController ? mStarsystemEditorController->getScenePanel() : nullptr)
        plates->rebuildWaypointPanels();
    showWaypointList(mCurrentWaypointList);
}

void Editor::moveWaypointUp(ActionEvent&)
{
    WaypointList* list = getCurrentWaypointList();
    if (!list || mSelectedWaypointIndex <= 0 || static_cast<size_t>(mSelectedWaypointIndex) >= list->getWaypoints().size())
        return;
    // Moving up is the same swap seen from the waypoint above: index 2 becomes 1, then 1 and 2
    // change places. The guard has already ruled out index 0, so the swap finds both.
    --mSelectedWaypointIndex;
    swapWithNext(*list, mSelectedWaypointIndex);
    if (StarsystemEditorPanel* plates = mStarsystemEditorController ? mStarsystemEditorController->getScenePanel() : nullptr)
        plates->rebuildWaypointPanels();
    showWaypointList(mCurrentWaypointList);
}
