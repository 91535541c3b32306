// The editor's command table after the menu's: the rows in dispatch order (exact names, one prefix row),
// the view and creation commands, the readers of the event's source element, and the waypoint-list helpers.
#include <cwctype>
#include <limits>

#include "editor/Editor.h"
#include "editor/GalaxyMapEditorController.h"
#include "editor/StarsystemEditorController.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/TextBox.h"
#include "scene/SceneController.h"
#include "screens/ScreenHost.h"

namespace {

// Element types of the toolkit.
const int TYPE_BUTTON = 3;
const int TYPE_LIST = 6;
const int TYPE_COMBO_BOX = 12;
const int TYPE_TEXT_BOX = 19;
// Starting bar of the search in chooseSpawnerFaction. Since an id has to be below the bar,
// factions with id 99 or higher are never picked.
const int32_t NO_SPAWNER_FACTION = 99;
const int32_t PLAYER_TYPE_PLAYER = 0;
// Compared with the whole part of a command before its first underscore, so this text must not
// contain an underscore itself.
const char* const LAYOUT_LIST_PREFIX = "LayoutManagement/LayoutList";

using Handler = void (*)(Editor&, ActionEvent&);

// Turns an Editor member function into a plain function of type Handler. The member is a template
// argument, so each use in the table is its own function and a row needs to store nothing but one
// pointer.
template <void (Editor::*operation)(ActionEvent&)>
void call(Editor& editor, ActionEvent& event)
{
    (editor.*operation)(event);
}

// Claims a command without acting on it. Because a row matches, dispatchCommand returns true and
// handleCommand does not go on to GuiControl::handleAction; deleting such a row would let that
// fallback run for the command.
void nothing(Editor&, ActionEvent&) {}

// ---- ships and fleets ----
void closeDialog(Editor& editor, ActionEvent& event) { editor.closeEditorDialog(event.mSource); }
// ---- end of ships and fleets ----

GalaxyMapEditorController* galaxyMapEditor()
{
    // Looked up anew on each call, because the current controller changes with the screen. The
    // result is null without a host, without a current controller, or while a different kind of
    // controller is shown, so callers have to test it.
    ScreenHost* host = ScreenHost::get();
    return host ? dynamic_cast<GalaxyMapEditorController*>(host->getCurrentController()) : nullptr;
}

// The three galaxy map modes are 0 for starsystems, 1 for starlanes and 2 for starsystem groups.
// Outside the galaxy map editor these commands are still claimed but change nothing.
void starsystems(Editor& editor, ActionEvent&) { editor.setGalaxyMapEditMode(0); }
void starlanes(Editor& editor, ActionEvent&) { editor.setGalaxyMapEditMode(1); }
void starsystemGroups(Editor& editor, ActionEvent&) { editor.setGalaxyMapEditMode(2); }

void planets(Editor& editor, ActionEvent&)
{
    // Any mode other than 2 also hides the spawn and fleet panels, so only the waypoint panel is
    // left to be put away here.
    editor.setStarsystemEditMode(0);
    if (editor.mWaypointPanel)
        editor.mWaypointPanel->setVisible(false, true);
}

void waypoints(Editor& editor, ActionEvent&)
{
    // The lists are refreshed before the panel is shown, so it does not appear with old rows.
    editor.refreshWaypointLists();
    if (editor.mWaypointPanel)
        editor.mWaypointPanel->setVisible(true, true);
    // Mode 1 makes setStarsystemEditMode hide the ship panels and drop the chosen spawn layout; it
    // does not touch the waypoint panel that was just shown.
    editor.setStarsystemEditMode(1);
}

void spaceships(Editor& editor, ActionEvent&)
{
    // Both panels get their content before they become visible.
    editor.rebuildSpawnPanel();
    editor.refreshFleetLists();
    if (editor.mSpawnPanel)
        editor.mSpawnPanel->setVisible(true, true);
    if (editor.mFleetPanel)
        editor.mFleetPanel->setVisible(true, true);
    // Has to be mode 2 here: with any other value setStarsystemEditMode would hide the two panels
    // shown just above.
    editor.setStarsystemEditMode(2);
    if (editor.mWaypointPanel)
        editor.mWaypointPanel->setVisible(false, true);
}

void spaceshipContextSave(Editor& editor, ActionEvent& event)
{
    // Applied first, while the context is still open; closing comes second and receives the same
    // event.
    editor.applySpaceshipContext(event);
    editor.closeSpaceshipContext(event);
}

void clearStarsystems(Editor&, ActionEvent&)
{
    // Acts on the controller directly instead of through an Editor method, and does nothing when
    // the galaxy map editor is not the current controller.
    if (GalaxyMapEditorController* controller = galaxyMapEditor())
        controller->clearSelectedStarsystems();
}

void createMarkerRequest(Editor& editor, ActionEvent& event)
{
    // Unlike the other creation commands, this one hides the contexts first, because it creates
    // nothing yet: it only opens the request for an alias, and the marker follows from the
    // cmd_marker_alias commands.
    editor.hideObjectContexts();
    editor.openMarkerAliasRequest(event);
}

void createFleetSpawner(Editor& editor, ActionEvent&)
{
    const int32_t faction = Editor::chooseSpawnerFaction(editor.mGameData);
    // A negative result means no faction qualifies. No spawner is created then, but the contexts
    // are closed all the same.
    if (faction >= 0)
        editor.createFleetSpawner(faction);
    editor.hideObjectContexts();
}

void createAsteroidField(Editor& editor, ActionEvent&)
{
    editor.createAsteroidField();
    editor.hideObjectContexts();
}

void createPlanet(Editor& editor, ActionEvent&)
{
    editor.createPlanet(false);
    editor.hideObjectContexts();
}

void createGasPlanet(Editor& editor, ActionEvent&)
{
    editor.createPlanet(true);
    editor.hideObjectContexts();
}

void createSpaceUnits(Editor& editor, ActionEvent&)
{
    editor.createSpaceUnits();
    editor.hideObjectContexts();
}

// One table entry. The handler is called without a null test, so a command that should do nothing
// needs the function nothing, not a null pointer.
struct Row {
    const char* command;
    Handler handler;
    // False unless a row says otherwise, which is why exact rows list only two values.
    bool prefix = false;
};

// In dispatch order; row 1 of the table is the menu, asked before these.
const Row kRows[] = {
    {"starsystems", starsystems},
    {"starlanes", starlanes},
    {"starsystemgroups", starsystemGroups},
    {"planets", planets},
    {"waypoints", waypoints},
    {"spaceships", spaceships},
    {"cmd_fleetSpawnFactionID", call<&Editor::setSpawnerFaction>},
    {"cmd_fleetSpawnStrength", call<&Editor::setSpawnerStrength>},
    {"cmd_fleetSpawnMaxStrengthPerShip", call<&Editor::setSpawnerMaxStrengthPerShip>},
    {"cmd_fleetSpawnAlias", call<&Editor::setSpawnerAlias>},
    {"cmd_fleetSpawnDestination", call<&Editor::setSpawnerDestination>},
    {"cmd_spawnIntervallType", call<&Editor::setSpawnerIntervalType>},
    {"cmd_strengthType", call<&Editor::setSpawnerStrengthType>},
    {"cmd_fleetSpawnStrengthFactionID", call<&Editor::setSpawnerStrengthFaction>},
    {"cmd_spawnIntervall", call<&Editor::setSpawnerInterval>},
    {"cmd_fleetSpawnShipLayout", call<&Editor::setSpawnerLayoutCategory>},
    {"NewLayoutCategory", call<&Editor::askNewLayoutCategory>},
    {"NewLayoutCategory/InsertName", call<&Editor::createLayoutCategory>},
    {"NewLayoutCategory/CategoryExists", call<&Editor::closeCategoryExists>},
    {"MoveLayoutIntoCategory", call<&Editor::moveLayoutsIntoCategory>},
    {"CopyLayoutIntoCategory", call<&Editor::copyLayoutsIntoCategory>},
    {"Editor/SpawnSpaceUnit/Selection/CategoryList/Remove", call<&Editor::askRemoveLayoutCategory>},
    {"NewLayoutCategory/RemoveCategory", call<&Editor::removeLayoutCategory>},
    {"LayoutManagerSaveLayouts", call<&Editor::saveLayoutCategories>},
    {"LayoutManagerDeleteSelectedLayouts", call<&Editor::askDeleteSelectedLayouts>},
    {"LayoutManagerDeleteSelectedLayoutsConfirm", call<&Editor::deleteSelectedLayouts>},
    {LAYOUT_LIST_PREFIX, call<&Editor::onLayoutListRow>, true},
    {"OpenShipEditor", call<&Editor::openShipDesigner>},
    {"Editor/SpawnSpaceUnit/Selection/CategoryList", call<&Editor::selectLayoutCategory>},
    {"OpenFleetManager", call<&Editor::openFleetManager>},
    {"FleetManagementShowSpaceship", nothing},
    {"Editor/FleetManagement/SpaceShips/List/Remove", call<&Editor::deleteUnplacedShip>},
    {"SpawnSpaceUnitLayoutList", call<&Editor::selectSpawnLayout>},
    {"SpawnSpaceUnitCreationMode", call<&Editor::setCreatingMode>},
    {"SpawnSpaceUnitAddingMode", call<&Editor::setAddingMode>},
    {"SpaceUnitContextPanel/Save", call<&Editor::saveSpaceUnitContext>},
    {"SpaceUnitContextPanel/Close", call<&Editor::closeSpaceUnitContext>},
    {"cmd_save_spaceship_context", spaceshipContextSave},
    {"cmd_close_spaceship_context", call<&Editor::closeSpaceshipContext>},
    {"cmd_create_wreck", call<&Editor::createWreck>},
    {"PlanetContextMenu/Create", call<&Editor::createPlanetContext>},
    {"cmd_planetcontext_factionchanged", call<&Editor::onPlanetContextFaction>},
    {"PlanetContextMenu/Cancel", call<&Editor::cancelPlanetContext>},
    {"cmd_planetcontext_setalias_name", call<&Editor::setPlanetAlias>},
    {"cmd_open_planetgement", call<&Editor::openPlanetManagement>},
    {"cmd_planet_alterthemood", call<&Editor::alterPlanetMood>},
    {"cmd_planet_changethescheme", call<&Editor::changePlanetScheme>},
    {"StarsystemContextPanel/Save", call<&Editor::saveStarsystemContext>},
    {"StarsystemContextPanel/Cancel", call<&Editor::cancelStarsystemContext>},
    {"cmd_StarsystemExplored", call<&Editor::setStarsystemsExplored>},
    {"cmd_StarsystemActive", call<&Editor::setStarsystemsActive>},
    {"StarsystemContextPanel/Clear", clearStarsystems},
    {"AddWaypointList", call<&Editor::addWaypointList>},
    {"WaypointListID", call<&Editor::addWaypointList>},
    {"RemoveWaypointList", call<&Editor::removeCurrentWaypointList>},
    {"RemoveWaypoint", nothing},
    {"WaypointsOrdered", call<&Editor::setWaypointsOrdered>},
    {"Editor/WaypointPanel/WaypointLists/List", call<&Editor::showWaypointListRow>},
    {"Editor/WaypointPanel/Waypoints/List", call<&Editor::selectWaypointRow>},
    {"cmd_waypointDown", call<&Editor::moveWaypointDown>},
    {"cmd_waypointUp", call<&Editor::moveWaypointUp>},
    {"AsteroidFieldAlias", call<&Editor::setAsteroidFieldAlias>},
    {"AsteroidFieldOre", call<&Editor::setAsteroidFieldOre>},
    {"AsteroidFieldBoronium", call<&Editor::setAsteroidFieldBoronium>},
    {"AsteroidFieldChoxid", call<&Editor::setAsteroidFieldChoxid>},
    {"cmd_open_factionpanels", call<&Editor::openFactionPanels>},
    {"cmd_close_factionpanels", call<&Editor::closeFactionPanels>},
    {"cmd_factions_select_playerfaction", call<&Editor::selectPlayerFaction>},
    {"cmd_add_faction", call<&Editor::addFaction>},
    {"cmd_remove_faction", call<&Editor::removeFaction>},
    {"cmd_faction_set_layoutcategory", call<&Editor::setFactionLayoutCategory>},
    {"cmd_factions_open_select_color", call<&Editor::openColourChooser>},
    {"cmd_factions_close_select_color", call<&Editor::closeColourChooser>},
    {"cmd_color_chooser_sec_selected", call<&Editor::setSecondaryColour>},
    {"cmd_factions_camera_get", call<&Editor::cameraToFactionView>},
    {"cmd_factions_camera_set", call<&Editor::storeFactionView>},
    {"cmd_create_marker", createMarkerRequest},
    {"cmd_create_fleetspawner", createFleetSpawner},
    {"cmd_create_asteroidfield", createAsteroidField},
    {"cmd_create_planet", createPlanet},
    {"cmd_create_gasplanet", createGasPlanet},
    {"cmd_create_spaceunit", createSpaceUnits},
    {"cmd_planetcontext_temperatur", nothing},
    {"cmd_planetcontext_water", nothing},
    {"cmd_planetcontext_vegetation", nothing},
    {"cmd_markerAlias", call<&Editor::renameSelectedMarker>},
    {"cmd_marker_alias", call<&Editor::createMarkerIfValid>},
    {"cmd_marker_alias_ok", call<&Editor::createMarker>},
    {"cmd_marker_alias_cancel", call<&Editor::hideMarkerAliasRequest>},
    {"cmd_color_chooser_prim_selected", call<&Editor::setPrimaryColour>},
    {"cmd_factions_select_race", call<&Editor::cycleFactionRace>},
    {"cmd_factions_edit_playername", call<&Editor::openPlayerNameEditor>},
    {"cmd_factions_close_edit_playername", call<&Editor::storePlayerName>},
    {"cmd_faction_techlevel_min", call<&Editor::setMinTechLevel>},
    {"cmd_faction_techlevel_max", call<&Editor::setMaxTechLevel>},
    {"cmd_skybox_selected", call<&Editor::selectSkybox>},
    {"dialog_box_remove_marker", call<&Editor::removeHoveredMarker>},
    {"cmd_StarlaneType", call<&Editor::setStarlaneType>},
    // ---- ships and fleets: the refusal dialog of the ship list, closed by its answer ----
    {"DeleteShipInScene", closeDialog},
    // ---- end of ships and fleets ----
};

bool matches(const Row& row, const std::string& command)
{
    if (!row.prefix)
        return command == row.command;
    // The part before the first "_" names the row; a command without "_" never takes it.
    const size_t underscore = command.find('_');
    // Despite the name, the part before the underscore must equal the row's text in full. In
    // "LayoutManagement/LayoutList_7" the underscore is at index 27, and the first 27 characters
    // are the row's text, so it matches; "LayoutManagement/LayoutListX_7" compares 28 characters
    // and fails.
    return underscore != std::string::npos && command.compare(0, underscore, row.command) == 0;
}

} // namespace

