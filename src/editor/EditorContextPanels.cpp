// The editor's context panels of single objects: spaceships, other units, star systems, star lanes, asteroid
// fields, fleet spawners and markers, the panel over empty space, and the commands those panels fire. The
// spaceship, unit and star-system panels write on their save command; the others write each field at once.
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "editor/Editor.h"
#include "editor/GalaxyMapEditorController.h"
#include "editor/GalaxyMapEditorPanel.h"
#include "editor/StarsystemEditorController.h"
#include "editor/StarsystemEditorPanel.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/SaturatingTruncate.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/StarlaneType.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "screens/ScreenHost.h"
#include "ships/Spaceship.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/Scene3D.h"

namespace {

// The fill and show helpers below skip a name that finds no element, so a path that matches
// nothing shows up as an unfilled or unchanged field and not as an error.
const char* const SHIP_PANEL = "SpaceshipContextPanel";
const char* const SHIP_FACTION = "SpaceshipContextPanel/FactionId/ComboBox";
const char* const SHIP_ID = "SpaceshipContextPanel/SpaceUnitID/Id";
const char* const SHIP_NAME = "SpaceshipContextPanel/ShipName/TextBox";
const char* const SHIP_ALIAS = "SpaceshipContextPanel/SpaceUnitAlias/TextBox";
const char* const SHIP_HITPOINTS = "SpaceshipContextPanel/Hitpoints/Slider";
const char* const SHIP_HITPOINTS_VALUE = "SpaceshipContextPanel/Hitpoints/Value";
const char* const UNIT_PANEL = "SpaceUnitContextPanel";
const char* const UNIT_ID = "SpaceUnitContextPanel/SpaceUnitID/Id";
const char* const UNIT_ALIAS = "SpaceUnitContextPanel/SpaceUnitAlias/TextBox";
const char* const SYSTEM_PANEL = "StarsystemContextPanel";
const char* const SYSTEM_ID = "StarsystemContextPanel/StarsystemID/ID";
const char* const SYSTEM_NAME = "StarsystemContextPanel/StarsystemName/TextBox";
const char* const SYSTEM_ALIAS = "StarsystemContextPanel/StarsystemAlias/TextBox";
const char* const SYSTEM_HOME = "StarsystemContextPanel/StarsystemHomeSystem/TextBox";
const char* const SYSTEM_ACTIVE = "StarsystemContextPanel/Buttons/Active";
const char* const SYSTEM_EXPLORED = "StarsystemContextPanel/Buttons/Explored";
const char* const LANE_PANEL = "StarlaneContextPanel";
const char* const LANE_ID = "StarlaneContextPanel/ID/ID";
const char* const LANE_TYPE = "StarlaneContextPanel/Type/ComboBox";
const char* const EMPTY_PANEL = "NoObjectContextPanel";
const char* const FIELD_PANEL = "AsteroidFieldContextPanel";
const char* const FIELD_ALIAS = "AsteroidFieldContextPanel/AsteroidFieldAlias/TextBox";
// Indexed by resource type 0 to 2: openAsteroidFieldContext casts its loop index to ResourceType,
// and the ore, boronium and choxid setters pass 0, 1 and 2. The order here has to match theirs.
const char* const FIELD_TOTALS[] = {"AsteroidFieldContextPanel/Ore/TextBox",
                                    "AsteroidFieldContextPanel/Boronium/TextBox",
                                    "AsteroidFieldContextPanel/Choxid/TextBox"};
// Some elements of this panel are looked up with a leading Editor/ and others without it. The
// strings have to equal the elements' ids, so they cannot be made uniform here alone.
const char* const SPAWN_PANEL = "Editor/FleetSpawnContextPanel";
const char* const SPAWN_ALIAS = "Editor/FleetSpawnContextPanel/FleetSpawnAlias/TextBox";
const char* const SPAWN_FACTION = "FleetSpawnContextPanel/FactionID/ComboBox";
const char* const SPAWN_STRENGTH_FACTION = "FleetSpawnContextPanel/StrengthFactionID/ComboBox";
const char* const SPAWN_INTERVAL = "FleetSpawnContextPanel/SpawnIntervall/TextBox";
const char* const SPAWN_STRENGTH = "Editor/FleetSpawnContextPanel/StrengthTB";
const char* const SPAWN_MAX_STRENGTH = "Editor/FleetSpawnContextPanel/MaxStrengthPerShipTB";
const char* const SPAWN_DESTINATION = "FleetSpawnContextPanel/Destination/ComboBox";
const char* const SPAWN_INTERVAL_TYPE = "FleetSpawnContextPanel/SpawnIntervallType/ComboBox";
const char* const SPAWN_STRENGTH_TYPE = "FleetSpawnContextPanel/StrengthType/ComboBox";
const char* const SPAWN_LAYOUTS = "Editor/FleetSpawnContextPanel/ShipLayoutComboBox";
const char* const MARKER_PANEL = "MarkerContextPanel";
const char* const MARKER_ALIAS = "MarkerContextPanel/MarkerAlias/TextBox";
// Shared by saveSpaceUnitContext and saveStarsystemContext, which both return after the message
// and leave their panel open for another try.
const char* const ALIAS_TAKEN = "Alias Name already exists. Use another one.";
// Indexed by strengthType, which is also the value of the combo row. The order therefore fixes the
// meaning of the stored number: 0 is absolute, 1 relative all, 2 relative starsystem.
const char* const STRENGTH_TYPES[] = {"absolute", "relative all", "relative starsystem"};

// Null without a screen host or while a controller of another kind is current.
// saveStarsystemContext and setStarlaneType then still change the data and skip the map, while the
// two handlers that work on the map's selection have nothing to act on and return.
GalaxyMapEditorController* galaxyMapEditor()
{
    ScreenHost* host = ScreenHost::get();
    return host ? dynamic_cast<GalaxyMapEditorController*>(host->getCurrentController()) : nullptr;
}

// Can be null with a host as well as without one, so the callers test the result before they use
// it.
Faction* localFaction()
{
    ScreenHost* host = ScreenHost::get();
    return host ? host->getLocalFaction() : nullptr;
}

// An alias of exactly the maximum length passes, one character more is refused. The refusal is
// written to the log alone; the caller decides whether it drops just the alias, as
// applySpaceshipContext does, or stops saving, as the unit and star-system panels do.
bool isAliasTooLong(const std::wstring& alias, const char* what)
{
    if (alias.size() <= Editor::MAX_ALIAS_LENGTH)
        return false;
    writeLog(std::string("Editor: ") + what + " alias refused, longer than " +
                 std::to_string(Editor::MAX_ALIAS_LENGTH) + " characters",
             "log.txt");
    return true;
}

} // namespace

