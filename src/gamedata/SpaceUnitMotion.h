#pragma once
// The motion state every space unit carries as a base: position and previous position, facing and up axes,
// turning speeds, speed along a direction and the friction that decays them, plus the opaque battle-physics
// pointers. Its update integrates one frame and hands the new pose to the unit's visual (not owned here).
#include <cstdint>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "gamedata/UnitPose.h"

class SpaceUnitVisualView;
class TiXmlElement;
class btDynamicsWorld;
class btRigidBody;
class btMotionState;

class SpaceUnitMotion {
public:
    SpaceUnitMotion();
    SpaceUnitMotion(const SpaceUnitMotion& other);
    SpaceUnitMotion& operator=(const SpaceUnitMotion&) = delete;
    virtual ~SpaceUnitMotion();

    static SpaceUnitMotion SpaceUnitMotionAt(const Ogre::Vector3& face, const Ogre::Vector3& up,
                                             const Ogre::Vector3& position);

    // Joins or leaves a battle's physics world; the ship unit builds and frees its body here.
    virtual void enterPhysics(btDynamicsWorld* world);
    virtual void leavePhysics(btDynamicsWorld* world);
    virtual void setPosition(const Ogre::Vector3& value);
    virtual void update(float dt);
    // The motion children of the unit's element; a read keeps every field the element does not name.
    virtual void exchange(TiXmlElement* element, bool write);

    // Takes the free-motion fields of another motion; previous position, roll, pointers and world stay.
    void copyFrom(const SpaceUnitMotion& other);
    Ogre::Quaternion getOrientation() const;
    void setOrientation(const Ogre::Quaternion& orientation);
    UnitPose getPose() const;
    // Replaces a zero-length or non-finite face or up (from a file or stream) by the defaults, logged.
    void repairAxes(const char* source);

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 lastPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 face = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
    float mass = 0.0f;
    Ogre::Vector3 rotation = Ogre::Vector3::ZERO;
    float friction = 0.0f;
    float roll = 0.0f;
    Ogre::Vector3 movementDirection = Ogre::Vector3::UNIT_Z;
    float velocity = 0.0f;
    btRigidBody* rigidBody = nullptr;
    btMotionState* physicsMotionState = nullptr;
    SpaceUnitVisualView* visual = nullptr;
    // The battle's world while the unit is in it; not owned.
    btDynamicsWorld* physicsWorld = nullptr;

private:
    void turn(float dt);
};
