/*
 * Fills an Ogre scene manager with the galaxy and keeps its lines in step with the game data.
 * build() lays out nodes, sun sets and markers first and lane lines after them, because lanes and
 * ship routes take their end points from the markers. In play, updateStarlaneLines() and
 * refreshMovementLines() compare the local faction's knowledge and ship commands with what is
 * drawn; in the editor, separate lines are drawn, moved and cleared lane by lane. Both modes
 * remember a drawn lane in Starlane::chainIndex, but they encode it differently, so an index
 * written by one must not be read by the other.
 */
#include "scene/galaxymap/GalaxyMapScene.h"

#include <cmath>
#include <limits>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/SceneType.h"
#include "core/ScreenSize.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "scene/SceneCounters.h"
#include "scene/galaxymap/GalaxyMapSelection.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "starsystem/MovementLine.h"

namespace {

const char* const kSceneManagerName = "GalaxyMap";
const char* const kBackgroundMesh = "general_environment_galaxy_spiral_x2.mesh";
const char* const kBackgroundMaterial = "GalaxyMap/Spiral";
// createBackground() makes the node under this name and updateBackgroundScale() finds it again by
// the same name, so both go through this constant.
const char* const kBackgroundNode = "BakgroundNebukarEntityNode";
const char* const kSkyMaterial = "Skybox/Galaxyview";
const uint32_t kEditorSpareChains = 1000;
// Ogre draws render queue groups in ascending order and puts objects in group 50 by default, so 49
// draws the spiral before ordinary map content.
const uint8_t kBackgroundQueue = 49;

bool editorMode() { return StartupOptions::getSingleton()->editor; }

float galaxyNumber(const char* key) { return Globals::getSingleton()->getNumberOrZero("sceneVariables", "galaxyMap", key); }

// A scale of 0 would collapse the whole map to the origin; a broken one falls back to 1.
float readSceneScale()
{
    const float value = galaxyNumber("sceneScale");
    // Both tests are needed: NaN already fails the comparison with 0, but positive infinity passes
    // it and would spoil every position and width multiplied by the scale.
    if (std::isfinite(value) && value > 0.0f)
        return value;
    writeLog("GalaxyMapScene: sceneVariables/galaxyMap/sceneScale is missing or not positive (" +
                 std::to_string(value) + "), using 1",
             "log.txt");
    return 1.0f;
}

// The hook lives in a function-local static, built on first use, so it can be installed before any
// scene exists. All scenes share this one hook.
GalaxyMapScene::IdEntryRemover& idEntryRemover()
{
    static GalaxyMapScene::IdEntryRemover remover;
    return remover;
}

bool materialExists(const std::string& name)
{
    // getByName() returns an empty pointer for an unknown material instead of throwing, and the
    // autodetect group makes it search all resource groups.
    return bool(Ogre::MaterialManager::getSingleton().getByName(
        name, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME));
}

// A set whose material is missing draws with the engine's default instead of ending the program.
void applyMaterial(Ogre::BillboardSet* set, const std::string& material)
{
    if (materialExists(material))
        set->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        writeLog("GalaxyMapScene: material '" + material + "' not found for '" + set->getName() + "'", "log.txt");
}

} // namespace

// Replaces any earlier hook. An empty function switches the hook off, since clearStarlaneLine()
// tests it before calling.
void GalaxyMapScene::setIdEntryRemover(IdEntryRemover remover) { idEntryRemover() = std::move(remover); }

GalaxyMapScene::GalaxyMapScene(Ogre::Root* root, GameData* gameData) : Scene(root, gameData, GALAXY_MAP)
{
    // Read before the test for a root, so the scale is set even when no scene manager is made. The
    // stored value multiplies line widths and dummy stars and is handed to each marker, so content
    // built later uses the same scale.
    sceneScale = readSceneScale();
    if (!root)
        return;
    // Only one galaxy map lives at a time; a second one (a stale one not yet gone) takes another name.
    const std::string name = root->hasSceneManager(kSceneManagerName) ? kSceneManagerName + makeUniqueName()
                                                                       : std::string(kSceneManagerName);
    if (Ogre::SceneManager* manager = makeSceneManager(name))
        manager->getRootSceneNode()->createChildSceneNode("CHAIN_NODE");
}