// ---- shared ----

void Editor::placeAtCursor(Panel* panel, int x, int y)
{
    if (!panel)
        return;
    const auto outer = panel->getOuterSize();
    const std::pair<int, int> window = getRenderWindowSize();
    // Shifts the panel back by its overhang until its lower edge meets the window's. With a window
    // 1080 high, a panel 300 high and y = 900, the edge would lie at 1200, so y becomes 780. The
    // same is done for x and the right edge.
    if (y + outer.second > window.second)
        y = window.second - outer.second;
    if (x + outer.first > window.first)
        x = window.first - outer.first;
    panel->setPosition(x, y);
}

// The text box's text with caret and selection at its end.
static void fillTextBox(GuiManager* gui, const char* name, const std::wstring& text)
{
    // A missing manager and a missing box both end here quietly, so the panels can be filled
    // without testing each element first.
    TextBox* box = gui ? gui->getTextBox(name) : nullptr;
    if (!box)
        return;
    box->setTextWide(text);
    // The length is read back from the box and not from the argument, so the caret position fits
    // the text the box really holds.
    const auto end = static_cast<unsigned int>(box->getText().size());
    box->setSelection(end, end);
}

static void fillTextArea(GuiManager* gui, const char* name, const std::string& text)
{
    if (TextArea* area = gui ? gui->getTextArea(name) : nullptr)
        area->setTextUtf8(text);
}

// A missing box and a cleared one both give an empty string; callers cannot tell them apart from
// the result.
static std::wstring textOf(GuiManager* gui, const char* name)
{
    TextBox* box = gui ? gui->getTextBox(name) : nullptr;
    return box ? box->getText() : std::wstring();
}

static void setShown(GuiManager* gui, const char* name, bool shown)
{
    if (Panel* element = gui ? gui->getElement(name) : nullptr)
        element->setVisible(shown, true);
}

// A toggle button flipped only when its state differs, so its command does not fire for nothing.
static void setToggle(GuiManager* gui, const char* name, bool on)
{
    Button* button = gui ? gui->getButton(name) : nullptr;
    if (button && button->isToggled() != on)
        button->toggle(false);
}

// ---- spaceship panel ----

bool Editor::openSpaceshipContext(SpaceUnit* unit, int x, int y)
{
    // False means that there was no unit. Once a unit is selected the result is true, even without
    // a GUI to show it in.
    if (!unit)
        return false;
    // The panel's commands bring no unit with them: they work on this selection. The generic unit
    // panel and the star-system panel write the same member, so handlers that need a certain type
    // have to check it.
    mSelectedUnit = unit;
    if (!mGuiManager)
        return true;
    if (ComboBox* box = mGuiManager->getComboBox(SHIP_FACTION)) {
        // The rows are made anew at each opening, so factions added or removed since the last one
        // are taken into account.
        clearCombo(box);
        // The value -1 is how a unit stores that it has no faction, so applySpaceshipContext can
        // write the row's value back unchanged.
        box->addItem("none", "none", -1, nullptr);
        if (mGameData)
            for (const auto& entry : mGameData->getFactions()) {
                const std::string id = std::to_string(entry.first);
                box->addItem(id, id, entry.first, nullptr);
            }
        // Rows are chosen by their id string, so the number has to be spelt as in the loop above:
        // faction 3 has the row id 3, and -1 has the row id none.
        selectComboRow(box, unit->factionID == -1 ? std::string("none") : std::to_string(unit->factionID));
    }
    fillTextArea(mGuiManager, SHIP_ID, std::to_string(unit->id));
    fillTextBox(mGuiManager, SHIP_NAME, unit->getDisplayName());
    fillTextBox(mGuiManager, SHIP_ALIAS, unit->aliasName);
    // A unit without maximum hit points shows none left rather than a division by zero.
    const float ratio = unit->hitpointsmax > 0
                            ? static_cast<float>(static_cast<double>(unit->hitpoints) / unit->hitpointsmax)
                            : 0.0f;
    // Slider and label share one ratio: 150 of 200 hit points give 0.75, and applySpaceshipContext
    // multiplies the slider's value by the maximum again to get back to hit points.
    if (Slider* slider = mGuiManager->getSlider(SHIP_HITPOINTS))
        slider->setValue(ratio);
    fillTextArea(mGuiManager, SHIP_HITPOINTS_VALUE, formatPercent(ratio));
    Panel* panel = mGuiManager->getElement(SHIP_PANEL);
    // Moved before it is shown, so that it does not open at its previous place. placeAtCursor
    // accepts a null panel, which is why the test comes after it.
    placeAtCursor(panel, x, y);
    if (panel)
        panel->showAsPopup(false);
    return true;
}

