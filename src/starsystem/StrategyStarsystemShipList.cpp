// The star-system screen's ship list: fleets opening into their groups and groups into their ships, then
// the local faction's ships and structures in the system that belong to no fleet. The list is built on show
// and at the half-second tick after a change was asked for; between builds the tick only takes out the rows
// of ships that have left the system.
#include "starsystem/StrategyStarsystemGui.h"

#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "scene/ObjectMessage.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/FleetManagerControl.h"
#include "screens/ShipListPanel.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "starsystem/Scene3D.h"

// Keeps the ship list as a projection of a few sets: openFleets and openGroups decide which
// branches are unfolded, listSelectedShips and markedShips how ship rows look. buildShipList
// throws every row away and creates the list anew from those sets, so a state that must survive a
// rebuild has to live in them and not in a row. Row and button commands arrive in
// handleShipListAction, which changes the sets and raises rebuildShipList instead of touching rows
// while one of them may still be sending its event. updateShipList later consumes that flag.
// shipPanels maps unit ids to the ship rows on show, and only these are pruned between builds.
std::wstring capName(const std::wstring& name);

namespace {

const Ogre::ColourValue kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);
// Select and deselect carry a unit id, kChannelFleet a fleet id, and kChannelGroup a fleet id
// followed by a group id.
const int32_t kChannelSelect = 5, kChannelDeselect = 6, kChannelFleet = 7, kChannelGroup = 8;

bool listedKind(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// Null for a unit that is no Spaceship, has no group, or whose group has no fleet; buildShipList
// gives each of these a row of its own at the end of the list.
const SpaceshipFleet* fleetOf(const SpaceUnit* unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    return ship && ship->group ? ship->group->fleet : nullptr;
}

} // namespace

// Creates the manager on the first call that finds a local faction and keeps it from then on.
// Until then the result is null, so every caller here tests it.
Fleetmanager* StrategyStarsystemGui::fleets()
{
    if (!fleetManager && localFaction)
        fleetManager = std::make_unique<Fleetmanager>(localFaction);
    return fleetManager.get();
}

// Fills out with the units that may have a ship row, keyed by unit id. Without a faction or a
// system the map comes back empty, which makes updateShipList take out all the ship rows.
void StrategyStarsystemGui::collectOwnShips(std::map<int32_t, SpaceUnit*>& out) const
{
    out.clear();
    if (!localFaction || !starsystem)
        return;
    localFaction->getSpaceUnitsInStarsystem(starsystem->id, out);
    // erase returns the iterator after the removed entry, so the loop steps forward by exactly one
    // entry either way. Null units go out here, and the callers can use the values without a test.
    for (auto it = out.begin(); it != out.end();)
        it = it->second && listedKind(it->second->unitType) ? std::next(it) : out.erase(it);
}

void StrategyStarsystemGui::enableListButtons(bool enabled)
{
    for (const char* name : {OPEN_ALL_BUTTON, CLOSE_ALL_BUTTON}) {
        auto* button = mGuiManager ? dynamic_cast<Button*>(mGuiManager->getElement(name)) : nullptr;
        // A button already in the wanted state is left alone, so repeated builds do not set its
        // state and colour again.
        if (!button || button->isEnabled() == enabled)
            continue;
        button->setEnabled(enabled);
        button->setColour(enabled ? kWhite : kGrey, true);
    }
}

// Creates one row and hooks it up to both listeners. The ids that do not apply to the kind are
// passed as -1: a fleet row has only a fleet id, a single ship only a unit id.
ShipListPanel* StrategyStarsystemGui::addShipRow(const std::string& name, int kind, const std::wstring& text,
                                                 bool opened, bool last, int32_t fleetId, int32_t groupId,
                                                 int32_t unitId)
{
    auto* row = new ShipListPanel(name, name, kind, opened, last);
    row->mFleetId = fleetId;
    row->mGroupId = groupId;
    row->mShipId = unitId;
    if (TextArea* caption = row->getCaption())
        caption->setText(capName(text));
    row->addActionListener(this);
    row->addGuiElementListener(&rowHoverPart);
    const Panel::IntPair paneSize = shipListPane->getSize();
    // The row takes the pane's width and keeps its own height. While the pane has no width yet,
    // the row stays at the size it was made with.
    if (paneSize.first > 0)
        row->setSize(paneSize.first, row->getSize().second);
    shipListPane->add(row, row->layoutConstraint, true);
    return row;
}

void StrategyStarsystemGui::layoutShipList()
{
    if (!shipListPane)
        return;
    shipListPane->invalidateLayout();
    // Only the nearest enclosing ScrollPane is laid out; without one, the pane is merely marked as
    // invalid.
    for (VardaneContainer* up = shipListPane->getParent(); up; up = up->getParent())
        if (auto* pane = dynamic_cast<ScrollPane*>(up)) {
            pane->layout();
            break;
        }
}

