/*
 * Lays flat plates and ship icons over the 3D view of one star system, and draws lines in the
 * scene from fleet spawners to their destinations. Each kind of overlay has its own map from an id
 * or pointer to its panel, and the panels hang under one shared root element, so a panel and its
 * map entry have to come and go together. The plate methods build the text, attach the panel and
 * store it, then a placing pass projects the world position to pixels. A camera change repeats
 * that pass for the plates. Ship icons differ: updateShipIcons creates, moves and drops them on
 * its own calls, and a camera change only decides again which of them are visible.
 */
#include "editor/StarsystemEditorPanel.h"

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "scene/CameraControl.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "starsystem/Scene3D.h"

const char* const StarsystemEditorPanel::ELEMENT = "Scene_Starsystem";
const char* const StarsystemEditorPanel::MOVEMENT_CHAIN_NODE = "SHIP_MOVEMENT_CHAIN_NODE";

namespace {

const int VERTICAL = 1;
// The spawner id is appended, so spawner 12 gets "FleetSpawnObjectDestinationLine_12" and each
// line has a name of its own in the scene manager.
const char* const LINE_PREFIX = "FleetSpawnObjectDestinationLine_";
// Ogre's built-in unlit white material, so the lines look the same whatever lights the scene has.
const char* const LINE_MATERIAL = "BaseWhiteNoLighting";

// Names and aliases come from the galaxy file: shown as written, never translated.
TextArea* plainText(const std::string& name, const std::string& model)
{
    auto* area = new TextArea(name, name, model);
    area->setTexture("Default/Text");
    area->mLocalize = false;
    area->mPlainText = true;
    // Plates hang over the view: the mouse goes through them.
    area->hoverSuppressed = true;
    return area;
}

// Builds a plate that is not yet attached to anything: the caller fills it and hands it to
// addElement, which takes over ownership.
Panel* platePanel(const std::string& name, int width, int height, int spacing, bool centred)
{
    auto* panel = new Panel(name, name);
    panel->setLayout(std::make_unique<FlowLayout>(VERTICAL, spacing, centred, false, false, 0.0f));
    panel->setSize(width, height);
    panel->hoverSuppressed = true;
    return panel;
}

// One NaN or infinite component is enough to fail. Callers test this before projecting, because
// such a value would spread through the projection and give no usable pixel position.
bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Ogre::Vector3 markerPosition(const Marker& marker) { return Ogre::Vector3(marker.x, marker.y, marker.z); }

// Gives null for a unit that is no spaceship, a ship without a hull or a hull without an icon
// name. A null unit also ends there, since dynamic_cast passes null through. updateShipIcons still
// makes a panel in these cases, just without a texture.
GuiTextureInfo* hullIcon(const SpaceUnit* unit)
{
    const auto* ship = dynamic_cast<const Spaceship*>(unit);
    const ShipHull* hull = ship ? ship->getShipHull() : nullptr;
    if (!hull || hull->icon.empty())
        return nullptr;
    return hull->getIconTexture<GuiTextureInfo>();
}

} // namespace

// The game data and star system are set in the initialiser list because the plates built at the
// end of the body already read them. Only planet and stargate plates are made here; spawner,
// waypoint and marker plates wait for their own add or rebuild calls.
StarsystemEditorPanel::StarsystemEditorPanel(SelectionList* selection, Scene3D* scene, CameraControl* cameraControl,
                                             GameData* gameData, Starsystem* starsystem)
    : ScenePanel(ELEMENT, selection, scene, cameraControl), mGameData(gameData), mStarsystem(starsystem)
{
    mSceneManager = scene ? scene->getSceneManager() : nullptr;
    if (mSceneManager) {
        // Ogre throws when a second scene node is created under a name already in use, so a node
        // left in this scene manager is taken up again instead.
        if (mSceneManager->hasSceneNode(MOVEMENT_CHAIN_NODE))
            mMovementChainNode = mSceneManager->getSceneNode(MOVEMENT_CHAIN_NODE);
        else
            mMovementChainNode = mSceneManager->getRootSceneNode()->createChildSceneNode(MOVEMENT_CHAIN_NODE);
    }
    rebuildObjectPlates();
}

