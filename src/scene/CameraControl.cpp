/*
 * Drives one scene view's camera by moving the Ogre scene node it hangs from while keeping a
 * look-at point. Mouse, key and console handlers mostly record wishes such as wheel amount and
 * held keys, though drags move the node at once; update then turns the wishes into motion once per
 * frame and applies the limits last. A mode field selects between free control, a move, a flight
 * and a turn, and inputLocked keeps the user out of moves and flights until they arrive. Limits
 * and speeds come from a parameter set chosen by view type and tactical state. Most motion ends in
 * notifyMoved, which broadcasts the position and feeds the audio listener and the movement sound.
 */
#include "scene/CameraControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "audio/AudioSystemMessage.h"
#include "audio/SoundMessage.h"
#include "core/CameraMessage.h"
#include "core/Globals.h"
#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "scene/CameraGeometry.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "scene/SceneCounters.h"
#include "scene/SceneInput.h"
#include "scene/SpaceUnitVisual.h"

namespace {

const char* const SOUND_BANK = "camera";
const char* const SOUND_CUE = "camera_movement";
const int32_t SOUND_GENERIC = 44;
const int32_t SOUND_UNKNOWN = 46;
const int32_t BUTTON_LEFT = 1;
const int32_t BUTTON_RIGHT = 2;
const float GALAXY_REFERENCE = 256.0f;
const float DESIGNER_MAP_RADIUS = 10000000.0f;
// Caps only the length that sets the adaptive zoom speed. stepZoom keeps the full distance to the
// goal for deciding where to stop.
const float ZOOM_GOAL_LIMIT = 500.0f;
const float FLY_SPEED = 900.0f;
const float TACTICAL_FLY_SPEED = 1000.0f;

// Null means the view has no set; readParameters then returns early and leaves the parameters as
// they were. Only the star system has a separate tactical set.
const char* parameterSetOf(int viewType, bool tactical)
{
    switch (viewType) {
    case GALAXY_MAP:
    case GALAXY_MAP_EDITOR: return "galaxyMap";
    case STARSYSTEM: return tactical ? "tacticalView" : "starsystem";
    case SHIPDESIGNER: return "shipdesigner";
    case ORBITAL_MANAGEMENT: return "orbitalManagement";
    default: return nullptr;
    }
}

// A number that is not finite counts as missing.
float readKey(const GlobalsSection& section, const char* key)
{
    auto found = section.numbers.find(key);
    if (found == section.numbers.end() || !std::isfinite(found->second))
        return 0.0f;
    return found->second;
}

// One line per view and kind of fault, however often the parameters are read.
void logOnce(int viewType, const std::string& kind, const std::string& line)
{
    // Static, so it is shared by the cameras of the process: a view opened a second time does not
    // repeat its line.
    static std::set<std::pair<int, std::string>> reported;
    if (reported.insert({viewType, kind}).second)
        writeLog(line, "log.txt");
}

bool isNumber(const Ogre::Vector3& v) { return !v.isNaN(); }

// Stops exactly on the target instead of passing it: 0.3 towards 0 with step 0.5 gives 0, not
// -0.2. stepPan and updateFree compare velocities with 0.0f and rely on this. The step must not be
// negative.
float towards(float value, float target, float step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

Ogre::Vector3 horizontal(const Ogre::Vector3& v) { return Ogre::Vector3(v.x, 0.0f, v.z); }

// Null both for a message of another type and for a mouse message without a state, so callers need
// one check only.
const MouseState* mouseStateOf(GameMessage& message)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&message);
    return mouse ? mouse->mouseState : nullptr;
}

} // namespace

// The camera must already be attached to its node, because the node is taken from it here once.
// The scene is fetched before readParameters, which needs its scale for the galaxy map.
CameraControl::CameraControl(int viewType, Ogre::Camera* camera, SceneController* controller, GameData* gameData,
                             const Ogre::Vector3& position, const Ogre::Vector3& point)
    : mousePart(*this),
      keyPart(*this),
      viewType(viewType),
      camera(camera),
      node(camera ? camera->getParentSceneNode() : nullptr),
      controller(controller),
      gameData(gameData),
      objectId(nextSceneObjectId())
{
    if (controller) {
        scene = controller->getScene();
        sceneManager = scene ? scene->getSceneManager() : nullptr;
    }
    readParameters();
    // With no query flags set, masked scene queries such as mouse picking pass over the camera
    // itself.
    if (camera)
        camera->setQueryFlags(0);
    if (AudioSystem* audio = AudioSystem::getSingleton())
        audioDispatcher.addReceiver(audio->getCommandReceiver(), true);
    soundDispatcher.addReceiver(getSoundManagerReceiver(), false);
    setPositionAndLookAt(position, point);
    // The input object is remembered so that the destructor unregisters from the same one it
    // registered with.
    keyInput = getSceneInput();
    if (keyInput)
        keyInput->keyDispatcher.addReceiver(&keyPart, false);
    ConsoleCommandListener::registerListener(this);
}

// Mouse and key listeners are parts of this object, so they are unregistered before it goes. The
// stop message has to be sent before the receivers are cleared, or the movement sound would play
// on.
CameraControl::~CameraControl()
{
    setMouseCapture(false, false);
    if (keyInput)
        keyInput->keyDispatcher.removeReceiver(&keyPart);
    SoundMessage stop(objectId, SOUND_BANK, SOUND_CUE, SOUND_UNKNOWN);
    soundDispatcher.broadcast(stop, SoundMessage::STOP_OBJECT_SOUNDS);
    audioDispatcher.clearReceivers();
    soundDispatcher.clearReceivers();
}