void StrategyStarsystemGui::buildShipList()
{
    ++shipListBuilds;
    // Cleared before the rows go, so that the map does not keep pointers to rows of the old list.
    shipPanels.clear();
    if (!shipListPane)
        return;
    shipListPane->removeAllChildren(true);
    std::map<int32_t, SpaceUnit*> own;
    collectOwnShips(own);
    std::map<std::wstring, SpaceshipFleet*> all;
    if (Fleetmanager* manager = fleets())
        manager->getFleets(all);
    // The two buttons depend on fleets alone: with nothing but single ships in the system there is
    // no branch to open or close, and both turn grey.
    enableListButtons(!all.empty());
    for (const auto& fleetEntry : all) {
        SpaceshipFleet* fleet = fleetEntry.second;
        if (!fleet)
            continue;
        const bool fleetOpen = openFleets.count(fleet->id) != 0;
        // The id makes the panel name, so two fleets with the same title still get different
        // names: fleet 7 becomes "fleetPanel/7".
        addShipRow("fleetPanel/" + std::to_string(fleet->id), ShipListPanel::FLEET, fleet->name, fleetOpen, false,
                   fleet->id, -1, -1);
        if (!fleetOpen)
            continue;
        std::map<std::wstring, SpaceshipGroup*> groups;
        fleet->getGroups(groups);
        size_t groupIndex = 0;
        for (const auto& groupEntry : groups) {
            SpaceshipGroup* group = groupEntry.second;
            // Counted from 1 and before the null test, so it can be compared with the map's size:
            // of three groups the third has index 3 and is drawn as the end of its branch.
            ++groupIndex;
            if (!group)
                continue;
            const bool groupOpen = openGroups[fleet->id].count(group->id) != 0;
            addShipRow("groupPanel/" + std::to_string(group->id), ShipListPanel::GROUP, group->name, groupOpen,
                       groupIndex == groups.size(), fleet->id, group->id, -1);
            if (!groupOpen)
                continue;
            // Members elsewhere have no row here: the tick would take it out again.
            std::vector<Spaceship*> ships;
            for (Spaceship* ship : group->getShips())
                if (ship && own.count(ship->id))
                    ships.push_back(ship);
            // The end of the branch is taken from the filtered list, not from the group. If a
            // group has ships 4, 9 and 12 and 12 is in another system, the row of 9 is marked as
            // last.
            for (size_t i = 0; i < ships.size(); ++i) {
                Spaceship* ship = ships[i];
                ShipListPanel* row = addShipRow("groupShipPanel/" + std::to_string(ship->id), ShipListPanel::GROUP_SHIP,
                                                ship->getDisplayName(), false, i + 1 == ships.size(), fleet->id,
                                                group->id, ship->id);
                // The row is new and knows nothing of earlier warnings, so the mark is put back
                // from markedShips.
                if (markedShips.count(ship->id))
                    row->setWarning(true);
                shipPanels[ship->id] = row;
            }
        }
    }
    for (const auto& entry : own) {
        // Units in a fleet are skipped even when their fleet or group is closed; otherwise closing
        // a branch would move its ships down here.
        if (fleetOf(entry.second))
            continue;
        // For a single ship the opened argument carries the selection, which is how a selected row
        // stays selected through a rebuild.
        ShipListPanel* row = addShipRow("singleShipPanel/" + std::to_string(entry.first), ShipListPanel::SINGLE_SHIP,
                                        entry.second->getDisplayName(), listSelectedShips.count(entry.first) != 0,
                                        false, -1, -1, entry.first);
        if (markedShips.count(entry.first))
            row->setWarning(true);
        shipPanels[entry.first] = row;
    }
    layoutShipList();
}

void StrategyStarsystemGui::updateShipList()
{
    // The flag is lowered before the build, so a request raised during it is kept for the next
    // tick. A fresh list needs no pruning, hence the return.
    if (rebuildShipList) {
        rebuildShipList = false;
        buildShipList();
        return;
    }
    if (shipPanels.empty())
        return;
    std::map<int32_t, SpaceUnit*> own;
    collectOwnShips(own);
    bool removed = false;
    // Walks the rows and not the ships, so a ship that has just arrived gets its row only with the
    // next build.
    for (auto it = shipPanels.begin(); it != shipPanels.end();) {
        if (own.count(it->first)) {
            ++it;
            continue;
        }
        ShipListPanel* row = it->second;
        // With the last row of a branch gone, the row before it would still be drawn as if more
        // followed. Removing the row cannot correct that, so the next tick rebuilds.
        if (row->getKind() == ShipListPanel::GROUP_SHIP && row->isLastInBranch())
            rebuildShipList = true;
        if (VardaneContainer* parent = row->getParent())
            parent->removeChild(row, true);
        else
            delete row;
        it = shipPanels.erase(it);
        removed = true;
    }
    if (removed)
        layoutShipList();
}

bool StrategyStarsystemGui::RowHoverPart::elementEntered(GuiElementEvent& event)
{
    if (auto* row = dynamic_cast<ShipListPanel*>(event.source))
        owner.onRowEntered(*row, event.input);
    return false;
}

void StrategyStarsystemGui::onRowEntered(ShipListPanel& entered, GameMessage* input)
{
    if (!shipListPane || !input)
        return;
    // One hover look at a time: the rows the pointer left without their own exit get it now.
    for (VardaneContainer* child : shipListPane->getChildren()) {
        auto* row = dynamic_cast<ShipListPanel*>(child);
        if (row && row != &entered)
            row->mouseExited(*input);
    }
}