// Every panel is taken out through removeElement, which does nothing once the GUI has been
// rebuilt. That keeps the destructor from touching panels already deleted along with the old
// element.
StarsystemEditorPanel::~StarsystemEditorPanel()
{
    clearPlates();
    clearWaypointPanels();
    clearMarkerPanels();
    for (auto& entry : mFleetSpawnPanels)
        removeElement(entry.second);
    mFleetSpawnPanels.clear();
    // The icons go with the panel: the next scene has icons of its own.
    for (auto& entry : mShipIcons)
        removeElement(entry.second);
    mShipIcons.clear();
    // The lines belong to the scene manager of the scene that goes with this panel.
    mDestinationLines.clear();
}

// Compares addresses only and never looks inside the element, so the question can be asked even
// when the pointer is stale.
bool StarsystemEditorPanel::ownsGui() const
{
    // A GUI rebuilt meanwhile has deleted the old element with everything in it.
    return element && guiManager && guiManager->getElement(elementName) == element;
}

// Takes ownership in both cases: without a root element the panel is deleted on the spot. Methods
// that store the pointer in a map afterwards therefore check the element first, or the map would
// hold a dead panel.
void StarsystemEditorPanel::addElement(Panel* panel)
{
    if (!panel)
        return;
    if (element)
        element->add(panel, -1, false);
    else
        delete panel;
}

void StarsystemEditorPanel::removeElement(Panel* panel)
{
    // The ownership test has to come before the first use of the panel, since after a GUI rebuild
    // the pointer leads to freed memory. Callers erase the map entry themselves, whether or not
    // anything was removed here.
    if (!panel || !ownsGui())
        return;
    // A panel that was never attached has no container to remove it, so it is deleted directly.
    if (panel->getParent())
        panel->getParent()->removeChild(panel, true);
    else
        delete panel;
}

// Returns null when there is no element, when the name is not found and also when it belongs to
// something other than a text area. Callers use this to skip lines that a plate was built without.
TextArea* StarsystemEditorPanel::findText(const std::string& name) const
{
    VardaneContainer* found = element ? element->findChild(name, true) : nullptr;
    return dynamic_cast<TextArea*>(found);
}

// Hides the plate when there is no camera or the point is broken or outside the view; otherwise
// centres it on the projected point and shows it again. Since both outcomes set the visibility, a
// plate hidden earlier comes back by itself.
void StarsystemEditorPanel::place(Panel* plate, const Ogre::Vector3& point, int lift)
{
    if (!plate)
        return;
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    if (!camera || !finite(point) || !camera->isVisible(point)) {
        plate->setVisible(false, false);
        return;
    }
    const std::pair<int, int> at = projectToScreen(point);
    // Positions are top left corners, so half the width is taken off: a plate 300 wide over a
    // point at x 500 starts at x 350. The lift is subtracted from the vertical pixel, which keeps
    // the plate off the point itself.
    plate->setPosition(at.first - plate->getSize().first / 2, at.second - lift);
    plate->setVisible(true, false);
}

// ---- planets and stargates -------------------------------------------------------------------------------

void StarsystemEditorPanel::rebuildObjectPlates()
{
    // Only the object plates: spawner, waypoint and marker plates are kept.
    clearPlates();
    if (scene)
        for (auto& entry : scene->getObjectsById())
            onObjectAdded(entry.second);
    // addStargatePlate leaves its plate hidden and unplaced, so this last pass is what brings the
    // gates into view.
    placeObjectPlates();
}

