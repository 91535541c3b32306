/*
 * Keeps the two-dimensional labels over a star system's objects: tactical icons, ship panels, and
 * name plates for stargates and planets. init() builds labels for the objects already in the
 * scene, visualAdded() and visualRemoved() follow later changes, and a placing pass moves or hides
 * labels as the camera and units move. The maps are keyed by unit id and hold plain pointers,
 * while the panels belong to the GUI element. A flat list derived from the maps speeds up each
 * pass and is rebuilt only when marked stale. Clicks on icons, asteroid information and cursor
 * lookups read the same maps.
 */
#include "starsystem/StarsystemScenePanel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "gamedata/Asteroid.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "scene/CameraControl.h"
#include "scene/SceneController.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/UnitSelection.h"
#include "starsystem/AsteroidVisual.h"
#include "starsystem/Scene3D.h"
#include "starsystem/ShipInfoPanel.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/TacticalIconPanel.h"

const char* const StarsystemScenePanel::ELEMENT = "Scene_Starsystem";
const char* const StarsystemScenePanel::MOVEMENT_CHAIN_NODE = "SHIP_MOVEMENT_CHAIN_NODE";
const char* const StarsystemScenePanel::PLANET_TEMPLATE = "Scene3D/PlanetPanel";
const char* const StarsystemScenePanel::ASTEROID_INFO = "AsteroidInfoPanel";

