/*
 * Turns mouse and key input on the galaxy map into edits of star systems, lanes and groups. Mouse
 * moves keep a hovered marker, or failing that a highlighted lane, and a ground point; presses,
 * releases and keys then act on those stored results instead of picking again. The edit mode
 * decides whether a drag moves systems or draws a lane, and which labels show. Edits change the
 * galaxy's data together with the scene's markers and lines and the panel's labels. Since hover,
 * highlight, selection and the editor screen hold plain pointers, deletions clear these before the
 * object goes.
 */
#include "editor/GalaxyMapEditorController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <OgreCamera.h>
#include <OgrePlaneBoundedVolume.h>
#include <OgreSphere.h>

#include "core/GeometryHelpers.h"
#include "core/Globals.h"
#include "core/InputCore.h"
#include "core/KeyMessage.h"
#include "core/KeyNames.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "editor/Editor.h"
#include "editor/GalaxyMapEditorPanel.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/RenderWindowSize.h"
#include "scene/CameraControl.h"
#include "scene/ObjectMessage.h"
#include "scene/SceneInput.h"
#include "scene/ScreenProjection.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/StarsystemMarker.h"
#include "screens/ScreenHost.h"
#include "starsystem/MarkerBillboard.h"

const char* const GalaxyMapEditorController::NEW_STARSYSTEM_NAME = "new starsystem";
const char* const GalaxyMapEditorController::NEW_GROUP_NAME = "new StarsystemGroup";
// The view for the Y key, nearer to the map than the start position that resetCamera uses.
const Ogre::Vector3 GalaxyMapEditorController::RESET_POSITION(0.0f, 500.0f, 100.0f);