GalaxyMapScene::~GalaxyMapScene()
{
    // Markers and lines are deleted here, in the derived destructor, while the base class and its
    // scene manager still exist.
    for (auto& entry : markers)
        delete entry.second;
    markers.clear();
    // Walks the addresses of the members, so each pointer can be set to null after its line is
    // deleted. The four editor lines are null outside the editor, and deleting null does nothing.
    for (MovementLine** line :
         {&exploredLanes, &knownLanes, &editorStarlanes, &editorWormholes, &editorHighlight, &editorTempLane}) {
        delete *line;
        *line = nullptr;
    }
    for (auto& entry : movementLines)
        delete entry.second;
    movementLines.clear();
    clearRouteHighlight();
    // Only the pointers are dropped: Ogre billboards belong to their sets, and the sets belong to
    // the scene manager.
    rotatingBillboards.clear();
    sunSets.clear();
    // The viewport refers to the camera: it goes before the scene manager.
    removeViewport();
}

// Gives null without game data or with a negative local id, so callers must test the result before
// drawing anything that depends on the player.
Faction* GalaxyMapScene::localFaction() const
{
    const int32_t id = LocalFaction::getId();
    return getGameData() && id >= 0 ? getGameData()->getFaction(id) : nullptr;
}

// One name serves three times: for the set, for its node and, behind a prefix, for the material.
// "SelectedRadius" therefore uses the material "scene3D/SelectedRadius", and renaming a ring means
// renaming its material too.
Ogre::BillboardSet* GalaxyMapScene::createRingSet(const std::string& name)
{
    Ogre::SceneManager* manager = getSceneManager();
    Ogre::BillboardSet* set = manager->createBillboardSet(name, 20);
    applyMaterial(set, "scene3D/" + name);
    // A scene query matches an object when its flags share a bit with the query's mask; with no
    // bits set, the rings are never returned by a masked query.
    set->setQueryFlags(0);
    // Flat in the galaxy plane, turning about its normal.
    set->setBillboardType(Ogre::BBT_PERPENDICULAR_SELF);
    // A self-perpendicular billboard takes its normal from its own direction and needs this shared
    // up vector to fix its orientation within the plane.
    set->setCommonUpVector(Ogre::Vector3::UNIT_X);
    // Turns the corners of the quad itself. Ogre's default mode would turn the texture coordinates
    // inside a fixed quad.
    set->setBillboardRotationType(Ogre::BBR_VERTEX);
    // With infinite bounds the set is not culled, wherever its billboards are placed later.
    set->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), std::numeric_limits<float>::max());
    manager->getRootSceneNode()->createChildSceneNode(name)->attachObject(set);
    return set;
}

