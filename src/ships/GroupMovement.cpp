#include "ships/GroupMovement.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/Globals.h"
#include "core/Logging.h"
#include "ships/Spaceship.h"

namespace {
// Two cluster centres closer than this in every coordinate to the last ones end the splitting.
const float kSettled = 0.000001f;

Ogre::Vector3 average(const GroupMovement::Group& ships)
{
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (const Spaceship* ship : ships)
        sum += ship->position;
    return sum / static_cast<float>(ships.size());
}

bool settled(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::fabs(a.x - b.x) < kSettled && std::fabs(a.y - b.y) < kSettled && std::fabs(a.z - b.z) < kSettled;
}

void assign(const GroupMovement::Group& ships, const Ogre::Vector3& a, const Ogre::Vector3& b,
            GroupMovement::Group& nearA, GroupMovement::Group& nearB)
{
    nearA.clear();
    nearB.clear();
    for (Spaceship* ship : ships) {
        if (ship->position.squaredDistance(b) < ship->position.squaredDistance(a))
            nearB.push_back(ship);
        else
            nearA.push_back(ship);
    }
}
} // namespace

GroupMovement::Limits GroupMovement::readLimits()
{
    const float toCentre = getGameParameterFloat("spaceshipBaseParameter", "groupmovement", "maxDistanceToCenter");
    const float between = getGameParameterFloat("spaceshipBaseParameter", "groupmovement", "maxDistanceBetweenShips");
    const float iterations = getGameParameterFloat("spaceshipBaseParameter", "groupmovement", "maxIterations");
    int32_t passes = 0;
    if (iterations >= 1.0f)
        passes = iterations < static_cast<float>(MAX_ITERATIONS) ? static_cast<int32_t>(iterations) : MAX_ITERATIONS;
    if (!(iterations >= 0.0f) || iterations > static_cast<float>(MAX_ITERATIONS))
        writeLog("GroupMovement: groupmovement/maxIterations " + std::to_string(iterations) + " out of range, using " +
                     std::to_string(passes),
                 "log.txt");
    return {toCentre * toCentre, between * between, passes};
}

bool GroupMovement::split(const Group& ships, const Limits& limits, Group& first, Group& second)
{
    const Ogre::Vector3 centre = average(ships);
    float radiusSquared = 0.0f;
    for (const Spaceship* ship : ships)
        radiusSquared = std::max(radiusSquared, ship->position.squaredDistance(centre));
    // The farthest pair; the first one found keeps the place on a tie.
    float spanSquared = -1.0f;
    Ogre::Vector3 a = ships.front()->position;
    Ogre::Vector3 b = a;
    for (size_t i = 0; i < ships.size(); ++i)
        for (size_t j = i + 1; j < ships.size(); ++j) {
            const float d = ships[i]->position.squaredDistance(ships[j]->position);
            if (d > spanSquared) {
                spanSquared = d;
                a = ships[i]->position;
                b = ships[j]->position;
            }
        }
    if (limits.maxToCentreSquared > radiusSquared || limits.maxBetweenSquared > spanSquared)
        return false;

    for (int32_t pass = 0;;) {
        assign(ships, a, b, first, second);
        if (++pass > limits.maxIterations)
            break;
        if (first.empty() || second.empty()) {
            writeLog("hmm, war mir gar nicht bekannt, das der Fall eintreten kann", "log.txt");
            break;
        }
        const Ogre::Vector3 nextA = average(first);
        const Ogre::Vector3 nextB = average(second);
        if (settled(nextA, a) && settled(nextB, b))
            break;
        a = nextA;
        b = nextB;
    }
    // A cut that leaves one side empty divides nothing: the ships stay together rather than being split
    // again and again as the same list.
    return !first.empty() && !second.empty();
}

void GroupMovement::placeShips(const std::vector<Spaceship*>& ships, std::vector<Group>& groups)
{
    Group present;
    for (Spaceship* ship : ships)
        if (ship)
            present.push_back(ship);
    if (present.size() != ships.size())
        writeLog("GroupMovement::placeShips: left out " + std::to_string(ships.size() - present.size()) +
                     " missing ships",
                 "log.txt");
    if (present.empty())
        return;
    const Limits limits = readLimits();
    // Depth first, the first part before the second, without recursion: every split makes both parts smaller.
    std::vector<Group> pending;
    pending.push_back(std::move(present));
    while (!pending.empty()) {
        Group current = std::move(pending.back());
        pending.pop_back();
        Group first;
        Group second;
        if (current.size() < 2 || !split(current, limits, first, second)) {
            groups.push_back(std::move(current));
            continue;
        }
        pending.push_back(std::move(second));
        pending.push_back(std::move(first));
    }
}
