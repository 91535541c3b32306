#pragma once
// A space unit that steers itself to a destination: it turns with limited angular acceleration, banks into
// turns, accelerates and brakes along its facing, stops at its destination and makes two-stage warp jumps.
// The steering runs only where the match is authoritative; a client integrates the motion it is sent. Owned
// by the game data that holds the unit.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/MovementDestination.h"
#include "gamedata/SpaceUnit.h"

class MovableSpaceUnit : public SpaceUnit, public MovementDestination {
public:
    // What the movement step did last.
    enum MoveState : int32_t { idle = 0, accelerating = 1, braking = 2, cruising = 3, warpPreparing = 4, warping = 5 };

    // Degrees per second squared on every axis.
    static constexpr float ANGULAR_ACCELERATION = 20.0f;

    // A unit of the kind about to be read.
    explicit MovableSpaceUnit(int32_t unitType);
    // A unit made in play; its destination is where it stands.
    MovableSpaceUnit(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID, int32_t locationType,
                     const Ogre::Vector3& position);
    // The base is a copy of the unit; the destination is its position.
    explicit MovableSpaceUnit(const SpaceUnit& unit);
    // Copies the base, destination, impulse and acceleration; no destination star system.
    MovableSpaceUnit(const MovableSpaceUnit& other);
    ~MovableSpaceUnit() override;

    using SpaceUnit::update;
    // The base step, then (authoritative, alive) the steering of one frame.
    void update(GameData* gameData, float dt, bool authoritative) override;
    // Round end: a warp in flight ends where the unit is.
    void activate() override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    // Fields the stream refuses (non-finite values, a move state outside 0..5) keep their values, logged; a
    // stream ending exactly before the stopping bit keeps the flag. Any other short read fails.
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // The destination follows, so a placed unit does not steer back.
    void setPosition(const Ogre::Vector3& value) override;
    // Nothing while warping; otherwise the base rule.
    bool isCommandAllowed(int type) const override;
    // The base rule; then idle, move and jump set the destination even when the queue refused the command.
    void setCommand(int type, int targetID, const Ogre::Vector3& point, int extra) override;

    virtual void startWarp(bool authoritative);
    virtual void endWarp(bool authoritative);

    // Plans a stop straight ahead; a second call before the stop is cleared changes nothing.
    void stop();
    // Heads for the point; a planned stop is dropped.
    void setDestination(const Ogre::Vector3& point);
    // The distance needed to brake to a halt; 0 for a unit that cannot accelerate.
    float brakingDistance() const;
    // Brakes to a halt, then jumps to the target; nothing while already preparing or warping.
    void prepareWarp(const Ogre::Vector3& target);

    int32_t getMovementDestinationStarsystemID() const override { return destinationStarsystem; }
    Ogre::Vector3 getMovementDestinationPosition() const override { return destination; }

    int32_t destinationStarsystem = -1;
    Ogre::Vector3 destination = Ogre::Vector3::ZERO;
    Ogre::Vector3 warpDestination = Ogre::Vector3::ZERO;
    float impulse = 0.0f;
    float acceleration = 0.0f;
    int32_t moveState = idle;
    float originalAngleToDestination = 0.0f;
    bool stopping = false;

private:
    void steerYaw(float yawAngle, float side, float dt);
    void steerPitch(const Ogre::Vector3& horizontalFace, const Ogre::Vector3& horizontal, const Ogre::Vector3& dir,
                    float dt);
    void steerRoll(const Ogre::Vector3& side, float dt);
    void stepSpeed(float dist, bool tooClose, bool aligned, float warpFactor, float dt);
    void arriveIfThere(float dist, float warpFactor, bool authoritative);
};