void GalaxyMapScene::createBackground()
{
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    const float radius = galaxy->galaxyRadius;
    if (!std::isfinite(radius)) {
        writeLog("GalaxyMapScene: the galaxy radius is not finite, no background", "log.txt");
        return;
    }
    if (radius <= 0.0f)
        return;
    // The mesh may already be registered with the mesh manager or may still be just a file in a
    // resource group. Either is enough; with neither, createEntity() would throw, so the map goes
    // without its spiral.
    if (!Ogre::MeshManager::getSingleton().resourceExists(kBackgroundMesh) &&
        !Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(kBackgroundMesh)) {
        writeLog(std::string("GalaxyMapScene: mesh '") + kBackgroundMesh + "' not found, no background", "log.txt");
        return;
    }
    Ogre::SceneManager* manager = getSceneManager();
    background = manager->createEntity("BakgroundNebukarEntity", kBackgroundMesh,
                                       Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    // The mesh's material lies with the scene's materials, in another group than the mesh: it is found here.
    if (materialExists(kBackgroundMaterial))
        background->setMaterialName(kBackgroundMaterial, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    background->setRenderQueueGroup(kBackgroundQueue);
    background->setQueryFlags(0);
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode(
        kBackgroundNode, Ogre::Vector3(0.0f, -15.0f, 0.0f), Ogre::Quaternion::IDENTITY);
    node->attachObject(background);
    // The scale follows the galaxy radius at one hundredth: a radius of 5000 gives 50.
    // updateBackgroundScale() must use the same factor, or the spiral would change size at its
    // first update.
    node->setScale(Ogre::Vector3(radius * 0.01f));
}

void GalaxyMapScene::createSunSets()
{
    // Every sun colour type has a set, so every star shows; the avoid key shares red's. Their bounds are
    // infinite like the rings': a set built empty (no shipped sun of its colour) kept empty bounds, was culled
    // and never drew a sun the editor added to it.
    const struct {
        // The number getSunSet() looks up. Key 3 equals AVOIDED_SUN_KEY, so changing it here means
        // changing that constant as well.
        int32_t key;
        const char* name;
        const char* material;
    } kSuns[] = {{0, "galaxymapYellow", "GalaxyMap/StarsystemYellow"},
                 {1, "galaxymapBlue", "GalaxyMap/StarsystemBlue"},
                 {2, "galaxymapWhite", "GalaxyMap/StarsystemWhite"},
                 {3, "galaxymapRed", "GalaxyMap/StarsystemAvoid"},
                 {4, "galaxymapOrange", "GalaxyMap/StarsystemOrange"}};
    Ogre::SceneManager* manager = getSceneManager();
    for (const auto& sun : kSuns) {
        Ogre::BillboardSet* set = manager->createBillboardSet(sun.name, 20);
        applyMaterial(set, sun.material);
        set->setQueryFlags(0);
        set->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), std::numeric_limits<float>::max());
        sunSets[sun.key] = set;
    }
    for (auto& entry : sunSets)
        starsystemsNode->createChildSceneNode()->attachObject(entry.second);
}

