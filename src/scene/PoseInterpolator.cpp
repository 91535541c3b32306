#include "scene/PoseInterpolator.h"

#include <algorithm>

#include <OgreQuaternion.h>

namespace {

Ogre::Vector3 turnTowards(const Ogre::Vector3& from, const Ogre::Vector3& to, float t)
{
    const Ogre::Quaternion rotation = from.getRotationTo(to);
    // A quaternion scaled by t turns v into (1 - t^2) v + t^2 R(v): the target is reached at t = 1 and
    // passed beyond it.
    return (rotation * t * from).normalisedCopy();
}

} // namespace

UnitPose interpolatePose(const UnitPose& start, const UnitPose& target, float t)
{
    UnitPose pose;
    pose.position = start.position + (target.position - start.position) * t;
    pose.face = turnTowards(start.face, target.face, t);
    pose.up = turnTowards(start.up, target.up, t);
    pose.velocity = target.velocity;
    pose.time = target.time;
    return pose;
}

PoseInterpolator::PoseInterpolator(const UnitPose& pose) { setSource(pose); }

void PoseInterpolator::setSource(const UnitPose& pose)
{
    source = pose;
    start = target = current = pose;
}

void PoseInterpolator::resetFrom(const UnitPose& pose)
{
    source = pose;
    start = target = current = source;
}

void PoseInterpolator::setTarget(const UnitPose& pose, bool jump)
{
    elapsed = 0.0f;
    if (jump)
        current = pose;
    start = current;
    target = pose;
}

bool PoseInterpolator::update(float dt, GameData*)
{
    if (isDead())
        return false;
    elapsed += dt;
    // At most one step past the target: the next target starts from the pose shown, so with targets further
    // apart than two steps (the battle's unit sync comes every 0.1 s) an unbounded overshoot grew by half
    // again with every target, until a moving ship's position left the float range.
    current = interpolatePose(start, target, std::min(elapsed * STEPS_PER_SECOND, MAX_STEPS_PAST));
    return true;
}
