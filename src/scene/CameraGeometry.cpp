/*
 * Turns a camera's orientation into elevation and heading angles, swings a camera node around a
 * centre, and finds where the view meets a horizontal plane. The orbit and the intersection both
 * start from the same direction, the node's orientation combined with the camera's own. Nothing is
 * kept between calls: the orbit reads its current angles back from the scene each time.
 */
#include "scene/CameraGeometry.h"

#include <algorithm>
#include <cmath>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

namespace {

const float MAX_ELEVATION = 80.0f;

float clampBetween(float value, float low, float high) { return std::min(std::max(value, low), high); }

// The node's orientation is relative to its parent, so this is a world direction only while no
// ancestor is rotated.
Ogre::Vector3 nodeDirection(const Ogre::Camera* camera)
{
    const Ogre::SceneNode* node = camera->getParentSceneNode();
    const Ogre::Quaternion orientation =
        (node ? node->getOrientation() : Ogre::Quaternion::IDENTITY) * camera->getOrientation();
    return orientation * Ogre::Vector3::NEGATIVE_UNIT_Z;
}

} // namespace

float cameraElevation(const Ogre::Vector3& direction)
{
    const float length = direction.length();
    if (length <= 0.0f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    const float cosine = clampBetween(direction.y / length, -1.0f, 1.0f);
    return 90.0f - Ogre::Radian(std::acos(cosine)).valueDegrees();
}

float cameraHeading(const Ogre::Vector3& direction)
{
    // Looking along -Z gives 0 and along -X gives 90, the same sense as a yaw about +Y.
    return Ogre::Radian(std::atan2(-direction.x, -direction.z)).valueDegrees();
}

void orbitCamera(Ogre::Camera* camera, float pitchDelta, float yawDelta, float maxPitch, float minPitch, float maxYaw,
                 float minYaw, Ogre::SceneNode* node, const Ogre::Vector3& centre)
{
    if (!camera || !node)
        return;
    maxPitch = std::min(maxPitch, MAX_ELEVATION);
    minPitch = std::max(minPitch, -MAX_ELEVATION);
    const Ogre::Vector3 direction = nodeDirection(camera);
    // With a limit of 80, an elevation of 70 and a delta of 20 sum to 90 and stop at 80.
    const float pitch = clampBetween(pitchDelta + cameraElevation(direction), minPitch, maxPitch);
    const float yaw = clampBetween(yawDelta + cameraHeading(direction), minYaw, maxYaw);
    // Measured before the node is moved onto the centre, which would make it 0.
    const float distance = node->getPosition().distance(centre);
    node->setPosition(centre);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    // Pitch comes first, while the node is unrotated; yawing first would turn the world-axis pitch
    // partly into a roll.
    node->pitch(Ogre::Degree(pitch), Ogre::Node::TS_WORLD);
    node->yaw(Ogre::Degree(yaw), Ogre::Node::TS_WORLD);
    // Local +Z points backwards, so the node backs away from the centre.
    node->translate(Ogre::Vector3(0.0f, 0.0f, distance), Ogre::Node::TS_LOCAL);
}

bool intersectViewRayWithPlane(const Ogre::Camera* camera, Ogre::Vector3* offset, Ogre::Vector3& point, float height)
{
    if (!camera || !camera->getParentSceneNode())
        return false;
    const Ogre::Vector3 direction = nodeDirection(camera);
    if (std::fabs(direction.y) < 1e-6f)
        return false;
    const Ogre::Vector3 position = camera->getParentSceneNode()->getPosition();
    const float t = std::fabs((position.y - height) / direction.y);
    const Ogre::Vector3 step = direction * t;
    if (offset)
        *offset = step;
    point = position + step;
    return true;
}
