/*
 * Measures from a point to a segment, or to its infinite line, with vector products.
 */
#include "core/Segment.h"

Ogre::Vector3 Segment::closestPoint(const Ogre::Vector3& point) const {
    const Ogre::Vector3 direction = end - start;
    // The projection is scaled by the squared length: from (0,0,0) to (10,0,0), the point (4,3,0)
    // gives 40 of 100, hence (4,0,0). A segment without length gives 0 and returns before the
    // division.
    const float c = (point - start).dotProduct(direction);
    if (c <= 0.0f) {
        return start;
    }
    const float squaredLength = direction.squaredLength();
    if (c >= squaredLength) {
        return end;
    }
    return start + direction * (c / squaredLength);
}

float Segment::distanceToPoint(const Ogre::Vector3& point) const {
    return point.distance(closestPoint(point));
}

float Segment::distanceToLine(const Ogre::Vector3& point) const {
    const Ogre::Vector3 direction = end - start;
    const float length = direction.length();
    if (length <= 0.0f) {
        return point.distance(start);
    }
    // Parallelogram area divided by its base gives the height.
    return (point - start).crossProduct(direction).length() / length;
}