// Writes the fields one after another and does not stop at a refused one: with an alias that is
// too long the old alias stays, while name, faction and hit points are still stored. The panel is
// not closed here.
void Editor::applySpaceshipContext(ActionEvent&)
{
    SpaceUnit* unit = mSelectedUnit;
    if (!unit || !mGuiManager)
        return;
    unit->setName(textOf(mGuiManager, SHIP_NAME));
    const std::wstring alias = textOf(mGuiManager, SHIP_ALIAS);
    if (!isAliasTooLong(alias, "spaceship"))
        unit->aliasName = alias;
    // No selection (the unit's faction is missing from the table) leaves the faction as it is.
    const std::optional<int32_t> faction = comboValue(mGuiManager->getComboBox(SHIP_FACTION));
    // A change needs a real difference and a valid target, which is either -1 for none or an id
    // that the faction table knows. Without game data the faction stays as it is.
    if (faction && *faction != unit->factionID && mGameData && (*faction == -1 || mGameData->getFaction(*faction))) {
        // Filed again under the new faction.
        const bool registered = mGameData->getSpaceUnit(unit->id) == unit;
        // This has to leave the unit alive, as it is changed and added again just below.
        // Destroying is the task of removeAndDestroySpaceUnit, which createWreck uses.
        if (registered)
            mGameData->removeSpaceUnit(unit->id, false);
        // Changed between removal and adding, so that the unit is taken out while it carries its
        // old faction and put back with the new one. A unit that is not registered just gets the
        // new id and is not added.
        unit->factionID = *faction;
        if (registered)
            mGameData->addSpaceUnit(unit, false);
        // The icons in the panel and the appearances in the scene depend on the owner, so both are
        // renewed once the faction has changed.
        if (mStarsystemEditorController) {
            if (StarsystemEditorPanel* panel = mStarsystemEditorController->getScenePanel())
                panel->recolourShipIcons();
            if (Scene3D* scene = mStarsystemEditorController->getStarsystemScene())
                scene->refreshAllAppearances();
        }
    }
    // The slider gives a share of the maximum: 0.25 with a hitpointsmax of 1000 stores 250. The
    // product is formed in double before truncateTo makes it a whole number. Without a slider the
    // hit points stay untouched.
    if (Slider* slider = mGuiManager->getSlider(SHIP_HITPOINTS))
        unit->hitpoints = truncateTo<int32_t>(static_cast<double>(unit->hitpointsmax) * slider->getValue());
    // Set at each apply, whether or not a field has changed; here the fleet panel is only marked
    // and not rebuilt.
    mFleetPanelDirty = true;
}

// Writes nothing. Texts typed but not applied are lost at the next opening, which fills the fields
// from the unit again.
void Editor::closeSpaceshipContext(ActionEvent&) { setShown(mGuiManager, SHIP_PANEL, false); }

// Replaces the selected ship by the wrecks it produces. The order matters: the wrecks are made
// while the ship still exists, then the editor lets go of its references to the ship, and after
// that the ship is destroyed.
void Editor::createWreck(ActionEvent&)
{
    // The generic unit and star-system panels set the selection too: only a registered spaceship is wrecked.
    auto* ship = dynamic_cast<Spaceship*>(mSelectedUnit);
    // The comparison is by pointer and not just by id, so a ship whose id now leads to another
    // object in the game data is refused as well.
    if (!ship || !mGameData || mGameData->getSpaceUnit(ship->id) != ship)
        return;
    // Copied first, so that the steps that remove the ship work from the number and do not need
    // the object for it.
    const int32_t id = ship->id;
    Scene3D* scene = mStarsystemEditorController ? mStarsystemEditorController->getStarsystemScene() : nullptr;
    std::vector<SpaceUnit*> wrecks;
    ship->createWrecks(wrecks);
    for (SpaceUnit* wreck : wrecks) {
        // A wreck that the game data does not take has no owner, so it is deleted here and gets no
        // visual. The remaining wrecks are still handled.
        if (!mGameData->addSpaceUnit(wreck, false)) {
            delete wreck;
            continue;
        }
        if (scene)
            scene->createUnitVisualIfSceneShown(wreck);
    }
    // The ship table, the selection and the controller's hovered object may each still refer to
    // the ship. They are cleared before the ship is destroyed, or they would be left with a
    // dangling pointer.
    mSpaceships.erase(id);
    mSelectedUnit = nullptr;
    if (mStarsystemEditorController)
        mStarsystemEditorController->clearHoveredObject();
    // The ship's destructor takes it out of its group, and so out of the editor's fleets.
    mGameData->removeAndDestroySpaceUnit(id, false);
    setShown(mGuiManager, SHIP_PANEL, false);
    // The name on display may be that of the ship that has just been destroyed, so no unit is
    // passed.
    showSpaceUnitName(nullptr);
    mFleetPanelDirty = true;
}