// Runs at construction and on each tactical switch. It overwrites values changed in between, such
// as a pan speed set from the console or a least zoom distance taken from a focused object.
void CameraControl::readParameters()
{
    const char* setName = parameterSetOf(viewType, tacticalView);
    if (!setName)
        return;
    Globals* globals = Globals::getSingleton();
    const GlobalsSection* section = globals->getSection("cameraControl", setName);
    if (!section)
        return;
    CameraParameters& p = parameters;
    p.maxZoomSpeed = readKey(*section, "maxZoomSpeed");
    p.adaptiveZoomFactor = readKey(*section, "adaptiveZoomFactor");
    p.cameraMaxVelocity = readKey(*section, "cameraMaxVelocity");
    p.zoomAcceleration = readKey(*section, "zoomAcceleration");
    p.cameraAcceleration = readKey(*section, "cameraAcceleration");
    p.cameraPanRate = readKey(*section, "cameraPanRate");
    p.zoomFactor = readKey(*section, "zoomFactor");
    p.minZoomDistance = readKey(*section, "minZoomDistance");
    p.maxZoomDistance = readKey(*section, "maxZoomDistance");
    p.cameraMaxPanSpeed = readKey(*section, "cameraMaxPanSpeed");
    p.cameraMaxPitchDegree = readKey(*section, "cameraMaxPitchDegree");
    p.cameraMinPitchDegree = readKey(*section, "cameraMinPitchDegree");
    p.cameraMaxYawDegree = readKey(*section, "cameraMaxYawDegree");
    p.cameraMinYawDegree = readKey(*section, "cameraMinYawDegree");

    // Zooming out of a star system stops before the view would change to a galaxy map the mission forbids.
    const Mission* mission = MissionManager::singletonExists() ? MissionManager::getSingletonPtr()->getMission() : nullptr;
    if (mission && !mission->galaxyMapAllowed) {
        const float limit = globals->getNumberOrZero("sceneVariables", "starsystem", "backToGalaxyMapDistance");
        p.maxZoomDistance = std::isfinite(limit) ? limit : 0.0f;
    }
    // Has to follow the final choice of maxZoomDistance, since the galaxy views scale that value
    // in place. Running it twice without reading the parameters again would scale it twice.
    computeMapRadius();
    if (p.maxZoomDistance <= 0.0f)
        logOnce(viewType, "maxZoomDistance",
                std::string("CameraControl: cameraControl/") + setName +
                    "/maxZoomDistance is missing or not positive: the camera does not pan");
}

// Sets how far from the origin the look-at point may go; applyLimits enforces it. For the galaxy
// views it also fits the zoom range to the galaxy's size.
void CameraControl::computeMapRadius()
{
    switch (viewType) {
    case GALAXY_MAP:
    case GALAXY_MAP_EDITOR: {
        // The galaxy's radius in the map's units: the camera's own length scale.
        const GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
        const float scale = scene ? scene->getSceneScale() : 1.0f;
        float size = galaxy ? galaxy->galaxyRadius * scale : 0.0f;
        if (!std::isfinite(size) || size <= 0.0f) {
            logOnce(viewType, "galaxySize",
                    "CameraControl: the galaxy has no usable size (" + std::to_string(size) + "), using " +
                        std::to_string(static_cast<int>(GALAXY_REFERENCE)));
            size = GALAXY_REFERENCE;
        }
        // The configured distance is meant for a galaxy of size 256. A galaxy radius of 512 at
        // scale 1 doubles it, and mapRadius becomes 512 * 0.8 = 409.6.
        parameters.maxZoomDistance *= size / GALAXY_REFERENCE;
        mapRadius = size * 0.8f;
        // From now on applyLimits holds the look-at point at height 0.1.
        galaxyFlat = true;
        break;
    }
    case STARSYSTEM: {
        Globals* globals = Globals::getSingleton();
        auto number = [globals](const char* key) {
            const float value = globals->getNumberOrZero("galaxyParameters", "system", key);
            return std::isfinite(value) ? value : 0.0f;
        };
        // For example a first orbit at 100, 5 orbits 50 apart and a margin of 80 give 100 + 5 * 50
        // + 80 = 430. A value that is not finite counts as 0.
        mapRadius = number("sunToFirstOrbit") + number("numberOfOrbits") * number("orbitDistance") +
                    number("lastOrbitToEndOfMap");
        break;
    }
    case SHIPDESIGNER:
    case ORBITAL_MANAGEMENT: mapRadius = DESIGNER_MAP_RADIUS; break;
    default: break;
    }
}

Ogre::Vector3 CameraControl::getPosition() const { return node ? node->getPosition() : Ogre::Vector3::ZERO; }

float CameraControl::getDistance() const { return getPosition().distance(lookAtPoint); }

// Combines the node's turn with the camera's own, since either may be rotated. Ogre cameras look
// along their negative Z axis.
Ogre::Vector3 CameraControl::viewDirection() const
{
    if (!node)
        return Ogre::Vector3::NEGATIVE_UNIT_Z;
    return node->getOrientation() * (camera ? camera->getOrientation() : Ogre::Quaternion::IDENTITY) *
           Ogre::Vector3::NEGATIVE_UNIT_Z;
}

void CameraControl::setNodePosition(const Ogre::Vector3& position)
{
    if (node)
        node->setPosition(position);
}

// The offset is in the parent's space, the same as getPosition, so differences of positions can be
// passed directly.
void CameraControl::moveNode(const Ogre::Vector3& offset)
{
    if (node)
        node->translate(offset, Ogre::Node::TS_PARENT);
}

// Keeps the orientation and backs away along the node's own Z axis, opposite to the view. Callers
// must set the orientation first; the point then lies straight ahead at the given distance, as
// long as the camera is not turned on its node.
void CameraControl::placeBehind(const Ogre::Vector3& point, float distance)
{
    if (!node)
        return;
    node->setPosition(point);
    node->translate(Ogre::Vector3(0.0f, 0.0f, distance), Ogre::Node::TS_LOCAL);
}

// A dead object may stay in focus; it then no longer steers the camera, but its pointer is still
// set until something clears it.
bool CameraControl::focusAlive() const { return focus && !focus->isDead(); }

float CameraControl::nearestDistance() const
{
    // A focused object is looked at from as near as its viewing distance, never from inside it, so a ship can
    // fill the view; anywhere else the least zoom distance holds, which keeps a wheel turned beside a sun or a
    // planet from carrying the camera into it.
    if (focusAlive())
        return std::max(focusDistance, focus->getBoundingRadius());
    return parameters.minZoomDistance;
}

// The position is set first because lookAt works out the direction from where the node stands. The
// moved flag makes the next free update announce the new place.
void CameraControl::setPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point)
{
    setNodePosition(position);
    lookAt(point);
    moved = true;
    savedLookAt = point;
}