namespace {

const char* const PLANET_NAME = "Scene3D/PlanetPanel/PlanetName";
const char* const FACTION_ICON = "PlanetPanel/FactionIcon";
const int VERTICAL = 1;
const int ASTEROID_INFO_WIDTH = 150;
const int ASTEROID_INFO_HEIGHT = 100;
const size_t INITIAL_BUCKETS = 8;
// Between the owner's emblem and the planet's name.
const int PLATE_GAP = 4;

// The kinds that get a ShipInfoPanel; adding, removing and replacing must agree on them, or a
// panel would be left behind.
bool hasShipPanel(int32_t kind)
{
    return kind == SPACEUNIT_SPACESHIP || kind == SPACEUNIT_STRUCTURE || kind == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// Names of planets and systems are the host's and the players' words: shown as written, cut to a length.
void plain(TextArea* area)
{
    if (!area)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
}

// Only a change is set: hiding a hidden panel again clears its hover through all its children, and moving it
// marks them all for drawing. With a thousand units that memory is far larger than the caches, so a frame
// that sets every panel anyway grows faster than the units do.
void show(Panel* panel, bool shown)
{
    if (panel->isVisible() != shown)
        panel->setVisible(shown, false);
}

void moveTo(Panel* panel, int x, int y)
{
    if (panel->getPosition() != std::make_pair(x, y))
        panel->setPosition(x, y);
}

std::wstring capped(const std::wstring& name)
{
    // A name of exactly the maximum length is kept whole; a longer one is cut without a mark.
    return name.size() > StarsystemScenePanel::MAX_NAME_LENGTH ? name.substr(0, StarsystemScenePanel::MAX_NAME_LENGTH)
                                                               : name;
}

} // namespace

template <class T>
void StarsystemScenePanel::resetMap(ById<T>& map)
{
    // Swapping in a fresh map, instead of only clearing the old one, also gives back a bucket
    // array that has grown with many units.
    ById<T> fresh(INITIAL_BUCKETS);
    fresh.max_load_factor(1.0f);
    map.swap(fresh);
}

StarsystemScenePanel::StarsystemScenePanel(SelectionList* selection, Scene3D* scene, CameraControl* cameraControl,
                                           SceneController* controller)
    : ScenePanel(ELEMENT, selection, scene, cameraControl), starsystemScene(scene), controller(controller)
{
    resetMap(shipPanels);
    resetMap(stargatePlates);
    resetMap(planetPlates);
    resetMap(visuals);
    resetMap(icons);
    resetMap(asteroidIcons);
    if (Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr) {
        // OGRE refuses a second scene node of the same name, so a node left in the scene is taken
        // over instead of created again.
        if (manager->hasSceneNode(MOVEMENT_CHAIN_NODE))
            movementChainNode = manager->getSceneNode(MOVEMENT_CHAIN_NODE);
        else
            movementChainNode = manager->getRootSceneNode()->createChildSceneNode(MOVEMENT_CHAIN_NODE);
    }
}

StarsystemScenePanel::~StarsystemScenePanel()
{
    // The labels go first, while the element and the scene are still reachable through this
    // object.
    clear();
    if (movementChainNode && starsystemScene && starsystemScene->getSceneManager())
        starsystemScene->getSceneManager()->destroySceneNode(movementChainNode);
    movementChainNode = nullptr;
}

bool StarsystemScenePanel::ownsGui() const
{
    // A GUI rebuilt meanwhile has deleted the old element with everything in it.
    return element && guiManager && guiManager->getElement(elementName) == element;
}

// Takes over the panel: it goes into the element, or is deleted when there is none. A caller that
// keeps the pointer must therefore know that the element exists.
void StarsystemScenePanel::addElement(Panel* panel)
{
    if (!panel)
        return;
    if (element)
        element->add(panel, -1, true);
    else
        delete panel;
}

void StarsystemScenePanel::removeElement(Panel* panel)
{
    // If the GUI has been rebuilt, the panel was deleted with the old element, so the pointer must
    // not be touched, not even to ask for its parent.
    if (!panel || !ownsGui())
        return;
    if (panel->getParent())
        panel->getParent()->removeChild(panel, true);
    else
        delete panel;
}

// ---- building ---------------------------------------------------------------------------------------------

void StarsystemScenePanel::init()
{
    // Starting from an empty state lets init() be called again without doubling labels or event
    // receivers.
    clear();
    if (starsystemScene)
        starsystemScene->getSceneEventDispatcher().addReceiver(&objectEventPart, false);
    if (scene)
        for (auto& entry : scene->getObjectsById())
            visualAdded(entry.second);
    // The asteroid icons come from the scene's own asteroid list, not from the unit visuals walked
    // above.
    addAsteroidIcons();
    placeStargatePlates();
    placePlanetPlates();
}

void StarsystemScenePanel::clear()
{
    // The flat list holds pointers to the panels about to be deleted, so it must not be used again
    // as it is.
    unitLabelsStale = true;
    if (starsystemScene)
        starsystemScene->getSceneEventDispatcher().removeReceiver(&objectEventPart);
    // visualRemoved() erases from the map, which would break a loop running over it, so the
    // visuals are copied out first.
    std::vector<SpaceUnitVisual*> stored;
    for (auto& entry : visuals)
        stored.push_back(entry.second);
    for (SpaceUnitVisual* visual : stored)
        visualRemoved(visual);
    // Icons and ship panels of stored visuals are gone by now; these two loops take any left
    // without one. The plates and asteroid icons are not touched by visualRemoved() and are
    // removed only here.
    for (auto& entry : shipPanels)
        removeElement(entry.second);
    for (auto& entry : stargatePlates)
        removeElement(entry.second);
    for (auto& entry : planetPlates)
        removeElement(entry.second);
    for (auto& entry : icons)
        removeElement(entry.second);
    for (auto& entry : asteroidIcons)
        removeElement(entry.second);
    hideAsteroidInfo();
    resetMap(shipPanels);
    resetMap(stargatePlates);
    resetMap(planetPlates);
    resetMap(visuals);
    resetMap(icons);
    resetMap(asteroidIcons);
}

// Stores the visual and makes the labels its kind calls for: a panel or plate for some kinds, and
// an icon if the visual supplies one. Adding an id again replaces its labels instead of doubling
// them. Without an element nothing is stored.
void StarsystemScenePanel::visualAdded(SpaceUnitVisual* visual)
{
    if (!visual || !element)
        return;
    unitLabelsStale = true;
    const int32_t kind = visual->getUnitKind();
    if (hasShipPanel(kind))
        addShipPanel(visual);
    else if (kind == SPACEUNIT_PLANET)
        addPlanetPlate(visual);
    else if (kind == SPACEUNIT_STARGATE)
        addStargatePlate(visual);
    const int32_t id = visual->getUnitId();
    visuals[id] = visual;
    auto old = icons.find(id);
    if (old != icons.end()) {
        removeElement(old->second);
        icons.erase(old);
    }
    auto* icon = static_cast<TacticalIconPanel*>(visual->createTacticalIcon());
    // A visual without an icon stays in the map, so its panel or plate is still placed.
    if (!icon)
        return;
    icon->addGuiElementListener(&iconPart);
    addElement(icon);
    icons[id] = icon;
}

void StarsystemScenePanel::visualRemoved(SpaceUnitVisual* visual)
{
    // The base class must be named here: this class's own removeFromSelection() calls
    // visualRemoved(), so a plain call would recurse without end.
    ScenePanel::removeFromSelection(visual);
    if (!visual)
        return;
    const int32_t id = visual->getUnitId();
    auto stored = visuals.find(id);
    // Another visual may have taken over the id meanwhile. The labels then belong to that one and
    // must stay.
    if (stored == visuals.end() || stored->second != visual)
        return;
    unitLabelsStale = true;
    if (hasShipPanel(visual->getUnitKind())) {
        auto panel = shipPanels.find(id);
        if (panel != shipPanels.end()) {
            removeElement(panel->second);
            shipPanels.erase(panel);
        }
    }
    // A stargate's or planet's plate stays in its map; the placing pass hides it because its id no
    // longer has a visual.
    visuals.erase(stored);
    auto icon = icons.find(id);
    if (icon != icons.end()) {
        removeElement(icon->second);
        icons.erase(icon);
    }
}

void StarsystemScenePanel::removeFromSelection(SpaceUnitVisual* object)
{
    visualRemoved(object);
}

void StarsystemScenePanel::addShipPanel(SpaceUnitVisual* visual)
{
    // The flat list may still hold the panel replaced below.
    unitLabelsStale = true;
    const int32_t id = visual->getUnitId();
    auto old = shipPanels.find(id);
    if (old != shipPanels.end()) {
        removeElement(old->second);
        shipPanels.erase(old);
    }
    auto* panel = new ShipInfoPanel(*visual);
    // Hidden until a placing pass has given it a position, so it does not flash up in the corner.
    panel->setVisible(false, false);
    addElement(panel);
    shipPanels[id] = panel;
}

void StarsystemScenePanel::replaceShipPanel(SpaceUnitVisual* visual)
{
    // Only an existing panel is replaced; a unit that has none does not gain one here.
    if (!visual || !hasShipPanel(visual->getUnitKind()) || !shipPanels.count(visual->getUnitId()))
        return;
    addShipPanel(visual);
}

// Goes from the gate to the system it lies in, finds its lane there and takes the lane's other
// end. A gap anywhere along the way gives an empty name, and so an empty plate.
std::wstring StarsystemScenePanel::farSystemName(const SpaceUnitVisual* visual) const
{
    const auto* gate = dynamic_cast<const Stargate*>(visual->getSpaceUnit());
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    const Starsystem* own = gate && galaxy ? galaxy->getStarsystem(gate->locationID) : nullptr;
    if (!own)
        return std::wstring();
    auto lane = own->starlanes.find(gate->starlaneID);
    if (lane == own->starlanes.end() || !lane->second)
        return std::wstring();
    const Starsystem* far = galaxy->getStarsystem(lane->second->otherEnd(own->id));
    return far ? capped(far->name) : std::wstring();
}

void StarsystemScenePanel::addStargatePlate(SpaceUnitVisual* visual)
{
    const int32_t id = visual->getUnitId();
    auto old = stargatePlates.find(id);
    if (old != stargatePlates.end()) {
        removeElement(old->second);
        stargatePlates.erase(old);
    }
    const std::string name = "StargateID" + std::to_string(id);
    auto* plate = new TextArea(name, name, "Default/TextM/Center");
    plain(plate);
    // Plates hang over their objects: the mouse goes through them to the view.
    plate->hoverSuppressed = true;
    plate->mMultiLine = false;
    plate->mAutoSize = true;
    plate->setText(farSystemName(visual));
    plate->setVisible(false, false);
    addElement(plate);
    stargatePlates[id] = plate;
}

// Builds the plate from the template: the owner's emblem, if there is an owner, then the name,
// with the plate's width fitted to both. The owner is read once, so a change of owner shows only
// after the plate is rebuilt.
void StarsystemScenePanel::addPlanetPlate(SpaceUnitVisual* visual)
{
    const int32_t id = visual->getUnitId();
    auto old = planetPlates.find(id);
    if (old != planetPlates.end()) {
        removeElement(old->second);
        planetPlates.erase(old);
    }
    Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", PLANET_TEMPLATE);
    // The old plate has already gone, so without the template the planet has no plate.
    if (!pattern)
        return;
    const std::string name = "planetNamePanel/" + std::to_string(id);
    Panel* plate = pattern->instantiate(name, name);
    if (!plate)
        return;
    plate->hoverSuppressed = true;
    int width = 0;
    int nameLeft = 0;
    VardaneContainer* iconElement = plate->findChild(FACTION_ICON, true);
    Panel* icon = iconElement ? iconElement->asPanel() : nullptr;
    const int32_t factionId = visual->getFactionId();
    const Faction* faction = gameData && factionId >= 0 ? gameData->getFaction(factionId) : nullptr;
    if (icon) {
        if (faction) {
            icon->setColour(faction->getPrimaryTeamColor(), true);
            icon->setVisible(true, false);
            icon->setTexture(faction->emblemId);
            // With an icon at x 2 and 16 wide, the name starts at 2 + 16 + 4 = 22. Without an
            // owner nameLeft stays 0 and the name moves to the left edge.
            nameLeft = icon->getPosition().first + icon->getSize().first + PLATE_GAP;
        } else {
            icon->setVisible(false, false);
        }
    }
    VardaneContainer* nameElement = plate->findChild(PLANET_NAME, true);
    if (auto* text = dynamic_cast<TextArea*>(nameElement)) {
        plain(text);
        text->mAutoSize = true;
        text->setText(capped(visual->getSpaceUnit() ? visual->getSpaceUnit()->name : std::wstring()));
        text->setPosition(nameLeft, text->getPosition().second);
        // Read after the text is set, because the area sizes itself to its text. A name 80 wide
        // starting at 22 makes the plate 102 wide.
        width = text->getSize().first;
    }
    width += nameLeft;
    plate->setSize(width, plate->getSize().second);
    plate->setVisible(false, false);
    addElement(plate);
    planetPlates[id] = plate;
}

void StarsystemScenePanel::addAsteroidIcons()
{
    if (!starsystemScene || !element)
        return;
    for (const auto& entry : starsystemScene->getAsteroidVisuals()) {
        // An asteroid without a scene node has nothing for the icon to follow, and one that
        // already has an icon is not given another.
        if (!entry.second || !entry.second->getNode() || asteroidIcons.count(entry.first))
            continue;
        auto* icon = new TacticalIconPanel(entry.first, SPACEUNIT_ASTEROID, -1, entry.second->getNode(), gameData,
                                           scene->getCamera());
        addElement(icon);
        asteroidIcons[entry.first] = icon;
    }
}

// Makes the planet plates anew from the stored visuals, so that they show the current owner's
// colour and emblem. The other labels are only placed again where needed, not rebuilt.
void StarsystemScenePanel::rebuildPlanetPlates()
{
    placeIcons();
    for (auto& entry : planetPlates)
        removeElement(entry.second);
    resetMap(planetPlates);
    for (auto& entry : visuals)
        if (entry.second->getUnitKind() == SPACEUNIT_PLANET)
            addPlanetPlate(entry.second);
    placePlanetPlates();
}

// ---- placing ----------------------------------------------------------------------------------------------

void StarsystemScenePanel::update()
{
    // An inactive panel leaves its labels where they were.
    if (!active)
        return;
    place();
}

void StarsystemScenePanel::place()
{
    placeUnitLabels(true);
    placeStargatePlates();
    placePlanetPlates();
}

bool StarsystemScenePanel::cameraChannel2(CameraMessage&)
{
    // A camera message places the labels at once, without the active test in update().
    place();
    return true;
}

bool StarsystemScenePanel::sceneEventChannel11(GameMessage&)
{
    if (element)
        element->setVisible(!element->isVisible(), false);
    return false;
}

// Without a scene or a camera no point counts as seen, so the labels that depend on this are
// hidden.
bool StarsystemScenePanel::cameraSees(const Ogre::Vector3& point) const
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    return camera && camera->isVisible(point);
}