// ---- generic unit panel ----

bool Editor::openGenericUnitContext(SpaceUnit* unit, int x, int y)
{
    if (!unit)
        return false;
    mSelectedUnit = unit;
    // The two fill helpers accept a null GUI manager, so this method needs no early return as
    // openSpaceshipContext does.
    fillTextArea(mGuiManager, UNIT_ID, std::to_string(unit->id));
    fillTextBox(mGuiManager, UNIT_ALIAS, unit->aliasName);
    if (Panel* panel = mGuiManager ? mGuiManager->getElement(UNIT_PANEL) : nullptr) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
    return true;
}

// Works as a whole or not at all: an alias that is too long or taken leaves the unit as it was and
// the panel open, so that the user can correct the text.
void Editor::saveSpaceUnitContext(ActionEvent&)
{
    if (!mSelectedUnit || !mGameData)
        return;
    const std::wstring alias = textOf(mGuiManager, UNIT_ALIAS);
    if (isAliasTooLong(alias, "space unit"))
        return;
    // An empty alias means having none and is not looked up, so several units can go without one.
    // A unit saved with its alias unchanged finds itself as the holder and passes the test below.
    SpaceUnit* holder = alias.empty() ? nullptr : mGameData->findSpaceUnitByAlias(alias);
    if (holder && holder != mSelectedUnit) {
        if (mGuiManager)
            mGuiManager->showMessage(ALIAS_TAKEN);
        return;
    }
    mSelectedUnit->aliasName = alias;
    setShown(mGuiManager, UNIT_PANEL, false);
}

void Editor::closeSpaceUnitContext(ActionEvent&) { setShown(mGuiManager, UNIT_PANEL, false); }

// ---- star-system panel ----

bool Editor::openStarsystemContext(int32_t starsystemId, int x, int y, bool multiple)
{
    // The id is resolved anew at each call. An id that the galaxy does not know gives false and
    // leaves the earlier selection in place.
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    Starsystem* system = galaxy ? galaxy->getStarsystem(starsystemId) : nullptr;
    if (!system)
        return false;
    // A star system is a SpaceUnit too and shares the selection with ships and other units.
    // saveStarsystemContext casts it back and does nothing if something else has been selected in
    // the meantime.
    mSelectedUnit = system;
    if (!mGuiManager)
        return true;
    fillTextArea(mGuiManager, SYSTEM_ID, std::to_string(system->id));
    fillTextBox(mGuiManager, SYSTEM_NAME, system->name);
    fillTextBox(mGuiManager, SYSTEM_ALIAS, system->aliasName);
    // Id, name and alias belong to a single system, so they are hidden when several are selected.
    // The active and explored buttons stay, since their commands go over the whole selection on
    // the map.
    for (const char* name : {SYSTEM_ID, SYSTEM_NAME, SYSTEM_ALIAS})
        setShown(mGuiManager, name, !multiple);
    if (multiple) {
        setShown(mGuiManager, SYSTEM_HOME, false);
    } else {
        std::wstring home;
        // The link is stored in the faction and not in the system, so the factions are searched.
        // The first one whose homeSystemID matches is shown; without a match the box is emptied,
        // which also removes the number left from another system.
        for (const auto& entry : mGameData->getFactions())
            if (entry.second && entry.second->homeSystemID == system->id) {
                home = std::to_wstring(entry.first);
                break;
            }
        fillTextBox(mGuiManager, SYSTEM_HOME, home);
        // Has to be shown again explicitly, because an earlier opening for several systems may
        // have hidden it.
        setShown(mGuiManager, SYSTEM_HOME, true);
    }
    // With several systems selected, both buttons show the state of the one system whose id was
    // passed in.
    setToggle(mGuiManager, SYSTEM_ACTIVE, system->active);
    // Editor mode may have no local faction: then the system shows as not explored.
    const Faction* local = localFaction();
    setToggle(mGuiManager, SYSTEM_EXPLORED, local && local->hasExplored(system->id));
    if (Panel* panel = mGuiManager->getElement(SYSTEM_PANEL)) {
        panel->setVisible(true, true);
        placeAtCursor(panel, x, y);
    }
    return true;
}

void Editor::hideStarsystemContext() { setShown(mGuiManager, SYSTEM_PANEL, false); }