void GalaxyMapScene::build()
{
    Ogre::SceneManager* manager = getSceneManager();
    // starlanesNode doubles as the mark that the content exists: a second call returns here
    // instead of creating nodes and sets again under names already taken.
    if (!manager || starlanesNode)
        return;
    Ogre::SceneNode* rootNode = manager->getRootSceneNode();
    starlanesNode = rootNode->createChildSceneNode("Starlanes", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    starsystemsNode = rootNode->createChildSceneNode("Starsystems", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    for (const char* ring : {"HighlightRadius", "SelectedRadius", "StarsystemActiveMarker", "StarsystemKnownMarker"})
        createRingSet(ring);
    // The sky's material lives with the scene's other materials, not in the default group.
    if (materialExists(kSkyMaterial))
        manager->setSkyBox(true, kSkyMaterial, 100.0f, true, Ogre::Quaternion::IDENTITY,
                           Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    else
        writeLog(std::string("GalaxyMapScene: material '") + kSkyMaterial + "' not found, no sky", "log.txt");
    createBackground();
    // Needs starsystemsNode, under which each sun set gets a child node of its own.
    createSunSets();

    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    // Markers come before any lane is drawn, because lanePoints() fails for a lane whose end has
    // no marker and the lane would be skipped.
    if (galaxy)
        for (Starsystem* system : galaxy->getStarsystems())
            createStarsystemMarker(system);

    const uint32_t laneCount = galaxy ? static_cast<uint32_t>(galaxy->getStarlanes().size()) : 0;
    const float thickness = sceneScale * galaxyNumber("starlaneThickness");
    Ogre::ColourValue explored = Globals::getSingleton()->getColourValue("hudColors", "exploredStarlane");
    Ogre::ColourValue known = Globals::getSingleton()->getColourValue("hudColors", "knownStarlane");
    // The alpha from the settings is overwritten for both colours, so only their red, green and
    // blue can be configured.
    explored.a = 0.1f;
    known.a = 0.1f;
    exploredLanes = new MovementLine(starlanesNode, manager, "scene/NewLineUnknown", laneCount, thickness,
                                     "ExploredStarlanes", 0, explored);
    knownLanes = new MovementLine(starlanesNode, manager, "scene/NewLineExplored", laneCount, thickness,
                                  "KnownStarlanes", 0, known);
    if (editorMode()) {
        const float width = sceneScale * 0.75f;
        editorStarlanes = new MovementLine(starlanesNode, manager, "scene/VertexColoredLine", laneCount, width,
                                           "EditorStarlanes", kEditorSpareChains, Ogre::ColourValue(1, 1, 1, 0.5f));
        editorWormholes = new MovementLine(starlanesNode, manager, "scene/VertexColoredLine", laneCount, width,
                                           "EditorWormholes", kEditorSpareChains, Ogre::ColourValue(0, 0, 1, 0.5f));
        // This line and the temporary one are made for a single chain, which is why their methods
        // clear just segment 0.
        editorHighlight = new MovementLine(starlanesNode, manager, "scene/VertexColoredLine", 1, width,
                                           "EditorHighlightStarlane", 0, Ogre::ColourValue(1, 0, 0, 1));
        editorTempLane = new MovementLine(starlanesNode, manager, "scene/VertexColoredLine", 1, width,
                                          "EditorTempStarlane", 0, Ogre::ColourValue(1, 1, 1, 1));
        // The editor draws every lane that has two markers, whatever a faction knows. In play the
        // local faction's knowledge decides instead.
        if (galaxy)
            for (const auto& entry : galaxy->getStarlanes())
                drawStarlaneLine(entry.second);
    } else {
        updateStarlaneLines();
    }
    // createDummyStars() returns its set unattached; attaching it to this node is what brings the
    // stars into the scene.
    rootNode->createChildSceneNode("nebular01", Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY)
        ->attachObject(createDummyStars());
}

Ogre::Camera* GalaxyMapScene::createCamera()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return nullptr;
    // A repeated call hands back the existing camera, so no second node or viewport is made.
    if (getCamera())
        return getCamera();
    Ogre::Camera* camera = manager->createCamera("Camera");
    const ScreenSize* screen = ScreenSize::getSingleton();
    // The size test avoids a division by zero, and the casts keep the fraction: 1920 by 1080 gives
    // about 1.78, where integer division would give 1.
    if (screen && screen->width > 0 && screen->height > 0)
        camera->setAspectRatio(static_cast<float>(screen->width) / static_cast<float>(screen->height));
    camera->setFarClipDistance(10000000.0f);
    camera->setNearClipDistance(0.01f);
    camera->setQueryFlags(0);
    Ogre::SceneNode* node =
        manager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(camera);
    setCamera(camera, node);
    createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
    return camera;
}

void GalaxyMapScene::update(float dt, GameData*)
{
    // The phase counts turns, a quarter turn per unit of dt. From 0.9, a dt of 10 gives 3.4, which
    // is cut to 0.4 and shown as 144 degrees. All rotating billboards share it, so they turn in
    // step.
    rotationPhase += dt * 0.25f;
    // A long frame (or a paused game's catch-up) may carry several turns.
    if (rotationPhase > 1.0f)
        rotationPhase -= std::floor(rotationPhase);
    for (auto& entry : rotatingBillboards)
        if (entry.second)
            entry.second->setRotation(Ogre::Degree(rotationPhase * 360.0f));
}

void GalaxyMapScene::createStarsystemMarker(Starsystem* starsystem)
{
    if (!starsystem)
        return;
    const Ogre::Vector3& p = starsystem->position;
    // A NaN or infinite coordinate would spread into every lane and route line ending at this
    // marker. Without a marker, those lines are skipped instead.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        writeLog("GalaxyMapScene: star system " + std::to_string(starsystem->id) +
                     " has no finite position, no marker",
                 "log.txt");
        return;
    }
    // operator[] adds a null slot for a new id, and deleting null does nothing, so the same lines
    // serve both a first marker and the replacement of an old one. Pointers to a replaced marker
    // become invalid.
    StarsystemMarker*& slot = markers[starsystem->id];
    delete slot;
    slot = new StarsystemMarker(starsystem, this, sceneScale);
}

