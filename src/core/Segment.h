#pragma once
// A straight segment in 3D between two points, with its distances to points; a plain value used by
// movement orders and the editors.
#include <OgreVector.h>

class Segment {
public:
    Ogre::Vector3 start = Ogre::Vector3::ZERO;
    Ogre::Vector3 end = Ogre::Vector3::ZERO;

    Segment() = default;
    Segment(const Ogre::Vector3& start, const Ogre::Vector3& end) : start(start), end(end) {}

    // The nearest point of the segment (the projection clamped to the ends).
    Ogre::Vector3 closestPoint(const Ogre::Vector3& point) const;
    float distanceToPoint(const Ogre::Vector3& point) const;
    // Distance to the infinite line through the segment; to the start when the segment has no length.
    float distanceToLine(const Ogre::Vector3& point) const;
};