// Offers the event to the menu, then to the table, then to the GUI base class, and stops at the
// first of the first two that reports it as handled. A command known to the menu therefore never
// reaches a row of the same name.
void Editor::handleCommand(ActionEvent& event)
{
    if (handleMenuCommand(event))
        return;
    if (dispatchCommand(event))
        return;
    // Click actions of the GUI file still run for commands no row knows.
    GuiControl::handleAction(event);
}

// Gives the position a command has in the whole table, using the same test as dispatchCommand but
// running no handler. A command that only the menu knows yields 0, just like an unknown one.
int Editor::commandRow(const std::string& command)
{
    // Row 1 stands for the menu, so kRows starts at 2: "starsystems" gives 2, "starlanes" gives 3.
    // Inserting a row shifts the numbers of all rows after it.
    int number = 2;
    for (const Row& row : kRows) {
        if (matches(row, command))
            return number;
        ++number;
    }
    return 0;
}

// Runs the first matching row and no other, so with two rows for one command the later one would
// never be reached. True means a row matched, not that its handler changed anything.
bool Editor::dispatchCommand(ActionEvent& event)
{
    for (const Row& row : kRows)
        if (matches(row, event.mCommand)) {
            row.handler(*this, event);
            return true;
        }
    return false;
}

// ---- sources ----

