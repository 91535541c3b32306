#include "ships/PlanetDetour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <OgrePlane.h>

#include "core/GeometryHelpers.h"
#include "core/Point.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"

namespace {
const float kTiny = 1e-6f;
// A path that only touches a circle (a tangent, or the exit of the previous pass) does not cross it: float
// noise at the touching point must not start another pass around the same planet.
const float kTouchShare = 1e-3f;

bool isFinite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Point flat(const Ogre::Vector3& v) { return Point(v.x, v.z); }

Ogre::Vector3 raised(const Point& p, float height) { return Ogre::Vector3(p.x, height, p.y); }

// The smallest distance of c from the segment a-b, in the horizontal plane.
float flatSegmentDistance(const Point& a, const Point& b, const Point& c)
{
    const Point ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    if (lengthSquared > kTiny)
        t = std::clamp(((c.x - a.x) * ab.x + (c.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    return (a + ab * t - c).length();
}

// For the tangent construction only: a point at horizontal distance R or less from the centre has no
// tangents, so it is taken radially out to R + margin (along +x when it sits on the centre itself).
Point outsideCircle(const Point& centre, float radius, const Point& p)
{
    const Point d = p - centre;
    const float distance = d.length();
    if (distance > radius)
        return p;
    const float out = radius + PlanetDetour::SURFACE_MARGIN;
    if (distance < kTiny)
        return centre + Point(out, 0.0f);
    return centre + d * (out / distance);
}

// Of the two tangent points, the one on the same side as reference of the vertical plane through from and
// the centre; the first when the reference lies on that plane.
Point tangentOnSide(const Point& centre, float radius, const Point& from, float height,
                    const Ogre::Vector3& reference)
{
    const std::pair<Point, Point> touching = tangentPoints(centre, radius, from);
    const Ogre::Vector3 base = raised(from, height);
    const Ogre::Plane plane(base, base + Ogre::Vector3(0.0f, 10.0f, 0.0f), raised(centre, height));
    const Ogre::Plane::Side wanted = plane.getSide(reference);
    if (plane.getSide(raised(touching.second, height)) == wanted && plane.getSide(raised(touching.first, height)) != wanted)
        return touching.second;
    return touching.first;
}
} // namespace

float PlanetDetour::avoidanceRadius(const Planet& planet)
{
    const PlanetModel* model = planet.getModel();
    return static_cast<float>(model ? model->size : 0) * 0.01f + 6.0f;
}

PlanetDetour::PlanetDetour(const std::vector<Planet*>& planets)
{
    for (const Planet* planet : planets) {
        if (!planet)
            continue;
        const Circle circle{planet->position, avoidanceRadius(*planet)};
        if (isFinite(circle.centre) && std::isfinite(circle.radius))
            circles.push_back(circle);
    }
}

PlanetDetour::PlanetDetour(std::vector<Circle> given) : circles(std::move(given)) {}

Ogre::Vector3 PlanetDetour::leavePlanets(const Ogre::Vector3& goal) const
{
    for (const Circle& circle : circles) {
        const float surface = circle.radius + SURFACE_MARGIN;
        const Ogre::Vector3 away = goal - circle.centre;
        const float distance = away.length();
        if (!(distance < surface))
            continue;
        if (distance < kTiny)
            return circle.centre + Ogre::Vector3(surface, 0.0f, 0.0f);
        return circle.centre + away * (surface / distance);
    }
    return goal;
}

std::vector<PlanetDetour::Crossing> PlanetDetour::crossings(const Ogre::Vector3& from, const Ogre::Vector3& to) const
{
    std::vector<Crossing> found;
    const Ogre::Vector3 d = to - from;
    const float a = d.dotProduct(d);
    if (!(a > kTiny))
        return found;
    for (size_t i = 0; i < circles.size(); ++i) {
        const Circle& circle = circles[i];
        const Ogre::Vector3 o = from - circle.centre;
        // Where the segment comes closest to the centre; only a path that dips inside the sphere crosses it.
        const float closest = std::clamp(-o.dotProduct(d) / a, 0.0f, 1.0f);
        if (!((o + d * closest).length() < circle.radius * (1.0f - kTouchShare)))
            continue;
        const float b = 2.0f * o.dotProduct(d);
        const float c = o.dotProduct(o) - circle.radius * circle.radius;
        const float root = std::sqrt(std::max(b * b - 4.0f * a * c, 0.0f));
        const float enter = (-b - root) / (2.0f * a);
        // From inside the sphere the path crosses it where it leaves.
        const float t = enter > 0.0f ? enter : (-b + root) / (2.0f * a);
        if (t > 0.0f && t < 1.0f)
            found.push_back({t, i});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Crossing& x, const Crossing& y) { return x.parameter < y.parameter; });
    return found;
}

Ogre::Vector3 PlanetDetour::entryPoint(const Circle& circle, const Ogre::Vector3& current,
                                       const Ogre::Vector3& goal) const
{
    const Point centre = flat(circle.centre);
    const Point from = outsideCircle(centre, circle.radius, flat(current));
    return raised(tangentOnSide(centre, circle.radius, from, current.y, goal), current.y);
}

Ogre::Vector3 PlanetDetour::exitPoint(const Circle& circle, const Ogre::Vector3& goal,
                                      const Ogre::Vector3& entry) const
{
    const Point centre = flat(circle.centre);
    const Point from = outsideCircle(centre, circle.radius, flat(goal));
    const Ogre::Vector3 reference(entry.x, goal.y, entry.z);
    return raised(tangentOnSide(centre, circle.radius, from, goal.y, reference), entry.y);
}

int32_t PlanetDetour::blockingCircle(size_t planet, const Ogre::Vector3& goal, const Ogre::Vector3& exit) const
{
    int32_t nearest = -1;
    float nearestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < circles.size(); ++i) {
        if (i == planet)
            continue;
        const Point centre = flat(circles[i].centre);
        if (!(flatSegmentDistance(flat(goal), flat(exit), centre) < circles[i].radius * (1.0f - kTouchShare)))
            continue;
        const float distance = (centre - flat(exit)).length();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = static_cast<int32_t>(i);
        }
    }
    return nearest;
}