void GalaxyMapScene::removeStarsystemMarker(StarsystemMarker* marker)
{
    if (!marker)
        return;
    Starsystem* system = marker->getStarsystem();
    // The lanes touching the system are cleared while the marker still exists. Outside the editor
    // clearStarlaneLine() does nothing.
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (galaxy && system)
        for (const auto& entry : galaxy->getStarlanes())
            if (entry.second && (entry.second->from == system->id || entry.second->to == system->id))
                clearStarlaneLine(entry.second);
    auto found = markers.find(marker->getUnitId());
    // The entry is erased only if it holds this very marker, so another marker stored under the
    // same id stays in the map. The marker passed in is deleted in either case.
    if (found != markers.end() && found->second == marker)
        markers.erase(found);
    delete marker;
}

StarsystemMarker* GalaxyMapScene::getMarker(int32_t starsystemId) const
{
    auto found = markers.find(starsystemId);
    return found == markers.end() ? nullptr : found->second;
}

Ogre::BillboardSet* GalaxyMapScene::getSunSet(int32_t key) const
{
    auto found = sunSets.find(key);
    return found == sunSets.end() ? nullptr : found->second;
}

bool GalaxyMapScene::markerPosition(int32_t starsystemId, Ogre::Vector3& out) const
{
    const StarsystemMarker* marker = getMarker(starsystemId);
    if (!marker)
        return false;
    out = marker->getPosition();
    return true;
}

// Both ends must have markers. On failure one of the outputs may already have been written, so
// callers use the points only after a true result.
bool GalaxyMapScene::lanePoints(const Starlane& lane, Ogre::Vector3& from, Ogre::Vector3& to) const
{
    return markerPosition(lane.from, from) && markerPosition(lane.to, to);
}

// chainIndex packs line and segment into one number: -1 is not drawn, an odd number is a segment
// of knownLanes, an even one a segment of exploredLanes. Known segment 3 is stored as 7; when the
// faction comes to know the lane, (7 - 1) / 2 gives 3 to clear, and explored segment 5 is stored
// as 10. An even index is left alone, so repeated calls add nothing twice.
void GalaxyMapScene::updateStarlaneLines()
{
    const Faction* local = localFaction();
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!local || !galaxy || !exploredLanes || !knownLanes)
        return;
    for (const auto& entry : galaxy->getStarlanes()) {
        Starlane* lane = entry.second;
        Ogre::Vector3 from, to;
        // A lane skipped for want of a marker keeps its index of -1, so a later call can still
        // draw it.
        if (!lane || !lanePoints(*lane, from, to))
            continue;
        if (!local->knowsStarlane(*lane)) {
            if (lane->chainIndex == -1 && local->canUseStarlane(*lane))
                lane->chainIndex = static_cast<int32_t>(knownLanes->setPoints(from, to)) * 2 + 1;
        } else if (lane->chainIndex == -1 || lane->chainIndex % 2 != 0) {
            // The old segment must be cleared before chainIndex is overwritten, as nothing else
            // records its number.
            if (lane->chainIndex != -1)
                knownLanes->clearSegment(static_cast<uint32_t>((lane->chainIndex - 1) / 2));
            lane->chainIndex = static_cast<int32_t>(exploredLanes->setPoints(from, to)) * 2;
        }
    }
}

