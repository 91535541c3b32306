/*
 * Lays the galaxy map's GUI over the 3D scene: names of system groups, info panels of the systems
 * the local faction can reach, icons of units on the lanes, the list of ships to send and the
 * traffic of a hovered lane. The constructor builds it, refresh() brings it in line with the game
 * data, and layout() places it by projecting scene points to pixels, also on camera changes.
 * Clicks arrive in handleAction(), which opens, closes or refills the ship list and updates
 * selectedShipIds. Several members hold raw pointers to the same panels, so a deleted panel must
 * leave all of them.
 */
#include "scene/galaxymap/GalaxyMapPanel.h"

#include <algorithm>
#include <cmath>
#include <list>

#include <OgreBillboard.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/FlowLayout.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "scene/CameraControl.h"
#include "scene/SceneCounters.h"
#include "scene/galaxymap/ExtendedStarsystemInfoPanel.h"
#include "scene/galaxymap/GalaxyMapController.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/GalaxyMapShipIcon.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"
#include "starsystem/StarsystemGroupPanel.h"

const char* const GalaxyMapPanel::ELEMENT = "Scene_GalaxyMap";
const char* const GalaxyMapPanel::SHIP_LIST = "GalaxySpaceshipsSelectionPanel";
const char* const GalaxyMapPanel::SHIP_LIST_TEMPLATE = "GalaxyMap/SystemShipList";
// The tab buttons, pane and label are looked up in the instantiated template by these ids. A
// look-up that finds nothing is tolerated: the control concerned is then simply not filled or
// toggled.
const char* const GalaxyMapPanel::SHIPS_BUTTON = "GalaxyMap/SystemShipList/ShipsButton";
const char* const GalaxyMapPanel::FLEETS_BUTTON = "GalaxyMap/SystemShipList/FleetsButton";
const char* const GalaxyMapPanel::SHIP_LIST_PANE = "GalaxyMap/SystemShipList/ScrollPane";
const char* const GalaxyMapPanel::SHIP_LIST_LABEL = "SystemShipList/North/ShipListLabel";
const char* const GalaxyMapPanel::MOVEMENT_INFO = "StarlaneMovementInfoPanel";

namespace {

const int32_t SOUND_GENERIC = 44;
const int VERTICAL = 1;
// The command of the row buttons made in addShipButton(); handleAction() compares against the same
// constant. The tab buttons' commands are not set in this code, so their strings in handleAction()
// must match what the buttons send.
const char* const SHIP_SELECTED = "SpaceshipSelected";
// Opacity of an info panel by whether the local faction has explored the system: reachable but
// unexplored systems are shown faintly, not left out. tintInfoPanel() applies it anew on each
// refresh.
const float KNOWN_ALPHA = 0.9f;
const float UNKNOWN_ALPHA = 0.3f;

// Fan angles in degrees by fan size (1 to 8).
const float kFanAngles[8][8] = {
    {0},
    {-25, 25},
    {-30, 0, 30},
    {-45, -15, 15, 45},
    {-60, -30, 0, 30, 60},
    {-75, -45, -15, 15, 45, 75},
    {-84, -56, -28, 0, 28, 56, 84},
    {-84, -60, -36, -12, 12, 36, 60, 84},
};

float guiScale() { return GuiManager::singletonExists() ? GuiManager::getSingletonPtr()->getScale() : 1.0f; }

// Does nothing without a GUI manager or a cursor. The panel's destructor gets here through
// closeShipList(), so the GUI cannot be taken for granted.
void setCursor(const char* id)
{
    if (GuiManager::singletonExists())
        if (MouseCursor* cursor = GuiManager::getSingletonPtr()->getCursor())
            cursor->setCursor(id);
}

// Names of ships, fleets and systems are the players' and the host's words: shown as written.
void plain(TextArea* area)
{
    if (!area)
        return;
    area->mLocalize = false;
    area->mPlainText = true;
}

// A whole decimal number, or false.
bool parseWhole(const std::string& text, int32_t& out)
{
    // Eleven characters are enough for the longest 32-bit value, "-2147483648"; longer text is
    // refused before any conversion.
    if (text.empty() || text.size() > 11)
        return false;
    size_t used = 0;
    try {
        const long value = std::stol(text, &used, 10);
        // stol stops at the first character that is no digit, so "12a" gives 12 with used = 2
        // against a size of 3 and is refused. The range check matters where long has 64 bits:
        // "9999999999" converts there but does not fit into int32_t.
        if (used != text.size() || value < INT32_MIN || value > INT32_MAX)
            return false;
        out = static_cast<int32_t>(value);
        return true;
    } catch (...) {
        // stol throws when there are no digits and when the value does not fit into long. Both
        // count as "not a number", and out keeps its old value.
        return false;
    }
}

// toggle() flips the state and its argument is not the wanted state, as toggleOff() makes the very
// same call; hence the look at isToggled() first. A null button is allowed, so results of
// listButton() can be passed straight in.
void toggleOn(Button* button)
{
    if (button && !button->isToggled())
        button->toggle(false);
}

void toggleOff(Button* button)
{
    if (button && button->isToggled())
        button->toggle(false);
}

} // namespace

GalaxyMapPanel::GalaxyMapPanel(const std::string& name, SelectionList* selection, GalaxyMapScene* scene,
                               CameraControl* cameraControl, GalaxyMapController* controller)
    : ScenePanel(name, selection, scene, cameraControl), controller(controller), galaxyScene(scene),
      soundObjectId(nextSceneObjectId())
{
    // Made before rebuild(), whose clear() already hides it. It lives as long as the panel and is
    // only shown or hidden, unlike the info panels, which come and go with the systems'
    // reachability.
    extendedPanel = new ExtendedStarsystemInfoPanel();
    if (content())
        content()->add(extendedPanel, -1, true);
    else
        extendedPanel->setVisible(false, false);
    rebuild();
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        soundDispatcher.addReceiver(sounds, false);
    refresh();
}