// The panels go first and the map is emptied after, so no later placing pass can meet a pointer to
// a removed plate.
void StarsystemEditorPanel::clearPlates()
{
    for (auto& entry : mObjectPlates)
        removeElement(entry.second);
    mObjectPlates.clear();
}

void StarsystemEditorPanel::onObjectAdded(SpaceUnitVisual* visual)
{
    if (!visual)
        return;
    if (visual->getUnitKind() == SPACEUNIT_PLANET)
        addPlanetPlate(visual);
    else if (visual->getUnitKind() == SPACEUNIT_STARGATE)
        addStargatePlate(visual);
}

void StarsystemEditorPanel::onObjectRemoved(SpaceUnitVisual* visual)
{
    if (visual && visual->getUnitKind() == SPACEUNIT_PLANET)
        removePlanetPlate(visual);
    ScenePanel::removeFromSelection(visual);
}

// A planet Vega with id 12 and alias home reads "Planet: Vega (12) - Alias: home"; without an
// alias the text ends after the bracket.
std::wstring StarsystemEditorPanel::planetText(const Planet& planet)
{
    std::wstring text = L"Planet: " + planet.name + L" (" + std::to_wstring(planet.id) + L")";
    if (!planet.aliasName.empty())
        text += L" - Alias: " + planet.aliasName;
    return text;
}

std::wstring StarsystemEditorPanel::ownerText(int32_t factionId) const
{
    // Negative ids stand for no faction and are never looked up.
    const Faction* faction = mGameData && factionId >= 0 ? mGameData->getFaction(factionId) : nullptr;
    // An owner the game data does not know is shown by its id alone.
    return (faction ? faction->name : std::wstring()) + L" (" + std::to_wstring(factionId) + L")";
}

void StarsystemEditorPanel::addPlanetPlate(SpaceUnitVisual* visual)
{
    const auto* planet = visual ? dynamic_cast<const Planet*>(visual->getSpaceUnit()) : nullptr;
    if (!planet || !element)
        return;
    const int32_t id = visual->getUnitId();
    // Adding the same planet again replaces its plate. The old one goes first because the new
    // plate and its text lines reuse the same element names, and findText searches by name.
    auto old = mObjectPlates.find(id);
    if (old != mObjectPlates.end()) {
        removeElement(old->second);
        mObjectPlates.erase(old);
    }
    const std::string number = std::to_string(id);
    Panel* plate = new Panel("planetpanelBack" + number, "planetpanelBack" + number);
    // The lines are stretched to the plate's width.
    auto layout = std::make_unique<FlowLayout>(VERTICAL, 0, false, false, false, 0.0f);
    // This is why the text lines below can be given a width of 1: only their height of 20 counts,
    // and two of them fill the plate's 40.
    layout->mStretchChildren = true;
    plate->setLayout(std::move(layout));
    plate->setSize(300, 40);
    plate->hoverSuppressed = true;
    // The line names are built from the visual's unit id, while refreshPlanetPlate searches with
    // the planet's own id. The two have to agree for a refresh to find its lines.
    TextArea* name = plainText("id" + number, "Default/TextL");
    name->setSize(1, 20);
    name->setText(planetText(*planet));
    plate->add(name, -1, false);
    if (planet->factionID != -1) {
        TextArea* owner = plainText("faction" + number, "Default/TextL");
        owner->setSize(1, 20);
        if (const Faction* faction = mGameData ? mGameData->getFaction(planet->factionID) : nullptr)
            owner->setColour(faction->getPrimaryTeamColor(), true);
        owner->setText(ownerText(planet->factionID));
        plate->add(owner, -1, false);
    }
    plate->setVisible(false, false);
    addElement(plate);
    // The entry has to be in the map before the placing call, which walks the map and would
    // otherwise leave the new plate hidden.
    mObjectPlates[id] = plate;
    placeObjectPlates();
}

void StarsystemEditorPanel::removePlanetPlate(SpaceUnitVisual* visual)
{
    if (!visual)
        return;
    auto found = mObjectPlates.find(visual->getUnitId());
    if (found == mObjectPlates.end())
        return;
    removeElement(found->second);
    mObjectPlates.erase(found);
}