void GalaxyMapScene::refreshMovementLines()
{
    // The old routes go before the early return, so none stay on the map when there is no local
    // faction or galaxy.
    for (auto& entry : movementLines)
        delete entry.second;
    movementLines.clear();
    Faction* local = localFaction();
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!local || !galaxy)
        return;
    const std::set<int32_t> selected = selection ? selection->getSelectedShipIds() : std::set<int32_t>();
    Faction::UnitMap units;
    local->getSpaceUnits(units, -1);
    for (const auto& entry : units) {
        const SpaceUnit* unit = entry.second;
        if (!unit || unit->unitType != SPACEUNIT_SPACESHIP || unit->factionID != local->id)
            continue;
        if (unit->locationType != LOCATION_STARSYSTEM && unit->locationType != LOCATION_STARLANE)
            continue;
        const bool isSelected = selected.count(unit->id) != 0;
        int32_t current = unit->locationID;
        // For a ship under way, locationID is a lane, not a system. Its route starts with the lane
        // it is on, and its commands are followed from the system it is heading for.
        if (unit->locationType == LOCATION_STARLANE) {
            const auto* motion = dynamic_cast<const MovementDestination*>(unit);
            const Starlane* lane = galaxy->getStarlane(unit->locationID);
            if (!lane || !motion)
                continue;
            current = motion->getMovementDestinationStarsystemID();
            addMovementLine(*lane, lane->from == current, isSelected);
        }
        int32_t lastGate = -1;
        bool inJumpRun = false;
        for (const UnitCommand& command : unit->getCommands()) {
            // Any other command ends the run, so a later jump to the same gate counts as a new
            // passage. Jumps to gates 7, 7 and 9 in a row make two passages.
            if (command.type != UNITCOMMAND_JUMP) {
                inJumpRun = false;
                continue;
            }
            // A run of jumps to one gate is one passage.
            if (inJumpRun && command.targetID == lastGate)
                continue;
            inJumpRun = true;
            lastGate = command.targetID;
            const Starsystem* system = galaxy->getStarsystem(current);
            const Stargate* gate = nullptr;
            // The gate must stand in the system reached so far. If it is not found there, the jump
            // adds no line and current stays put, so the next jump is looked up from the same
            // system.
            if (system)
                for (const Stargate* candidate : system->stargates)
                    if (candidate && candidate->id == command.targetID)
                        gate = candidate;
            const Starlane* lane = gate ? galaxy->getStarlane(gate->starlaneID) : nullptr;
            if (!lane)
                continue;
            // Here current is the system being left, so the test is the reverse of the one for a
            // ship already on a lane. On a lane from 4 to 9, a ship leaving 9 heads for the from
            // end, and current then becomes 4.
            addMovementLine(*lane, lane->to == current, isSelected);
            current = lane->otherEnd(current);
        }
    }
}

void GalaxyMapScene::addMovementLine(const Starlane& lane, bool headingToFrom, bool selected)
{
    Ogre::Vector3 from, to;
    if (!lanePoints(lane, from, to))
        return;
    // One line per lane and direction, shared by all ships going that way: lane 12 has key 24
    // towards its to end and 25 towards its from end.
    const int32_t key = lane.id * 2 + (headingToFrom ? 1 : 0);
    // The chain starts at the end travelled to.
    const Ogre::Vector3& head = headingToFrom ? from : to;
    const Ogre::Vector3& tail = headingToFrom ? to : from;
    const float wide = sceneScale * SELECTED_ROUTE_WIDTH;
    auto found = movementLines.find(key);
    if (found == movementLines.end()) {
        auto* line = new MovementLine(starlanesNode, getSceneManager(), "scene/GalaxymapMovementLine", 1,
                                      selected ? wide : sceneScale * ROUTE_WIDTH,
                                      "starlane_movement" + std::to_string(key), 0, Ogre::ColourValue::White);
        line->setPoints(head, tail);
        movementLines[key] = line;
        return;
    }
    MovementLine* line = found->second;
    // A shared line is only widened, so one selected ship is enough to make it wide, whatever the
    // order of the ships. The small margin keeps a rounding difference from laying an already wide
    // line again.
    if (selected && wide - 0.000001f > line->getWidth()) {
        line->setWidth(wide);
        // moveSegment() takes the two ends in the opposite order to setPoints(), with the segment
        // number between them; swapping them would turn the chain round.
        line->moveSegment(tail, 0, head);
    }
}