namespace {

// Bit values: a release compares its single button with them, while a drag tests the mask of
// buttons held down.
const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_RIGHT = 2;
const int32_t BUTTON_MIDDLE = 4;
const int32_t CHANNEL_HOVER_BEGAN = 0;
const int32_t CHANNEL_HOVER_ENDED = 1;
const Ogre::Vector3 kStartPosition(0.0f, 2000.0f, 400.0f);

MouseMessage* mouseOf(GameMessage& message) { return dynamic_cast<MouseMessage*>(&message); }

// Compares the whole modifier value, so Ctrl+Shift does not count as shift.
bool exactlyShift(const MouseMessage& mouse)
{
    return mouse.keyboardState && mouse.keyboardState->modifiers == KeyboardState::MODIFIER_SHIFT;
}

// One NaN or infinite coordinate would spread through every offset and distance computed from it,
// so positions are tested before use.
bool finite(const Ogre::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

StarsystemMarker* asMarker(SpaceUnitVisual* visual) { return dynamic_cast<StarsystemMarker*>(visual); }

void announce(UnitSelection& selection, SpaceUnitVisual* visual, int32_t channel)
{
    ObjectMessage message(visual);
    selection.broadcast(message, channel);
}

// The faction a home-system key names: "NUMBER_0".."NUMBER_9" are 0..9, "B".."G" are 10..15; -1 for others.
int32_t homeKeyFaction(const std::string& name)
{
    // "NUMBER_7" has eight characters and gives 7; "C" gives 10 + 1 = 11. "A" is left out, as it
    // already creates systems or fills groups.
    if (name.size() == 8 && name.compare(0, 7, "NUMBER_") == 0 && name[7] >= '0' && name[7] <= '9')
        return name[7] - '0';
    if (name.size() == 1 && name[0] >= 'B' && name[0] <= 'G')
        return 10 + (name[0] - 'B');
    return -1;
}

// Ids past the readers' cap would not come back from a saved galaxy as they were written.
bool unitIdsLeft(int32_t needed)
{
    // The needed count is taken from the cap instead of added to the last id, so the sum cannot
    // overflow near the top of the range.
    return SpaceUnitIDManager::getLastUsedID() <= SpaceUnit::MAX_FILE_ID - needed;
}

} // namespace

GalaxyMapEditorController::GalaxyMapEditorController() = default;

GalaxyMapEditorController::~GalaxyMapEditorController()
{
    // The hook captures this object and is held outside it, so it must be emptied before the
    // members it uses are destroyed.
    GalaxyMapScene::setIdEntryRemover({});
    detachScene();
}

// Data is reached through the scene alone: without a scene this is null, and the edits that ask
// for it do nothing.
GameData* GalaxyMapEditorController::gameData() const { return getScene() ? getScene()->getGameData() : nullptr; }

GalaxyData* GalaxyMapEditorController::galaxy() const
{
    GameData* data = gameData();
    return data ? data->getGalaxy() : nullptr;
}

GalaxyMapScene* GalaxyMapEditorController::getGalaxyMap() const { return dynamic_cast<GalaxyMapScene*>(getScene()); }

StarsystemMarker* GalaxyMapEditorController::getHoveredMarker() const { return asMarker(getHoveredObject()); }

void GalaxyMapEditorController::setScene(Scene* value)
{
    // A second scene is ignored until detachScene has let go of the first.
    if (getScene() || !value)
        return;
    SceneController::setScene(value);
    value->setController(this);
    // Made before the panel, whose constructor takes the camera control.
    setCameraControl(std::make_unique<CameraControl>(GALAXY_MAP_EDITOR, value->getCamera(), this,
                                                     value->getGameData(), kStartPosition, Ogre::Vector3::ZERO));
    destroyPanel();
    createPanel();
    resetCamera();
    createSelectionRectangle();
    // A lane's line leaves the scene through this hook: its label goes with it.
    GalaxyMapScene::setIdEntryRemover([this](int32_t laneId) {
        if (mPanel)
            mPanel->removeStarlaneLabel(laneId);
    });
}

// Hooks a new panel up to the camera and the scene events. These registrations hold raw pointers,
// and destroyPanel has to undo them.
void GalaxyMapEditorController::createPanel()
{
    if (!getScene())
        return;
    mPanel = std::make_unique<GalaxyMapEditorPanel>(&getSelected(), getScene(), getCameraControl());
    mPanel->setModeSource([this] {
        ScreenHost* host = ScreenHost::get();
        auto* current = host ? dynamic_cast<GalaxyMapEditorController*>(host->getCurrentController()) : nullptr;
        // The mode comes from the controller now on screen when that is a galaxy map editor,
        // otherwise from this one.
        return current ? current->getEditMode() : mEditMode;
    });
    setPanel(mPanel.get());
    addCameraListener(static_cast<CameraListener*>(mPanel.get()));
    addReceiver(static_cast<SceneEventListener*>(mPanel.get()), false);
    mPanel->setActive(true);
    if (mPanel->getElement() && !mPanel->getElement()->isVisible())
        mPanel->getElement()->setVisible(true, false);
    // The mode may have been chosen before there was a panel; setting it again gives the new
    // labels the right visibility.
    setEditMode(mEditMode);
}

void GalaxyMapEditorController::destroyPanel()
{
    if (!mPanel)
        return;
    // Both receivers must be taken out while the panel still exists. The casts match those in
    // createPanel, so the same base pointers are removed that were added.
    removeReceiver(static_cast<SceneEventListener*>(mPanel.get()));
    removeCameraListener(static_cast<CameraListener*>(mPanel.get()));
    setPanel(nullptr);
    mPanel.reset();
}

// Takes things apart in reverse: the panel goes first because it listens to the camera, and the
// base class comes last because getScene is still needed until then. Hover and highlight are
// dropped without announcing a change.
void GalaxyMapEditorController::detachScene()
{
    destroyPanel();
    // Our entry in the camera's events is removed before the control itself is released.
    if (getCameraControl())
        getCameraControl()->getCameraEvents().removeReceiver(this);
    setCameraControl(nullptr);
    if (getHoveredObject())
        setHoveredObject(nullptr);
    mHighlightedStarlane = nullptr;
    mCurrentGroup = nullptr;
    mLaneStartId = -1;
    setActive(false);
    if (Scene* scene = getScene())
        if (scene->getController() == this)
            scene->setController(nullptr);
    SceneController::detachScene();
}

void GalaxyMapEditorController::update(float dt, GameData* data)
{
    SceneController::update(dt, data);
    if (isActive() && getCameraControl())
        getCameraControl()->update(dt);
}

void GalaxyMapEditorController::forgetVisual(SpaceUnitVisual* visual)
{
    SceneController::forgetVisual(visual);
}

void GalaxyMapEditorController::add(SpaceUnitVisual* visual)
{
    // A visual can be in the selection once only, so callers may add one again without checking.
    if (!visual || std::find(selected.begin(), selected.end(), visual) != selected.end())
        return;
    selected.push_back(visual);
    announce(*this, visual, CHANNEL_JOINED);
    visual->setSelected(true);
}

void GalaxyMapEditorController::resetCamera()
{
    if (CameraControl* camera = getCameraControl())
        camera->setPositionAndLookAt(kStartPosition, Ogre::Vector3::ZERO);
}

// Stored before the panel check, so a mode set early takes effect when createPanel applies it. An
// unknown mode is stored too, but leaves the labels as they are.
void GalaxyMapEditorController::setEditMode(int mode)
{
    mEditMode = mode;
    if (!mPanel)
        return;
    switch (mode) {
    case MODE_STARSYSTEMS:
        mPanel->hideGroupLabels();
        mPanel->layoutStarsystemLabels();
        mPanel->hideStarlaneLabels();
        break;
    case MODE_STARLANES:
        mPanel->hideGroupLabels();
        mPanel->layoutStarsystemLabels();
        mPanel->layoutStarlaneLabels();
        break;
    case MODE_GROUPS:
        mPanel->hideStarsystemLabels();
        mPanel->hideStarlaneLabels();
        mPanel->layoutGroupLabels();
        break;
    default:
        break;
    }
}

// Empties the chosen systems of planets, asteroid fields and fleet spawns. The systems themselves,
// their lanes and the selection stay.
void GalaxyMapEditorController::clearSelectedStarsystems()
{
    for (SpaceUnitVisual* visual : selected) {
        StarsystemMarker* marker = asMarker(visual);
        Starsystem* system = marker && marker->getSpaceUnit() ? marker->getStarsystem() : nullptr;
        if (!system)
            continue;
        system->destroyPlanets();
        system->removeAllAsteroidFields();
        system->clearFleetSpawnObjects();
    }
}

void GalaxyMapEditorController::setCurrentGroup(StarsystemGroup* group)
{
    mCurrentGroup = group;
    if (mPanel)
        mPanel->setHighlightedGroup(group);
}

// ---- picking ----

bool GalaxyMapEditorController::cursorRay(int32_t x, int32_t y, Ogre::Ray& ray) const
{
    const Ogre::Camera* camera = activeCamera();
    const std::pair<int, int> window = getRenderWindowSize();
    if (!camera || window.first <= 0 || window.second <= 0)
        return false;
    // Ogre wants the position as a fraction of the viewport: x 400 in a window 1600 wide is 0.25.
    // The casts come before the division, which would otherwise round down to 0.
    ray = camera->getCameraToViewportRay(static_cast<float>(x) / static_cast<float>(window.first),
                                         static_cast<float>(y) / static_cast<float>(window.second));
    return true;
}

float GalaxyMapEditorController::markerPickRadius(const StarsystemMarker& marker) const
{
    // Half the drawn sun: the system's scale times the map's scales, halved.
    const float sceneScale = getScene() ? getScene()->getSceneScale() : 1.0f;
    const float sunScale = Globals::getSingleton()->getNumberOrZero("sceneVariables", "galaxyMap", "starsystemsScale");
    // A missing, zero, negative or infinite setting counts as 1. A system of scale 2 with scene
    // scale 1 and sun scale 3 gets 2 * 1 * 3 * 0.5 = 3 world units.
    const float factor = sceneScale * (sunScale > 0.0f && std::isfinite(sunScale) ? sunScale : 1.0f) * 0.5f;
    return static_cast<float>(marker.getStarsystem()->scale) * factor;
}

void GalaxyMapEditorController::setHovered(StarsystemMarker* marker)
{
    SpaceUnitVisual* before = getHoveredObject();
    // Mouse moves call this constantly; without a change, receivers hear nothing.
    if (before == marker)
        return;
    if (before) {
        if (StarsystemMarker* old = asMarker(before))
            if (old->getHighlightRing())
                old->getHighlightRing()->hide();
        // The old marker's end is announced before the new one's beginning, so receivers never see
        // two hovered at once.
        announce(*this, before, CHANNEL_HOVER_ENDED);
    }
    setHoveredObject(marker);
    if (marker) {
        if (marker->getHighlightRing())
            marker->getHighlightRing()->show();
        announce(*this, marker, CHANNEL_HOVER_BEGAN);
    }
}

void GalaxyMapEditorController::highlightStarlane(Starlane* lane)
{
    if (lane == mHighlightedStarlane)
        return;
    GalaxyMapScene* map = getGalaxyMap();
    // The old lane is switched off first, which leaves at most one lane lit. A null lane just
    // switches it off.
    if (mHighlightedStarlane && map)
        map->setHighlightedStarlane(mHighlightedStarlane, false);
    mHighlightedStarlane = lane;
    if (lane && map)
        map->setHighlightedStarlane(lane, true);
}

// Tests the cursor against a square around each visible marker on the screen and hovers the one
// nearest the camera. Lane highlight is cleared first, as a system takes precedence over the lanes
// that end in it.
void GalaxyMapEditorController::pickHoveredStarsystem(int32_t x, int32_t y)
{
    highlightStarlane(nullptr);
    GalaxyMapScene* map = getGalaxyMap();
    GalaxyData* systems = galaxy();
    const Ogre::Camera* camera = activeCamera();
    if (!map || !systems || !camera) {
        setHovered(nullptr);
        return;
    }
    const Ogre::Vector3 up = camera->getDerivedUp();
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    StarsystemMarker* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Starsystem* system : systems->getStarsystems()) {
        StarsystemMarker* marker = map->getMarker(system->id);
        if (!marker)
            continue;
        const Ogre::Vector3 position = marker->getPosition();
        // A system read with a broken position is never picked.
        if (!finite(position) || !camera->isVisible(position))
            continue;
        const std::pair<int, int> centre = projectToScreen(position, camera);
        // A point one pick radius above the centre, along the camera's own up axis, is projected
        // as well, so the size on screen follows distance and zoom.
        const std::pair<int, int> top = projectToScreen(position + up * markerPickRadius(*marker), camera);
        // Screen y grows downwards: a centre at 300 and a top at 285 give 15 pixels. Far systems
        // shrink below that and keep MIN_PICK_RADIUS, so they can still be hit.
        const int radius = std::max(MIN_PICK_RADIUS, centre.second - top.second);
        if (x <= centre.first - radius || x >= centre.first + radius || y <= centre.second - radius ||
            y >= centre.second + radius)
            continue;
        // Squared lengths order the same way as lengths, so the root is spared.
        const float distance = (position - eye).squaredLength();
        if (distance < bestDistance) {
            best = marker;
            bestDistance = distance;
        }
    }
    setHovered(best);
}