void StrategyStarsystemGui::onRowSelected(ShipListPanel& row, bool selected)
{
    // Fleet and group rows change what is unfolded and need a rebuild. Ship rows change no
    // structure, so they only pass the selection on.
    switch (row.getKind()) {
    case ShipListPanel::SINGLE_SHIP:
        if (selected)
            listSelectedShips.insert(row.mShipId);
        else
            listSelectedShips.erase(row.mShipId);
        sendObject(selected ? kChannelSelect : kChannelDeselect, row.mShipId);
        break;
    case ShipListPanel::FLEET:
        if (selected) {
            openFleets.insert(row.mFleetId);
        } else {
            openFleets.erase(row.mFleetId);
            // Closing a fleet also forgets its open groups, so it reopens with all of them closed.
            openGroups[row.mFleetId].clear();
        }
        rebuildShipList = true;
        break;
    case ShipListPanel::GROUP:
        if (selected)
            openGroups[row.mFleetId].insert(row.mGroupId);
        else
            openGroups[row.mFleetId].erase(row.mGroupId);
        rebuildShipList = true;
        break;
    case ShipListPanel::GROUP_SHIP:
        // Not entered in listSelectedShips: the create-fleet command works on single rows, and a
        // rebuild shows group ships unselected.
        sendObject(selected ? kChannelSelect : kChannelDeselect, row.mShipId);
        break;
    default:
        break;
    }
}

// Returns true for each command it knows, even if the row is missing and nothing happens. Commands
// without the prefix, and unknown ones with it, return false.
bool StrategyStarsystemGui::handleShipListAction(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    if (command.rfind("cmd_shiplist_", 0) != 0)
        return false;
    // Null when the source is not a row, such as a button; the commands that need a row test it.
    auto* row = dynamic_cast<ShipListPanel*>(event.mSource);
    if (command == "cmd_shiplist_openall") {
        // Starting from empty sets also drops the ids of fleets that no longer exist.
        openFleets.clear();
        openGroups.clear();
        std::map<std::wstring, SpaceshipFleet*> all;
        if (Fleetmanager* manager = fleets())
            manager->getFleets(all);
        for (const auto& entry : all) {
            if (!entry.second)
                continue;
            openFleets.insert(entry.second->id);
            std::set<int32_t>& groups = openGroups[entry.second->id];
            // The keys of the fleet's group map are stored, while buildShipList looks up
            // group->id, so key and id have to agree for a group to open.
            for (const auto& group : entry.second->groups)
                groups.insert(group.first);
        }
        rebuildShipList = true;
    } else if (command == "cmd_shiplist_closeall") {
        openFleets.clear();
        openGroups.clear();
        rebuildShipList = true;
    } else if (command == "cmd_shiplist_create_fleet") {
        std::vector<Spaceship*> ships;
        GameData* data = gameData();
        // The selection holds ids, not pointers. An id that no longer leads to a Spaceship is
        // passed over, and the selection is emptied afterwards in any case.
        for (int32_t id : listSelectedShips)
            if (auto* ship = data ? dynamic_cast<Spaceship*>(data->getSpaceUnit(id)) : nullptr)
                ships.push_back(ship);
        if (Fleetmanager* manager = fleets())
            manager->assignShipsToGroups(ships);
        listSelectedShips.clear();
        rebuildShipList = true;
    } else if (command == "cmd_shiplist_del_fleet") {
        // The fleet comes from the event's value and not from the row, so this command also works
        // when the source is no row.
        const int32_t fleetId = event.mValue;
        openFleets.erase(fleetId);
        openGroups.erase(fleetId);
        if (Fleetmanager* manager = fleets())
            manager->removeFleet(fleetId);
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        auto* fleetScreen = screens ? dynamic_cast<FleetManagerControl*>(screens->getScreen("FleetManager")) : nullptr;
        if (fleetScreen && fleetScreen->isActive()) {
            const SpaceshipFleet* shown = fleetScreen->getSelectedFleet();
            if (!shown || shown->id == fleetId)
                fleetScreen->buildGroupList(nullptr);
            fleetScreen->refreshLists();
        }
        rebuildShipList = true;
    } else if (command == "cmd_shiplist_panel_selected" || command == "cmd_shiplist_panel_deselected") {
        if (row)
            onRowSelected(*row, command == "cmd_shiplist_panel_selected");
    } else if (command == "cmd_shiplist_fleetpanel_right_click") {
        if (row)
            sendObject(kChannelFleet, row->mFleetId);
    } else if (command == "cmd_shiplist_grouppanel_right_click") {
        if (row)
            sendObject(kChannelGroup, row->mFleetId, row->mGroupId);
    } else if (command == "cmd_shiplist_shippanel_right_click" || command == "cmd_shiplist_shippanel_double_click" ||
               command == "cmd_shiplist_groupshippanel_double_click") {
        if (row)
            focusUnit(row->mShipId);
    } else {
        return false;
    }
    return true;
}