// Rewrites the text of the existing lines and keeps the plate, its position and its visibility. A
// planet without a plate is passed over silently, as neither line is found.
void StarsystemEditorPanel::refreshPlanetPlate(const Planet* planet)
{
    if (!planet)
        return;
    const std::string number = std::to_string(planet->id);
    if (TextArea* name = findText("id" + number))
        name->setText(planetText(*planet));
    // A plate built without an owner has no owner line, and none is added.
    if (TextArea* owner = findText("faction" + number))
        owner->setText(planet->factionID == -1 ? std::wstring() : ownerText(planet->factionID));
}

void StarsystemEditorPanel::addStargatePlate(SpaceUnitVisual* visual)
{
    const auto* gate = visual ? dynamic_cast<const Stargate*>(visual->getSpaceUnit()) : nullptr;
    if (!gate || !mStarsystem || !element)
        return;
    // The gate only knows its lane, and the lane tells where it leads. A gate whose lane is not
    // listed in this system gets no plate.
    auto lane = mStarsystem->starlanes.find(gate->starlaneID);
    if (lane == mStarsystem->starlanes.end() || !lane->second)
        return;
    // A lane can be stored in either direction, so the end that is not this system is picked. In
    // system 5, a lane from 5 to 9 and one from 9 to 5 both give 9.
    const int32_t far = lane->second->from != mStarsystem->id ? lane->second->from : lane->second->to;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    const Starsystem* other = galaxy ? galaxy->getStarsystem(far) : nullptr;
    const int32_t id = visual->getUnitId();
    auto old = mObjectPlates.find(id);
    if (old != mObjectPlates.end()) {
        removeElement(old->second);
        mObjectPlates.erase(old);
    }
    const std::string name = "StargateID" + std::to_string(id);
    TextArea* plate = plainText(name, "Default/TextM/Center");
    plate->mMultiLine = false;
    plate->mAutoSize = true;
    // If the far system cannot be found, the text simply ends after "to ".
    plate->setText(L"ID: " + std::to_wstring(id) + L", to " + (other ? other->name : std::wstring()));
    plate->setVisible(false, false);
    addElement(plate);
    mObjectPlates[id] = plate;
}

void StarsystemEditorPanel::placeObjectPlates()
{
    for (auto& entry : mObjectPlates) {
        SpaceUnitVisual* visual = scene ? scene->findObject(entry.first) : nullptr;
        if (visual)
            place(entry.second, visual->getPosition(), OBJECT_LIFT);
    }
}

// ---- fleet spawners --------------------------------------------------------------------------------------

std::wstring StarsystemEditorPanel::spawnerText(const FleetSpawnObject& spawner) const
{
    std::wstring text = L"Alias: " + spawner.alias;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    // An empty destination alias means there is no target and is not searched for.
    const Marker* marker = galaxy && !spawner.destinationAlias.empty() ? galaxy->findMarkerByAlias(spawner.destinationAlias)
                                                                       : nullptr;
    const int32_t shown = mStarsystem ? mStarsystem->id : -1;
    // The target system is named only when the marker lies elsewhere. With system 3 shown, a
    // marker in system 7 adds the name of 7, preferring its alias, while a marker in 3 adds
    // nothing because refreshFleetSpawnPanel draws a line to it.
    if (marker && marker->starsystemID != shown) {
        if (const Starsystem* target = galaxy->getStarsystem(marker->starsystemID))
            text += L", TargetStarsystem: " + (target->aliasName.empty() ? target->name : target->aliasName);
    }
    return text;
}