void GalaxyMapEditorController::pickHoveredStarlane(int32_t x, int32_t y)
{
    GalaxyMapScene* map = getGalaxyMap();
    GalaxyData* systems = galaxy();
    Ogre::Ray ray;
    if (!map || !systems || !cursorRay(x, y, ray)) {
        highlightStarlane(nullptr);
        return;
    }
    // The ray is cut to a finite segment, since lanes are measured segment against segment.
    const Segment pick(ray.getOrigin(), ray.getPoint(LANE_PICK_RAY_LENGTH));
    for (const auto& entry : systems->getStarlanes()) {
        Starlane* lane = entry.second;
        const StarsystemMarker* from = lane ? map->getMarker(lane->from) : nullptr;
        const StarsystemMarker* to = lane ? map->getMarker(lane->to) : nullptr;
        if (!from || !to)
            continue;
        const float distance = segmentDistance(pick, Segment(from->getPosition(), to->getPosition()));
        // The limit is in squared world units, not pixels. The first lane close enough wins, in
        // the table's order, even if a later one lies nearer.
        if (distance * distance < LANE_PICK_DISTANCE_SQUARED) {
            highlightStarlane(lane);
            return;
        }
    }
    highlightStarlane(nullptr);
}

// Events are passed on to the camera control only while it does not hold the mouse capture itself.
bool GalaxyMapEditorController::cameraTakesEvents() const
{
    return getCameraControl() && !getCameraControl()->hasMouseCapture();
}