// Returns the flat list of labels, rebuilt only when stale. It holds plain pointers, so code that
// adds to or erases from visuals, icons or shipPanels must set unitLabelsStale, or a pass would
// use deleted panels.
const std::vector<StarsystemScenePanel::UnitLabels>& StarsystemScenePanel::currentUnitLabels()
{
    if (!unitLabelsStale)
        return unitLabels;
    unitLabelsStale = false;
    unitLabels.clear();
    for (auto& entry : visuals) {
        auto icon = icons.find(entry.first);
        auto panel = shipPanels.find(entry.first);
        UnitLabels labels;
        labels.icon = icon != icons.end() ? icon->second : nullptr;
        labels.panel = panel != shipPanels.end() ? panel->second : nullptr;
        labels.visual = entry.second;
        // A visual with neither label has nothing to place here, so it is left out of the list.
        if (labels.icon || labels.panel)
            unitLabels.push_back(labels);
    }
    // Labels are stored and dropped with their visual; any left without one are still placed (hidden).
    for (auto& entry : icons)
        if (!visuals.count(entry.first))
            unitLabels.push_back({entry.second, nullptr, nullptr});
    for (auto& entry : shipPanels)
        if (!visuals.count(entry.first))
            unitLabels.push_back({nullptr, entry.second, nullptr});
    // In the order the labels lie in memory (about the order they were made), not the maps' hash order: the
    // walk then moves forward through memory, as the processor's own fetching ahead expects. Each unit's
    // labels are placed apart from the others', so the order changes nothing else.
    std::sort(unitLabels.begin(), unitLabels.end(), [](const UnitLabels& left, const UnitLabels& right) {
        const void* a = left.icon ? static_cast<const void*>(left.icon) : static_cast<const void*>(left.panel);
        const void* b = right.icon ? static_cast<const void*>(right.icon) : static_cast<const void*>(right.panel);
        // Plain < between pointers to separate objects has no guaranteed order, but std::less
        // gives a total one, as std::sort needs.
        return std::less<const void*>()(a, b);
    });
    return unitLabels;
}