// Stores name, alias and home faction in this order. The name is already written when the alias is
// tested; a refused alias returns before the home faction is looked at and leaves the panel open.
void Editor::saveStarsystemContext(ActionEvent&)
{
    auto* system = dynamic_cast<Starsystem*>(mSelectedUnit);
    if (!system || !mGameData || !mGuiManager)
        return;
    GalaxyMapEditorController* controller = galaxyMapEditor();
    GalaxyMapEditorPanel* labels = controller ? controller->getEditorPanel() : nullptr;
    system->setName(textOf(mGuiManager, SYSTEM_NAME));
    if (labels)
        labels->updateStarsystemName(system);
    const std::wstring alias = textOf(mGuiManager, SYSTEM_ALIAS);
    if (isAliasTooLong(alias, "star system"))
        return;
    SpaceUnit* holder = alias.empty() ? nullptr : mGameData->findSpaceUnitByAlias(alias);
    if (holder && holder != system) {
        mGuiManager->showMessage(ALIAS_TAKEN);
        return;
    }
    // Here the holder is either null or the system itself. In the second case the system already
    // answers to this alias, so there is nothing to write and no label to update.
    if (!holder) {
        system->aliasName = alias;
        if (labels)
            labels->updateStarsystemAlias(system);
    }
    // The box holds a faction's id. Without a number, or with an id that has no faction, the
    // pointer is null and the home systems stay as they are.
    const std::optional<int32_t> factionId = textBoxNumber(mGuiManager->getTextBox(SYSTEM_HOME));
    Faction* faction = factionId ? mGameData->getFaction(*factionId) : nullptr;
    bool homeTaken = false;
    // The system counts as taken by whichever faction lives here, the typed one included. Saving
    // an unchanged panel therefore adds no second marker, and a number typed over an existing home
    // is ignored: with faction 2 at home here, entering 5 changes nothing.
    for (const auto& entry : mGameData->getFactions())
        homeTaken = homeTaken || (entry.second && entry.second->homeSystemID == system->id);
    if (faction && !homeTaken) {
        faction->setHomeSystemId(system->id);
        if (labels) {
            // The marker has to be added before the layout step, so that it is given a place
            // together with the markers already there.
            labels->addFactionMarker(faction);
            labels->layoutFactionMarkers();
        }
    }
    hideStarsystemContext();
}

void Editor::cancelStarsystemContext(ActionEvent&) { hideStarsystemContext(); }

// Applies the button's state to the star systems selected on the map and not to mSelectedUnit,
// which is how one panel serves several systems.
void Editor::setStarsystemsExplored(ActionEvent& event)
{
    const std::optional<bool> on = buttonState(event.mSource);
    GalaxyMapEditorController* controller = galaxyMapEditor();
    // Without a local faction there is nobody to have explored a system: the button shows that nothing changed.
    Faction* local = localFaction();
    // If flipping the button back fires this command again, the state is then off, so the second
    // call does not come in here and ends at the next test.
    if (on && *on && !local)
        setToggle(mGuiManager, SYSTEM_EXPLORED, false);
    if (!on || !controller || !local)
        return;
    // The selection can also hold visuals that are not star-system markers, or markers without a
    // system; both are passed over.
    for (SpaceUnitVisual* visual : controller->getSelected()) {
        auto* marker = dynamic_cast<StarsystemMarker*>(visual);
        if (!marker || !marker->getStarsystem())
            continue;
        if (*on)
            local->exploredStarsystems.insert(marker->getStarsystem()->id);
        else
            local->exploredStarsystems.erase(marker->getStarsystem()->id);
        // The ring is the map's picture of the stored state, so it is changed in the same step as
        // the faction's list.
        if (MarkerBillboard* ring = marker->getKnownRing())
            *on ? ring->show() : ring->hide();
    }
}

void Editor::setStarsystemsActive(ActionEvent& event)
{
    const std::optional<bool> on = buttonState(event.mSource);
    GalaxyMapEditorController* controller = galaxyMapEditor();
    if (!on || !controller)
        return;
    for (SpaceUnitVisual* visual : controller->getSelected()) {
        auto* marker = dynamic_cast<StarsystemMarker*>(visual);
        if (!marker || !marker->getStarsystem())
            continue;
        // Unlike the explored state, this flag belongs to the system itself, so no local faction
        // is needed.
        marker->getStarsystem()->active = *on;
        if (MarkerBillboard* ring = marker->getActiveRing())
            *on ? ring->show() : ring->hide();
    }
}

// ---- star-lane panel ----

bool Editor::openStarlaneContext(Starlane* lane, int x, int y)
{
    // A null lane also closes the panel and clears the lane left from before, so that
    // setStarlaneType has no target.
    if (!lane) {
        hideStarlaneContext();
        return false;
    }
    mSelectedStarlane = lane;
    if (!mGuiManager)
        return true;
    fillTextArea(mGuiManager, LANE_ID, std::to_string(lane->id));
    if (ComboBox* box = mGuiManager->getComboBox(LANE_TYPE)) {
        clearCombo(box);
        // These are the types that setStarlaneType accepts as well. A further type has to be added
        // in both places, otherwise picking it would have no effect.
        for (int type : {0, 1}) {
            const std::string name = starlaneTypeToString(type);
            box->addItem(name, name, type, nullptr);
        }
        selectComboRow(box, starlaneTypeToString(lane->type));
    }
    if (Panel* panel = mGuiManager->getElement(LANE_PANEL)) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
    return true;
}