// Builds the orientation from heading and pitch alone, so the view never rolls. It also makes the
// point the new look-at point and lays the zoom plane through it. Without a node, or with a
// position that is not a number, nothing changes, the look-at point included.
void CameraControl::lookAt(const Ogre::Vector3& point)
{
    if (!node || !isNumber(node->getPosition()))
        return;
    const Ogre::Vector3 direction = point - node->getPosition();
    Ogre::Vector3 flat = horizontal(direction);
    // A direction with almost no horizontal part has no usable heading; normalising it would turn
    // rounding noise into one.
    if (flat.squaredLength() > 1e-12f) {
        flat.normalise();
        // Heading from the horizontal part, then the pitch up or down to the point.
        const Ogre::Vector3 back = -flat;
        // For a view along -Z, back is +Z and Y x Z gives +X, so the heading is the identity as
        // expected.
        const Ogre::Vector3 right = Ogre::Vector3::UNIT_Y.crossProduct(back);
        const Ogre::Quaternion heading(right, Ogre::Vector3::UNIT_Y, back);
        const float length = direction.length();
        // Rounding can push the ratio just past 1, where asin gives no number, hence the clamp. A
        // direction of (0, -10, -10) has length 14.14 and ratio -0.707, a pitch of -45 degrees.
        const float pitch = length > 0.0f ? std::asin(std::max(-1.0f, std::min(1.0f, direction.y / length))) : 0.0f;
        node->setOrientation(heading * Ogre::Quaternion(Ogre::Radian(pitch), Ogre::Vector3::UNIT_X));
    } else if (direction.squaredLength() > 1e-12f) {
        // Straight above or below: keep the heading, look down or up.
        const Ogre::Quaternion heading(Ogre::Degree(cameraHeading(viewDirection())), Ogre::Vector3::UNIT_Y);
        const float pitch = direction.y < 0.0f ? -90.0f : 90.0f;
        node->setOrientation(heading * Ogre::Quaternion(Ogre::Degree(pitch), Ogre::Vector3::UNIT_X));
    }
    lookAtPoint = point;
    zoomPlaneHeight = point.y;
    zoomPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, point);
}

// Takes the orientation as given instead of deriving it from the point, so a saved view comes back
// exactly even if it did not face its look-at point.
void CameraControl::restoreView(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                const Ogre::Vector3& point)
{
    setNodePosition(position);
    if (node)
        node->setOrientation(orientation);
    lookAtPoint = point;
    zoomPlaneHeight = point.y;
    zoomPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, point);
    moved = true;
}

// Does not turn the camera. It switches zooming to the straight line to this point, away from the
// cursor, and turns off panning by drag.
void CameraControl::setLookAtTarget(const Ogre::Vector3& point)
{
    zoomTowardsLookAt = true;
    lookAtPoint = point;
}

// Common start of moves that end on a camera place and keep the orientation. Input stays locked
// until stepMove arrives, so a second request in the meantime is ignored.
void CameraControl::startMove(const Ogre::Vector3& cameraTarget, const Ogre::Vector3& point)
{
    if (inputLocked)
        return;
    if (mode == MODE_FREE)
        focus = nullptr;
    moveTarget = cameraTarget;
    moveToCameraPlace = true;
    lookAtPoint = point;
    zoomPlaneHeight = point.y;
    zoomPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, point);
    mode = MODE_MOVE;
    lookAtActive = false;
    inputLocked = true;
}

// Moves towards a point of interest rather than onto it: stepMove stops short by the least
// distance. The zoom plane is laid through the present look-at point, not the target.
void CameraControl::moveTo(const Ogre::Vector3& point)
{
    if (inputLocked)
        return;
    moveTarget = point;
    moveToCameraPlace = false;
    zoomPlaneHeight = lookAtPoint.y;
    zoomPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, lookAtPoint);
    mode = MODE_MOVE;
    // The look-at point travels with the camera's horizontal steps and its last offset.
    lookAtActive = true;
    inputLocked = true;
}

void CameraControl::jumpTo(const Ogre::Vector3& point)
{
    if (inputLocked)
        return;
    // Keeps the camera's offset from its look-at point: a camera at (0, 100, 100) looking at the
    // origin and sent to (50, 0, 0) heads for (50, 100, 100).
    startMove(point + (getPosition() - lookAtPoint), point);
}

void CameraControl::jumpToObject(SpaceUnitVisual* object)
{
    if (inputLocked || !object)
        return;
    const Ogre::Vector3 point = object->getPosition();
    startMove(point + (getPosition() - lookAtPoint), point);
    // Set after startMove, which clears the focus when it starts from free mode.
    focus = object;
    focusLastPosition = point;
}

void CameraControl::focusObject(SpaceUnitVisual* object)
{
    if (inputLocked || !object)
        return;
    focusOn(object, object->getViewingDistance());
}

// The lock is tested here too: moveTo would return silently, and the focus would then change
// without a move. As in jumpToObject the focus is set after the move has started. A distance of 0
// is refused.
void CameraControl::focusOn(SpaceUnitVisual* object, float distance)
{
    if (inputLocked || !object || distance == 0.0f)
        return;
    moveTo(object->getPosition());
    focus = object;
    focusLastPosition = object->getPosition();
    focusDistance = distance;
}

// Despite its name the test is on the mode: the focus is dropped in free mode and kept during a
// move or turn.
void CameraControl::clearFocusUnlessFollowing()
{
    if (mode == MODE_FREE)
        focus = nullptr;
}

// Focus and look-at object are called through each frame, so an object must be forgotten here
// before it is destroyed.
void CameraControl::forgetObject(const SpaceUnitVisual* object)
{
    if (!object)
        return;
    if (focus == object)
        focus = nullptr;
    if (lookAtObject == object) {
        lookAtObject = nullptr;
        lookAtObjectSet = false;
    }
}

// Unlike the moves this does not ask for the lock: it replaces whatever is running. The look-at
// point and the camera travel separately, each to its own target.
void CameraControl::flyTo(const Ogre::Vector3& point, const Ogre::Vector3& cameraPosition)
{
    flyLookAtTarget = point;
    flyCameraTarget = cameraPosition;
    mode = MODE_FLY;
    flySpeed = FLY_SPEED;
    lookAtActive = true;
    inputLocked = true;
}

// The axes should be unit length and at right angles, since they become the target orientation
// directly. A negative distance keeps the present one. Input is not locked during the turn.
void CameraControl::orbitTo(const Ogre::Vector3& zAxis, const Ogre::Vector3& xAxis, float distance)
{
    if (!node)
        return;
    mode = MODE_TURN;
    turnStart = node->getOrientation();
    turnEnd = Ogre::Quaternion(xAxis, zAxis.crossProduct(xAxis), zAxis);
    turnStartDistance = getDistance();
    turnEndDistance = distance < 0.0f ? turnStartDistance : distance;
    const Ogre::Vector3 startZ = turnStart * Ogre::Vector3::UNIT_Z;
    const Ogre::Vector3 endZ = turnEnd * Ogre::Vector3::UNIT_Z;
    // Half a turn takes 1, a quarter turn 0.5, in the unit of the frame time. Only the Z axes are
    // compared, so equal Z axes give a duration of 0 and the turn ends on its first step.
    turnDuration = startZ.angleBetween(endZ).valueDegrees() / 180.0f;
    turnElapsed = 0.0f;
}

