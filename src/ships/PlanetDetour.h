#pragma once
// The way of one ship around the planets of its star system: a goal inside a planet is moved onto its
// surface sphere, and a straight path that would cross a planet's avoidance sphere is replaced by the
// tangent to its circle, an arc around it in steps of 0.1 radians and the tangent towards the goal. Built by
// the move-order planning for one order and dropped after it; it copies the planets it routes around.
#include <cstdint>
#include <vector>

#include <OgreVector.h>

class Planet;

class PlanetDetour {
public:
    // What the routing needs of a planet: its centre and avoidance radius R.
    struct Circle {
        Ogre::Vector3 centre;
        float radius;
    };

    static constexpr int32_t MAX_PASSES = 10;
    static constexpr float ARC_STEP = 0.1f;
    // A goal closer than R + this to a planet's centre counts as inside it.
    static constexpr float SURFACE_MARGIN = 0.2f;

    // size x 0.01 + 6, size being the planet type's (0 without a model).
    static float avoidanceRadius(const Planet& planet);

    // Planets with a non-finite position or radius are left out.
    explicit PlanetDetour(const std::vector<Planet*>& planets);
    explicit PlanetDetour(std::vector<Circle> circles);

    // The goal moved out of the first planet it lies inside, along the line from that planet's centre, to
    // R + SURFACE_MARGIN; unchanged when it is inside none.
    Ogre::Vector3 leavePlanets(const Ogre::Vector3& goal) const;
    // The detour points from start towards goal, in order, the goal itself not included; empty when the
    // straight path crosses no avoidance sphere.
    std::vector<Ogre::Vector3> route(const Ogre::Vector3& start, const Ogre::Vector3& goal) const;

    const std::vector<Circle>& getCircles() const { return circles; }

private:
    struct Crossing {
        float parameter;
        size_t index;
    };

    std::vector<Crossing> crossings(const Ogre::Vector3& from, const Ogre::Vector3& to) const;
    Ogre::Vector3 entryPoint(const Circle& circle, const Ogre::Vector3& current, const Ogre::Vector3& goal) const;
    Ogre::Vector3 exitPoint(const Circle& circle, const Ogre::Vector3& goal, const Ogre::Vector3& entry) const;
    // The other planet whose circle the segment from goal to exit crosses, nearest to exit; -1 for none.
    int32_t blockingCircle(size_t planet, const Ogre::Vector3& goal, const Ogre::Vector3& exit) const;
    static void appendArc(const Circle& circle, const Ogre::Vector3& entry, const Ogre::Vector3& exit,
                          std::vector<Ogre::Vector3>& points);

    std::vector<Circle> circles;
};
