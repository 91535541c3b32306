/*
 * Works out tangent points, closest points and distances from plain vector arithmetic. A common
 * tangent is reduced to a simpler case: the point where the tangents cross the centre line is
 * found first, then the tangents from that point to circle A. Which of the two results counts is
 * decided by a vertical plane through both centres. Cases that would divide by zero are split off
 * before the general formulas run.
 */
#include "core/GeometryHelpers.h"

#include <algorithm>
#include <cmath>

#include <OgreMath.h>
#include <OgrePlane.h>

namespace {

const float kTiny = 1e-6f;
// Compared with squared lengths in segmentDistance, so a segment shorter than about 0.0003 counts
// as a point.
const float kSegmentEpsilon = 1e-7f;

// A Point's y becomes the world's z; the world's y is the height.
Ogre::Vector3 toWorld(const Point& point, float height = 0.0f) {
    return Ogre::Vector3(point.x, height, point.y);
}

// The vertical plane through both centres (and a point 10 units above A).
Ogre::Plane centreLinePlane(const Point& centerA, const Point& centerB) {
    return Ogre::Plane(toWorld(centerA), toWorld(centerB), toWorld(centerA, 10.0f));
}

Ogre::Plane::Side sideOf(const Ogre::Plane& plane, const Point& point) {
    return plane.getSide(toWorld(point));
}

// Where the common tangents cross the centre line; false when that point lies at infinity (equal radii
// on an outer tangent) or the circles give no direction.
bool centreOfSimilitude(const Point& centerA, float radiusA, const Point& centerB, float radiusB, bool outer,
                        Point& result) {
    // The vector runs from B to A, so subtracting u moves from A towards B. The centres must
    // differ, or the division below fails; commonTangentPoint handles that case before calling.
    const Point ab = centerA - centerB;
    const float b = ab.length();
    const Point u = ab * (1.0f / b);
    if (outer) {
        const float difference = radiusA - radiusB;
        // The tolerance grows with the radii, because the rounding error of their difference does
        // too.
        if (std::fabs(difference) <= kTiny * std::max(1.0f, std::max(std::fabs(radiusA), std::fabs(radiusB)))) {
            return false;
        }
        // With radii 3 and 2 and centres 10 apart, the outer tangents meet 10 * 3 / 1 = 30 from A,
        // beyond B; the crossing ones meet 10 * 3 / 5 = 6 from A, between the centres. When B is
        // the larger circle the offset is negative and the outer point lies behind A.
        const float offset = b * radiusA / difference;
        result = centerA - u * offset;
        return true;
    }
    const float sum = radiusA + radiusB;
    if (sum <= kTiny) {
        return false;
    }
    result = centerA - u * (b * radiusA / sum);
    return true;
}

// Equal radii on an outer tangent: the tangent runs parallel to AB at distance rA on p's side.
Point parallelTangentPoint(const Point& centerA, float radiusA, const Point& centerB, const Ogre::Plane& plane,
                           const Point& p) {
    const Point ab = difference2D(centerA, centerB);
    const Point normal = Point(-ab.y, ab.x) * (1.0f / ab.length());
    const Point candidate = centerA + normal * radiusA;
    return sideOf(plane, candidate) == sideOf(plane, p) ? candidate : centerA - normal * radiusA;
}

}  // namespace

Ogre::Vector3 rotateAroundY(const Ogre::Vector3& vector, float degrees) {
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Y) * vector;
}

void rotate2D(Point& point, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Both results need the old x and y, so the point is written only after both are computed.
    const float x = point.x * c - point.y * s;
    const float y = point.x * s + point.y * c;
    point.x = x;
    point.y = y;
}

// The result points from a to b, the reverse of writing a - b.
Point difference2D(const Point& a, const Point& b) {
    return b - a;
}

std::pair<Point, Point> tangentPoints(const Point& center, float radius, const Point& p) {
    const Point d = p - center;
    const float distance = d.length();
    if (distance < kTiny) {
        const Point onCircle = center + Point(radius, 0.0f);
        return {onCircle, onCircle};
    }
    const float k = radius / distance;
    // Inside the circle the tangents do not exist: a clamped arcsin makes both the point towards p.
    const float a = Ogre::Math::HALF_PI - std::asin(std::min(k, 1.0f));
    // Scaled by k, d has the length of the radius; turning it by a either way gives the two
    // touching points. For radius 5 and distance 10, k is 0.5 and a is 90 - 30 = 60 degrees.
    Point first = d * k;
    Point second = first;
    rotate2D(first, a);
    rotate2D(second, -a);
    return {center + first, center + second};
}