GalaxyMapPanel::~GalaxyMapPanel()
{
    // The sound manager was registered as a receiver in the constructor and is not owned, so it is
    // only taken off the dispatcher here.
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        soundDispatcher.removeReceiver(sounds);
    // Everything the panel put into the element goes with it; the element itself belongs to the overlay. A
    // GUI rebuilt meanwhile has deleted the old element with all of it: nothing of it may be touched then.
    Panel* root = guiManager && guiManager->getElement(elementName) == element ? element : nullptr;
    if (root) {
        // With destroying set only the ship icons are removed one by one; the group and info
        // panels then go with removeAllChildren() below.
        if (!destroying)
            clear();
        else
            clearShipIcons();
        // The ship list and the movement info are deleted and their pointers reset before the
        // root's children are deleted. The other way round, both calls would work on panels
        // already freed.
        closeShipList();
        hideStarlaneMovementInfo();
        root->removeAllChildren(true);
    }
    // Reached with or without a root. If the element has been replaced, these pointers refer to
    // panels deleted with the old one, so they are dropped without a delete.
    shipIcons.clear();
    groupPanels.clear();
    infoPanels.clear();
    iconFans.clear();
    singleSystems.clear();
    extendedPanel = nullptr;
    shipList = nullptr;
    movementInfo = nullptr;
    listAnchor = nullptr;
    selectedShipIds.clear();
}

// Null when there is no game data or no local faction has been set (a negative id). Callers have
// to check, as the map can be shown without a faction and then has no info panels.
Faction* GalaxyMapPanel::localFaction() const
{
    const int32_t id = LocalFaction::getId();
    return gameData && id >= 0 ? gameData->getFaction(id) : nullptr;
}

Ogre::Vector3 GalaxyMapPanel::scenePosition(const Starsystem& system) const
{
    // Drawn where the marker is: the stored position times the scene scale.
    return system.position * (galaxyScene ? galaxyScene->getSceneScale() : 1.0f);
}

// False without a camera. The layout asks this before placing most panels, because a point behind
// the camera can still be projected to coordinates that look valid.
bool GalaxyMapPanel::inView(const Ogre::Vector3& point) const
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    return camera && camera->isVisible(point);
}

// Puts the panel's left edge INFO_OFFSET pixels right of the projected point and centres it
// vertically: for a point at y = 300 and a panel 40 high, the top edge is at 280.
void GalaxyMapPanel::placeBeside(Panel* panel, const Ogre::Vector3& point)
{
    const std::pair<int, int> screen = projectToScreen(point);
    panel->setPosition(screen.first + INFO_OFFSET, screen.second - panel->getSize().second / 2);
}

// Deletes the panel, through its parent if it has one, so that the parent does not keep a pointer
// to it. Null is allowed. The caller has to reset its own pointer and take the panel out of the
// containers it is in.
void GalaxyMapPanel::removeElement(Panel* panel)
{
    if (!panel)
        return;
    if (panel->getParent())
        panel->getParent()->removeChild(panel, true);
    else
        delete panel;
}

// ---- building ---------------------------------------------------------------------------------------------

void GalaxyMapPanel::clearShipIcons()
{
    for (auto& entry : shipIcons)
        removeElement(entry.second);
    shipIcons.clear();
}

// Removes what rebuild() and refreshShipIcons() made, but leaves an open ship list and its
// selection alone; only its anchor is lost, and rebuild() finds a new one.
void GalaxyMapPanel::clear()
{
    clearShipIcons();
    // Holds panels owned through the two maps below. Emptied along with them, or the next layout()
    // would call setVisible() on deleted panels.
    coveredPanels.clear();
    for (auto& entry : groupPanels)
        removeElement(entry.second);
    groupPanels.clear();
    for (auto& entry : infoPanels) {
        // The panel listens to each info panel's actions, so it signs off before the info panel is
        // deleted, as removeInfoPanel() does too.
        entry.second->removeActionListener(this);
        removeElement(entry.second);
    }
    infoPanels.clear();
    for (auto& entry : iconFans)
        for (Panel* panel : entry.second.elements)
            removeElement(panel);
    iconFans.clear();
    if (extendedPanel)
        extendedPanel->setVisible(false, false);
    extendedMarker = nullptr;
    singleSystems.clear();
    // The ship list's anchor was one of the info panels.
    listAnchor = nullptr;
}

// Throws away the group and info panels and makes them anew from the galaxy. Without a local
// faction only the group panels appear, since an info panel needs a faction that can use one of
// the system's starlanes. Without a galaxy the map stays empty, and refresh() tries again because
// both containers are still empty.
void GalaxyMapPanel::rebuild()
{
    clear();
    Faction* local = localFaction();
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (!galaxy || !content())
        return;
    for (StarsystemGroup* group : galaxy->getStarsystemGroups()) {
        if (!group)
            continue;
        auto* panel = new StarsystemGroupPanel(StarsystemGroupPanel::GalaxyMapForm{}, group, local);
        content()->add(panel, -1, true);
        panel->setVisible(true, false);
        groupPanels.emplace_back(group, panel);
        panel->setColour(Ogre::ColourValue(0.1f, 0.1f, 0.1f, 0.3f), true);
    }
    // The own home system's panel goes last, so it is drawn over a close neighbour's.
    std::vector<Starsystem*> order;
    if (local)
        for (Starsystem* system : galaxy->getStarsystems())
            if (system && system->id != local->homeSystemID)
                order.push_back(system);
    // Checked against the galaxy, as the home system's id may not name a system in it. The loop
    // above has skipped this id, so the system is in the order once.
    if (local && galaxy->getStarsystem(local->homeSystemID))
        order.push_back(galaxy->getStarsystem(local->homeSystemID));
    StarsystemInfoPanel::ContentsBySystem contents;
    StarsystemInfoPanel::gatherContents(*gameData, contents);
    if (local)
        for (Starsystem* system : order)
            if (Faction::canUseAnyStarlane(*system, *local))
                addInfoPanel(*system, *local, contentsOf(contents, system->id));
    // An open ship list stays open on a rebuild: it hangs from its system's new info panel, if it has one.
    if (shipList && selectionSystemId >= 0) {
        auto anchor = infoPanels.find(selectionSystemId);
        listAnchor = anchor != infoPanels.end() ? anchor->second : nullptr;
    }
    layout();
}