// One pass over the units, from a list instead of the maps, placing a unit's icon and panel together: with
// thousands of units the labels and visuals no longer fit the caches, and walking hash nodes and each unit's
// visual and scene node twice a frame made the frame grow faster than the units.
void StarsystemScenePanel::placeUnitLabels(bool withPanels)
{
    const std::vector<UnitLabels>& all = currentUnitLabels();
    // Filled anew in each pass by placeShipPanel(); entries from the last pass could point to
    // panels since deleted.
    namedPanels.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        prefetchUnitLabels(all, i, withPanels);
        const UnitLabels& labels = all[i];
        if (labels.icon)
            placeIcon(labels.icon);
        if (withPanels && labels.panel)
            placeShipPanel(labels.panel, labels.visual);
    }
    // Stacking compares the panels with each other, so it has to wait until each has its position
    // for this frame.
    if (withPanels)
        stackShipPanels();
    for (auto& entry : asteroidIcons)
        if (entry.second->needsUpdate())
            entry.second->update();
}

// With thousands of units their labels, visuals, scene nodes and units lie far apart in memory, and placing
// them waited for each in turn: the processor is asked for the labels and visuals some units ahead, for the
// nodes and units (read from the visuals asked for before) a few ahead, and for the names just ahead.
void StarsystemScenePanel::prefetchUnitLabels(const std::vector<UnitLabels>& all, size_t at, bool withPanels)
{
    constexpr size_t LABELS_AHEAD = 8;
    constexpr size_t NODES_AHEAD = 4;
    // At unit 10 the labels of unit 18, the nodes of 14 and the names of 12 are asked for. The
    // order matters: each later step follows pointers out of objects requested some units earlier.
    // Near the end of the list the steps drop out one by one.
    if (at + LABELS_AHEAD < all.size()) {
        const UnitLabels& ahead = all[at + LABELS_AHEAD];
        if (ahead.icon)
            ahead.icon->prefetchFrameFields();
        if (withPanels && ahead.panel)
            ahead.panel->prefetchFrameFields();
        if (ahead.visual)
            ahead.visual->prefetchFrameFields();
    }
    if (at + NODES_AHEAD < all.size()) {
        const UnitLabels& ahead = all[at + NODES_AHEAD];
        if (ahead.visual) {
            // The node's update flags and derived position (the second and fourth lines of OGRE 1.12's node).
            if (const Ogre::SceneNode* node = ahead.visual->getNode()) {
                __builtin_prefetch(reinterpret_cast<const char*>(node) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(node) + 192);
            }
            if (const SpaceUnit* unit = withPanels ? ahead.visual->getSpaceUnit() : nullptr) {
                __builtin_prefetch(unit);
                __builtin_prefetch(&unit->name);
                __builtin_prefetch(&unit->hitpoints);
            }
        }
    }
    // The names a ship panel compares, from the panel and unit asked for before.
    constexpr size_t NAMES_AHEAD = 2;
    if (withPanels && at + NAMES_AHEAD < all.size()) {
        const UnitLabels& ahead = all[at + NAMES_AHEAD];
        // The unit's text address has to be read from the unit itself, so this step waits until
        // that should have arrived.
        if (ahead.panel && ahead.visual && ahead.visual->getSpaceUnit()) {
            ahead.panel->prefetchShownName();
            __builtin_prefetch(ahead.visual->getSpaceUnit()->name.data());
        }
    }
}

