#include "ships/GroupMovement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

// The farthest pair of a group by a pair walk over a k-d tree of the ships: two boxes whose farthest corners
// lie nearer than the best pair so far cannot hold it. Gives the pair the plain walk over every pair gives,
// the first in (i, j) order on a tie.
class FarthestPair {
public:
    explicit FarthestPair(const GroupMovement::Group& ships) : ships(ships)
    {
        order.resize(ships.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
            const Ogre::Vector3& p = ships[i]->position;
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        }
        nodes.reserve(2 * ships.size() / LEAF + 2);
        if (!ships.empty())
            build(0, order.size());
    }

    // False when the tree cannot decide it exactly (a coordinate not finite, or a span beyond float's range).
    bool find(float& spanSquared, size_t& first, size_t& second)
    {
        if (!finite || nodes.empty())
            return false;
        const Node& root = nodes.front();
        double diagonal = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(root.low[axis]) || !std::isfinite(root.high[axis]))
                return false;
            const double extent = static_cast<double>(root.high[axis]) - root.low[axis];
            diagonal += extent * extent;
        }
        if (diagonal > 1e37)
            return false;
        visit(0, 0);
        if (ties.empty())
            return false;
        const auto lowest = std::min_element(ties.begin(), ties.end());
        spanSquared = best;
        first = lowest->first;
        second = lowest->second;
        return true;
    }

private:
    static constexpr size_t LEAF = 8;
    struct Node {
        size_t begin = 0;
        size_t end = 0;
        size_t left = 0;
        size_t right = 0;
        bool leaf = true;
        float low[3] = {0, 0, 0};
        float high[3] = {0, 0, 0};
    };

    static float coordinate(const Spaceship* ship, int axis) { return ship->position[static_cast<size_t>(axis)]; }

    size_t build(size_t begin, size_t end)
    {
        const size_t index = nodes.size();
        nodes.emplace_back();
        Node node;
        node.begin = begin;
        node.end = end;
        for (int axis = 0; axis < 3; ++axis) {
            node.low[axis] = coordinate(ships[order[begin]], axis);
            node.high[axis] = node.low[axis];
        }
        for (size_t i = begin; i < end; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                const float v = coordinate(ships[order[i]], axis);
                node.low[axis] = std::min(node.low[axis], v);
                node.high[axis] = std::max(node.high[axis], v);
            }
        if (end - begin > LEAF) {
            int widest = 0;
            for (int axis = 1; axis < 3; ++axis)
                if (node.high[axis] - node.low[axis] > node.high[widest] - node.low[widest])
                    widest = axis;
            const size_t middle = begin + (end - begin) / 2;
            std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(begin),
                             order.begin() + static_cast<std::ptrdiff_t>(middle),
                             order.begin() + static_cast<std::ptrdiff_t>(end), [&](size_t x, size_t y) {
                                 return coordinate(ships[x], widest) < coordinate(ships[y], widest);
                             });
            node.leaf = false;
            node.left = build(begin, middle);
            node.right = build(middle, end);
        }
        nodes[index] = node;
        return index;
    }

    double farthestCorners(const Node& a, const Node& b) const
    {
        double sum = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double span = std::max(static_cast<double>(a.high[axis]) - b.low[axis],
                                         static_cast<double>(b.high[axis]) - a.low[axis]);
            sum += span * span;
        }
        return sum;
    }

    void consider(size_t x, size_t y)
    {
        const float d = ships[x]->position.squaredDistance(ships[y]->position);
        const std::pair<size_t, size_t> pair = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
        if (d > best) {
            best = d;
            ties.clear();
            ties.push_back(pair);
        } else if (d == best) {
            ties.push_back(pair);
        }
    }

    void visit(size_t a, size_t b)
    {
        const Node& one = nodes[a];
        const Node& other = nodes[b];
        // The margin covers the rounding of the float distances the pairs are compared by.
        if (farthestCorners(one, other) * (1.0 + 1e-5) + 1e-30 < static_cast<double>(best))
            return;
        if (one.leaf && other.leaf) {
            for (size_t i = one.begin; i < one.end; ++i)
                for (size_t j = a == b ? i + 1 : other.begin; j < other.end; ++j)
                    consider(order[i], order[j]);
            return;
        }
        if (a == b) {
            visit(one.left, one.right);
            visit(one.left, one.left);
            visit(one.right, one.right);
            return;
        }
        // The larger box is opened; the child pair with the farther corners goes first.
        const bool openOne = !one.leaf && (other.leaf || one.end - one.begin >= other.end - other.begin);
        const Node& opened = openOne ? one : other;
        const size_t kept = openOne ? b : a;
        const double toLeft = farthestCorners(nodes[opened.left], nodes[kept]);
        const double toRight = farthestCorners(nodes[opened.right], nodes[kept]);
        const size_t nearFirst = toLeft >= toRight ? opened.left : opened.right;
        const size_t second = toLeft >= toRight ? opened.right : opened.left;
        visit(nearFirst, kept);
        visit(second, kept);
    }

    const GroupMovement::Group& ships;
    std::vector<size_t> order;
    std::vector<Node> nodes;
    bool finite = true;
    float best = -1.0f;
    std::vector<std::pair<size_t, size_t>> ties;
};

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
    if (limits.maxToCentreSquared > radiusSquared)
        return false;
    // The farthest pair; the first one found keeps the place on a tie.
    float spanSquared = -1.0f;
    Ogre::Vector3 a = ships.front()->position;
    Ogre::Vector3 b = a;
    size_t one = 0;
    size_t other = 0;
    if (FarthestPair(ships).find(spanSquared, one, other)) {
        a = ships[one]->position;
        b = ships[other]->position;
    } else {
        spanSquared = -1.0f;
        for (size_t i = 0; i < ships.size(); ++i)
            for (size_t j = i + 1; j < ships.size(); ++j) {
                const float d = ships[i]->position.squaredDistance(ships[j]->position);
                if (d > spanSquared) {
                    spanSquared = d;
                    a = ships[i]->position;
                    b = ships[j]->position;
                }
            }
    }
    if (limits.maxBetweenSquared > spanSquared)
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