void GalaxyMapEditorController::collectInVolume(const Ogre::PlaneBoundedVolume& volume,
                                                std::vector<SpaceUnitVisual*>& collected)
{
    GalaxyMapScene* map = getGalaxyMap();
    GalaxyData* systems = galaxy();
    if (!map || !systems)
        return;
    for (Starsystem* system : systems->getStarsystems()) {
        StarsystemMarker* marker = map->getMarker(system->id);
        // A marker counts as a sphere of radius 1 whatever its drawn size, so a box must reach
        // about the centre of a sun to take it.
        if (marker && finite(marker->getPosition()) && volume.intersects(Ogre::Sphere(marker->getPosition(), 1.0f)))
            collected.push_back(marker);
    }
}

// ---- mouse ----

bool GalaxyMapEditorController::onMouseMoved(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    if (!mouse || !mouse->mouseState)
        return false;
    // When the camera uses the move, hover and ground point stay as they were.
    if (cameraTakesEvents() && getCameraControl()->onMouseMoved(event))
        return true;
    const int32_t x = mouse->mouseState->x;
    const int32_t y = mouse->mouseState->y;
    pickHoveredStarsystem(x, y);
    Ogre::Vector3 point;
    if (getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, point, x, y) && finite(point))
        mGroundPoint = point;
    if (!getHoveredObject())
        pickHoveredStarlane(x, y);
    return false;
}

// Works on the marker hovered by the last move. Shift adds or removes that one marker; a plain
// press on an unselected marker replaces the selection.
bool GalaxyMapEditorController::onMousePressed(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    if (!mouse)
        return false;
    SpaceUnitVisual* hovered = getHoveredObject();
    // In lane mode the first press on a system only marks the lane's start and leaves the
    // selection alone.
    if (mEditMode == MODE_STARLANES && mLaneStartId == -1 && hovered) {
        mLaneStartId = hovered->getUnitId();
        return true;
    }
    const bool shift = exactlyShift(*mouse);
    if (!hovered) {
        if (!shift)
            clearSelection(*this);
        return SceneController::onMousePressed(event);
    }
    if (std::find(selected.begin(), selected.end(), hovered) != selected.end()) {
        // Without shift, a press on a selected marker changes nothing, so the whole selection can
        // be dragged by any of its members.
        if (shift)
            UnitSelection::remove(hovered);
    } else {
        if (!shift)
            clearSelection(*this);
        add(hovered);
    }
    return true;
}

