/*
 * Searches outward from a point for a spot where a sphere touches nothing. The space taken by the
 * system's units is gathered once, then candidates are tested ring by ring, so the first hit lies
 * on the smallest ring that has a free candidate. While gathering, it also tracks how far the
 * occupied space reaches, which gives the fallback place when the rings run out.
 */
#include "ships/FreePositionSearch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Logging.h"
#include "gamedata/GameData.h"
#include "gamedata/MovementDestination.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"

namespace {
const double PI = 3.14159265358979323846;

struct Occupied {
    Ogre::Vector3 centre;
    float radius;
};

bool isFinite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The space a unit of the system takes, or false when it takes none there.
bool occupiedBy(const SpaceUnit& unit, int32_t starsystemId, Occupied& space)
{
    const Sphere sphere = unit.getBoundingSphere();
    space = {sphere.center, sphere.radius};
    if (unit.unitType == SPACEUNIT_SPACESHIP) {
        const auto* mover = dynamic_cast<const MovementDestination*>(&unit);
        // -1 stands for no destination, and the unit then counts where its bounding sphere is.
        const int32_t bound = mover ? mover->getMovementDestinationStarsystemID() : -1;
        if (bound == starsystemId)
            space.centre = mover->getMovementDestinationPosition();
        else if (bound != -1)
            return false;
    }
    // An infinite radius would block every candidate and push the fallback place to infinity, so
    // such units are left out.
    return isFinite(space.centre) && std::isfinite(space.radius);
}

// Touching counts as taken: radii 3 and 5 need centres more than 8 apart.
bool isFree(const Ogre::Vector3& candidate, float radius, const std::vector<Occupied>& taken)
{
    for (const Occupied& space : taken)
        if (candidate.distance(space.centre) <= radius + space.radius)
            return false;
    return true;
}
} // namespace

Ogre::Vector3 FreePositionSearch::find(const GameData& match, int32_t starsystemId, const Ogre::Vector3& point,
                                       float radius)
{
    if (!isFinite(point) || !std::isfinite(radius)) {
        writeLog("FreePositionSearch: refused a non-finite point or radius in star system " +
                     std::to_string(starsystemId),
                 "log.txt");
        return point;
    }
    radius = std::max(radius, 0.0f);
    std::vector<Occupied> taken;
    float reach = 0.0f;
    GameData::UnitMap units;
    match.getSpaceUnitsInStarsystem(units, starsystemId);
    for (const auto& entry : units) {
        Occupied space;
        if (!entry.second || !occupiedBy(*entry.second, starsystemId, space))
            continue;
        taken.push_back(space);
        reach = std::max(reach, space.centre.distance(point) + space.radius + radius);
    }
    for (int32_t ring = 0; ring < RING_LIMIT; ring += 2) {
        // The step in degrees keeps neighbours about 2 units apart along the arc: ring 2 steps by
        // 57.3 degrees and tries 7 candidates, while ring 0 tries the point alone.
        const double step = ring == 0 ? 360.0 : 360.0 / (PI * ring);
        for (int32_t k = 0; k * step < 360.0; ++k) {
            // (1, 0, 0) turned about the up axis by the angle.
            const double angle = k * step * PI / 180.0;
            const Ogre::Vector3 candidate =
                point + Ogre::Vector3(static_cast<float>(std::cos(angle)), 0.0f, static_cast<float>(-std::sin(angle))) *
                            static_cast<float>(ring);
            if (isFree(candidate, radius, taken))
                return candidate;
        }
    }
    // The next even number above reach: 7.5 gives 8, and 8 gives 10, since a distance equal to
    // reach could still touch.
    const float beyond = std::floor(reach / 2.0f) * 2.0f + 2.0f;
    writeLog("FreePositionSearch: no free position up to ring " + std::to_string(RING_LIMIT) + " in star system " +
                 std::to_string(starsystemId) + ", placing at ring " + std::to_string(beyond),
             "log.txt");
    return point + Ogre::Vector3(beyond, 0.0f, 0.0f);
}