// Switching on is refused while a move, flight or turn runs; switching off is accepted in any
// mode. Without animation only the parameters change and the camera stays where it is.
bool CameraControl::setTacticalView(bool on, bool keepHeading, bool animate)
{
    if (on && mode != MODE_FREE && mode != MODE_FREE_TACTICAL)
        return false;
    tacticalView = on;
    // Must follow the change of tacticalView, which decides the set that is read.
    readParameters();
    if (!animate)
        return true;
    if (on) {
        // Saved before the transition starts, because that puts the look-at point on height 0.
        tacticalSavedLookAt = lookAtPoint;
        tacticalSavedPosition = getPosition();
        tacticalSavedDistance = getDistance();
        startTacticalTransition(!keepHeading);
    } else if (keepHeading) {
        // Flies back to the old distance along the present view direction, so the heading gained
        // in the tactical view survives. The other branch returns to the saved place instead.
        flyTo(lookAtPoint, lookAtPoint - viewDirection() * tacticalSavedDistance);
    } else {
        flyTo(tacticalSavedLookAt, tacticalSavedPosition);
    }
    return true;
}

void CameraControl::startTacticalTransition(bool useMiddleYaw)
{
    if (!node || !isNumber(node->getPosition()) || (mode != MODE_FREE && mode != MODE_FREE_TACTICAL))
        return;
    lookAtPoint.y = 0.0f;
    const Ogre::Vector3 position = node->getPosition();
    const Ogre::Quaternion orientation = node->getOrientation();
    // The middle of the allowed range: limits of -20 and -80 give -50. A middle of exactly 0 would
    // look level along the map, so -10 is used.
    float pitch = (parameters.cameraMaxPitchDegree + parameters.cameraMinPitchDegree) * 0.5f;
    if (pitch == 0.0f)
        pitch = -10.0f;
    const float yaw = useMiddleYaw ? (parameters.cameraMaxYawDegree + parameters.cameraMinYawDegree) * 0.5f
                                   : cameraHeading(viewDirection());
    // The target view is worked out on the node and then undone.
    node->setPosition(lookAtPoint);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    // Pitch first, while the heading is still neutral and world X is the camera's side axis, then
    // yaw about the vertical. The other order would tilt the view sideways.
    node->pitch(Ogre::Degree(pitch), Ogre::Node::TS_WORLD);
    node->yaw(Ogre::Degree(yaw), Ogre::Node::TS_WORLD);
    const Ogre::Vector3 direction = viewDirection();
    node->setPosition(position);
    node->setOrientation(orientation);
    flyLookAtTarget = lookAtPoint;
    // Half way between the zoom limits: 100 and 900 put the camera 500 behind the look-at point.
    flyCameraTarget =
        lookAtPoint - direction * std::fabs(parameters.maxZoomDistance + parameters.minZoomDistance) * 0.5f;
    mode = MODE_FLY;
    flySpeed = TACTICAL_FLY_SPEED;
    inputLocked = true;
}

void CameraControl::setMouseCapture(bool on, bool exclusive)
{
    // Drag messages ask for the capture again and again; a repeated request of the same kind must
    // not register the listener twice.
    if (on && mouseCaptured && captureExclusive == exclusive)
        return;
    // Changing between shared and exclusive capture removes the old registration first, from the
    // input object it was made with.
    if (mouseCaptured && mouseInput) {
        if (captureExclusive)
            mouseInput->removeExclusiveMouseListener(&mousePart);
        else
            mouseInput->removeMouseListener(&mousePart);
    }
    mouseCaptured = false;
    if (!on)
        return;
    mouseInput = getSceneInput();
    if (!mouseInput)
        return;
    if (exclusive)
        mouseInput->addExclusiveMouseListener(&mousePart);
    else
        mouseInput->addMouseListener(&mousePart, true);
    mouseCaptured = true;
    captureExclusive = exclusive;
}

// The period is the time for one full turn, in the unit of the frame time; 0 leaves the camera
// still.
void CameraControl::setAutoRotation(bool on, float period, const Ogre::Vector3& axis, bool positive)
{
    autoRotation = on;
    autoRotationPeriod = period;
    autoRotationAxis = axis;
    autoRotationPositive = positive;
}

bool CameraControl::update(float dt, GameData*)
{
    // notifyMoved restarts this timer. Once it runs out without movement the speed samples are
    // dropped, so the next movement's loudness starts without old values. A negative timer means
    // it has already run out.
    if (fadeTimer >= 0.0f) {
        fadeTimer -= dt;
        if (fadeTimer < 0.0f)
            speedSamples.clear();
    }
    if (mode == MODE_FLY)
        updateFly(dt);
    else
        updateFree(dt);
    // Comes after the motion, so whatever a step did is corrected before the frame is over.
    applyLimits();
    return true;
}

void CameraControl::updateFly(float dt)
{
    const Ogre::Vector3 P = getPosition();
    const Ogre::Vector3 C = flyCameraTarget;
    const Ogre::Vector3 T = flyLookAtTarget;
    Ogre::Vector3& L = lookAtPoint;
    const Ogre::Vector3 a = (T - L).normalisedCopy();
    const Ogre::Vector3 g = (C - P).normalisedCopy();
    const Ogre::Vector3 j = (P - L).normalisedCopy();
    const float d = P.distance(L);
    // Farther cameras fly faster: at distance 200 with a factor of 0.01 the speed is tripled. The
    // added 1 keeps the flight from stalling near the look-at point.
    const float k = adaptiveZoom ? d * parameters.adaptiveZoomFactor + 1.0f : 1.0f;
    const float cameraGap = P.squaredDistance(C);
    const float lookGap = L.squaredDistance(T);
    // Ties the look-at point's speed to how far both still have to go, using squared distances.
    // With 10 left for the look-at point and 200 for the camera the ratio is 400 * 100 / 40000 =
    // 1. The test avoids dividing by a tiny gap.
    const float r = cameraGap > 1.0f ? 400.0f * lookGap / cameraGap : 1.0f;
    const Ogre::Vector3 lookStep = a * flySpeed * dt * r;
    // Mixes 0.55 of the way to the target with 0.45 of the way outward from the look-at point, so
    // the path curves around that point instead of cutting past it.
    const Ogre::Vector3 cameraStep = ((j - g) * 0.45f + g).normalisedCopy() * flySpeed * dt * k;
    // Arrived when the next step would overshoot or less than 1 remains. The same test holds for
    // the camera.
    const bool lookArrived = lookGap < lookStep.squaredLength() || lookGap < 1.0f;
    if (!lookArrived)
        L += lookStep;
    const bool cameraArrived = cameraGap < cameraStep.squaredLength() || cameraGap < 1.0f;
    if (!cameraArrived) {
        moveNode(cameraStep);
        notifyMoved(EVENT_PLACED);
    }
    // Whichever arrives first waits for the other. Only then are both set exactly on their targets
    // and the input lock released.
    if (lookArrived && cameraArrived) {
        L = T;
        setNodePosition(C);
        mode = MODE_FREE;
        inputLocked = false;
        notifyMoved(EVENT_ARRIVED, 0);
    }
    if (lookAtActive)
        lookAt(L);
}