// Takes the preview line away and sets the start to -1, the value that means no lane is being
// drawn.
void GalaxyMapEditorController::endLaneDrag()
{
    if (GalaxyMapScene* map = getGalaxyMap())
        map->clearTempStarlane();
    mLaneStartId = -1;
}

// Finishes what the press began: a box selection, a lane or a click. Listener and camera are
// served before the first return, so they get the release even when the rest is skipped.
bool GalaxyMapEditorController::onMouseReleased(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    if (InputCore* input = getSceneInput())
        input->removeMouseListener(getMouseListener());
    if (cameraTakesEvents())
        getCameraControl()->onMouseReleased(event);
    if (!mouse || !mouse->mouseState)
        return true;
    if (isDragging()) {
        const int32_t modifiers = mouse->keyboardState ? mouse->keyboardState->modifiers : 0;
        // Control wins over shift when both are held.
        setSelectionModifiers((modifiers & KeyboardState::MODIFIER_CONTROL)  ? MODIFIER_REMOVE
                              : (modifiers & KeyboardState::MODIFIER_SHIFT) ? MODIFIER_ADD
                                                                            : 0);
        if (mouse->button == BUTTON_LEFT) {
            selectInRectangle(event);
            // The modifiers are meant for this one box and must not affect the next.
            setSelectionModifiers(0);
            return true;
        }
    }
    Editor* editor = Editor::findScreen();
    const int32_t x = mouse->mouseState->x;
    const int32_t y = mouse->mouseState->y;
    SpaceUnitVisual* hovered = getHoveredObject();
    if (hovered) {
        if (editor)
            editor->hideStarlaneContext();
        // With shift the press has already added or removed the marker; adding it here would bring
        // back one just removed. Otherwise a repeat is ignored by add.
        if (!exactlyShift(*mouse))
            add(hovered);
        if (mEditMode == MODE_GROUPS) {
            GalaxyData* systems = galaxy();
            Starsystem* system = systems ? systems->getStarsystem(hovered->getUnitId()) : nullptr;
            // A system without a group clears the current group, so the next A key press starts a
            // new one.
            setCurrentGroup(system ? systems->findGroupOfStarsystem(system) : nullptr);
            return true;
        }
        if (mLaneStartId != -1) {
            // Letting go over the start system makes no lane, but the drag ends either way.
            if (asMarker(hovered) && hovered->getUnitId() != mLaneStartId)
                createStarlane(mLaneStartId, hovered->getUnitId());
            endLaneDrag();
            return true;
        }
        if (editor) {
            if (mouse->button == BUTTON_RIGHT)
                editor->openStarsystemContext(hovered->getUnitId(), x, y, selected.size() > 1);
            else
                editor->hideStarsystemContext();
        }
        return true;
    }
    clearSelection(*this);
    if (editor) {
        editor->hideStarsystemContext();
        // Empty space near a lane opens that lane's menu, whichever button was released.
        if (mHighlightedStarlane)
            editor->openStarlaneContext(mHighlightedStarlane, x, y);
        else
            editor->hideStarlaneContext();
    }
    if (mLaneStartId != -1)
        endLaneDrag();
    return true;
}

// Moves the whole selection by the distance between the anchor and the cursor's point on a plane
// through it. The caller must have checked that the event is a mouse message with a state.
void GalaxyMapEditorController::dragSelection(GameMessage& event, StarsystemMarker* anchor)
{
    MouseMessage* mouse = mouseOf(event);
    const Ogre::Camera* camera = activeCamera();
    const Ogre::Vector3 position = anchor->getPosition();
    if (!camera || !finite(position))
        return;
    // The usual plane is level, so a drag keeps the height.
    Ogre::Plane plane(Ogre::Vector3::UNIT_Y, position);
    // With the middle button alone the plane faces the camera, which lets a system move up and
    // down. If the camera sits exactly on the anchor there is no direction to face, and the level
    // plane stays.
    if (mouse->mouseState->buttons == BUTTON_MIDDLE) {
        Ogre::Vector3 normal = camera->getDerivedPosition() - position;
        if (normal.squaredLength() > 0.0f)
            plane = Ogre::Plane(normal.normalisedCopy(), position);
    }
    Ogre::Vector3 hit;
    if (!getMousePlaneIntersection(&plane, Ogre::Vector2::ZERO, hit, mouse->mouseState->x, mouse->mouseState->y) ||
        !finite(hit))
        return;
    // An anchor at (100, 0, 50) and a hit at (110, 0, 45) give (10, 0, -5). The same offset for
    // all keeps their arrangement, and measuring from the present position each time prevents
    // drift.
    const Ogre::Vector3 offset = hit - position;
    GalaxyMapScene* map = getGalaxyMap();
    for (SpaceUnitVisual* visual : selected) {
        if (!finite(visual->getPosition()))
            continue;
        visual->setPosition(visual->getPosition() + offset);
        if (StarsystemMarker* marker = asMarker(visual); marker && map)
            map->redrawEditorStarlanes(marker->getStarsystem());
    }
    if (mPanel)
        mPanel->layoutStarsystemLabels();
}