// Drops the selected lane along with the panel, whereas hideStarsystemContext leaves mSelectedUnit
// set.
void Editor::hideStarlaneContext()
{
    setShown(mGuiManager, LANE_PANEL, false);
    mSelectedStarlane = nullptr;
}

void Editor::hideGalaxyContexts()
{
    hideStarsystemContext();
    hideStarlaneContext();
}

void Editor::setStarlaneType(ActionEvent& event)
{
    const std::optional<int32_t> type = comboValue(event.mSource);
    if (!mSelectedStarlane || !type || (*type != 0 && *type != 1))
        return;
    GalaxyMapEditorController* controller = galaxyMapEditor();
    GalaxyMapScene* map = controller ? controller->getGalaxyMap() : nullptr;
    // The line is taken off the map while the lane still has the type it was drawn with, and drawn
    // again once the new type is stored. Without a galaxy map just the type changes.
    if (map)
        map->clearStarlaneLine(mSelectedStarlane);
    mSelectedStarlane->type = *type;
    if (map)
        map->drawStarlaneLine(mSelectedStarlane);
}

// ---- empty space, hiding ----

void Editor::openNoObjectContext(int x, int y)
{
    // This panel belongs to no object, so opening it sets no selection.
    if (Panel* panel = mGuiManager ? mGuiManager->getElement(EMPTY_PANEL) : nullptr) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
}

// Clears the asteroid field and the unit together with the panels, so that a command fired
// afterwards finds no target in them. The star-system and star-lane panels are left to
// hideGalaxyContexts.
void Editor::hideObjectContexts()
{
    mSelectedAsteroidField = nullptr;
    mSelectedUnit = nullptr;
    for (const char* name : {EMPTY_PANEL, FIELD_PANEL, SPAWN_PANEL, MARKER_PANEL, "PlanetContextMenu", SHIP_PANEL})
        setShown(mGuiManager, name, false);
}

// ---- asteroid-field panel ----

bool Editor::openAsteroidFieldContext(AsteroidField* field, int x, int y)
{
    if (!field)
        return false;
    mSelectedAsteroidField = field;
    if (!mGuiManager)
        return true;
    // Taken once, so that the three boxes show parts of the same sum.
    const ResourceSet totals = field->sumResources();
    fillTextBox(mGuiManager, FIELD_ALIAS, field->name);
    for (int type = 0; type < 3; ++type) {
        const auto resource = static_cast<ResourceType>(type);
        // A resource that the field does not have leaves its box empty instead of showing 0; one
        // that it has is shown as a whole number.
        fillTextBox(mGuiManager, FIELD_TOTALS[type],
                    totals.has(resource) ? std::to_wstring(truncateTo<int32_t>(totals.get(resource)))
                                         : std::wstring());
    }
    if (Panel* panel = mGuiManager->getElement(FIELD_PANEL)) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
    return true;
}

void Editor::setAsteroidFieldAlias(ActionEvent& event)
{
    // A source without a text is not the same as an empty text: the first changes nothing, the
    // second clears the field's name.
    const std::optional<std::wstring> alias = sourceText(event.mSource);
    if (mSelectedAsteroidField && alias && !isAliasTooLong(*alias, "asteroid field"))
        mSelectedAsteroidField->name = *alias;
}

// Common part of the three resource setters: it changes the total of one resource in the selected
// field and then brings the scene up to date. Input that gives no number ends it before the field
// is touched.
static void setFieldTotal(Editor& editor, ActionEvent& event, ResourceType type)
{
    AsteroidField* field = editor.mSelectedAsteroidField;
    const std::optional<int32_t> total = Editor::textBoxNumber(event.mSource);
    if (!field || !total)
        return;
    // A negative number counts as nothing left: -50 sets the total to 0.
    field->setResourceTotal(type, static_cast<float>(std::max(*total, 0)));
    // The field's asteroids were made anew: the shown scene gets their visuals.
    Scene3D* scene = editor.mStarsystemEditorController ? editor.mStarsystemEditorController->getStarsystemScene()
                                                        : nullptr;
    ScreenHost* host = ScreenHost::get();
    // The server's game data has precedence when the host has some; otherwise the asteroids are
    // looked up in the edited data.
    GameData* data = host && host->getServerGameData() ? host->getServerGameData() : editor.mGameData;
    if (!scene || !data)
        return;
    // The ids are read after setResourceTotal and not before, since that call has replaced the
    // asteroids and earlier ids would lead to the old ones.
    for (int32_t id : field->asteroidIDs) {
        SpaceUnit* asteroid = data->getSpaceUnit(id);
        // An id that finds nothing, or finds something other than an asteroid, gets no visual.
        if (asteroid && asteroid->unitType == SPACEUNIT_ASTEROID)
            scene->createUnitVisualIfSceneShown(asteroid);
    }
}

void Editor::setAsteroidFieldOre(ActionEvent& event) { setFieldTotal(*this, event, 0); }
void Editor::setAsteroidFieldBoronium(ActionEvent& event) { setFieldTotal(*this, event, 1); }
void Editor::setAsteroidFieldChoxid(ActionEvent& event) { setFieldTotal(*this, event, 2); }

// ---- fleet spawn panel ----