// Makes only the plate, replacing an earlier one for the same id. The destination line is created
// by refreshFleetSpawnPanel.
void StarsystemEditorPanel::addFleetSpawnPanel(FleetSpawnObject* spawner)
{
    if (!spawner || !element)
        return;
    const std::string name = "FleetSpawnPanel" + std::to_string(spawner->id);
    auto old = mFleetSpawnPanels.find(spawner->id);
    if (old != mFleetSpawnPanels.end()) {
        removeElement(old->second);
        mFleetSpawnPanels.erase(old);
    }
    Panel* panel = platePanel(name, 250, 100, 1, true);
    TextArea* alias = plainText(name + "Alias", "Default/TextM/Center");
    alias->mAutoSize = true;
    alias->setText(spawnerText(*spawner));
    panel->add(alias, -1, false);
    addElement(panel);
    mFleetSpawnPanels[spawner->id] = panel;
    placeFleetSpawnPanels();
}

void StarsystemEditorPanel::destroyLine(int32_t spawnerId)
{
    auto line = mDestinationLines.find(spawnerId);
    if (line == mDestinationLines.end())
        return;
    destroyLine3D(line->second);
    mDestinationLines.erase(line);
}

// Brings the line and the text in step with the spawner's current data, so it is to be called
// after its position, alias or destination changes. A line exists only while the destination
// marker is in the shown system: it is created when that becomes true, destroyed when it stops
// being true, and otherwise kept and redrawn.
void StarsystemEditorPanel::refreshFleetSpawnPanel(FleetSpawnObject* spawner)
{
    if (!spawner)
        return;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    const Marker* marker = galaxy && !spawner->destinationAlias.empty() ? galaxy->findMarkerByAlias(spawner->destinationAlias)
                                                                        : nullptr;
    const bool wanted = marker && mStarsystem && marker->starsystemID == mStarsystem->id;
    auto line = mDestinationLines.find(spawner->id);
    if (line != mDestinationLines.end() && !wanted) {
        destroyLine(spawner->id);
        // destroyLine erased the entry this iterator pointed to, so it is reset before the test
        // further down reads it.
        line = mDestinationLines.end();
    } else if (line == mDestinationLines.end() && wanted && mSceneManager) {
        // The index operator inserts an empty entry, and createLine3D fills it in place through
        // the reference.
        Line3D& made = mDestinationLines[spawner->id];
        createLine3D(mSceneManager, LINE_PREFIX + std::to_string(spawner->id), made);
        if (made.object)
            made.object->setMaterialName(0, LINE_MATERIAL);
        line = mDestinationLines.find(spawner->id);
    }
    // Reached for new and kept lines alike, so a moved spawner or marker gets its new end points
    // without the line being created again.
    if (line != mDestinationLines.end()) {
        const Ogre::Vector3 to = marker ? markerPosition(*marker) : spawner->destination;
        beginLine3DUpdate(line->second, 1);
        setLine3DPoints(line->second, spawner->position, to, 1.0f);
        endLine3DUpdate(line->second);
    }
    if (TextArea* alias = findText("FleetSpawnPanel" + std::to_string(spawner->id) + "Alias"))
        alias->setText(spawnerText(*spawner));
}

// Plate and line are removed independently, since a spawner may have one without the other. An
// unknown id does nothing.
void StarsystemEditorPanel::removeFleetSpawnPanel(int32_t spawnerId)
{
    auto found = mFleetSpawnPanels.find(spawnerId);
    if (found != mFleetSpawnPanels.end()) {
        removeElement(found->second);
        mFleetSpawnPanels.erase(found);
    }
    destroyLine(spawnerId);
}

void StarsystemEditorPanel::placeFleetSpawnPanels()
{
    if (!mStarsystem)
        return;
    const auto& spawners = mStarsystem->getFleetSpawnObjects();
    for (auto& entry : mFleetSpawnPanels) {
        // Spawners are looked up by id on each pass instead of being held by pointer, so one that
        // has left the system only gets its plate hidden. The plate itself stays until
        // removeFleetSpawnPanel is called.
        auto spawner = spawners.find(entry.first);
        if (spawner != spawners.end() && spawner->second)
            place(entry.second, spawner->second->position, POINT_LIFT);
        else
            entry.second->setVisible(false, false);
    }
}