// Leaves the ship panels where they are and skips the stacking.
void StarsystemScenePanel::placeIcons() { placeUnitLabels(false); }

void StarsystemScenePanel::placeIcon(TacticalIconPanel* icon)
{
    // An icon is stored and dropped with its visual, so the icon's own visual is the stored one.
    SpaceUnitVisual* visual = icon->getVisual();
    // The icon is hidden without an update, so its place is not worked out from a dead visual.
    if (!visual || visual->isDead()) {
        icon->setVisible(false, false);
        return;
    }
    // A ship the distance rule hid keeps its icon: the icon is what stands for it then.
    icon->setVisible(icon->getUnitKind() == SPACEUNIT_SPACESHIP || visual->isVisible(), false);
    if (icon->needsUpdate())
        icon->update();
}

void StarsystemScenePanel::placeShipPanel(ShipInfoPanel* panel, SpaceUnitVisual* visual)
{
    if (!visual || visual->isDead()) {
        show(panel, false);
        return;
    }
    const Ogre::Vector3 at = visual->getPosition();
    // This test comes before the projection: a point outside the view, such as one behind the
    // camera, has no useful screen position.
    if (!visual->isVisible() || !cameraSees(at)) {
        show(panel, false);
        return;
    }
    const std::pair<int, int> screen = projectToScreen(at);
    moveTo(panel, screen.first - SHIP_PANEL_OFFSET_X, screen.second - SHIP_PANEL_OFFSET_Y);
    // Must come before showsTexts() and the stacking, which read the state of the panel as updated
    // for this frame.
    panel->updateFor(*visual, cameraControl);
    show(panel, true);
    // Only panels that show names or bars can cover each other's text, so the others take no part
    // in the stacking.
    if (panel->showsTexts())
        namedPanels.push_back(panel);
}

