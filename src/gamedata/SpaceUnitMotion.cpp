/*
 * Integrates a unit's free motion and keeps its two axes usable. Each update applies friction,
 * moves the position, turns the axes and then gives the finished pose to the visual, if there is
 * one. Axes read from XML are checked at once, because turning and orientation are both computed
 * from them. The physics pointers are only held here, and the movement itself does not use them.
 */
#include "gamedata/SpaceUnitMotion.h"

#include <cmath>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/SpaceUnitVisualView.h"

namespace {

// The axis need not have length 1. The finite checks are needed as well, since an infinite
// component would pass the length test.
bool usableAxis(const Ogre::Vector3& axis)
{
    return std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z) &&
           axis.squaredLength() > 0.0f;
}

void divideByLength(Ogre::Vector3& axis)
{
    const float length = axis.length();
    if (length != 0.0f)
        axis /= length;
}

} // namespace

SpaceUnitMotion::SpaceUnitMotion() = default;

// The previous position, roll, physics pointers and visual start at their defaults, so a copy
// never shares a body or a view with its source.
SpaceUnitMotion::SpaceUnitMotion(const SpaceUnitMotion& other)
    : position(other.position), face(other.face), up(other.up), mass(other.mass), rotation(other.rotation),
      friction(other.friction), movementDirection(other.movementDirection), velocity(other.velocity)
{
}

SpaceUnitMotion::~SpaceUnitMotion() = default;

SpaceUnitMotion SpaceUnitMotion::SpaceUnitMotionAt(const Ogre::Vector3& face, const Ogre::Vector3& up,
                                                   const Ogre::Vector3& position)
{
    SpaceUnitMotion motion;
    motion.position = position;
    motion.face = face;
    motion.up = up;
    // Without this the unit would move along the default (0, 0, 1) whatever way it faces.
    motion.movementDirection = face;
    return motion;
}

void SpaceUnitMotion::enterPhysics(btDynamicsWorld* world)
{
    physicsWorld = world;
}

void SpaceUnitMotion::leavePhysics(btDynamicsWorld*)
{
    physicsWorld = nullptr;
}

// Remembers the place left behind. The update below changes position directly and does not touch
// lastPosition.
void SpaceUnitMotion::setPosition(const Ogre::Vector3& value)
{
    lastPosition = position;
    position = value;
}

void SpaceUnitMotion::update(float dt)
{
    // c may be negative when friction x dt exceeds 1: speed then stops at 0 while the turning speeds flip.
    const float c = 1.0f - friction * dt;
    // Friction acts before the move, so the step uses the reduced speed: velocity 10, friction 0.5
    // and dt 0.1 give c = 0.95, velocity 9.5 and a step of 0.95 for a direction of length 1.
    velocity = c * velocity;
    if (velocity < 0.0f)
        velocity = 0.0f;
    rotation = c * rotation;
    position = position + movementDirection * velocity * dt;
    // Turns face and up but not movementDirection, so a turning unit goes on drifting along its
    // old course unless something else steers it.
    turn(dt);
    if (visual)
        visual->setTargetPose(getPose());
}

// The turning speeds are in degrees per unit of dt. With rotation.y = 90 and dt = 0.5 the unit
// turns by -45 degrees about the world up axis, taking a face of (0, 0, 1) to about (-0.71, 0,
// 0.71).
void SpaceUnitMotion::turn(float dt)
{
    Ogre::Vector3 side = face.crossProduct(up);
    side.normalise();
    // Flattening the side axis keeps the turn by rotation.x about a level line even when the unit
    // is banked.
    Ogre::Vector3 horizontal(side.x, 0.0f, side.z);
    horizontal.normalise();
    const Ogre::Radian a(Ogre::Math::DegreesToRadians(rotation.z * dt));
    const Ogre::Radian b(Ogre::Math::DegreesToRadians(-rotation.y * dt));
    const Ogre::Radian p(Ogre::Math::DegreesToRadians(rotation.x * dt));
    // Applied to a vector: the turn about face first, then about the world up axis, then about h.
    const Ogre::Quaternion turnAboutFace(a, face);
    const Ogre::Quaternion turnAboutUp(b, Ogre::Vector3::UNIT_Y);
    const Ogre::Quaternion turnAboutSide(p, horizontal);
    const Ogre::Quaternion r = turnAboutSide * turnAboutUp * turnAboutFace;
    face = r * face;
    up = r * up;
    // Rounding changes the lengths slightly on every frame; without this the error would build up.
    divideByLength(face);
    divideByLength(up);
}

void SpaceUnitMotion::exchange(TiXmlElement* element, bool write)
{
    xmlExchangeVector3Child(element, "position", position, write, position, false);
    xmlExchangeVector3Child(element, "lastPosition", lastPosition, write, lastPosition, false);
    xmlExchangeVector3Child(element, "face", face, write, face, false);
    xmlExchangeVector3Child(element, "up", up, write, up, false);
    xmlExchangeFloat(element, "mass", mass, write, mass);
    xmlExchangeVector3Child(element, "rotation", rotation, write, rotation, false);
    xmlExchangeFloat(element, "friction", friction, write, friction);
    xmlExchangeFloat(element, "roll", roll, write, roll);
    xmlExchangeVector3Child(element, "movementDirection", movementDirection, write, movementDirection, false);
    xmlExchangeFloat(element, "velocity", velocity, write, velocity);
    // A zero or non-finite axis would spoil the cross product in turn and spread into the pose.
    if (!write)
        repairAxes("an XML file");
}

void SpaceUnitMotion::copyFrom(const SpaceUnitMotion& other)
{
    // Assigned directly rather than through setPosition, which would change lastPosition.
    position = other.position;
    face = other.face;
    up = other.up;
    rotation = other.rotation;
    velocity = other.velocity;
    movementDirection = other.movementDirection;
    mass = other.mass;
    friction = other.friction;
}

// Takes face as the local x axis and up as the local y axis, so face (1, 0, 0) with up (0, 1, 0)
// is the identity. The two must be perpendicular and of length 1 for the result to be a pure
// rotation.
Ogre::Quaternion SpaceUnitMotion::getOrientation() const
{
    return Ogre::Quaternion(face, up, face.crossProduct(up));
}

// The inverse of getOrientation, with the same choice of axes. The direction of movement stays as
// it was.
void SpaceUnitMotion::setOrientation(const Ogre::Quaternion& orientation)
{
    face = orientation * Ogre::Vector3::UNIT_X;
    up = orientation * Ogre::Vector3::UNIT_Y;
}

UnitPose SpaceUnitMotion::getPose() const
{
    UnitPose pose;
    pose.position = position;
    pose.face = face;
    pose.up = up;
    pose.velocity = velocity;
    return pose;
}

// Checks each axis on its own and replaces only the bad one; lengths and the angle between the two
// are not corrected.
void SpaceUnitMotion::repairAxes(const char* source)
{
    if (!usableAxis(face)) {
        writeLog(std::string("Space unit motion: unusable face axis from ") + source + ", using (0, 0, 1)", "log.txt");
        face = Ogre::Vector3::UNIT_Z;
    }
    if (!usableAxis(up)) {
        writeLog(std::string("Space unit motion: unusable up axis from ") + source + ", using (0, 1, 0)", "log.txt");
        up = Ogre::Vector3::UNIT_Y;
    }
}