void GalaxyMapScene::collectMovementLaneIds(std::set<int32_t>& into) const
{
    // Halving drops the direction bit: keys 24 and 25 both give lane 12, which the set keeps once.
    // Ids already in the set stay there.
    for (const auto& entry : movementLines)
        into.insert(entry.first / 2);
}

void GalaxyMapScene::highlightRoute(const std::vector<Starsystem*>& route)
{
    // Clearing comes first, so a route of fewer than two systems simply removes the old highlight.
    clearRouteHighlight();
    if (route.size() < 2)
        return;
    for (size_t i = 1; i < route.size(); ++i) {
        // Laid between the markers, so the highlight lies on the lanes it marks whatever the scene scale.
        Ogre::Vector3 previous, next;
        if (!route[i - 1] || !route[i] || !markerPosition(route[i - 1]->id, previous) ||
            !markerPosition(route[i]->id, next))
            continue;
        auto* line = new MovementLine(starlanesNode, getSceneManager(), "scene/GalaxymapMovementLineHighlight", 1,
                                      sceneScale * SELECTED_ROUTE_WIDTH,
                                      "starlane_highlight_movement" + std::to_string(routeHighlight.size()), 0,
                                      Ogre::ColourValue::White);
        // The chain starts at the system travelled to, as the ship routes do. Four systems give
        // three lines, fewer if a marker is missing.
        line->setPoints(next, previous);
        routeHighlight.push_back(line);
    }
}

void GalaxyMapScene::clearRouteHighlight()
{
    for (MovementLine* line : routeHighlight)
        delete line;
    routeHighlight.clear();
}

Ogre::BillboardSet* GalaxyMapScene::createDummyStars()
{
    Ogre::SceneManager* manager = getSceneManager();
    manager->getRootSceneNode()->createChildSceneNode("DummyStars");
    Ogre::BillboardSet* set = manager->createBillboardSet("DummyStars", 20);
    applyMaterial(set, "GalaxyMap/DummyStar");
    set->setQueryFlags(0);
    const float sizeMin = galaxyNumber("dummyStarsSizeMin");
    const float sizeMax = galaxyNumber("dummyStarsSizeMax");
    for (int i = 0; i < DUMMY_STAR_COUNT; ++i) {
        // About half the stars have their radius halved, which makes the field denser towards the
        // centre.
        float radius = randomFloat(1.0f, 1000.0f);
        if (randomFloat(0.0f, 1.0f) >= 0.5f)
            radius *= 0.5f;
        const float x = -radius + 2.0f * radius * randomFloat(0.0f, 1.0f);
        const float y = randomFloat(0.0f, 1.0f) * 60.0f - 30.0f;
        // Places the star on the circle of its radius: radius 100 and x 60 give z 80, and a random
        // sign then picks the side. The max() keeps a rounding error near x = radius from giving
        // the root of a negative number.
        float z = std::sqrt(std::max(0.0f, radius * radius - x * x));
        if (randomFloat(0.0f, 1.0f) >= 0.5f)
            z = -z;
        const float grey = randomFloat(0.0f, 1.0f);
        Ogre::Billboard* star =
            set->createBillboard(Ogre::Vector3(x, y, z) * sceneScale, Ogre::ColourValue(grey, grey, grey, 1.0f));
        const float size = randomFloat(sizeMin, sizeMax) * sceneScale;
        if (star)
            star->setDimensions(size, size);
    }
    return set;
}