// Moves overlapping panels upwards until their texts are clear of each other. Nearer ships are
// settled first and keep their place, while farther ones give way. Since placeShipPanel() sets the
// position again in each pass, the shifts do not add up from frame to frame.
void StarsystemScenePanel::stackShipPanels()
{
    // The names and bars take the panel's middle; its sides are empty.
    constexpr int SIDE = 30;
    constexpr int GAP = 2;
    // Only so many are stacked: past them a crowd stays where it is (names only show close up anyway).
    constexpr size_t MOST = 48;
    if (namedPanels.size() < 2)
        return;
    std::sort(namedPanels.begin(), namedPanels.end(), [](const ShipInfoPanel* a, const ShipInfoPanel* b) {
        return a->getShownDistance() < b->getShownDistance();
    });
    struct Box {
        int left, top, right, bottom;
    };
    std::vector<Box> placed;
    placed.reserve(std::min(MOST, namedPanels.size()));
    for (size_t i = 0; i < namedPanels.size() && i < MOST; ++i) {
        ShipInfoPanel* panel = namedPanels[i];
        const auto at = panel->getPosition();
        const int height = panel->occupiedHeight();
        // Narrower than the panel by SIDE on both sides, so panels that touch only with their
        // empty edges are not moved apart.
        Box box{at.first + SIDE, at.second, at.first + ShipInfoPanel::WIDTH - SIDE, at.second + height};
        // Each move goes above a box met, so a panel moves at most once per placed box.
        for (size_t round = 0; round <= placed.size(); ++round) {
            // Touching edges do not count as overlap, because the comparisons are strict.
            const Box* met = nullptr;
            for (const Box& other : placed)
                if (box.left < other.right && other.left < box.right && box.top < other.bottom &&
                    other.top < box.bottom) {
                    met = &other;
                    break;
                }
            if (!met)
                break;
            // With a met box whose top is 90 and a height of 20, the new top is 90 - 20 - 2 = 68
            // and the bottom 88. The new place can hit another box, hence the next round.
            box.top = met->top - height - GAP;
            box.bottom = box.top + height;
        }
        if (box.top != at.second)
            moveTo(panel, at.first, box.top);
        // Stored where it ended up, so later panels avoid its final place and not its first.
        placed.push_back(box);
    }
}