void PlanetDetour::appendArc(const Circle& circle, const Ogre::Vector3& entry, const Ogre::Vector3& exit,
                             std::vector<Ogre::Vector3>& points)
{
    // The arc runs in the horizontal plane at the entry's height.
    Point a = flat(entry) - flat(circle.centre);
    const Point b = flat(exit) - flat(circle.centre);
    const float crossY = a.y * b.x - a.x * b.y; // (a x b).y of the vectors in space
    float theta = std::atan2(std::fabs(crossY), a.x * b.x + a.y * b.y);
    const float step = crossY >= 0.0f ? -ARC_STEP : ARC_STEP;
    while (theta > ARC_STEP) {
        theta -= ARC_STEP;
        rotate2D(a, step);
        points.push_back(raised(flat(circle.centre) + a, entry.y));
    }
}

std::vector<Ogre::Vector3> PlanetDetour::route(const Ogre::Vector3& start, const Ogre::Vector3& goal) const
{
    std::vector<Ogre::Vector3> points;
    Ogre::Vector3 current = start;
    int32_t previous = -1;
    for (int32_t pass = 0; pass < MAX_PASSES; ++pass) {
        const std::vector<Crossing> found = crossings(current, goal);
        if (found.empty())
            break;
        size_t pick = found[0].index;
        if (static_cast<int32_t>(pick) == previous && found.size() >= 2)
            pick = found[1].index;
        const Circle& circle = circles[pick];
        const Ogre::Vector3 entry = entryPoint(circle, current, goal);
        points.push_back(entry);
        Ogre::Vector3 exit = exitPoint(circle, goal, entry);
        const int32_t other = blockingCircle(pick, goal, exit);
        if (other >= 0) {
            // Leave this planet along a line that also touches the next one.
            const Circle& next = circles[static_cast<size_t>(other)];
            exit = raised(commonTangentPoint(flat(circle.centre), circle.radius, flat(next.centre), next.radius,
                                             flat(exit), flat(goal)),
                          entry.y);
        }
        appendArc(circle, entry, exit, points);
        points.push_back(exit);
        current = exit;
        previous = static_cast<int32_t>(pick);
        if (other < 0)
            break;
    }
    return points;
}