// The order matters: follow the focus, move, zoom, turn, glide, then pan, each building on the
// position the step before left. The focus position is stored at the end for the next frame's
// comparison.
void CameraControl::updateFree(float dt)
{
    // During a move the target follows the object. Otherwise the camera shifts by what the object
    // travelled since the last frame: an object going from x = 10 to 13 carries the camera 3
    // along, and their offset stays the same.
    if (focusAlive()) {
        const Ogre::Vector3 position = focus->getPosition();
        if (mode == MODE_MOVE)
            moveTarget = position;
        else
            moveNode(position - focusLastPosition);
        lookAtPoint = position;
    }
    if (mode == MODE_MOVE) {
        stepMove(dt);
        // Wheel amount left from before the move is dropped, or the camera would zoom on by itself
        // after arriving.
        pendingZoom = 0.0f;
        if (lookAtActive)
            lookAt(lookAtPoint);
        notifyMoved(EVENT_PLACED);
    }
    stepZoomVelocity(dt);
    if (zoomVelocity != 0.0f)
        stepZoom(dt);
    if (mode == MODE_TURN)
        stepTurn(dt);
    if (inertiaEnabled) {
        if (inertiaRunning) {
            const Ogre::Vector3 step = inertiaDirection * inertiaSpeed * dt;
            moveNode(step);
            lookAtPoint += step;
        } else {
            // Time since the last drag sample; onMouseDragged divides the distance travelled by it
            // to get the glide speed.
            inertiaTime += dt;
        }
    }
    if (lookAtObjectSet)
        lookAt(lookAtObject ? lookAtObject->getPosition() : lookAtPoint);
    if (autoRotation)
        stepAutoRotation(dt);
    // A release only asks for the end of the pan. A drag message that comes before this point
    // still pans.
    if (panDragEnding) {
        panDrag = false;
        panDragEnding = false;
    }
    stepPan(dt);
    if (moved) {
        notifyMoved(EVENT_PLACED);
        moved = false;
    }
    if (focusAlive())
        focusLastPosition = focus->getPosition();
}

void CameraControl::stepMove(float dt)
{
    // Eases the move in: with an acceleration of 2 and frames of 0.1 the ramp grows by 0.2 and
    // reaches full speed in the fifth frame. It goes back to 0 on arrival.
    moveRamp = std::min(1.0f, moveRamp + parameters.cameraAcceleration * dt);
    const Ogre::Vector3 offset = moveTarget - getPosition();
    const Ogre::Vector3 direction = offset.normalisedCopy();
    const Ogre::Vector3 step = direction * parameters.cameraMaxVelocity * moveRamp * dt;
    // A move towards a point of interest stops short of it; one to a place for the camera (a home view, a
    // kept offset) ends there, or a second move to the same place would not move the camera at all.
    const float stop = focusAlive() ? std::max(focusDistance, parameters.minZoomDistance)
                                    : (moveToCameraPlace ? 0.0f : parameters.minZoomDistance);
    if (step.squaredLength() < offset.squaredLength() - stop * stop) {
        moveNode(step);
        if (lookAtActive)
            lookAtPoint += horizontal(step);
    } else {
        // Ends exactly at the stop distance, moving back if the camera is already closer: 15 away
        // with a stop of 20 moves it 5 outward.
        moveNode(offset - direction * stop);
        lookAtObjectSet = false;
        lookAtObject = nullptr;
        mode = MODE_FREE;
        notifyMoved(EVENT_ARRIVED, focus ? focus->getUnitId() : -1);
        moveRamp = 0.0f;
        inputLocked = false;
        // A live focus holds the look-at point on itself (the free update puts it there each frame): moved on
        // by the offset it would lie beyond the object, and the view would end with the object off its centre.
        if (lookAtActive && !focusAlive())
            lookAtPoint += offset;
        if (focus) {
            orbitCamera(camera, 0.0f, 0.0f, parameters.cameraMaxPitchDegree, parameters.cameraMinPitchDegree,
                        parameters.cameraMaxYawDegree, parameters.cameraMinYawDegree, node, lookAtPoint);
            lookAt(lookAtPoint);
        }
    }
    moved = true;
}

// The wheel's amount acts as a stock that is used up while the velocity climbs towards 1 or -1;
// when it is empty the velocity falls back to 0. With a zoomFactor of 240, an amount of 120 drives
// the zoom for 0.5 time units.
void CameraControl::stepZoomVelocity(float dt)
{
    const float accelerate = parameters.zoomAcceleration * dt;
    // Without a usable rate the wheel's amount is used up at once; the zoom would never stop otherwise.
    const float consume = parameters.zoomFactor > 0.0f ? parameters.zoomFactor * dt : std::fabs(pendingZoom);
    if (pendingZoom > 0.0f) {
        zoomVelocity = std::min(1.0f, zoomVelocity + accelerate);
        pendingZoom = std::max(0.0f, pendingZoom - consume);
    } else if (pendingZoom < 0.0f) {
        zoomVelocity = std::max(-1.0f, zoomVelocity - accelerate);
        pendingZoom = std::min(0.0f, pendingZoom + consume);
    } else {
        zoomVelocity = towards(zoomVelocity, 0.0f, accelerate);
    }
}