void StarsystemScenePanel::placeCentred(Panel* plate, const Ogre::Vector3& point)
{
    const std::pair<int, int> screen = projectToScreen(point);
    // The insets at both sides count towards the width. A plate 80 wide with insets of 5 and 5 is
    // 90 in all, so at screen x 400 it starts at 355.
    const int width = plate->getSize().first + plate->insets[0] + plate->insets[2];
    moveTo(plate, screen.first - width / 2, screen.second - PLATE_OFFSET_Y);
}

void StarsystemScenePanel::placeStargatePlates()
{
    for (auto& entry : stargatePlates) {
        auto visual = visuals.find(entry.first);
        TextArea* plate = entry.second;
        // The order of the tests matters: the visual is read only once it is known to be in the
        // map. A plate whose visual was removed is hidden by the first test.
        const bool shown = visual != visuals.end() && !visual->second->isDead() && visual->second->isVisible() &&
                           cameraSees(visual->second->getPosition());
        show(plate, shown);
        if (shown)
            placeCentred(plate, visual->second->getPosition());
    }
}

void StarsystemScenePanel::placePlanetPlates()
{
    for (auto& entry : planetPlates) {
        auto visual = visuals.find(entry.first);
        Panel* plate = entry.second;
        // Unlike a stargate's plate, this one does not ask whether the visual is visible, so a
        // planet that is hidden but in view keeps its name.
        const bool shown = visual != visuals.end() && !visual->second->isDead() &&
                           cameraSees(visual->second->getPosition());
        show(plate, shown);
        if (shown)
            placeCentred(plate, visual->second->getPosition());
    }
}

// ---- icon clicks ------------------------------------------------------------------------------------------

SpaceUnitVisual* StarsystemScenePanel::iconVisual(GuiElementEvent& event) const
{
    // The event carries only the element clicked, so the icon is found by comparing pointers. An
    // unknown icon, or a unit that is gone or dead, gives null.
    for (const auto& entry : icons)
        if (entry.second == event.source) {
            auto visual = visuals.find(entry.first);
            return visual != visuals.end() && !visual->second->isDead() ? visual->second : nullptr;
        }
    return nullptr;
}

bool StarsystemScenePanel::iconPressed(GuiElementEvent& event)
{
    auto* mouse = dynamic_cast<MouseMessage*>(event.input);
    SpaceUnitVisual* visual = iconVisual(event);
    // The icon selects only a unit whose visual is hidden; with a visible one the press is not
    // consumed here.
    if (!mouse || mouse->button != MOUSE_BUTTON_LEFT || !visual || visual->isVisible() || !controller)
        return false;
    // With the add modifier held, the unit is added to the selection; otherwise additive is false.
    const bool additive = (controller->getSelectionModifiers() & SceneController::MODIFIER_ADD) != 0;
    selectVisual(visual, *controller, additive);
    return true;
}

bool StarsystemScenePanel::iconReleased(GuiElementEvent& event)
{
    // A right or middle click on the icon is one on its unit: the view gives the order (the icon's unit is
    // under the cursor for it, unitAt), the camera stays.
    auto* mouse = dynamic_cast<MouseMessage*>(event.input);
    // An event without a mouse message passes this test and is treated as a left click.
    if (mouse && mouse->button != MOUSE_BUTTON_LEFT)
        return false;
    SpaceUnitVisual* visual = iconVisual(event);
    // A focus request: the tactical view ends as for the heads-up screen's focus, without flying back, since
    // the camera flies to the unit next.
    if (auto* strategy = dynamic_cast<StrategyStarsystemController*>(controller))
        strategy->setTacticalView(false, 0, false);
    if (visual && cameraControl)
        cameraControl->focusObject(visual);
    // Consumed even when the icon has no living unit; the tactical view has been ended by then,
    // but the camera is not sent anywhere.
    return true;
}

// ---- asteroid info ----------------------------------------------------------------------------------------

