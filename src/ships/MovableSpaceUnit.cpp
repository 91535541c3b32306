/*
 * Steers a unit towards its destination and carries its movement state through files and bit
 * streams. Orders only set the destination, the warp target and the move state; update() then
 * turns these into turn rates and speed once per frame, first yaw, then the bank that follows from
 * it, pitch, roll, speed and last the arrival check. A warp has two stages: arriving while
 * warpPreparing starts the flight, and arriving while warping ends it. Values read from outside
 * pass a finite check before they replace movement values such as the destination and velocity,
 * because the steering computes with them every frame.
 */
#include "ships/MovableSpaceUnit.h"

#include <cmath>
#include <string>

#include <OgreQuaternion.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/UnitCommandType.h"
#include "transport/BitStream.h"

namespace {

const Ogre::Vector3 WORLD_UP = Ogre::Vector3::UNIT_Y;

// Zero gives 0, not a side; callers that need a direction must handle that case themselves.
float sign(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

float angleDegrees(const Ogre::Vector3& a, const Ogre::Vector3& b) { return a.angleBetween(b).valueDegrees(); }

// The angle needed to stop turning at this rate.
float stoppingAngle(float rate) { return rate * rate * 0.5f * 0.05f; }

bool finite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Ogre leaves a zero vector unchanged here, so the result is zero rather than NaN.
Ogre::Vector3 normalised(Ogre::Vector3 v)
{
    v.normalise();
    return v;
}

// Takes a read value only when it is finite; a refused value is logged and the old one kept.
template <typename Value>
void takeFinite(Value& field, const Value& read, bool isFinite, int32_t unitId, const char* name, const char* source)
{
    if (isFinite) {
        field = read;
        return;
    }
    writeLog(std::string("MovableSpaceUnit: non-finite ") + name + " of unit " + std::to_string(unitId) + " in " +
                 source + " refused",
             "log.txt");
}

} // namespace

MovableSpaceUnit::MovableSpaceUnit(int32_t unitType) : SpaceUnit(unitType) {}

MovableSpaceUnit::MovableSpaceUnit(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID,
                                   int32_t locationType, const Ogre::Vector3& position)
    : SpaceUnit(id, unitType, factionID, locationID, locationType, position), destination(position)
{
}

MovableSpaceUnit::MovableSpaceUnit(const SpaceUnit& unit) : SpaceUnit(unit), destination(unit.position) {}

// Warp target, move state and the stopping flag are not taken over either: the copy starts idle,
// even when the source is in the middle of a warp.
MovableSpaceUnit::MovableSpaceUnit(const MovableSpaceUnit& other)
    : SpaceUnit(other), MovementDestination(), destination(other.destination), impulse(other.impulse),
      acceleration(other.acceleration)
{
}

MovableSpaceUnit::~MovableSpaceUnit() = default;

// ---- orders -----------------------------------------------------------------------------------------

void MovableSpaceUnit::setPosition(const Ogre::Vector3& value)
{
    SpaceUnit::setPosition(value);
    destination = value;
}

bool MovableSpaceUnit::isCommandAllowed(int type) const
{
    if (moveState == warping)
        return false;
    return SpaceUnit::isCommandAllowed(type);
}

void MovableSpaceUnit::setCommand(int type, int targetID, const Ogre::Vector3& point, int extra)
{
    // The base handles the queue first. Kinds other than the three below leave the destination as
    // it was.
    SpaceUnit::setCommand(type, targetID, point, extra);
    if (type == UNITCOMMAND_IDLE)
        destination = position;
    else if (type == UNITCOMMAND_MOVE || type == UNITCOMMAND_JUMP)
        destination = point;
}

void MovableSpaceUnit::stop()
{
    // Planning again from a later position would push the stopping point further ahead each time,
    // so the first plan stands until setDestination() clears the flag.
    if (stopping)
        return;
    // At velocity 10 and acceleration 5 the braking distance is 10 * 0.5 * 10 / 5 = 10, so the
    // point lies 10 units along the facing. Without acceleration it is the current position.
    destination = position + face * brakingDistance();
    stopping = true;
}

void MovableSpaceUnit::setDestination(const Ogre::Vector3& point)
{
    destination = point;
    stopping = false;
}

float MovableSpaceUnit::brakingDistance() const
{
    // A station or a ship without working engines never brakes: no distance rather than NaN or infinity.
    if (!(acceleration > 0.0f))
        return 0.0f;
    return velocity * 0.5f * velocity / acceleration;
}

void MovableSpaceUnit::prepareWarp(const Ogre::Vector3& target)
{
    if (moveState == warpPreparing || moveState == warping)
        return;
    // The halt comes first: arriveIfThere() takes warpPreparing at the stopping point as the
    // signal to call startWarp(). The target waits in warpDestination because destination holds
    // the stopping point until then.
    stop();
    warpDestination = target;
    moveState = warpPreparing;
}

void MovableSpaceUnit::startWarp(bool)
{
    destination = warpDestination;
    moveState = warping;
}

void MovableSpaceUnit::endWarp(bool)
{
    moveState = idle;
    // The queue may be empty or already led by another order, so the front is removed only when it
    // is the warp that has just ended.
    if (!commands.empty() && commands.front().type == UNITCOMMAND_WARP)
        removeFirstCommand();
}

void MovableSpaceUnit::activate()
{
    if (moveState != warping)
        return;
    destination = position;
    moveState = idle;
}

// ---- steering ---------------------------------------------------------------------------------------

void MovableSpaceUnit::update(GameData* gameData, float dt, bool authoritative)
{
    SpaceUnit::update(gameData, dt, authoritative);
    if (!authoritative || dead || destroyed)
        return;
    // A warp order that was cancelled or replaced while the unit was braking must not start the
    // jump on arrival.
    if (moveState == warpPreparing && (commands.empty() || commands.front().type != UNITCOMMAND_WARP))
        moveState = idle;

    const Ogre::Vector3 toDestination = destination - position;
    // The direction to a point the unit already stands on is undefined. Using the facing instead
    // makes the angles zero, so no turn is started.
    const bool atDestination = std::fabs(toDestination.x) < 0.000001f && std::fabs(toDestination.y) < 0.000001f &&
                               std::fabs(toDestination.z) < 0.000001f;
    const Ogre::Vector3 dir = atDestination ? face : normalised(toDestination);
    const float dist = atDestination ? 0.0f : toDestination.length();
    const Ogre::Vector3 normal = normalised(face.crossProduct(up));
    // Yaw is measured on the ground plane alone; the difference in height is left to steerPitch().
    const Ogre::Vector3 horizontal(dir.x, 0.0f, dir.z);
    const Ogre::Vector3 horizontalFace(face.x, 0.0f, face.z);

    const bool aligned = angleDegrees(dir, face) < 5.0f;
    const float yawAngle = angleDegrees(horizontalFace, horizontal);
    // Positive means the destination lies towards face x up. Facing (0, 0, -1), that product is
    // (1, 0, 0), so a point at positive x gives 1 and one at negative x gives -1.
    float side = sign(toDestination.dotProduct(face.crossProduct(WORLD_UP)));
    // A destination exactly behind (an overshoot along the facing) lies on neither side: turn one way rather
    // than fly away from it for ever.
    if (side == 0.0f && yawAngle >= 5.0f)
        side = 1.0f;
    steerYaw(yawAngle, side, dt);
    // The bank angle is two thirds of the yaw rate: turning at 30 degrees per second asks for 20
    // degrees. It must follow steerYaw() to use this frame's rate, and a unit without impulse
    // stays level.
    roll = impulse > 0.0f ? rotation.y * 0.6666667f : 0.0f;
    steerPitch(horizontalFace, horizontal, dir, dt);
    steerRoll(normal, dt);
    movementDirection = face;

    // The diameter of the turning circle; a turn to either side counts, or a unit turning left would circle a
    // target beside it for ever.
    const float yawRate = std::fabs(rotation.y);
    // The circumference is velocity * 360 / yawRate, and dividing by pi gives the diameter. At
    // velocity 10 and 90 degrees per second that is about 12.7, so a destination 10 units away
    // makes the unit slow down and tighten its turn.
    const bool tooClose = yawRate != 0.0f && velocity * 360.0f / (Ogre::Math::PI * yawRate) > dist;
    const float warpFactor =
        Globals::getSingleton()->getNumberOrZero("spaceshipBaseParameter", "warp", "velocityFactor");
    if (dist > 0.5f)
        stepSpeed(dist, tooClose, aligned, warpFactor, dt);
    arriveIfThere(dist, warpFactor, authoritative);
}

// Changes the yaw rate, not the facing. The rate grows towards the side while the remaining angle
// exceeds what is needed to stop, and shrinks after that: at 20 degrees per second stopping takes
// 20 * 20 * 0.5 * 0.05 = 10 degrees, so braking begins once 10 degrees or less are left.
void MovableSpaceUnit::steerYaw(float yawAngle, float side, float dt)
{
    // Within 5 degrees a unit that is not turning is left alone, which keeps it from twitching
    // around the exact heading.
    if (yawAngle < 5.0f && rotation.y == 0.0f)
        return;
    if (yawAngle > stoppingAngle(rotation.y) && rotation.y > -90.0f && rotation.y < 90.0f) {
        rotation.y += side * ANGULAR_ACCELERATION * dt;
        return;
    }
    rotation.y -= side * ANGULAR_ACCELERATION * dt;
    // Braking must not turn into a swing the other way. With side 1, a rate of 0.3 and a step of
    // 1, the result -0.7 becomes 0.
    if ((rotation.y < 0.0f && side > 0.0f) || (rotation.y > 0.0f && side < 0.0f))
        rotation.y = 0.0f;
}

void MovableSpaceUnit::steerPitch(const Ogre::Vector3& horizontalFace, const Ogre::Vector3& horizontal,
                                  const Ogre::Vector3& dir, float dt)
{
    // Both pitch angles are signed, positive above the horizon. With the nose at 10 degrees and
    // the destination at 30, d is 20: a rate of 20 needs 10 degrees to stop and may still grow,
    // while a rate of 30 needs 22.5 and must brake.
    const float current = angleDegrees(horizontalFace, face) * sign(face.dotProduct(WORLD_UP));
    const float target = angleDegrees(horizontal, dir) * sign(dir.dotProduct(WORLD_UP));
    const float d = target - current;
    const float s = d >= 0.0f ? 1.0f : -1.0f;
    if (std::fabs(d) < 2.0f && rotation.x == 0.0f)
        return;
    if (std::fabs(d) > stoppingAngle(rotation.x)) {
        rotation.x = Ogre::Math::Clamp(rotation.x + s * ANGULAR_ACCELERATION * dt, -90.0f, 90.0f);
        return;
    }
    rotation.x -= s * ANGULAR_ACCELERATION * dt;
    if ((rotation.x < 0.0f && s > 0.0f) || (rotation.x > 0.0f && s < 0.0f))
        rotation.x = 0.0f;
}

void MovableSpaceUnit::steerRoll(const Ogre::Vector3& side, float dt)
{
    // This is the up vector the unit would have at its present facing without any bank; turning it
    // about the facing by roll gives the attitude to reach.
    const Ogre::Vector3 level = normalised(face.crossProduct(WORLD_UP).crossProduct(face));
    const Ogre::Vector3 wanted = Ogre::Quaternion(Ogre::Degree(roll), face) * level;
    const float r = angleDegrees(up, wanted);
    const float rs = sign(side.dotProduct(wanted));
    if (stoppingAngle(rotation.z) < r) {
        rotation.z += rs * ANGULAR_ACCELERATION * dt;
        return;
    }
    const float old = rotation.z;
    float c = old - rs * ANGULAR_ACCELERATION * dt;
    // The rate is capped at the angle still left and points towards the wanted attitude. After an
    // overshoot of 0.3 degrees at rate 4, rs is -1 and c becomes -0.3; the change of sign ends the
    // roll below.
    if (r < std::fabs(c))
        c = rs * r;
    if ((old >= 0.0f && c <= 0.0f) || (old < 0.0f && c >= 0.0f)) {
        rotation.z = 0.0f;
        // Setting up exactly removes the small remaining error, which would otherwise start the
        // roll again.
        up = wanted;
    } else {
        rotation.z = c;
    }
}

void MovableSpaceUnit::stepSpeed(float dist, bool tooClose, bool aligned, float warpFactor, float dt)
{
    const bool inWarp = moveState == warping;
    const float topSpeed = inWarp ? impulse * warpFactor : impulse;
    const float gain = inWarp ? acceleration * warpFactor : acceleration;
    // Braking takes precedence over speeding up. The last condition also slows a unit whose top
    // speed has dropped below its velocity, as when impulse is reduced or a warp ends.
    if (tooClose || brakingDistance() >= dist || velocity > topSpeed) {
        // Braking uses the plain acceleration, also while warping.
        velocity = std::max(0.0f, velocity - acceleration * dt);
        if (!inWarp)
            moveState = braking;
    } else if (aligned && velocity < topSpeed) {
        if (!inWarp)
            moveState = accelerating;
        // Capped at the top speed, so a long frame cannot overshoot it. Reaching this branch
        // requires the nose within 5 degrees of the destination; a unit still turning keeps its
        // speed and cruises.
        velocity = std::min(topSpeed, velocity + gain * dt);
    } else if (!inWarp) {
        moveState = cruising;
    }
}

void MovableSpaceUnit::arriveIfThere(float dist, float warpFactor, bool authoritative)
{
    // Both distance and speed must be small, so a unit racing past its destination does not count
    // as arrived. Warp scales both limits: with a factor of 10 it arrives within 20 units at a
    // speed of up to 20. A unit at rest treats a new destination less than 2 units away as already
    // reached.
    const bool arrived = (dist < 2.0f && velocity <= 2.0f) ||
                         (moveState == warping && dist < 2.0f * warpFactor && velocity <= 2.0f * warpFactor);
    if (!arrived)
        return;
    velocity = 0.0f;
    rotation.y = 0.0f;
    roll = 0.0f;
    // This must come before startWarp(), which puts the warp target into destination; afterwards
    // it would wipe out the jump.
    destination = position;
    if (moveState == warpPreparing)
        startWarp(authoritative);
    else if (moveState == warping)
        endWarp(authoritative);
    else
        moveState = idle;
}

// ---- forms ------------------------------------------------------------------------------------------

void MovableSpaceUnit::exchange(GameData* gameData, TiXmlElement* element, bool write)
{
    // The base exchange overwrites both fields when reading, so the old values are saved here as a
    // fallback for non-finite input.
    const float oldMass = mass;
    const float oldVelocity = velocity;
    SpaceUnit::exchange(gameData, element, write);
    // Hand-written ship files leave it out: no star system is -1, never 0.
    xmlExchangeInt(element, "destinationStarsystem", destinationStarsystem, write, -1);
    if (write) {
        xmlExchangeVector3Child(element, "destination", destination, true, position, false);
        xmlExchangeFloat(element, "impulse", impulse, true, 0.0f);
        xmlExchangeFloat(element, "acceleration", acceleration, true, 0.0f);
        xmlExchangeFloat(element, "originalAngleToDestination", originalAngleToDestination, true, 0.0f);
        xmlExchangeBool(element, "stopping", stopping, true, false);
        return;
    }
    // Read into locals first, so a bad value never reaches the fields and the old one is still
    // there to keep.
    Ogre::Vector3 readDestination;
    float readImpulse = 0.0f;
    float readAcceleration = 0.0f;
    xmlExchangeVector3Child(element, "destination", readDestination, false, position, false);
    xmlExchangeFloat(element, "impulse", readImpulse, false, 0.0f);
    xmlExchangeFloat(element, "acceleration", readAcceleration, false, 0.0f);
    xmlExchangeFloat(element, "originalAngleToDestination", originalAngleToDestination, false, 0.0f);
    xmlExchangeBool(element, "stopping", stopping, false, false);
    takeFinite(destination, readDestination, finite(readDestination), id, "destination", "a file");
    takeFinite(impulse, readImpulse, std::isfinite(readImpulse), id, "impulse", "a file");
    takeFinite(acceleration, readAcceleration, std::isfinite(readAcceleration), id, "acceleration", "a file");
    // The base has already stored what it read. That value is lifted out, the old one put back,
    // and the new one then has to pass the same check as the rest; velocity follows the same
    // pattern.
    const float readMass = mass;
    mass = oldMass;
    takeFinite(mass, readMass, std::isfinite(readMass), id, "mass", "a file");
    const float readVelocity = velocity;
    velocity = oldVelocity;
    takeFinite(velocity, readVelocity, std::isfinite(readVelocity), id, "velocity", "a file");
}

void MovableSpaceUnit::writeToBitStream(BitStream& stream) const
{
    // The order and widths must match readFromBitStream(). The stopping bit stays last because the
    // reader accepts a stream that ends just before it.
    SpaceUnit::writeToBitStream(stream);
    stream.writeInt32(destinationStarsystem);
    stream.writeFloat(destination.x);
    stream.writeFloat(destination.y);
    stream.writeFloat(destination.z);
    stream.writeFloat(mass);
    stream.writeFloat(impulse);
    stream.writeFloat(acceleration);
    stream.writeFloat(velocity);
    stream.writeInt32(moveState);
    stream.writeFloat(originalAngleToDestination);
    stream.writeBit(stopping);
}

bool MovableSpaceUnit::readFromBitStream(GameData* gameData, BitStream& stream)
{
    if (!SpaceUnit::readFromBitStream(gameData, stream))
        return false;
    int32_t readSystem = -1;
    Ogre::Vector3 readDestination;
    float readMass = 0.0f, readImpulse = 0.0f, readAcceleration = 0.0f, readVelocity = 0.0f, readAngle = 0.0f;
    int32_t readState = idle;
    // The chain stops at the first short read. As everything goes into locals, a failure leaves
    // this class's movement fields untouched, though the base part has already been applied.
    const bool ok = stream.readInt32(readSystem) && stream.readFloat(readDestination.x) &&
                    stream.readFloat(readDestination.y) && stream.readFloat(readDestination.z) &&
                    stream.readFloat(readMass) && stream.readFloat(readImpulse) &&
                    stream.readFloat(readAcceleration) && stream.readFloat(readVelocity) &&
                    stream.readInt32(readState) && stream.readFloat(readAngle);
    if (!ok) {
        logNetwork("MovableSpaceUnit: stream ended inside the movement of unit " + std::to_string(id));
        return false;
    }
    destinationStarsystem = readSystem;
    takeFinite(destination, readDestination, finite(readDestination), id, "destination", "a stream");
    takeFinite(mass, readMass, std::isfinite(readMass), id, "mass", "a stream");
    takeFinite(impulse, readImpulse, std::isfinite(readImpulse), id, "impulse", "a stream");
    takeFinite(acceleration, readAcceleration, std::isfinite(readAcceleration), id, "acceleration", "a stream");
    takeFinite(velocity, readVelocity, std::isfinite(readVelocity), id, "velocity", "a stream");
    // The number is checked before it is stored, since the steering compares moveState with the
    // named states only; a 7, for example, becomes idle.
    if (readState < idle || readState > warping) {
        logNetwork("MovableSpaceUnit: move state " + std::to_string(readState) + " of unit " + std::to_string(id) +
                   " out of range, idle");
        readState = idle;
    }
    moveState = readState;
    originalAngleToDestination = readAngle;
    // An older sender ends before the flag: it keeps its value.
    if (stream.getNumberOfUnreadBits() > 0)
        stream.readBit(stopping);
    return true;
}