// Has two ways: straight along the line to the look-at point when an object is in focus or
// setLookAtTarget was used, otherwise towards the point under the cursor. Positive velocity zooms
// in.
void CameraControl::stepZoom(float dt)
{
    const Ogre::Vector3 P = getPosition();
    const Ogre::Vector3 L = lookAtPoint;
    const float d = L.distance(P);
    const Ogre::Vector3 e = (L - P).normalisedCopy();
    if (focusAlive() || zoomTowardsLookAt) {
        const float k = adaptiveZoom ? d * parameters.adaptiveZoomFactor : 1.0f;
        const Ogre::Vector3 step = e * (k * zoomVelocity * parameters.maxZoomSpeed * dt);
        // The change stays in the parameters until they are read again, even after the focus is
        // gone.
        if (parameters.minZoomDistance == 0.0f && focus)
            parameters.minZoomDistance = focus->getBoundingRadius();
        const float stop = nearestDistance();
        // Compares what would remain of the way after the step. From 30 away, a step of 15 leaves
        // 15; with a stop of 20 the camera is put at 20 instead. Without a live focus only passing
        // the point itself counts.
        if ((L - (P + step)).dotProduct(e) < (focusAlive() ? stop : 0.0f)) {
            placeBehind(L, stop);
        } else {
            moveNode(step);
            notifyMoved(EVENT_ZOOMED);
            moved = true;
        }
        return;
    }
    Ogre::Vector3 X = L;
    if (controller) {
        const Ogre::Vector2 windowSize(0.0f, 0.0f);
        controller->getMousePlaneIntersection(&zoomPlane, windowSize, X, zoomCursor[0], zoomCursor[1]);
    }
    // A cursor above the horizon can give a plane point behind the camera or almost beside it.
    // Unless the point lies more than 1 ahead, the look-at point is the goal.
    const Ogre::Vector3 goal = viewDirection().dotProduct(X - P) > 1.0f ? X : L;
    Ogre::Vector3 G = goal - P;
    const float goalDistance = G.length();
    if (goalDistance > ZOOM_GOAL_LIMIT)
        G = G.normalisedCopy() * ZOOM_GOAL_LIMIT;
    const float k = adaptiveZoom ? G.length() * parameters.adaptiveZoomFactor : 1.0f;
    Ogre::Vector3 step = G.normalisedCopy() * (k * zoomVelocity * parameters.maxZoomSpeed * dt);
    // Zooming in stops the smallest distance short of the goal: a longer step (a slow frame, a close start)
    // would carry the camera through the goal and the plane it lies on, and it would look away from it all.
    // Towards an object under the cursor it stops outside that object too, not inside a large hull.
    float least = parameters.minZoomDistance;
    if (controller && controller->getHoveredObject())
        least = std::max(least, controller->getHoveredObject()->getBoundingRadius());
    // With the goal 30 away and a least distance of 20, 10 is left, so a step of 25 is cut to 10.
    // Already too close leaves 0, never a step backwards.
    const float room = std::max(0.0f, goalDistance - least);
    if (zoomVelocity > 0.0f && step.length() > room)
        step = G.normalisedCopy() * room;
    // Beyond the greatest distance only zooming in is possible; zooming out loses its velocity at
    // once.
    if (d < parameters.maxZoomDistance || zoomVelocity > 0.0f) {
        moveNode(step);
        Ogre::Vector3 point = lookAtPoint;
        // Moving towards the cursor shifts what is at the centre of the view, so the look-at point
        // is taken anew where the view ray meets the zoom plane. Without a hit the old point
        // stays.
        if (intersectViewRayWithPlane(camera, nullptr, point, zoomPlaneHeight)) {
            lookAtPoint = point;
            if (point.distance(getPosition()) < least)
                placeBehind(point, least);
        }
        notifyMoved(EVENT_ZOOMED);
    } else {
        zoomVelocity = 0.0f;
    }
}

void CameraControl::stepTurn(float dt)
{
    turnElapsed += dt;
    float f = 1.0f;
    // Keeps f at 1 for the last step, so the turn ends exactly on its target, and keeps a duration
    // of 0 out of the division.
    if (turnElapsed >= turnDuration) {
        mode = MODE_FREE;
        notifyMoved(EVENT_ARRIVED, 0);
    } else {
        f = turnElapsed / turnDuration;
    }
    if (!node)
        return;
    node->setOrientation(Ogre::Quaternion::Slerp(f, turnStart, turnEnd, true));
    // Follows the new orientation because it backs away along the node's own axis. The distance
    // changes evenly: from 100 to 200, a quarter of the way gives 125.
    placeBehind(lookAtPoint, turnStartDistance + (turnEndDistance - turnStartDistance) * f);
}

void CameraControl::stepAutoRotation(float dt)
{
    if (!node || autoRotationPeriod == 0.0f)
        return;
    // Read before the node is put onto the look-at point, where the distance would be 0.
    const float distance = getDistance();
    node->setPosition(lookAtPoint);
    // A period of 20 and a frame of 0.5 turn the camera by 9 degrees.
    const float degrees = dt / autoRotationPeriod * 360.0f * (autoRotationPositive ? 1.0f : -1.0f);
    node->rotate(autoRotationAxis, Ogre::Degree(degrees), Ogre::Node::TS_WORLD);
    node->translate(Ogre::Vector3(0.0f, 0.0f, distance), Ogre::Node::TS_LOCAL);
    // Turning about a slanted axis can roll the view; lookAt sets it upright again.
    lookAt(lookAtPoint);
}

// The rate is the time from rest to full velocity: 0.5 with a frame of 0.1 adds 0.2. The fallback
// of 2 covers the whole range from -1 to 1 in one frame.
float CameraControl::panStep(float dt) const
{
    // Without a usable rate the pan is at full velocity at once.
    return parameters.cameraPanRate > 0.0f ? dt / parameters.cameraPanRate : 2.0f;
}