// ---- waypoints and markers -------------------------------------------------------------------------------

void StarsystemEditorPanel::clearWaypointPanels()
{
    for (auto& entry : mWaypointPanels)
        removeElement(entry.second);
    mWaypointPanels.clear();
}

void StarsystemEditorPanel::rebuildWaypointPanels()
{
    clearWaypointPanels();
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    if (!galaxy || !mStarsystem || !element)
        return;
    for (const auto& entry : galaxy->getWaypointLists().getLists()) {
        const WaypointList* list = entry.second;
        if (!list)
            continue;
        // Numbered over the whole list, so one system's plates may show gaps.
        int number = 0;
        for (Waypoint* waypoint : list->getWaypoints()) {
            // Counted before the checks, so null entries and waypoints of other systems use up a
            // number too. If a list runs through systems 2, 7 and 2, the plates in system 2 show 0
            // and 2.
            const int own = number++;
            if (!waypoint || waypoint->starsystemID != mStarsystem->id)
                continue;
            const std::string name = "WaypointPanel" + list->name + "_" + std::to_string(own);
            Panel* panel = platePanel(name, 150, 100, 1, true);
            TextArea* text = plainText(name + "_ID", "Default/TextM/Center");
            text->mAutoSize = true;
            // The list name is narrow UTF-8 and the text area takes wide text, hence the
            // conversion. The element name above uses it unconverted.
            text->setText(utf8ToWide(list->name) + L": " + std::to_wstring(own));
            panel->add(text, -1, false);
            addElement(panel);
            mWaypointPanels[waypoint] = panel;
        }
    }
    placeWaypointPanels();
}

// Has to be called, or the plates rebuilt, before the next placing pass once a waypoint is
// deleted, because that pass reads the position through the map key. The remaining plates keep
// their numbers until rebuildWaypointPanels counts again.
void StarsystemEditorPanel::removeWaypointPanel(Waypoint* waypoint)
{
    auto found = mWaypointPanels.find(waypoint);
    if (found == mWaypointPanels.end())
        return;
    removeElement(found->second);
    mWaypointPanels.erase(found);
}

void StarsystemEditorPanel::placeWaypointPanels()
{
    for (auto& entry : mWaypointPanels)
        place(entry.second, entry.first->position, POINT_LIFT);
}

void StarsystemEditorPanel::clearMarkerPanels()
{
    for (auto& entry : mMarkerPanels)
        removeElement(entry.second);
    mMarkerPanels.clear();
}

// Starts from nothing each time. Clearing touches only the panels and not the marker keys, so this
// can follow the deletion of a marker, provided no placing pass runs in between.
void StarsystemEditorPanel::rebuildMarkerPanels()
{
    clearMarkerPanels();
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    if (!galaxy || !mStarsystem || !element)
        return;
    for (Marker* marker : galaxy->getMarkersInStarsystem(mStarsystem->id)) {
        // The alias is wide text and element names are narrow, so it is converted here, while the
        // text shown keeps the original.
        const std::string name = "MarkerPanel" + wideToUtf8(marker->alias);
        Panel* panel = platePanel(name, 150, 100, 1, true);
        TextArea* text = plainText(name + "_Alias", "Default/TextM/Center");
        text->mAutoSize = true;
        text->setText(marker->alias);
        panel->add(text, -1, false);
        addElement(panel);
        mMarkerPanels[marker] = panel;
    }
    placeMarkerPanels();
}

void StarsystemEditorPanel::placeMarkerPanels()
{
    for (auto& entry : mMarkerPanels)
        place(entry.second, markerPosition(*entry.first), POINT_LIFT);
}

// ---- ship icons ------------------------------------------------------------------------------------------