bool GalaxyMapEditorController::onMouseDragged(GameMessage& event)
{
    MouseMessage* mouse = mouseOf(event);
    if (!mouse || !mouse->mouseState)
        return false;
    if (cameraTakesEvents())
        getCameraControl()->onMouseDragged(event);
    if (mouse->mouseState->buttons & BUTTON_RIGHT)
        return false;
    // A lane or a system drag is no box selection.
    const bool boxAllowed = !getHoveredObject() && mLaneStartId == -1;
    // A box already begun goes on when the cursor passes over a system.
    if (boxAllowed || isDragging())
        SceneController::onMouseDragged(event);
    const int32_t x = mouse->mouseState->x;
    const int32_t y = mouse->mouseState->y;
    if (mEditMode == MODE_STARLANES) {
        // Lane drags must pick again to find the target system; a system drag keeps the hovered
        // marker as its anchor.
        pickHoveredStarsystem(x, y);
        GalaxyMapScene* map = getGalaxyMap();
        const StarsystemMarker* start = map && mLaneStartId != -1 ? map->getMarker(mLaneStartId) : nullptr;
        if (start) {
            Ogre::Vector3 end;
            StarsystemMarker* hovered = getHoveredMarker();
            // The preview snaps to another system under the cursor, else follows the ground, else
            // shrinks to nothing at the start.
            if (hovered && hovered != start)
                end = hovered->getPosition();
            else if (!getMousePlaneIntersection(nullptr, Ogre::Vector2::ZERO, end, x, y) || !finite(end))
                end = start->getPosition();
            map->drawTempStarlane(start->getPosition(), end);
            if (mPanel)
                mPanel->layoutStarlaneLabels();
        }
    } else if (mEditMode == MODE_STARSYSTEMS && !isDragging()) {
        if (StarsystemMarker* anchor = getHoveredMarker())
            dragSelection(event, anchor);
    }
    return false;
}

bool GalaxyMapEditorController::onMouseDoubleClick(GameMessage&)
{
    if (StarsystemMarker* marker = getHoveredMarker()) {
        // Asks for the scene change by message, with the system's id as its value; nothing is
        // switched here.
        ValueMessage change = makeSceneChangeMessage(STARSYSTEM, marker->getUnitId());
        change.channel = 0;
        getEventSender().broadcast(change, 0);
    }
    return true;
}

// ---- keys ----

bool GalaxyMapEditorController::onKeyStroke(GameMessage& event)
{
    auto* key = dynamic_cast<KeyMessage*>(&event);
    if (!key)
        return false;
    const std::string name = keyBindingName(key->keyCode);
    StarsystemMarker* hovered = getHoveredMarker();
    if (name == "A") {
        if (mEditMode == MODE_GROUPS) {
            // In group mode the key does nothing over empty space, and in the other modes nothing
            // over a system.
            if (hovered)
                moveIntoCurrentGroup(hovered);
        } else if (!getHoveredObject()) {
            createStarsystem(mGroundPoint);
        }
        return true;
    }
    if (const int32_t faction = homeKeyFaction(name); faction >= 0) {
        if (hovered)
            makeHomeSystem(hovered, faction);
        return true;
    }
    if (name == "Y") {
        if (CameraControl* camera = getCameraControl())
            camera->setPositionAndLookAt(RESET_POSITION, Ogre::Vector3::ZERO);
        return true;
    }
    if (name != "DEL")
        return false;
    // The order sets what goes: a hovered system first, then the highlighted lane, and the
    // selection only when neither is under the cursor.
    if (hovered && mEditMode == MODE_GROUPS) {
        removeFromGroup(hovered);
    } else if (hovered) {
        deleteStarsystem(hovered);
    } else if (mHighlightedStarlane) {
        deleteStarlane(mHighlightedStarlane);
    } else {
        // A copy is walked, because each removal changes the selection itself.
        const std::vector<SpaceUnitVisual*> doomed = selected;
        for (SpaceUnitVisual* visual : doomed) {
            UnitSelection::remove(visual);
            if (StarsystemMarker* marker = asMarker(visual))
                deleteStarsystem(marker);
        }
        clearQuietly();
    }
    return true;
}