const StarsystemInfoPanel::Contents& GalaxyMapPanel::contentsOf(const StarsystemInfoPanel::ContentsBySystem& contents,
                                                                int32_t starsystemId)
{
    // Systems without an entry share one empty object. It is static because the function returns a
    // reference, which has to outlive the call.
    static const StarsystemInfoPanel::Contents none;
    auto found = contents.find(starsystemId);
    return found != contents.end() ? found->second : none;
}

// Makes, registers and tints the panel of one system. The caller has checked that gameData and
// content() exist and that the system has no panel yet; a second one would replace the first in
// infoPanels without deleting it.
void GalaxyMapPanel::addInfoPanel(Starsystem& system, const Faction& local, const StarsystemInfoPanel::Contents& units)
{
    auto* panel = new StarsystemInfoPanel(&system, local.id, gameData, content(), &units);
    panel->addActionListener(this);
    panel->setVisible(true, false);
    content()->add(panel, -1, true);
    infoPanels[system.id] = panel;
    tintInfoPanel(*panel, local);
    GalaxyData* galaxy = gameData->getGalaxy();
    const StarsystemGroup* group = galaxy ? galaxy->findGroupOfStarsystem(&system) : nullptr;
    // layout() reaches systems through the member lists of the groups. A system in no group would
    // never be placed that way, so it is noted here, as are those in a group of one.
    if (!group || group->starsystems.size() < 2)
        singleSystems.push_back(&system);
}

void GalaxyMapPanel::tintInfoPanel(StarsystemInfoPanel& panel, const Faction& local)
{
    const Starsystem* system = panel.getStarsystem();
    const bool known = system && local.hasExplored(system->id);
    panel.setColour(Ogre::ColourValue(1.0f, 1.0f, 1.0f, known ? KNOWN_ALPHA : UNKNOWN_ALPHA), true);
}

// Counterpart of addInfoPanel() for a system no longer reachable; does nothing if it has no panel.
// The panel is taken out of listAnchor, singleSystems and coveredPanels before it is deleted,
// since layout() uses all three. An open ship list stays open, just without an anchor.
void GalaxyMapPanel::removeInfoPanel(int32_t starsystemId)
{
    auto found = infoPanels.find(starsystemId);
    if (found == infoPanels.end())
        return;
    StarsystemInfoPanel* panel = found->second;
    if (listAnchor == panel)
        listAnchor = nullptr;
    Starsystem* system = panel->getStarsystem();
    singleSystems.erase(std::remove(singleSystems.begin(), singleSystems.end(), system), singleSystems.end());
    panel->removeActionListener(this);
    coveredPanels.erase(panel);
    removeElement(panel);
    infoPanels.erase(found);
}

// Brings the info panels in line with the present reachability without making all of them anew.
// For each system there are three cases: no longer reachable, so its panel goes; newly reachable,
// so one is added; otherwise the panel is refreshed.
void GalaxyMapPanel::updateInfoPanels(const StarsystemInfoPanel::ContentsBySystem& contents)
{
    Faction* local = localFaction();
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (!galaxy || !content())
        return;
    if (extendedPanel)
        extendedPanel->setVisible(false, false);
    extendedMarker = nullptr;
    for (Starsystem* system : galaxy->getStarsystems()) {
        if (!system)
            continue;
        const bool reachable = local && Faction::canUseAnyStarlane(*system, *local);
        auto found = infoPanels.find(system->id);
        if (!reachable) {
            removeInfoPanel(system->id);
        } else if (found == infoPanels.end()) {
            addInfoPanel(*system, *local, contentsOf(contents, system->id));
        } else {
            found->second->refresh(contentsOf(contents, system->id));
            // Tinted again on each pass, because the system may have been explored since the last
            // one, which raises the alpha from 0.3 to 0.9.
            tintInfoPanel(*found->second, *local);
        }
    }
}

// Moves the icons still wanted from shipIcons to kept and makes the missing ones. What is left in
// shipIcons afterwards belongs to units that are off the lanes and is deleted, then the maps are
// swapped. Without game data nothing is kept and all icons go.
void GalaxyMapPanel::refreshShipIcons()
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    std::map<int32_t, GalaxyMapShipIcon*> kept;
    if (gameData && content()) {
        std::list<SpaceUnit*> travelling;
        gameData->getSpaceUnitsOnStarlanes(travelling);
        for (SpaceUnit* unit : travelling) {
            // Only ships and the two kinds of structures get an icon. The check on kept handles a
            // unit listed twice: a second icon would overwrite the first one's pointer and leave
            // it on screen for good.
            if (!unit || (unit->unitType != SPACEUNIT_SPACESHIP && unit->unitType != SPACEUNIT_STRUCTURE &&
                          unit->unitType != SPACEUNIT_DEEPSPACESTRUCTURE) ||
                kept.count(unit->id))
                continue;
            // An icon of the same unit stays; it is placed anew below.
            auto found = shipIcons.find(unit->id);
            GalaxyMapShipIcon* icon = nullptr;
            // The id alone is not enough: if another object now carries it, the old icon stays in
            // shipIcons to be deleted below, and a new one is made for this unit.
            if (found != shipIcons.end() && found->second->getUnit() == unit) {
                icon = found->second;
                shipIcons.erase(found);
            } else {
                icon = new GalaxyMapShipIcon(gameData, unit->id);
                content()->add(icon, -1, true);
                icon->setVisible(true, false);
            }
            icon->updatePlacement(camera);
            kept[unit->id] = icon;
        }
    }
    // By now shipIcons holds only the leftovers. It has to be emptied before the swap, or kept
    // would receive their pointers and drop them without deleting the icons.
    clearShipIcons();
    shipIcons.swap(kept);
}