Ogre::Vector3 StarsystemEditorPanel::unitPosition(int32_t unitId) const
{
    const SpaceUnit* unit = mGameData ? mGameData->getSpaceUnit(unitId) : nullptr;
    return unit ? unit->position : Ogre::Vector3::ZERO;
}

// Works in two passes over the units now in this system: the first gives each new ship an icon,
// the second drops icons whose unit is no longer listed and moves the rest. The time argument is
// not used, so the result depends only on the current positions.
void StarsystemEditorPanel::updateShipIcons(float)
{
    if (!mGameData || !mStarsystem || !element)
        return;
    GameData::UnitMap units;
    mGameData->getSpaceUnitsInStarsystem(units, mStarsystem->id);
    bool added = false;
    for (const auto& entry : units) {
        SpaceUnit* unit = entry.second;
        // The count test keeps a ship from getting a second icon on later calls.
        if (!unit || unit->unitType != SPACEUNIT_SPACESHIP || mShipIcons.count(unit->id))
            continue;
        auto* icon = new Panel("", "spaceunit/" + std::to_string(unit->id), hullIcon(unit));
        icon->setSize(ICON_SIZE, ICON_SIZE);
        icon->hoverSuppressed = true;
        if (const Faction* owner = mGameData->getFaction(unit->factionID))
            icon->setColour(owner->getPrimaryTeamColor(), true);
        icon->setVisible(false, false);
        addElement(icon);
        mShipIcons[unit->id] = icon;
        added = true;
    }
    for (auto entry = mShipIcons.begin(); entry != mShipIcons.end();) {
        if (!units.count(entry->first)) {
            removeElement(entry->second);
            // erase returns the entry after the removed one, so the loop goes on from there and
            // must not advance again.
            entry = mShipIcons.erase(entry);
            continue;
        }
        const Ogre::Vector3 at = unitPosition(entry->first);
        // With a broken position the icon stays at its last pixel position.
        if (finite(at)) {
            const std::pair<int, int> pixel = projectToScreen(at);
            // Centred on the ship in both directions, unlike the plates, which are lifted.
            entry->second->setPosition(pixel.first - ICON_SIZE / 2, pixel.second - ICON_SIZE / 2);
        }
        ++entry;
    }
    // A new icon follows the distance rule at once, not only from the camera's next move.
    if (added)
        updateShipIconVisibility();
}

// Shows an icon only while the camera is farther from the ship than the minimum distance; at
// exactly that distance it is hidden. Units that can no longer be found keep their state until
// updateShipIcons removes the icon.
void StarsystemEditorPanel::updateShipIconVisibility()
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    if (!camera || !mGameData)
        return;
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    for (auto& entry : mShipIcons) {
        const SpaceUnit* unit = mGameData->getSpaceUnit(entry.first);
        if (unit)
            entry.second->setVisible(eye.distance(unit->position) > ICON_MIN_DISTANCE, false);
    }
}

// Colours are set when an icon is created, so this has to be called when a ship changes owner or a
// faction changes its colour. An icon whose owner cannot be found keeps the colour it has.
void StarsystemEditorPanel::recolourShipIcons()
{
    if (!mGameData)
        return;
    for (auto& entry : mShipIcons) {
        const SpaceUnit* unit = mGameData->getSpaceUnit(entry.first);
        const Faction* owner = unit ? mGameData->getFaction(unit->factionID) : nullptr;
        if (owner)
            entry.second->setColour(owner->getPrimaryTeamColor(), true);
    }
}

// Projected pixel positions go stale as soon as the camera moves, so each group of plates is
// placed again. Icons only get their visibility here and take their new pixel positions at the
// next updateShipIcons.
bool StarsystemEditorPanel::onCameraChanged(CameraMessage&)
{
    placeFleetSpawnPanels();
    placeObjectPlates();
    placeWaypointPanels();
    placeMarkerPanels();
    updateShipIconVisibility();
    return true;
}