// ---- edits ----

Starsystem* GalaxyMapEditorController::createStarsystem(const Ogre::Vector3& position)
{
    GalaxyData* systems = galaxy();
    GalaxyMapScene* map = getGalaxyMap();
    if (!systems || !map || !finite(position))
        return nullptr;
    // The sun's id and one for each planet and asteroid field generated with it.
    if (!unitIdsLeft(1 + 2 * Starsystem::MAX_CONTENTS)) {
        writeLog("GalaxyMapEditorController: no unit id left, no star system made", "log.txt");
        return nullptr;
    }
    const float sceneScale = map->getSceneScale() > 0.0f ? map->getSceneScale() : 1.0f;
    Starsystem* system = Starsystem::generate(gameData(), SpaceUnitIDManager::nextID(),
                                              utf8ToWide(NEW_STARSYSTEM_NAME));
    if (!system)
        return nullptr;
    // Galaxy positions are unscaled: with scene scale 2, a click at (100, 0, 40) is stored as (50,
    // 0, 20). It has to be set before the marker is made from the system.
    system->position = position / sceneScale;
    if (!systems->addStarsystem(system)) {
        // A refused system is still ours to free, and no marker or label has been made for it yet.
        delete system;
        return nullptr;
    }
    map->createStarsystemMarker(system);
    if (mPanel) {
        mPanel->addStarsystemLabel(system);
        mPanel->layoutStarsystemLabels();
    }
    return system;
}

// Joins two different, existing systems and gives each a gate. The galaxy owns the lane once it
// has accepted it.
Starlane* GalaxyMapEditorController::createStarlane(int32_t fromId, int32_t toId)
{
    GalaxyData* systems = galaxy();
    Starsystem* from = systems ? systems->getStarsystem(fromId) : nullptr;
    Starsystem* to = systems ? systems->getStarsystem(toId) : nullptr;
    if (!from || !to || fromId == toId)
        return nullptr;
    // The lane's id and one unit id for each of its two gates.
    if (GalaxyData::nextStarlaneId < 0 || GalaxyData::nextStarlaneId > Starlane::MAX_ID || !unitIdsLeft(2)) {
        writeLog("GalaxyMapEditorController: no lane id left, no lane made", "log.txt");
        return nullptr;
    }
    auto* lane = new Starlane(GalaxyData::nextStarlaneId++, fromId, toId);
    if (!systems->addStarlane(lane)) {
        // The lane is freed before any gate or line refers to it; its id stays used up.
        delete lane;
        return nullptr;
    }
    from->createStargate(lane, gameData());
    to->createStargate(lane, gameData());
    if (GalaxyMapScene* map = getGalaxyMap())
        map->drawStarlaneLine(lane);
    if (mPanel) {
        mPanel->addStarlaneLabel(lane);
        // In the other modes lane labels are hidden, and a layout would bring them up.
        if (mEditMode == MODE_STARLANES)
            mPanel->layoutStarlaneLabels();
    }
    return lane;
}

// To be called after a system has left a group. A group with members left gets a new centre; an
// empty one is removed, and the caller's pointer must not be used afterwards.
void GalaxyMapEditorController::removeGroupIfEmpty(StarsystemGroup* group)
{
    GalaxyData* systems = galaxy();
    if (!group || !systems)
        return;
    if (!group->starsystems.empty()) {
        group->updateCenter(systems->getStarsystemMap());
        return;
    }
    // Label and current group are let go while the group still exists.
    if (mPanel)
        mPanel->removeGroupLabel(group);
    if (mCurrentGroup == group)
        mCurrentGroup = nullptr;
    systems->removeStarsystemGroup(group);
}

void GalaxyMapEditorController::moveIntoCurrentGroup(StarsystemMarker* marker)
{
    GalaxyData* systems = galaxy();
    Starsystem* system = marker ? marker->getStarsystem() : nullptr;
    if (!systems || !system)
        return;
    // The old group is left first, so a system is never in two.
    if (StarsystemGroup* old = systems->findGroupOfStarsystem(system)) {
        old->removeStarsystem(system);
        removeGroupIfEmpty(old);
    }
    // Tested only after the removal above: if the system was the sole member of the current group,
    // that group has just gone and a new one is started.
    if (!mCurrentGroup) {
        auto* group = new StarsystemGroup(utf8ToWide(NEW_GROUP_NAME));
        systems->addStarsystemGroup(group);
        if (mPanel)
            mPanel->addGroupLabel(group);
        setCurrentGroup(group);
    }
    mCurrentGroup->addStarsystem(system);
    mCurrentGroup->updateCenter(systems->getStarsystemMap());
    if (mPanel)
        mPanel->layoutGroupLabels();
}

