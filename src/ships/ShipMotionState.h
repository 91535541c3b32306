#pragma once
// Tells Bullet where a ship's collision body is: it reads the ship's position, face and up axes live on every
// call and keeps no copy, so the body follows the ship's own movement with no physics call. Owned by the
// ship's rigid body; the ship owns the three vectors it points to.
#include <LinearMath/btMotionState.h>

#include <OgreVector.h>

class ShipMotionState : public btMotionState {
public:
    ShipMotionState(const Ogre::Vector3* position, const Ogre::Vector3* face, const Ogre::Vector3* up);

    // Rotation from the axes (face, up, face x up); origin the current position.
    void getWorldTransform(btTransform& worldTrans) const override;
    // The physics never moves a ship.
    void setWorldTransform(const btTransform& worldTrans) override;

private:
    const Ogre::Vector3* position;
    const Ogre::Vector3* face;
    const Ogre::Vector3* up;
};