void Editor::openFleetSpawnContext(FleetSpawnObject* spawner, int x, int y)
{
    if (!spawner)
        return;
    // Kept for the setters below, which write their one field to this spawner as soon as its
    // control fires.
    mCurrentFleetSpawner = spawner;
    if (!mGuiManager)
        return;
    if (Panel* panel = mGuiManager->getElement(SPAWN_PANEL)) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
    fillTextBox(mGuiManager, SPAWN_ALIAS, spawner->alias);
    const Faction* local = localFaction();
    // With a stored -1 the combo box points to the local faction, if there is one. This affects
    // the display alone; no assignment to the spawner is made here.
    const int32_t strengthFaction =
        spawner->strengthFactionID == -1 ? (local ? local->id : -1) : spawner->strengthFactionID;
    // Both combo boxes get the same faction rows and differ in the row selected, hence one loop
    // over pairs of element name and faction id.
    const std::pair<const char*, int32_t> factionRows[] = {{SPAWN_FACTION, spawner->factionID},
                                                            {SPAWN_STRENGTH_FACTION, strengthFaction}};
    for (const auto& [name, factionId] : factionRows) {
        ComboBox* box = mGuiManager->getComboBox(name);
        if (!box)
            continue;
        clearCombo(box);
        std::string chosen;
        if (mGameData)
            for (const auto& entry : mGameData->getFactions()) {
                if (!entry.second)
                    continue;
                // The row's id is the faction's name in UTF-8, while its value is the faction's
                // number. The selection below goes by the name, the setters read the number.
                const std::string utf8 = wideToUtf8(entry.second->name);
                box->addItemWide(utf8, entry.second->name, entry.first);
                if (entry.first == factionId)
                    chosen = utf8;
            }
        selectComboRow(box, chosen);
    }
    fillTextBox(mGuiManager, SPAWN_INTERVAL, std::to_wstring(spawner->spawnIntervall));
    fillTextBox(mGuiManager, SPAWN_STRENGTH, std::to_wstring(spawner->strength));
    fillTextBox(mGuiManager, SPAWN_MAX_STRENGTH, std::to_wstring(spawner->maxStrengthPerShip));
    if (ComboBox* box = mGuiManager->getComboBox(SPAWN_DESTINATION)) {
        clearCombo(box);
        // The row for no destination. It carries no marker, by which setSpawnerDestination
        // recognises it.
        box->addItem("", "", 0, nullptr);
        if (GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr)
            for (const auto& entry : galaxy->getMarkers()) {
                const std::string utf8 = wideToUtf8(entry.first);
                // The value 0 has no meaning here. The marker goes into the row's data, and the
                // row's id is the alias in UTF-8, which setSpawnerDestination converts back to
                // find the marker again.
                ListRow* row = box->addItemWide(utf8, entry.first, 0);
                if (row)
                    row->mUserData = entry.second;
            }
        selectComboRow(box, wideToUtf8(spawner->destinationAlias));
    }
    if (ComboBox* box = mGuiManager->getComboBox(SPAWN_INTERVAL_TYPE)) {
        clearCombo(box);
        box->addItem("seconds", "seconds", 0, nullptr);
        box->addItem("rounds", "rounds", 1, nullptr);
        // The spawner stores a flag and the combo box a number: 1 stands for rounds, and
        // setSpawnerIntervalType takes other values as seconds.
        selectComboRow(box, spawner->spawnIntervallRounds ? "rounds" : "seconds");
    }
    if (ComboBox* box = mGuiManager->getComboBox(SPAWN_STRENGTH_TYPE)) {
        clearCombo(box);
        for (int type = 0; type < 3; ++type)
            box->addItem(STRENGTH_TYPES[type], STRENGTH_TYPES[type], type, nullptr);
        // Guards the array access, as a stored type outside 0 to 2 would read beyond
        // STRENGTH_TYPES.
        const bool known = spawner->strengthType >= 0 && spawner->strengthType < 3;
        selectComboRow(box, known ? STRENGTH_TYPES[spawner->strengthType] : "");
    }
    // The rows have to exist before the spawner's category can be selected among them; filling the
    // combo box selects nothing by itself.
    fillShipLayoutCombo();
    if (ComboBox* box = mGuiManager->getComboBox(SPAWN_LAYOUTS))
        selectComboRow(box, spawner->layoutCategoryName);
}

void Editor::fillShipLayoutCombo()
{
    ComboBox* box = mGuiManager ? mGuiManager->getComboBox(SPAWN_LAYOUTS) : nullptr;
    if (!box)
        return;
    clearCombo(box);
    box->addItem("", "none", -1, nullptr);
    // Gathered in a map so that the rows come out sorted by name, whatever order the categories
    // are kept in. Entries without a category are left out.
    std::map<std::string, ShipLayoutCategory*> byName;
    for (const auto& entry : mLayoutCategories.getCategories())
        if (entry.second)
            byName[entry.first] = entry.second;
    for (const auto& entry : byName)
        box->addItem(entry.first, entry.first, 0, entry.second);
}

void Editor::setSpawnerFaction(ActionEvent& event)
{
    if (!mCurrentFleetSpawner)
        return;
    const std::optional<int32_t> faction = comboValue(event.mSource);
    // An id that is neither -1 nor that of an existing faction leaves the spawner's faction as it
    // was.
    if (faction && (*faction == -1 || factionOf(*faction)))
        mCurrentFleetSpawner->factionID = *faction;
    // The layout combo follows the spawner's faction even when the source was no combo box.
    fillShipLayoutCombo();
}