void GalaxyMapEditorController::removeFromGroup(StarsystemMarker* marker)
{
    GalaxyData* systems = galaxy();
    Starsystem* system = marker ? marker->getStarsystem() : nullptr;
    if (!systems || !system)
        return;
    // The system's own group becomes the current one, so systems added next go there. It is null
    // again if this was the last member.
    mCurrentGroup = systems->findGroupOfStarsystem(system);
    if (mCurrentGroup) {
        mCurrentGroup->removeStarsystem(system);
        removeGroupIfEmpty(mCurrentGroup);
    }
    if (mPanel)
        mPanel->layoutGroupLabels();
}

// Null when no faction has its home there; both making a home and deleting a system depend on this
// answer.
Faction* GalaxyMapEditorController::homeFactionOf(int32_t starsystemId) const
{
    GameData* data = gameData();
    if (!data)
        return nullptr;
    for (const auto& entry : data->getFactions())
        if (entry.second && entry.second->homeSystemID == starsystemId)
            return entry.second;
    return nullptr;
}

bool GalaxyMapEditorController::makeHomeSystem(StarsystemMarker* marker, int32_t factionId)
{
    GameData* data = gameData();
    // A system can be home to one faction only, so a second key press on it is refused.
    if (!data || !marker || homeFactionOf(marker->getUnitId()))
        return false;
    Faction* faction = data->getFaction(factionId);
    if (!faction)
        return false;
    faction->setHomeSystemId(marker->getUnitId());
    if (mPanel) {
        mPanel->addFactionMarker(faction);
        mPanel->layoutFactionMarkers();
    }
    return true;
}

// Removes a system with its marker, label and lanes. A home system is refused, as its faction
// would keep the id of a system that is gone.
bool GalaxyMapEditorController::deleteStarsystem(StarsystemMarker* marker)
{
    GalaxyData* systems = galaxy();
    GalaxyMapScene* map = getGalaxyMap();
    Starsystem* system = marker ? marker->getStarsystem() : nullptr;
    if (!systems || !map || !system || homeFactionOf(system->id))
        return false;
    if (getHoveredObject() == marker) {
        announce(*this, marker, CHANNEL_HOVER_ENDED);
        setHoveredObject(nullptr);
    }
    // Its lanes go with it: neither the highlight nor a drag may keep one.
    if (mHighlightedStarlane &&
        (mHighlightedStarlane->from == system->id || mHighlightedStarlane->to == system->id))
        highlightStarlane(nullptr);
    if (mLaneStartId == system->id)
        endLaneDrag();
    UnitSelection::remove(marker);
    if (Editor* editor = Editor::findScreen()) {
        // The editor screen keeps its own pointers to the system and to a lane, and these would
        // outlive both.
        if (editor->mSelectedStarsystem == system)
            editor->mSelectedStarsystem = nullptr;
        // The star-system panel lets go of the system with it.
        if (editor->mSelectedUnit == system) {
            editor->hideStarsystemContext();
            editor->mSelectedUnit = nullptr;
        }
        const Starlane* chosen = editor->mSelectedStarlane;
        if (chosen && (chosen->from == system->id || chosen->to == system->id))
            editor->mSelectedStarlane = nullptr;
    }
    if (mPanel) {
        mPanel->removeStarsystemLabel(system);
        mPanel->layoutStarsystemLabels();
    }
    // Marker first, then the system it shows; from here on neither pointer may be used.
    map->removeStarsystemMarker(marker);
    // The galaxy hands back the group that lost the system, if any, to be centred anew or removed.
    if (StarsystemGroup* emptied = systems->removeStarsystem(system))
        removeGroupIfEmpty(emptied);
    return true;
}

void GalaxyMapEditorController::deleteStarlane(Starlane* lane)
{
    GalaxyData* systems = galaxy();
    if (!lane || !systems)
        return;
    // The caller may pass the highlighted lane itself; the parameter is a copy of that pointer, so
    // clearing the member does not lose the lane.
    if (lane == mHighlightedStarlane)
        highlightStarlane(nullptr);
    if (Editor* editor = Editor::findScreen(); editor && editor->mSelectedStarlane == lane)
        editor->mSelectedStarlane = nullptr;
    if (mPanel) {
        mPanel->removeStarlaneLabel(lane);
        mPanel->layoutStarlaneLabels();
    }
    if (GalaxyMapScene* map = getGalaxyMap())
        map->clearStarlaneLine(lane);
    // Last, because label and line are looked up through the lane.
    systems->removeStarlane(lane);
}
