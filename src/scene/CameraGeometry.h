#pragma once
// Small camera geometry that the camera control, the controllers and the HUD share: orbiting a camera node
// around a centre with pitch and yaw limits, and where the view direction meets a horizontal plane. Degrees
// throughout; stateless.
#include <OgreVector.h>

namespace Ogre {
class Camera;
class SceneNode;
}

// The camera's elevation (90 minus the angle between its direction and up) and heading, in degrees.
float cameraElevation(const Ogre::Vector3& direction);
float cameraHeading(const Ogre::Vector3& direction);

// Adds the deltas to the camera's elevation and the node's heading, clamps both (the pitch to ±80 whatever
// the limits say), and places the node at its former distance from the centre along the new direction.
void orbitCamera(Ogre::Camera* camera, float pitchDelta, float yawDelta, float maxPitch, float minPitch, float maxYaw,
                 float minYaw, Ogre::SceneNode* node, const Ogre::Vector3& centre);

// The point where the camera's view direction from its node meets the plane y = height, and the offset
// from the node to it (offset may be null). False, outputs untouched, when the view is level with the plane.
bool intersectViewRayWithPlane(const Ogre::Camera* camera, Ogre::Vector3* offset, Ogre::Vector3& point, float height);