TextBox* Editor::asTextBox(VardaneContainer* element)
{
    // The reported type and the C++ class must both fit. The cast alone would also accept a
    // subclass that reports a different element type. A null element gives null, so callers can
    // pass an event's source unchecked.
    return element && element->getElementType() == TYPE_TEXT_BOX ? dynamic_cast<TextBox*>(element) : nullptr;
}

ComboBox* Editor::asComboBox(VardaneContainer* element)
{
    return element && element->getElementType() == TYPE_COMBO_BOX ? dynamic_cast<ComboBox*>(element) : nullptr;
}

Button* Editor::asButton(VardaneContainer* element)
{
    return element && element->getElementType() == TYPE_BUTTON ? dynamic_cast<Button*>(element) : nullptr;
}

List* Editor::asList(VardaneContainer* element)
{
    return element && element->getElementType() == TYPE_LIST ? dynamic_cast<List*>(element) : nullptr;
}

// Reads a leading whole number: leading white space and one sign are skipped, and text after the
// digits is ignored. "  -5" gives -5 and "12abc" gives 12, while an empty box, "-" or "--5" gives
// no value, as does a source that is not a text box.
std::optional<int32_t> Editor::textBoxNumber(VardaneContainer* source)
{
    TextBox* box = asTextBox(source);
    if (!box)
        return std::nullopt;
    const std::wstring text = box->getText();
    size_t at = 0;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    // Remembers where the digits should begin, so that a bare sign can be told apart from the
    // number 0 after the loop.
    const size_t digits = at;
    int64_t value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // The 64-bit value cannot overflow: it is at most 2147483648 before each step, so the next
        // step stays below 21474836490. The limit is one above the int32 maximum because the sign
        // is applied later, and "-2147483648" has to get through.
        value = value * 10 + (text[at] - L'0');
        // Past 32 bits the number is refused, however many digits follow.
        if (value > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    if (at == digits)
        return std::nullopt;
    if (negative)
        value = -value;
    // Catches the one value the loop lets through too generously: 2147483648 without a minus sign.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// An empty text box returns an empty string, whereas no value means that the source is not a text
// box.
std::optional<std::wstring> Editor::sourceText(VardaneContainer* source)
{
    TextBox* box = asTextBox(source);
    if (!box)
        return std::nullopt;
    return box->getText();
}

std::optional<int32_t> Editor::comboValue(VardaneContainer* source) const
{
    // A source that is not a combo box reaches comboSelection as null, so that method has to
    // accept null and answer with no row.
    ListRow* row = comboSelection(asComboBox(source));
    if (!row)
        return std::nullopt;
    return row->mValue;
}

std::optional<std::string> Editor::comboName(VardaneContainer* source) const
{
    ListRow* row = comboSelection(asComboBox(source));
    if (!row)
        return std::nullopt;
    return row->getId();
}

// Keeps "not toggled" (false) apart from "not a button" (no value); test for a value before using
// the result.
std::optional<bool> Editor::buttonState(VardaneContainer* source)
{
    Button* button = asButton(source);
    if (!button)
        return std::nullopt;
    return button->isToggled();
}

// ---- view and creation commands ----

void Editor::setGalaxyMapEditMode(int mode)
{
    if (GalaxyMapEditorController* controller = galaxyMapEditor())
        controller->setEditMode(mode);
}

void Editor::setStarsystemEditMode(int mode)
{
    // Without a current controller the call ends before anything changes: the stored mode, the
    // panels and the spawn layout stay as they were.
    ScreenHost* host = ScreenHost::get();
    if (!host || !host->getCurrentController())
        return;
    // Stored even when no star system editor is present; the controller is told only if there is
    // one.
    mStarsystemEditMode = mode;
    if (mStarsystemEditorController)
        mStarsystemEditorController->setEditMode(mode);
    // Outside the ship mode the spawn and fleet panels are put away with the layout chosen for spawning.
    if (mode != 2) {
        hideShipPanels();
        mSpawnLayout = nullptr;
    }
}

void Editor::hideShipPanels()
{
    // Without the hidden event: the panels' own hide handlers would rebuild what is being put away.
    if (mSpawnPanel)
        mSpawnPanel->setVisible(false, false);
    if (mFleetPanel)
        mFleetPanel->setVisible(false, false);
    mSpawnLayout = nullptr;
}

// Picks the computer faction with the lowest id below 99, or a player faction if there is no such
// computer faction. Returns -1 without game data or when no faction qualifies.
int32_t Editor::chooseSpawnerFaction(const GameData* data)
{
    if (!data)
        return -1;
    int32_t best = NO_SPAWNER_FACTION;
    int32_t chosen = -1;
    for (const auto& entry : data->getFactions()) {
        const Faction* faction = entry.second;
        // Skips empty entries and ids that are not below the bar, which after the first computer
        // faction is the lowest computer id so far.
        if (!faction || faction->id >= best)
            continue;
        if (faction->playerType != PLAYER_TYPE_PLAYER) {
            // Lowering the bar makes the result independent of the iteration order among computer
            // factions. With player 0, then computer 3, then computer 2, the choice goes 0, 3, 2.
            // With players only, the bar stays at 99 and the last one visited wins.
            best = faction->id;
            chosen = faction->id;
        } else if (best == NO_SPAWNER_FACTION) {
            // A player faction is taken only while no computer faction is, and it does not lower the bar.
            chosen = faction->id;
        }
    }
    return chosen;
}

// Names act as keys, as removal goes by name too, so a name already in use leaves the existing
// list untouched and adds no second one.
void Editor::createWaypointList(WaypointLists& lists, const std::string& name)
{
    if (lists.findList(name))
        return;
    // Filled in completely before it is added. The raw pointer is handed to the lists and not kept
    // or deleted here.
    auto* list = new WaypointList();
    list->name = name;
    list->ordered = false;
    lists.addList(list);
}

void Editor::removeWaypointList(WaypointLists& lists, const std::string& name) { lists.removeList(name); }

// The star-system editor acts while it shows a star system; without it the commands change nothing.
void Editor::createFleetSpawner(int32_t factionId)
{
    // The id is passed on unchecked; the createFleetSpawner command has already filtered out
    // negative ids.
    if (mStarsystemEditorController)
        mStarsystemEditorController->createFleetSpawner(factionId);
}

void Editor::createAsteroidField()
{
    if (mStarsystemEditorController)
        mStarsystemEditorController->createAsteroidField();
}

void Editor::createPlanet(bool gas)
{
    if (mStarsystemEditorController)
        mStarsystemEditorController->createPlanet(gas);
}

void Editor::createSpaceUnits()
{
    if (mStarsystemEditorController)
        mStarsystemEditorController->createSpaceUnits();
}