void GalaxyMapPanel::refreshShipList()
{
    if (!shipList)
        return;
    // Ships that left the listed system are no longer its to send.
    for (auto it = selectedShipIds.begin(); it != selectedShipIds.end();) {
        // A unit that no longer exists gives null here and is dropped from the selection as well.
        // This runs before the rows are refilled, as addShipButton() toggles its buttons by
        // selectedShipIds.
        const SpaceUnit* unit = gameData ? gameData->getSpaceUnit(*it) : nullptr;
        if (unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == selectionSystemId)
            ++it;
        else
            it = selectedShipIds.erase(it);
    }
    // The open tab is not stored anywhere; the state of the fleets button tells which rows to fill
    // in. Without that button the list shows ships.
    const Button* fleets = listButton(FLEETS_BUTTON);
    fillShipList(selectionSystemId, fleets && fleets->isToggled());
    if (selectedShipIds.empty())
        setCursor("Default");
}

// Once a round: the panels of systems that became reachable are made, those no longer reachable go, the
// others show their systems anew where something changed; the hull icons follow the units on the lanes.
void GalaxyMapPanel::refresh()
{
    // One pass over the units for all systems: a look-up per system would walk all units for each.
    StarsystemInfoPanel::ContentsBySystem contents;
    if (gameData)
        StarsystemInfoPanel::gatherContents(*gameData, contents);
    // Nothing built yet, as after a start without a galaxy: build everything. Otherwise the
    // existing panels are updated in place.
    if (groupPanels.empty() && infoPanels.empty())
        rebuild();
    else
        updateInfoPanels(contents);
    refreshShipIcons();
    Faction* local = localFaction();
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (local && galaxy)
        for (Starsystem* system : galaxy->getStarsystems()) {
            const bool ownShips = system && contentsOf(contents, system->id).shipOwners.count(local->id) != 0;
            // Owner flags are filled in only for systems where the local faction has a ship or a
            // planet; elsewhere the panel is left as it is.
            if (!system || !(ownShips || system->hasPlanetOfFaction(local->id)))
                continue;
            auto panel = infoPanels.find(system->id);
            if (panel == infoPanels.end())
                continue;
            std::set<int32_t> owners;
            system->collectPlanetOwners(owners);
            // Faction ids count from 0 here, as localFaction() also assumes, so -1 stands for no
            // owner and gets no flag.
            owners.erase(-1);
            panel->second->fillOwnerFlags(owners);
        }
    // Before layout(), as the layout reads the list's size and position. layout() comes last
    // because panels may have been added, removed or changed in size by then.
    refreshShipList();
    layout();
}

// ---- placement --------------------------------------------------------------------------------------------

void GalaxyMapPanel::layout()
{
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    // Everything hidden for overlapping last time is shown again, so that hideCoveredPanels() can
    // decide afresh at the new positions. It skips invisible panels, and the loop over
    // singleSystems never shows one, so without this a covered single panel would stay hidden for
    // good.
    for (Panel* panel : coveredPanels)
        panel->setVisible(true, false);
    coveredPanels.clear();
    for (auto& entry : groupPanels) {
        StarsystemGroup* group = entry.first;
        Panel* panel = entry.second;
        const Ogre::Vector3 centre = group->center * (galaxyScene ? galaxyScene->getSceneScale() : 1.0f);
        if (inView(centre)) {
            const std::pair<int, int> screen = projectToScreen(centre);
            const std::pair<int, int> size = panel->getSize();
            // Centred on the group's centre: with the centre at (400, 300) and a size of 120 by
            // 40, the panel goes to (340, 280).
            panel->setPosition(screen.first - size.first / 2, screen.second - size.second / 2);
            panel->setVisible(true, false);
        } else {
            panel->setVisible(false, false);
        }
        for (int32_t memberId : group->starsystems) {
            auto info = infoPanels.find(memberId);
            const Starsystem* member = galaxy->getStarsystem(memberId);
            if (info == infoPanels.end() || !member)
                continue;
            const Ogre::Vector3 point = scenePosition(*member);
            if (inView(point)) {
                placeBeside(info->second, point);
                info->second->setVisible(true, false);
            } else {
                info->second->setVisible(false, false);
            }
        }
    }
    const Starsystem* extendedSystem = extendedMarker ? extendedMarker->getStarsystem() : nullptr;
    for (Starsystem* system : singleSystems) {
        if (system == extendedSystem)
            continue;
        auto info = infoPanels.find(system->id);
        const Ogre::Vector3 point = scenePosition(*system);
        // A single system's panel keeps its last place when the system leaves the view.
        if (info != infoPanels.end() && inView(point))
            placeBeside(info->second, point);
    }
    // Needs the final positions and visibility of all group and info panels, so it follows the
    // loops that set them.
    hideCoveredPanels();
    if (extendedMarker && extendedPanel) {
        const std::pair<int, int> screen = projectToScreen(extendedMarker->getPosition());
        const std::pair<int, int> size = extendedPanel->getSize();
        extendedPanel->setPosition(static_cast<int>(screen.first - size.first * 0.5f),
                                   static_cast<int>(screen.second - size.second * 0.5f));
    }
    layoutShipList();
}