Point commonTangentPoint(const Point& centerA, float radiusA, const Point& centerB, float radiusB, const Point& p,
                         const Point& q) {
    const Point towardsP = p - centerA;
    // Coincident centres span no plane and give no direction, so this must come before the plane
    // is built.
    if ((centerA - centerB).length() < kTiny) {
        const float length = towardsP.length();
        const Point direction = length < kTiny ? Point(1.0f, 0.0f) : towardsP * (1.0f / length);
        return centerA + direction * radiusA;
    }
    const Ogre::Plane plane = centreLinePlane(centerA, centerB);
    const Ogre::Plane::Side sideP = sideOf(plane, p);
    const bool outer = sideP == sideOf(plane, q);
    Point similitude;
    if (!centreOfSimilitude(centerA, radiusA, centerB, radiusB, outer, similitude)) {
        if (outer) {
            return parallelTangentPoint(centerA, radiusA, centerB, plane, p);
        }
        // Reached when the radii add up to almost nothing: circle A is then practically its own
        // centre.
        return centerA;
    }
    // The two touching points mirror each other across the centre line, so the plane test can tell
    // them apart.
    const std::pair<Point, Point> touching = tangentPoints(centerA, radiusA, similitude);
    return sideOf(plane, touching.first) == sideP ? touching.first : touching.second;
}

Ogre::Vector3 closestPointOnCircle(const Ogre::Vector3& p, const Ogre::Vector3& center, float radius,
                                   const Ogre::Vector3& normal) {
    // Drops p onto the circle's plane along the normal. The normal must have length 1, or the step
    // is scaled wrongly.
    const Ogre::Vector3 projected = p + normal * (center - p).dotProduct(normal);
    const Ogre::Vector3 outwards = projected - center;
    const float e = outwards.length();
    if (e < kTiny) {
        return center + normal.perpendicular() * radius;
    }
    return center + outwards * (radius / e);
}

// Minimises the length of w + u * s - v * t with s and t held within 0 to 1. Both are kept as
// numerator and denominator until the end, so clamping is a comparison without division. Example:
// (0,0,0)-(10,0,0) against (13,4,0)-(13,9,0) gives sN 3250 over sD 2500, so s becomes 1; tN is
// then -20, so t becomes 0, s is worked out again and stays 1, and the distance is 5.
float segmentDistance(const Segment& first, const Segment& second) {
    const Ogre::Vector3 u = first.end - first.start;
    const Ogre::Vector3 v = second.end - second.start;
    const Ogre::Vector3 w = first.start - second.start;
    const float a = u.dotProduct(u);
    const float b = u.dotProduct(v);
    const float c = v.dotProduct(v);
    const float d = u.dotProduct(w);
    const float e = v.dotProduct(w);
    // A segment of no length is a point; the parallel branch below would pin the other segment's start.
    if (c < kSegmentEpsilon) {
        return first.distanceToPoint(second.start);
    }
    if (a < kSegmentEpsilon) {
        return second.distanceToPoint(first.start);
    }
    const float denominator = a * c - b * b;
    float sN, sD = denominator, tN, tD = denominator;
    // For nearly parallel segments the general solution would divide by almost zero, so s is fixed
    // at 0 and t follows from it.
    if (denominator < kSegmentEpsilon) {
        sN = 0.0f; sD = 1.0f; tN = e; tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        // Once s is moved to an end of the first segment, t must be recomputed for that end: e / c
        // at the start, (e + b) / c at the end.
        if (sN < 0.0f) {
            sN = 0.0f; tN = e; tD = c;
        } else if (sN > sD) {
            sN = sD; tN = e + b; tD = c;
        }
    }
    // Clamping t invalidates s in turn, so s is solved again for the chosen end of the second
    // segment and clamped itself.
    if (tN < 0.0f) {
        tN = 0.0f;
        if (-d < 0.0f) {
            sN = 0.0f;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d; sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (-d + b < 0.0f) {
            sN = 0.0f;
        } else if (-d + b > a) {
            sN = sD;
        } else {
            sN = -d + b; sD = a;
        }
    }
    const float s = std::fabs(sN) < kSegmentEpsilon ? 0.0f : sN / sD;
    const float t = std::fabs(tN) < kSegmentEpsilon ? 0.0f : tN / tD;
    return (w + u * s - v * t).length();
}

Ogre::Vector3 attachedPointWorldPosition(const Ogre::Vector3& bodyPosition, const Ogre::Quaternion& bodyOrientation,
                                         const Ogre::Vector3& localOffset) {
    // The offset is in the body's own axes, so it is rotated before the position is added.
    return bodyPosition + bodyOrientation * localOffset;
}