// Keys and window edges are combined afresh each frame. The velocities rise towards 1 or -1 while
// a direction is held and fall back to 0 afterwards, so the pan glides to a halt.
void CameraControl::stepPan(float dt)
{
    bool forward = keyForward, back = keyBack, left = keyLeft, right = keyRight;
    const InputCore* input = getSceneInput();
    if (input) {
        const MouseState& mouse = input->mouseState;
        // Holding both buttons is the pan drag; the edges are ignored then, or the cursor reaching
        // one would pan a second time.
        const bool bothButtons = (mouse.buttons & (BUTTON_LEFT | BUTTON_RIGHT)) == (BUTTON_LEFT | BUTTON_RIGHT);
        // A window without size (minimised) has no edges.
        if (!bothButtons && mouse.width > 0 && mouse.height > 0) {
            left = left || mouse.x <= EDGE;
            right = right || mouse.x >= mouse.width - EDGE;
            forward = forward || mouse.y <= EDGE;
            back = back || mouse.y >= mouse.height - EDGE;
        }
    }
    if (forward || back || left || right) {
        panActive = true;
        panDecelerating = false;
        clearFocusUnlessFollowing();
    } else if (panActive) {
        panDecelerating = true;
    }
    if (!panActive)
        return;
    const float step = panStep(dt);
    if (panDecelerating) {
        panVelocityX = towards(panVelocityX, 0.0f, step);
        panVelocityZ = towards(panVelocityZ, 0.0f, step);
        // The exact comparison works because towards lands on 0 itself.
        if (panVelocityX == 0.0f && panVelocityZ == 0.0f)
            panActive = false;
    } else {
        if (forward)
            panVelocityZ += step;
        if (back)
            panVelocityZ -= step;
        if (!forward && !back)
            panVelocityZ = towards(panVelocityZ, 0.0f, step);
        if (right)
            panVelocityX += step;
        if (left)
            panVelocityX -= step;
        if (!left && !right)
            panVelocityX = towards(panVelocityX, 0.0f, step);
        panVelocityX = std::max(-1.0f, std::min(1.0f, panVelocityX));
        panVelocityZ = std::max(-1.0f, std::min(1.0f, panVelocityZ));
    }
    if (!node)
        return;
    // Pan speed grows with the distance: 500 away with a maximum of 1000 and a pan speed of 200
    // gives 100 per time unit at full velocity.
    const float d = getDistance();
    // A missing maximum distance would divide by zero: no pan.
    const float scale = parameters.maxZoomDistance > 0.0f
                            ? d / parameters.maxZoomDistance * parameters.cameraMaxPanSpeed * dt
                            : 0.0f;
    const Ogre::Vector3 direction = viewDirection();
    Ogre::Vector3 ahead = horizontal(direction);
    // Looking straight down leaves no horizontal direction to go ahead in, so world X stands in
    // and normalising stays valid.
    if (ahead.squaredLength() < 1e-12f)
        ahead = Ogre::Vector3::UNIT_X;
    ahead.normalise();
    const Ogre::Vector3 rightAxis = node->getOrientation() * Ogre::Vector3::UNIT_X;
    moveNode(rightAxis * (panVelocityX * scale) + ahead * (panVelocityZ * scale));
    // Puts the look-at point back on the view's centre line at the distance measured before the
    // move, so panning does not change the zoom.
    lookAtPoint = getPosition() + direction * d;
    notifyMoved(EVENT_PANNED);
}

void CameraControl::applyLimits()
{
    if (lookAtPoint == Ogre::Vector3::ZERO)
        lookAtPoint = Ogre::Vector3(0.1f, 0.1f, 0.1f);
    if (node && node->getPosition().y == 0.0f) {
        Ogre::Vector3 position = node->getPosition();
        position.y = 0.1f;
        node->setPosition(position);
    }
    if (galaxyFlat)
        lookAtPoint.y = 0.1f;
    // The remaining limits apply to free mode only; moves, flights and turns set their own
    // distances and would be pulled off their path.
    if (mode != MODE_FREE || !node)
        return;
    // A set without a usable maximum distance (already logged) would pull the camera onto its look-at point.
    const float maxDistance =
        parameters.maxZoomDistance > 0.0f ? parameters.maxZoomDistance : std::numeric_limits<float>::max();
    lookAtPoint.y = std::max(-maxDistance, std::min(maxDistance, lookAtPoint.y));
    const Ogre::Vector3 flat = horizontal(lookAtPoint);
    // Pulls the point back along its direction from the origin: (600, 800) with a radius of 400
    // becomes (240, 320). This precedes the distance checks, which measure from the corrected
    // point.
    if (flat.length() > mapRadius) {
        const Ogre::Vector3 inside = flat.normalisedCopy() * mapRadius;
        lookAtPoint.x = inside.x;
        lookAtPoint.z = inside.z;
    }
    const Ogre::Vector3 position = node->getPosition();
    const float distance = position.distance(lookAtPoint);
    const Ogre::Vector3 outward = (position - lookAtPoint).normalisedCopy();
    const float nearest = nearestDistance();
    if (distance > maxDistance)
        node->setPosition(lookAtPoint + outward * maxDistance);
    else if (distance < nearest)
        node->setPosition(lookAtPoint + outward * nearest);
    // Comes last so that staying outside a body wins over the zoom limits.
    keepOutOfObstacles();
}

void CameraControl::keepOutOfObstacles()
{
    if (!scene || !node)
        return;
    std::vector<Scene::CameraObstacle> obstacles;
    scene->collectCameraObstacles(obstacles);
    bool pushed = false;
    for (const Scene::CameraObstacle& body : obstacles) {
        const Ogre::Vector3 offset = node->getPosition() - body.centre;
        const float distance = offset.length();
        // Written as a negated comparison so that a radius that is not a number is skipped as
        // well.
        if (!(body.radius > 0.0f) || distance >= body.radius)
            continue;
        // Out along the line from the body's centre; from the centre itself, upwards.
        const Ogre::Vector3 outward = distance > 1e-4f ? offset / distance : Ogre::Vector3::UNIT_Y;
        node->setPosition(body.centre + outward * body.radius);
        pushed = true;
    }
    // A push changes the direction to the look-at point, so the view is aimed at it again.
    if (pushed)
        lookAt(lookAtPoint);
}

bool CameraControl::onMouseMoved(GameMessage& message)
{
    const MouseState* mouse = mouseStateOf(message);
    if (inputLocked || !mouse || mouse->relZ == 0)
        return false;
    // Kept for stepZoom, which runs in later frames, when the message is gone.
    zoomCursor[0] = mouse->x;
    zoomCursor[1] = mouse->y;
    // With 240 pending, a turn of -120 leaves -120, not 120: the zoom reverses without first using
    // up the rest.
    const float delta = static_cast<float>(mouse->relZ);
    // A turn of the wheel the other way replaces the amount instead of slowing it down.
    if (pendingZoom == 0.0f || (pendingZoom > 0.0f) == (delta > 0.0f))
        pendingZoom += delta;
    else
        pendingZoom = delta;
    // Lays the zoom plane at the hovered object's height, so the cursor's point on it is near the
    // object and not on the ground beyond.
    if (controller && controller->getHoveredObject()) {
        const Ogre::Vector3 point = controller->getHoveredObject()->getPosition();
        zoomPlaneHeight = point.y;
        zoomPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, point);
    }
    return true;
}