void Editor::setSpawnerStrength(ActionEvent& event)
{
    // Text that gives no number keeps the old strength. The setters for the maximum strength and
    // the interval work the same way.
    if (const std::optional<int32_t> value = textBoxNumber(event.mSource); value && mCurrentFleetSpawner)
        mCurrentFleetSpawner->strength = *value;
}

void Editor::setSpawnerMaxStrengthPerShip(ActionEvent& event)
{
    if (const std::optional<int32_t> value = textBoxNumber(event.mSource); value && mCurrentFleetSpawner)
        mCurrentFleetSpawner->maxStrengthPerShip = *value;
}

void Editor::setSpawnerInterval(ActionEvent& event)
{
    if (const std::optional<int32_t> value = textBoxNumber(event.mSource); value && mCurrentFleetSpawner)
        mCurrentFleetSpawner->spawnIntervall = *value;
}

void Editor::setSpawnerAlias(ActionEvent& event)
{
    const std::optional<std::wstring> alias = sourceText(event.mSource);
    if (mCurrentFleetSpawner && alias && !isAliasTooLong(*alias, "fleet spawner"))
        mCurrentFleetSpawner->alias = *alias;
}

void Editor::setSpawnerDestination(ActionEvent& event)
{
    ComboBox* box = asComboBox(event.mSource);
    ListRow* row = comboSelection(box);
    if (!mCurrentFleetSpawner || !row)
        return;
    // The row's data is only read as a marker while the galaxy still holds that marker.
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    // The row's data is tested for null but not followed, since the marker it points to may be
    // gone by now. The marker comes from a new lookup by alias, and if that finds none the
    // destination is cleared, just as for the empty row.
    Marker* marker = row->mUserData && galaxy ? galaxy->findMarkerByAlias(utf8ToWide(row->getId())) : nullptr;
    mCurrentFleetSpawner->destinationAlias = marker ? marker->alias : std::wstring();
    if (mStarsystemEditorController)
        if (StarsystemEditorPanel* panel = mStarsystemEditorController->getScenePanel())
            panel->refreshFleetSpawnPanel(mCurrentFleetSpawner);
}

void Editor::setSpawnerIntervalType(ActionEvent& event)
{
    if (const std::optional<int32_t> value = comboValue(event.mSource); value && mCurrentFleetSpawner)
        mCurrentFleetSpawner->spawnIntervallRounds = *value == 1;
}

void Editor::setSpawnerStrengthType(ActionEvent& event)
{
    // The row's value is the strength type itself and is stored unchanged: picking relative all
    // stores 1.
    if (const std::optional<int32_t> value = comboValue(event.mSource); value && mCurrentFleetSpawner)
        mCurrentFleetSpawner->strengthType = *value;
}

void Editor::setSpawnerStrengthFaction(ActionEvent& event)
{
    const std::optional<int32_t> value = comboValue(event.mSource);
    // A value of -1 is accepted too; openFleetSpawnContext then shows the local faction in its
    // place.
    if (value && mCurrentFleetSpawner && (*value == -1 || factionOf(*value)))
        mCurrentFleetSpawner->strengthFactionID = *value;
}

void Editor::setSpawnerLayoutCategory(ActionEvent& event)
{
    ListRow* row = comboSelection(asComboBox(event.mSource));
    if (!mCurrentFleetSpawner || !row)
        return;
    // "none" carries no category.
    mCurrentFleetSpawner->layoutCategoryName = row->mUserData ? row->getId() : std::string();
}

// ---- marker panel ----

bool Editor::openMarkerContext(Marker* marker, int x, int y)
{
    if (!marker)
        return false;
    mSelectedMarker = marker;
    if (Panel* panel = mGuiManager ? mGuiManager->getElement(MARKER_PANEL) : nullptr) {
        placeAtCursor(panel, x, y);
        panel->setVisible(true, true);
    }
    fillTextBox(mGuiManager, MARKER_ALIAS, marker->alias);
    return true;
}

void Editor::renameSelectedMarker(ActionEvent& event)
{
    const std::optional<std::wstring> alias = sourceText(event.mSource);
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    if (!mSelectedMarker || !alias || !galaxy || isAliasTooLong(*alias, "marker"))
        return;
    // Copied before renameMarker changes it, because the references can be found by the old alias
    // alone.
    const std::wstring old = mSelectedMarker->alias;
    // A taken alias is refused silently; the box keeps what was typed.
    if (!galaxy->renameMarker(mSelectedMarker, *alias))
        return;
    // References such as a spawner's destination are kept as alias text and not as pointers.
    // Without this step they would go on naming an alias that no longer belongs to the marker.
    mGameData->renameMarkerReferences(old, *alias);
    // Reached after a successful rename. The scene and the panel both show markers, so both are
    // renewed.
    if (mStarsystemEditorController) {
        if (Scene3D* scene = mStarsystemEditorController->getStarsystemScene())
            scene->showMarkers();
        if (StarsystemEditorPanel* panel = mStarsystemEditorController->getScenePanel())
            panel->rebuildMarkerPanels();
    }
}