void StarsystemScenePanel::showAsteroidInfo(const Asteroid* asteroid, int mouseX, int mouseY)
{
    // At most one information panel exists, so the old one goes first, also when there is nothing
    // new to show.
    hideAsteroidInfo();
    if (!asteroid || !element)
        return;
    auto* panel = new Panel(ASTEROID_INFO, ASTEROID_INFO);
    panel->setLayout(std::make_unique<FlowLayout>(VERTICAL, 1, false, true, false, 0.0f));
    panel->setPosition(mouseX + ASTEROID_INFO_OFFSET, mouseY + ASTEROID_INFO_OFFSET);
    panel->setSize(ASTEROID_INFO_WIDTH, ASTEROID_INFO_HEIGHT);
    for (const auto& resource : asteroid->resources.entries()) {
        const std::string type = resourceTypeToString(resource.first);
        auto* line = new TextArea("AsteroidInfoPanelRes" + type, "AsteroidInfoPanelRes" + type, "Default/Text");
        plain(line);
        // Converting infinity or a NaN to an integer is undefined, so such an amount is shown as
        // 0. The fraction is dropped: 12.9 reads 12.
        const float amount = std::isfinite(resource.second) ? resource.second : 0.0f;
        line->setTextUtf8(type + ": " + std::to_string(static_cast<long long>(amount)));
        panel->add(line, -1, true);
    }
    addElement(panel);
    // The pointer is good to keep because the element was checked at the start, so addElement()
    // did not delete the panel.
    asteroidInfo = panel;
}

// The right and lower edges are left out: an icon at x 100 and 16 wide covers 100 to 115. Hidden
// icons do not count, and -1 means none was hit. Where icons overlap, the first in the map's order
// is returned.
int32_t StarsystemScenePanel::asteroidAt(int x, int y) const
{
    for (const auto& entry : asteroidIcons) {
        const TacticalIconPanel* icon = entry.second;
        if (!icon->isVisible())
            continue;
        const std::pair<int, int> at = icon->getPosition();
        const std::pair<int, int> size = icon->getSize();
        if (x >= at.first && x < at.first + size.first && y >= at.second && y < at.second + size.second)
            return entry.first;
    }
    return -1;
}

// Finds the living ship or structure whose icon or name text lies under the cursor. It lets a
// label stand in for its unit when an order is given. Where labels overlap, the first in the map's
// order wins, not the nearest.
SpaceUnitVisual* StarsystemScenePanel::unitAt(int x, int y) const
{
    // An empty rectangle contains no point.
    const auto inside = [x, y](const GuiRect& rect) {
        return rect.w > 0 && rect.h > 0 && x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
    };
    for (const auto& entry : visuals) {
        SpaceUnitVisual* visual = entry.second;
        const int32_t kind = visual && !visual->isDead() ? visual->getUnitKind() : -1;
        if (kind != SPACEUNIT_SPACESHIP && kind != SPACEUNIT_STRUCTURE && kind != SPACEUNIT_DEEPSPACESTRUCTURE)
            continue;
        auto icon = icons.find(entry.first);
        if (icon != icons.end() && icon->second->isVisible() && inside(icon->second->getScreenRect()))
            return visual;
        auto panel = shipPanels.find(entry.first);
        // Only the name text is tested, not the whole panel, so the panel's empty sides do not
        // catch clicks meant for the scene.
        const TextArea* name = panel != shipPanels.end() && panel->second->isVisible() ? panel->second->getNameText()
                                                                                     : nullptr;
        if (name && name->isVisible() && inside(name->getScreenRect()))
            return visual;
    }
    return nullptr;
}

void StarsystemScenePanel::followCursorForAsteroid(int x, int y, bool show)
{
    // The panel is made anew on each call over an asteroid, which is how it follows the cursor.
    // Off an asteroid, or with show false, it is removed.
    const int32_t id = show ? asteroidAt(x, y) : -1;
    const auto* asteroid = id >= 0 && gameData ? dynamic_cast<const Asteroid*>(gameData->getSpaceUnit(id)) : nullptr;
    if (asteroid)
        showAsteroidInfo(asteroid, x, y);
    else
        hideAsteroidInfo();
}

void StarsystemScenePanel::hideAsteroidInfo()
{
    if (!asteroidInfo)
        return;
    removeElement(asteroidInfo);
    // Cleared even when removeElement() did nothing because the GUI had been rebuilt, since the
    // old panel is then gone too.
    asteroidInfo = nullptr;
}