// Goes through the visible panels in a fixed order and hides each one that overlaps a panel kept
// earlier by too much. Whoever comes first wins: info panels by rising system id, then the groups.
// Hidden panels are noted in coveredPanels for the next layout().
void GalaxyMapPanel::hideCoveredPanels()
{
    // The systems' panels first: they carry the names, ship icons and the clicks; the groups' names yield.
    std::vector<Panel*> order;
    std::vector<int32_t> ids;
    for (const auto& entry : infoPanels)
        ids.push_back(entry.first);
    // Sorted by id so that the same panel wins on each call. An order depending on position would
    // let two overlapping panels take turns while the camera moves.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids)
        order.push_back(infoPanels[id]);
    const size_t systems = order.size();
    for (auto& entry : groupPanels)
        order.push_back(entry.second);
    // A panel's rectangle in pixels, with right and bottom just outside it; group tells the two
    // kinds apart for the overlap limit.
    struct Box {
        int left, top, right, bottom;
        bool group;
        long area() const { return static_cast<long>(right - left) * (bottom - top); }
    };
    std::vector<Box> kept;
    for (size_t index = 0; index < order.size(); ++index) {
        Panel* panel = order[index];
        if (!panel || !panel->isVisible())
            continue;
        const std::pair<int, int> at = panel->getPosition();
        const std::pair<int, int> size = panel->getSize();
        // The info panels fill the first places of the order, so an index from systems upward is a
        // group's panel.
        const Box box{at.first, at.second, at.first + size.first, at.second + size.second, index >= systems};
        if (box.area() <= 0)
            continue;
        bool covered = false;
        for (const Box& other : kept) {
            // Width and height of the common area, zero or negative if the panels are apart. Both
            // have to be tested, as two negative values would multiply to a positive area.
            const long w = std::min(box.right, other.right) - std::max(box.left, other.left);
            const long h = std::min(box.bottom, other.bottom) - std::max(box.top, other.top);
            // Half of the smaller panel under the other (a quarter between two groups' names, which carry
            // no controls): a heap, not two panels side by side.
            const long share = box.group && other.group ? 4 : 2;
            // Two info panels of 100 by 40 (area 4000), shifted sideways by 40, share 60 * 40 =
            // 2400; twice that is 4800, more than 4000, so the later one is hidden. Shifted by 60
            // they share 1600, doubled 3200, and both stay. Two group names at that shift give 4 *
            // 1600 = 6400, and the later one goes.
            if (w > 0 && h > 0 && share * w * h > std::min(box.area(), other.area())) {
                covered = true;
                break;
            }
        }
        if (covered) {
            panel->setVisible(false, false);
            coveredPanels.insert(panel);
        } else {
            // Only panels that stay visible are compared against. A hidden one takes up no room
            // and must not hide others in turn.
            kept.push_back(box);
        }
    }
}

// Angle of element k in a fan of n, in degrees. Values out of range give 0, so elements beyond the
// fan's size all land on the same spot. MAX_FAN must not exceed the eight rows of the table.
float GalaxyMapPanel::fanAngle(int n, int k)
{
    if (n < 1 || n > MAX_FAN || k < 0 || k >= n)
        return 0.0f;
    return kFanAngles[n - 1][k];
}

// Hangs the ship list above its anchor, arranges the icon fans around their suns and finally has
// keepShipListOnScreen() correct the list's place. That last step also runs when there are no fans
// or no camera.
void GalaxyMapPanel::layoutShipList()
{
    if (shipList && listAnchor) {
        const std::pair<int, int> anchor = listAnchor->getPosition();
        // The list's bottom edge touches the anchor's top edge, so its height is subtracted: an
        // anchor at y = 500 and a list 200 high give y = 300.
        shipList->setPosition(anchor.first, anchor.second - shipList->getSize().second);
    }
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    if (!galaxy || !camera || iconFans.empty() || !galaxyScene) {
        keepShipListOnScreen();
        return;
    }
    const std::pair<int, int> window = getRenderWindowSize();
    const float W = static_cast<float>(window.first);
    const float H = static_cast<float>(window.second);
    const Ogre::Vector3 right = camera->getDerivedRight();
    for (auto& entry : iconFans) {
        const Starsystem* system = galaxy->getStarsystem(entry.first);
        const StarsystemMarker* marker = galaxyScene->getMarker(entry.first);
        if (!system || entry.second.elements.empty())
            continue;
        const Ogre::Vector3 position = scenePosition(*system);
        const bool selected = system->id == selectionSystemId;
        // The fan of the listed system is placed even when its sun is out of view, since the
        // list's position follows its first element.
        if (!inView(position) && !selected) {
            for (Panel* panel : entry.second.elements)
                panel->setVisible(false, false);
            continue;
        }
        const float w = marker && marker->getSunBillboard() ? marker->getSunBillboard()->getOwnWidth() : 0.0f;
        // A point beside the sun along the camera's own right axis. Its distance from the sun on
        // screen gives the fan's radius, which so follows zoom and turning of the camera.
        const Ogre::Vector3 side = position + right * w * 0.55f;
        const Ogre::Matrix4 view = camera->getProjectionMatrix() * camera->getViewMatrix();
        const Ogre::Vector3 at = view * position;
        const Ogre::Vector3 atSide = view * side;
        // The projection yields -1 to 1 on both axes. With W = 1600, x = 0.5 becomes 1600 * 1.5 *
        // 0.5 = 1200, less 8 gives 1192. The next line also turns y over, as it points up in the
        // projection and down on the screen: with H = 900, y = 0.5 becomes 225 - 8 = 217.
        const int sx = static_cast<int>(W * (at.x + 1.0f) * 0.5f) - 8;
        const int sy = -8 - static_cast<int>((at.y - 1.0f) * H * 0.5f);
        const int sideX = static_cast<int>(W * (atSide.x + 1.0f) * 0.5f) - 8;
        // Both x values carry the same shift of 8, so it cancels out. At least 16 pixels, so that
        // the elements keep off a distant sun, or one without a marker.
        const float radius = std::max(16.0f, static_cast<float>(sideX - sx));
        const int n = std::min(entry.second.size, MAX_FAN);
        for (size_t k = 0; k < entry.second.elements.size(); ++k) {
            Panel* panel = entry.second.elements[k];
            const float angle = Ogre::Degree(fanAngle(n, static_cast<int>(k))).valueRadians();
            // The negative sign opens the fan to the left: angle 0 lies straight left of the sun,
            // negative angles below that and positive ones above. The first element is therefore
            // the lowest.
            const int x = sx + static_cast<int>(-radius * std::cos(angle));
            const int y = sy + static_cast<int>(-radius * std::sin(angle));
            panel->setPosition(x, y);
            panel->setVisible(true, false);
            if (k == 0 && selected && shipList)
                shipList->setPosition(x - 140, y);
        }
    }
    keepShipListOnScreen();
}

