#pragma once
// Plane and space geometry for routing around circles on the ground plane (tangent points, common
// tangents, closest points) and for segment distances. Stateless free functions on Point and the
// engine's math types. Degenerate input (a point inside a circle, equal radii, coincident centres)
// gives finite points, never NaN.
#include <utility>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "core/Point.h"
#include "core/Segment.h"

// The vector turned about the world up axis by the angle in degrees.
Ogre::Vector3 rotateAroundY(const Ogre::Vector3& vector, float degrees);
// x' = x cos a - y sin a; y' = x sin a + y cos a.
void rotate2D(Point& point, float radians);
// b - a.
Point difference2D(const Point& a, const Point& b);

// The points where the two tangents from p touch the circle; the first is the counter-clockwise turn.
// For p on or inside the circle both are the circle's point towards p (at the centre: centre + (radius, 0)).
std::pair<Point, Point> tangentPoints(const Point& center, float radius, const Point& p);

// The point on circle A where a line touching both circles leaves A on the side of p: an outer tangent
// when p and q lie on the same side of the line through the centres, a crossing one otherwise.
// Equal radii on an outer tangent: A +- rA x the normal of AB, on p's side. Coincident centres:
// A + rA towards p.
Point commonTangentPoint(const Point& centerA, float radiusA, const Point& centerB, float radiusB, const Point& p,
                         const Point& q);

// The point of the circle (centre, radius, unit plane normal) nearest to p. For p on the axis of the
// circle: centre + radius x a unit vector in the plane.
Ogre::Vector3 closestPointOnCircle(const Ogre::Vector3& p, const Ogre::Vector3& center, float radius,
                                   const Ogre::Vector3& normal);

// The smallest distance between two segments in 3D.
float segmentDistance(const Segment& first, const Segment& second);

// World position of a point attached to a body: body position + body orientation x local offset.
Ogre::Vector3 attachedPointWorldPosition(const Ogre::Vector3& bodyPosition, const Ogre::Quaternion& bodyOrientation,
                                         const Ogre::Vector3& localOffset);