void GalaxyMapScene::updateBackgroundScale()
{
    Ogre::SceneManager* manager = getSceneManager();
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    // The node is missing when createBackground() gave up, and getSceneNode() throws for an
    // unknown name, so it is asked for first.
    if (!manager || !galaxy || !manager->hasSceneNode(kBackgroundNode) || !std::isfinite(galaxy->galaxyRadius))
        return;
    manager->getSceneNode(kBackgroundNode)->setScale(Ogre::Vector3(galaxy->galaxyRadius * 0.01f));
}

MovementLine* GalaxyMapScene::editorLineOf(const Starlane& lane) const
{
    // The type picks the line whose segments chainIndex counts. A lane must therefore keep its
    // type between being drawn and cleared, or its index would be applied to the other line.
    return lane.type == 1 ? editorWormholes : editorStarlanes;
}

void GalaxyMapScene::drawStarlaneLine(Starlane* lane)
{
    Ogre::Vector3 from, to;
    if (!editorMode() || !lane || !editorLineOf(*lane) || !lanePoints(*lane, from, to))
        return;
    // The editor stores the plain segment number, without the odd and even coding of
    // updateStarlaneLines().
    lane->chainIndex = static_cast<int32_t>(editorLineOf(*lane)->setPoints(from, to));
}

void GalaxyMapScene::clearStarlaneLine(Starlane* lane)
{
    if (!editorMode() || !lane)
        return;
    if (MovementLine* line = editorLineOf(*lane); line && lane->chainIndex >= 0)
        line->clearSegment(static_cast<uint32_t>(lane->chainIndex));
    // Runs even if the lane had no segment, so its id is forgotten too. Calling an empty
    // std::function would throw, hence the test.
    if (idEntryRemover())
        idEntryRemover()(lane->id);
}

// Moves the segments of a system's lanes in place, so their indices stay valid. The end points
// come from the markers, so the marker must already be at its new position; lanes not yet drawn
// are skipped.
void GalaxyMapScene::redrawEditorStarlanes(Starsystem* starsystem)
{
    GalaxyData* galaxy = getGameData() ? getGameData()->getGalaxy() : nullptr;
    if (!editorMode() || !starsystem || !galaxy)
        return;
    for (const auto& entry : galaxy->getStarlanes()) {
        Starlane* lane = entry.second;
        Ogre::Vector3 from, to;
        if (!lane || (lane->from != starsystem->id && lane->to != starsystem->id) || lane->chainIndex < 0 ||
            !editorLineOf(*lane) || !lanePoints(*lane, from, to))
            continue;
        editorLineOf(*lane)->moveSegment(to, static_cast<uint32_t>(lane->chainIndex), from);
    }
}

void GalaxyMapScene::setHighlightedStarlane(Starlane* lane, bool on)
{
    if (!editorMode() || !editorHighlight)
        return;
    // Cleared before anything is tested, so switching off, a null lane or a missing marker all
    // leave nothing highlighted.
    editorHighlight->clearSegment(0);
    Ogre::Vector3 from, to;
    if (on && lane && lanePoints(*lane, from, to))
        editorHighlight->setPoints(from, to);
}

// Takes free points rather than a lane, so an end need not lie on a marker. Each call replaces the
// line drawn before.
void GalaxyMapScene::drawTempStarlane(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    if (!editorMode() || !editorTempLane)
        return;
    editorTempLane->clearSegment(0);
    editorTempLane->setPoints(from, to);
}

void GalaxyMapScene::clearTempStarlane()
{
    if (editorMode() && editorTempLane)
        editorTempLane->clearSegment(0);
}