// Screen positions of the listed system and of the systems at the other ends of its starlanes, as
// far as they are in view. Empty if no system is listed.
std::vector<std::pair<int, int>> GalaxyMapPanel::sunsToKeepFree() const
{
    std::vector<std::pair<int, int>> suns;
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    const Starsystem* listed = galaxy ? galaxy->getStarsystem(selectionSystemId) : nullptr;
    if (!listed)
        return suns;
    std::vector<const Starsystem*> systems{listed};
    for (const auto& entry : listed->starlanes)
        if (entry.second)
            if (const Starsystem* other = galaxy->getStarsystem(entry.second->otherEnd(listed->id)))
                systems.push_back(other);
    for (const Starsystem* system : systems) {
        const Ogre::Vector3 point = scenePosition(*system);
        if (inView(point))
            suns.push_back(projectToScreen(point));
    }
    return suns;
}

// Chooses the final place of the ship list. Each candidate is clamped to the window, thrown out if
// it then lies over the anchor, and rated by the number of suns it covers; the lowest count wins,
// the earlier candidate on a tie. Without an anchor only the current position is tried.
void GalaxyMapPanel::keepShipListOnScreen()
{
    if (!shipList)
        return;
    const std::pair<int, int> window = getRenderWindowSize();
    const std::pair<int, int> size = shipList->getSize();
    const int top = static_cast<int>(static_cast<float>(LIST_TOP_MARGIN) * guiScale());
    const auto inWindow = [&](std::pair<int, int> at) {
        // The lower limit is applied last and so wins if the list is larger than the window. In a
        // window 800 high with top = 50, a list 300 high asked for y = 600 goes to 500, and for y
        // = 20 to 50.
        at.first = std::max(0, std::min(at.first, window.first - size.first));
        at.second = std::max(top, std::min(at.second, window.second - size.second));
        return at;
    };
    // Where the list may go: above its anchor first, then below it, right of it, left of the system's sun.
    std::vector<std::pair<int, int>> places{shipList->getPosition()};
    GuiRect anchor{0, 0, 0, 0};
    if (listAnchor) {
        const std::pair<int, int> at = listAnchor->getPosition();
        const std::pair<int, int> extent = listAnchor->getSize();
        anchor = GuiRect{at.first, at.second, extent.first, extent.second};
        const int middle = anchor.y + anchor.h / 2 - size.second / 2;
        places.push_back({anchor.x, anchor.y + anchor.h});
        places.push_back({anchor.x + anchor.w, middle});
        places.push_back({anchor.x - 2 * INFO_OFFSET - size.first, middle});
    }
    const auto overlaps = [&](const std::pair<int, int>& at, const GuiRect& other, int margin) {
        return at.first - margin < other.x + other.w && other.x < at.first + size.first + margin &&
               at.second - margin < other.y + other.h && other.y < at.second + size.second + margin;
    };
    // The list leaves the listed system and its neighbours free for the right click of the order, and
    // does not lie over the plate it hangs from.
    const std::vector<std::pair<int, int>> suns = sunsToKeepFree();
    // The fallback when each candidate lies over the anchor: the first one, clamped to the window.
    // bestCovered stays at -1 until a candidate has been accepted.
    std::pair<int, int> best = inWindow(places.front());
    int bestCovered = -1;
    for (const std::pair<int, int>& place : places) {
        const std::pair<int, int> at = inWindow(place);
        if (listAnchor && overlaps(at, anchor, 0))
            continue;
        int covered = 0;
        // A sun is a rectangle of no size, and the list is widened by the pick distance of 12
        // pixels. A list from x = 100 with a width of 200 thus counts suns at x = 89 to 311 as
        // covered, if y fits as well.
        for (const std::pair<int, int>& sun : suns)
            covered += overlaps(at, GuiRect{sun.first, sun.second, 0, 0}, GalaxyMapController::PICK_HALF_SIZE) ? 1 : 0;
        if (bestCovered < 0 || covered < bestCovered) {
            best = at;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    shipList->setPosition(best.first, best.second);
}

void GalaxyMapPanel::updateShipIcons()
{
    const Ogre::Camera* camera = scene ? scene->getCamera() : nullptr;
    for (auto& entry : shipIcons)
        entry.second->updatePlacement(camera);
}

// Panels are placed in pixels and do not follow the scene by themselves, so the layout and the
// ship icons are computed again for each camera message.
bool GalaxyMapPanel::onCameraChanged(CameraMessage& message)
{
    cameraPosition = message.position;
    layout();
    updateShipIcons();
    return false;
}

// ---- the ship list ----------------------------------------------------------------------------------------

bool GalaxyMapPanel::isShipListHovered() const { return shipList && shipList->isHovered(); }

// Ends the selection along with the list: system, anchor and chosen ships are reset, and the
// cursor returns to its default. Can be called with no list open.
void GalaxyMapPanel::closeShipList()
{
    if (shipList) {
        removeElement(shipList);
        shipList = nullptr;
    }
    listAnchor = nullptr;
    selectionSystemId = -1;
    selectedShipIds.clear();
    setCursor("Default");
}

Button* GalaxyMapPanel::listButton(const char* id) const
{
    VardaneContainer* found = shipList ? shipList->findChild(id, true) : nullptr;
    if (!found && shipList)
        found = shipList->findByName(id);
    return dynamic_cast<Button*>(found);
}

// The event carries the faction's id as text and the system's id as value; the list opens only for
// the local faction's ships. All conditions are checked before any member changes. No list may be
// open, as its pointer would be overwritten; handleAction() sees to that.
void GalaxyMapPanel::openShipList(ActionEvent& event)
{
    Faction* local = localFaction();
    int32_t factionId = -1;
    if (!local || !parseWhole(event.mText, factionId) || factionId != local->id || !content())
        return;
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    const Starsystem* system = galaxy ? galaxy->getStarsystem(event.mValue) : nullptr;
    Panel* pattern = ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", SHIP_LIST_TEMPLATE);
    if (!system || !pattern)
        return;
    selectionSystemId = system->id;
    shipList = pattern->instantiate(SHIP_LIST, SHIP_LIST);
    VardaneContainer* label = shipList->findByName(SHIP_LIST_LABEL);
    if (!label)
        label = shipList->findChild(SHIP_LIST_LABEL, true);
    if (auto* area = dynamic_cast<TextArea*>(label)) {
        plain(area);
        area->setText(system->getDisplayName());
    }
    for (const char* id : {SHIPS_BUTTON, FLEETS_BUTTON})
        if (Button* button = listButton(id)) {
            button->addActionListener(this);
            // handleAction() passes this value on to fillShipList() when a tab is clicked, so the
            // tabs need to know the system.
            button->mActionValue = system->id;
        }
    toggleOn(listButton(SHIPS_BUTTON));
    content()->add(shipList, -1, true);
    shipList->setVisible(true, false);
    // selectionSystemId and shipList have to be set by now: the filling looks up its pane in
    // shipList, and the layout below uses both.
    fillShipList(system->id, false);
    listAnchor = event.mSource ? event.mSource->asPanel() : nullptr;
    layoutShipList();
}

// Makes one row of the list. The button carries the ship's id as its action value, which
// toggleShip() reads; for a fleet it is the flagship's id with the fleet's name as caption.
Button* GalaxyMapPanel::addShipButton(int32_t shipId, const std::wstring& caption)
{
    Button::Arguments arguments;
    arguments.id = "GalaxySSS" + std::to_string(shipId);
    arguments.name = arguments.id;
    arguments.texture = ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "Default/Button2/Toggle");
    arguments.toggleable = true;
    auto* button = new Button(arguments);
    if (TextArea* area = button->getCaption()) {
        area->setModel("Default/TextL/Left");
        plain(area);
        area->setText(caption);
    }
    const float scale = guiScale();
    // Sized by the GUI scale: at 1.5 the button is 255 by 45 pixels.
    button->setSize(static_cast<int>(170 * scale), static_cast<int>(30 * scale));
    button->mActionCommand = SHIP_SELECTED;
    button->mActionValue = shipId;
    button->addActionListener(this);
    // Ships already chosen stay chosen when the tab changes.
    if (selectedShipIds.count(shipId))
        toggleOn(button);
    return button;
}

// Replaces the rows of the list by the local faction's single ships or by its fleets in the given
// system. The old buttons are deleted, so the choice must not live in them: it is kept in
// selectedShipIds, from which addShipButton() restores it.
void GalaxyMapPanel::fillShipList(int32_t starsystemId, bool fleets)
{
    VardaneContainer* found = shipList ? shipList->findByName(SHIP_LIST_PANE) : nullptr;
    if (!found && shipList)
        found = shipList->findChild(SHIP_LIST_PANE, true);
    auto* pane = dynamic_cast<ScrollPane*>(found);
    Faction* local = localFaction();
    if (!pane)
        return;
    Panel* rows = pane->getInnerPanel() ? pane->getInnerPanel() : pane;
    rows->removeAllChildren(true);
    pane->invalidateLayout();
    if (!local)
        return;
    if (!fleets) {
        Faction::UnitMap units;
        local->getSpaceUnitsInStarsystem(starsystemId, units);
        for (const auto& entry : units) {
            const SpaceUnit* unit = entry.second;
            const auto* ship = dynamic_cast<const Spaceship*>(unit);
            // Ships in a group are left out, so they cannot be picked one by one here; the fleets
            // tab offers a fleet through its flagship instead.
            if (!unit || unit->unitType != SPACEUNIT_SPACESHIP || (ship && ship->group))
                continue;
            rows->add(addShipButton(unit->id, unit->getDisplayName()), -1, true);
        }
    } else {
        Fleetmanager manager(local);
        std::map<std::wstring, SpaceshipFleet*> table;
        manager.getFleets(table);
        for (const auto& entry : table) {
            Spaceship* flagship = entry.second ? entry.second->getFlagship() : nullptr;
            // Only fleets that stand in this system: the order is routed from here.
            if (!flagship || flagship->locationType != LOCATION_STARSYSTEM || flagship->locationID != starsystemId)
                continue;
            rows->add(addShipButton(flagship->id, entry.second->name), -1, true);
        }
    }
    pane->invalidateLayout();
}

// Carries a row button's state over into the selection. Only units of the local faction count. The
// cursor and the movement lines are updated in any case, so they match the selection even if the
// unit is gone.
void GalaxyMapPanel::toggleShip(ActionEvent& event)
{
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(event.mValue) : nullptr;
    auto* button = event.mSource ? dynamic_cast<Button*>(event.mSource) : nullptr;
    Faction* local = localFaction();
    if (unit && button && local && unit->factionID == local->id) {
        std::vector<int32_t> ids{unit->id};
        auto* ship = dynamic_cast<Spaceship*>(unit);
        // The leader stands for its whole group: toggling the row of a leader with three others
        // adds or removes four ids. Members in other places are dropped again by
        // refreshShipList().
        if (ship && ship->group && ship->group->getLeader() == ship) {
            ids.clear();
            for (Spaceship* member : ship->group->getShips())
                if (member)
                    ids.push_back(member->id);
        }
        for (int32_t id : ids) {
            if (button->isToggled())
                selectedShipIds.insert(id);
            else
                selectedShipIds.erase(id);
        }
    }
    setCursor(selectedShipIds.empty() ? "Default" : "GalaxyMove");
    if (galaxyScene)
        galaxyScene->refreshMovementLines();
}

void GalaxyMapPanel::playSound(const char* cue)
{
    SoundMessage sound(soundObjectId, "gui", cue, SOUND_GENERIC);
    soundDispatcher.broadcast(sound, SoundMessage::PLAY_CUE);
}

// Flies the camera only to systems the local faction has explored; for the others just the error
// sound is played.
void GalaxyMapPanel::onLabelClicked(int32_t starsystemId)
{
    Faction* local = localFaction();
    if (local && local->hasExplored(starsystemId)) {
        if (controller)
            controller->focusOnStarsystemId(starsystemId);
        playSound("confirmed_02");
    } else {
        playSound("error");
    }
}

void GalaxyMapPanel::handleAction(ActionEvent& event)
{
    const std::string& command = event.mCommand;
    if (command == StarsystemInfoPanel::SHIPS_COMMAND) {
        // The same command opens and closes the list. While a list is open, a click on another
        // system's ships only closes it; the next click opens the new one.
        if (shipList) {
            closeShipList();
            return;
        }
        openShipList(event);
    } else if (command == "cmd_shiplist_select_ships") {
        if (!shipList)
            return;
        // Both states are set outright, so that the two buttons act as tabs with just one on,
        // whatever the click itself did to the button. refreshShipList() relies on this to know
        // the open tab.
        toggleOff(listButton(FLEETS_BUTTON));
        toggleOn(listButton(SHIPS_BUTTON));
        fillShipList(event.mValue, false);
    } else if (command == "cmd_shiplist_select_fleets") {
        if (!shipList)
            return;
        toggleOff(listButton(SHIPS_BUTTON));
        toggleOn(listButton(FLEETS_BUTTON));
        fillShipList(event.mValue, true);
    } else if (command == SHIP_SELECTED) {
        toggleShip(event);
    } else if (command == StarsystemInfoPanel::LABEL_COMMAND) {
        onLabelClicked(event.mValue);
    }
}

// ---- starlane movement info -------------------------------------------------------------------------------

void GalaxyMapPanel::hideStarlaneMovementInfo()
{
    removeElement(movementInfo);
    movementInfo = nullptr;
}

// Follows the cursor as long as an info is shown. A window size of zero switches the clamping off
// for that axis.
void GalaxyMapPanel::moveStarlaneMovementInfo(int cx, int cy)
{
    if (!movementInfo)
        return;
    // Beside the cursor, but kept inside the window: a line running off its edge cannot be read.
    const std::pair<int, int> window = getRenderWindowSize();
    const std::pair<int, int> size = movementInfo->getSize();
    int x = cx + MOVEMENT_INFO_OFFSET;
    int y = cy + MOVEMENT_INFO_OFFSET;
    if (window.first > 0)
        x = std::max(0, std::min(x, window.first - size.first));
    if (window.second > 0)
        y = std::max(0, std::min(y, window.second - size.second));
    movementInfo->setPosition(x, y);
}

// Lists the local faction's ships whose route uses the given lane, one line each with the origin
// and the end of the whole route. Each ship's jump commands are followed from system to system,
// since a command names only a gate. A previous info is replaced, and with no such ships the panel
// is shown empty.
void GalaxyMapPanel::showStarlaneMovementInfo(const Starlane& lane, int cx, int cy)
{
    hideStarlaneMovementInfo();
    movementInfo = new Panel(MOVEMENT_INFO, MOVEMENT_INFO);
    movementInfo->setLayout(std::make_unique<FlowLayout>(VERTICAL, 5, true, false, false, 0.0f));
    movementInfo->setBounds(cx + MOVEMENT_INFO_OFFSET, cy + MOVEMENT_INFO_OFFSET, MOVEMENT_INFO_WIDTH,
                           MOVEMENT_INFO_HEIGHT);
    Faction* local = localFaction();
    GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    if (local && galaxy) {
        Faction::UnitMap units;
        local->getSpaceUnits(units, SPACEUNIT_SPACESHIP);
        for (const auto& entry : units) {
            const SpaceUnit* unit = entry.second;
            if (!unit || (unit->locationType != LOCATION_STARSYSTEM && unit->locationType != LOCATION_STARLANE))
                continue;
            // from stays -1 until the route is found to use the lane. here is the route's origin
            // and does not change, while current moves on with each jump.
            int32_t from = -1;
            int32_t here = unit->locationID;
            int32_t current = unit->locationID;
            if (unit->locationType == LOCATION_STARLANE) {
                const Starlane* onLane = galaxy->getStarlane(unit->locationID);
                const auto* motion = dynamic_cast<const MovementDestination*>(unit);
                if (!onLane || !motion)
                    continue;
                // A ship on a lane counts as already arrived at its far end, because its remaining
                // jumps start there; its origin is the end it left. If it is on the lane asked
                // for, it is listed even without further jumps.
                current = motion->getMovementDestinationStarsystemID();
                here = onLane->otherEnd(current);
                if (onLane->id == lane.id)
                    from = here;
            }
            for (const UnitCommand& command : unit->getCommands()) {
                if (command.type != UNITCOMMAND_JUMP)
                    continue;
                const Starsystem* system = galaxy->getStarsystem(current);
                const Stargate* gate = nullptr;
                // The target id is looked for among the gates of the system reached so far, so the
                // commands have to be followed in their order. A jump whose gate or lane is not
                // found is passed over and current stays.
                if (system)
                    for (const Stargate* candidate : system->stargates)
                        if (candidate && candidate->id == command.targetID)
                            gate = candidate;
                const Starlane* step = gate ? galaxy->getStarlane(gate->starlaneID) : nullptr;
                if (!step)
                    continue;
                if (step->id == lane.id && from == -1)
                    from = here;
                // The loop goes on after the lane is found, as the line shows the end of the whole
                // route. Example: a ship in system 1 with jumps to 2 and then 3 reads "1 -> 3",
                // whether the lane 1-2 or the lane 2-3 is asked for.
                current = step->otherEnd(current);
            }
            if (from == -1)
                continue;
            const Starsystem* start = galaxy->getStarsystem(from);
            const Starsystem* end = galaxy->getStarsystem(current);
            auto* line = new TextArea("StarlaneMovementInfoPanelLine" + std::to_string(unit->id),
                                      "StarlaneMovementInfoPanelLine" + std::to_string(unit->id), "Default/Text");
            plain(line);
            line->setText(unit->getDisplayName() + L", " + (start ? start->getDisplayName() : std::wstring()) +
                          L" -> " + (end ? end->getDisplayName() : std::wstring()));
            movementInfo->add(line, -1, true);
        }
    }
    // At least its first size; grown to its lines, so each ship's origin and route end can be read.
    if (Layout* lines = movementInfo->getLayout()) {
        const std::pair<int, int> wanted = lines->getPreferredSize();
        movementInfo->setSize(std::max(MOVEMENT_INFO_WIDTH, wanted.first), std::max(MOVEMENT_INFO_HEIGHT, wanted.second));
    }
    // Only after the size is final, as the clamping to the window depends on it.
    moveStarlaneMovementInfo(cx, cy);
    if (content())
        content()->add(movementInfo, -1, true);
    movementInfo->setVisible(true, false);
}