// The right button turns the camera around the look-at point; both buttons pan. A pan goes on
// while panDrag is set, even with one button already up, so it does not change into a turn.
bool CameraControl::onMouseDragged(GameMessage& message)
{
    const MouseState* mouse = mouseStateOf(message);
    if (inputLocked || !mouse || !node)
        return false;
    dragInProgress = true;
    const int32_t buttons = mouse->buttons & (BUTTON_LEFT | BUTTON_RIGHT);
    const bool both = buttons == (BUTTON_LEFT | BUTTON_RIGHT);
    if (buttons == BUTTON_RIGHT)
        setMouseCapture(true, true);
    else if (both)
        setMouseCapture(true, false);
    const float rx = static_cast<float>(mouse->relX);
    const float ry = static_cast<float>(mouse->relY);
    if ((panDrag || both) && !zoomTowardsLookAt) {
        panDrag = true;
        clearFocusUnlessFollowing();
        // The pan follows the height: at 200 one count of the mouse moves the camera by 1.
        const float s = node->getPosition().y * 0.005f;
        const Ogre::Vector3 direction = viewDirection();
        const float sign = direction.y > 0.0f ? -1.0f : 1.0f;
        // The horizontal part of the camera's up axis, which points ahead over the map when
        // looking down. When it is (0, 0, -1) and the factor 1, a mouse movement of 10 to the
        // right moves the camera by -10 in x, so the map appears to follow the cursor.
        Ogre::Vector3 h = horizontal(node->getOrientation() * Ogre::Vector3::UNIT_Y);
        h.normalise();
        const Ogre::Vector3 offset((sign * rx * h.z + h.x * ry) * s, 0.0f, s * (h.z * ry - sign * rx * h.x));
        moveNode(offset);
        lookAtPoint += offset;
        notifyMoved(EVENT_PANNED);
        if (inertiaEnabled && !inertiaRunning) {
            const Ogre::Vector3 position = getPosition();
            const Ogre::Vector3 travelled = position - inertiaLastPosition;
            inertiaDirection = travelled.normalisedCopy();
            // Going 5 in 0.02 gives a speed of 250. Two drag messages without an update between
            // them have no time to divide by and give 0.
            inertiaSpeed = inertiaTime > 0.0f ? travelled.length() / inertiaTime : 0.0f;
            inertiaLastPosition = position;
            inertiaTime = 0.0f;
        }
    } else if (mouse->buttons & BUTTON_RIGHT) {
        rotateDrag = true;
        orbitCamera(camera, -0.5f * ry, -0.5f * rx, parameters.cameraMaxPitchDegree, parameters.cameraMinPitchDegree,
                    parameters.cameraMaxYawDegree, parameters.cameraMinYawDegree, node, lookAtPoint);
        lookAt(lookAtPoint);
        notifyMoved(EVENT_ORBITED);
    }
    return false;
}

bool CameraControl::onMouseReleased(GameMessage& message)
{
    auto* mouse = dynamic_cast<MouseMessage*>(&message);
    setMouseCapture(false, false);
    // With inertia on, the release after a pan starts the glide and the next release stops it.
    if (inertiaRunning)
        inertiaRunning = false;
    else if (inertiaEnabled && panDrag)
        inertiaRunning = true;
    const bool anyHeld = mouse && mouse->mouseState && (mouse->mouseState->buttons & (BUTTON_LEFT | BUTTON_RIGHT));
    if (panDrag && !anyHeld)
        panDragEnding = true;
    bool consumed = false;
    // The release counts as consumed only after a drag, so a plain right click is reported as
    // unused. It also stops a running zoom.
    if (mouse && mouse->button == BUTTON_RIGHT) {
        rotateDrag = false;
        zoomVelocity = 0.0f;
        pendingZoom = 0.0f;
        consumed = dragInProgress;
    }
    dragInProgress = false;
    return consumed;
}

// Only records that a key is held; stepPan does the moving. The flag stays set until the release
// arrives, so key repeat makes no difference.
bool CameraControl::onKeyPressed(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key)
        return false;
    switch (KeyConfig::getSingleton()->findAction(key->keyCode)) {
    case 6: keyForward = true; return true;
    case 7: keyBack = true; return true;
    case 8: keyLeft = true; return true;
    case 9: keyRight = true; return true;
    default: return false;
    }
}

bool CameraControl::onKeyReleased(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key)
        return false;
    switch (KeyConfig::getSingleton()->findAction(key->keyCode)) {
    case 6: keyForward = false; return true;
    case 7: keyBack = false; return true;
    case 8: keyLeft = false; return true;
    case 9: keyRight = false; return true;
    default: return false;
    }
}

// Accepts for example "camera maxpanspeed 300". A text like "12x" is refused because the number's
// end is not the end of the text. The value lasts until readParameters runs again.
bool CameraControl::consoleCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    if (word != "camera" || arguments.size() < 2 || arguments[0] != "maxpanspeed")
        return false;
    const std::string& text = arguments[1];
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Anything but a whole finite number of at least 0 is ignored.
    if (text.empty() || !end || *end != '\0' || !std::isfinite(value) || value < 0.0f)
        return false;
    parameters.cameraMaxPanSpeed = value;
    if (ConsoleSink* console = getConsole())
        console->addLine(L"PanSpeed set to: " + utf8ToWide(text));
    return true;
}

// Sends the events in a fixed order: the movement itself, the sound's start, the listener's place,
// then the loudness. It can run more than once per frame; a call without movement in between adds
// a sample of 0.
void CameraControl::notifyMoved(int32_t channel, int32_t id)
{
    const Ogre::Vector3 position = getPosition();
    CameraMessage event(id, position);
    cameraEvents.broadcast(event, channel);
    // The cue is started once and then left running; after that only its loudness changes, and the
    // destructor stops it.
    if (!soundPlaying) {
        SoundMessage start(objectId, SOUND_BANK, SOUND_CUE, SOUND_GENERIC);
        soundDispatcher.broadcast(start, SoundMessage::PLAY_CUE);
        soundPlaying = true;
    }
    const Ogre::Vector3 up = node ? node->getOrientation() * Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Y;
    AudioSystemMessage listener(position, viewDirection(), Ogre::Vector3::ZERO, up);
    audioDispatcher.broadcast(listener, AudioSystemMessage::SET_LISTENER);
    AudioSystemMessage focusPoint(lookAtPoint);
    audioDispatcher.broadcast(focusPoint, AudioSystemMessage::SET_FOCUS_POINT);
    // Maps the distance since the last call to 0 to 1: 10 gives 0.2, and from 50 upwards it is 1,
    // so a jump does not distort the average further.
    const float sample = std::min(position.distance(soundLastPosition), 50.0f) * 0.02f;
    if (speedSamples.size() >= SPEED_WINDOW)
        speedSamples.pop_front();
    speedSamples.push_back(sample);
    float sum = 0.0f;
    for (float value : speedSamples)
        sum += value;
    const float average = sum / static_cast<float>(speedSamples.size());
    // Rounded down to tenths, so an average of 0.37 is sent as 0.3 and slow movement below 0.1 is
    // silent.
    const float volume = std::floor(average * 10.0f) * 0.1f;
    SoundMessage loudness(objectId, SOUND_BANK, SOUND_CUE, volume);
    soundDispatcher.broadcast(loudness, SoundMessage::TRIGGER_CUE);
    soundLastPosition = position;
    fadeTimer = SOUND_FADE;
}
