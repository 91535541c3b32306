#include "ships/GroupMovement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Globals.h"
#include "core/Logging.h"
#include "ships/Spaceship.h"

namespace {
// Two cluster centres closer than this in every coordinate to the last ones end the splitting.
const float kSettled = 0.000001f;

// The ships' positions side by side: a split reads each of them many times.
using Points = std::vector<Ogre::Vector3>;

bool settled(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::fabs(a.x - b.x) < kSettled && std::fabs(a.y - b.y) < kSettled && std::fabs(a.z - b.z) < kSettled;
}

// The farthest pair of a group by a pair walk over a k-d tree of the ships: two boxes whose farthest corners
// lie nearer than the best pair so far cannot hold it. Gives the pair the plain walk over every pair gives,
// the first in (i, j) order on a tie. A box is divided only when the walk opens it, so the boxes deep inside
// the group, which no farthest pair reaches, are never sorted.
class FarthestPair {
public:
    // The tree's root over the points; the buffers of the previous call are kept for their capacity.
    void reset(const Points& over)
    {
        points = &over;
        finite = true;
        best = -1.0f;
        ties.clear();
        nodes.clear();
        order.resize(over.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
            const Ogre::Vector3& p = over[i];
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        }
        if (!over.empty())
            addNode(0, order.size());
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
        bool divided = false;
        float low[3] = {0, 0, 0};
        float high[3] = {0, 0, 0};
    };

    float coordinate(size_t point, int axis) const { return (*points)[point][static_cast<size_t>(axis)]; }

    // A box around the points of order[begin, end), not yet divided.
    size_t addNode(size_t begin, size_t end)
    {
        Node node;
        node.begin = begin;
        node.end = end;
        node.leaf = end - begin <= LEAF;
        for (int axis = 0; axis < 3; ++axis) {
            node.low[axis] = coordinate(order[begin], axis);
            node.high[axis] = node.low[axis];
        }
        for (size_t i = begin; i < end; ++i)
            for (int axis = 0; axis < 3; ++axis) {
                const float v = coordinate(order[i], axis);
                node.low[axis] = std::min(node.low[axis], v);
                node.high[axis] = std::max(node.high[axis], v);
            }
        nodes.push_back(node);
        return nodes.size() - 1;
    }

    // The two halves of an inner box along its widest axis, made the first time the walk opens it.
    void divide(size_t index)
    {
        if (nodes[index].leaf || nodes[index].divided)
            return;
        const Node node = nodes[index];
        int widest = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (node.high[axis] - node.low[axis] > node.high[widest] - node.low[widest])
                widest = axis;
        const size_t middle = node.begin + (node.end - node.begin) / 2;
        std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(node.begin),
                         order.begin() + static_cast<std::ptrdiff_t>(middle),
                         order.begin() + static_cast<std::ptrdiff_t>(node.end),
                         [&](size_t x, size_t y) { return coordinate(x, widest) < coordinate(y, widest); });
        const size_t left = addNode(node.begin, middle);
        const size_t right = addNode(middle, node.end);
        nodes[index].left = left;
        nodes[index].right = right;
        nodes[index].divided = true;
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
        const float d = (*points)[x].squaredDistance((*points)[y]);
        const std::pair<size_t, size_t> pair = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
        if (d > best) {
            best = d;
            ties.clear();
            ties.push_back(pair);
        } else if (d == best) {
            ties.push_back(pair);
        }
    }

    // Nodes are copied, not referenced: dividing a box appends to the node list.
    void visit(size_t a, size_t b)
    {
        // The margin covers the rounding of the float distances the pairs are compared by.
        if (farthestCorners(nodes[a], nodes[b]) * (1.0 + 1e-5) + 1e-30 < static_cast<double>(best))
            return;
        divide(a);
        divide(b);
        const Node one = nodes[a];
        const Node other = nodes[b];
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

    const Points* points = nullptr;
    std::vector<size_t> order;
    std::vector<Node> nodes;
    bool finite = true;
    float best = -1.0f;
    std::vector<std::pair<size_t, size_t>> ties;
};

// Which of two centres each point lies nearer to (the second only when strictly nearer), with the sum of each
// side's positions taken in point order, as the average of that side's list takes it.
struct Cut {
    std::vector<uint8_t> nearB;
    Ogre::Vector3 sumA = Ogre::Vector3::ZERO;
    Ogre::Vector3 sumB = Ogre::Vector3::ZERO;
    size_t countA = 0;
    size_t countB = 0;

    void assign(const Points& points, const Ogre::Vector3& a, const Ogre::Vector3& b)
    {
        nearB.resize(points.size());
        sumA = Ogre::Vector3::ZERO;
        sumB = Ogre::Vector3::ZERO;
        countA = 0;
        countB = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Ogre::Vector3& p = points[i];
            const bool nearerB = p.squaredDistance(b) < p.squaredDistance(a);
            nearB[i] = nearerB ? 1 : 0;
            if (nearerB) {
                sumB += p;
                ++countB;
            } else {
                sumA += p;
                ++countA;
            }
        }
    }
};
} // namespace

// What one placement's splits work in: filled anew by each split, allocated once.
struct GroupMovement::SplitBuffers {
    Points points;
    FarthestPair pair;
    Cut cut;
};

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

bool GroupMovement::split(const Group& ships, const Limits& limits, SplitBuffers& buffers, Group& first,
                          Group& second)
{
    Points& points = buffers.points;
    points.resize(ships.size());
    Ogre::Vector3 sum = Ogre::Vector3::ZERO;
    for (size_t i = 0; i < ships.size(); ++i) {
        points[i] = ships[i]->position;
        sum += points[i];
    }
    const Ogre::Vector3 centre = sum / static_cast<float>(ships.size());
    float radiusSquared = 0.0f;
    for (const Ogre::Vector3& p : points)
        radiusSquared = std::max(radiusSquared, p.squaredDistance(centre));
    if (limits.maxToCentreSquared > radiusSquared)
        return false;
    // The farthest pair; the first one found keeps the place on a tie.
    float spanSquared = -1.0f;
    Ogre::Vector3 a = points.front();
    Ogre::Vector3 b = a;
    size_t one = 0;
    size_t other = 0;
    buffers.pair.reset(points);
    if (buffers.pair.find(spanSquared, one, other)) {
        a = points[one];
        b = points[other];
    } else {
        spanSquared = -1.0f;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j) {
                const float d = points[i].squaredDistance(points[j]);
                if (d > spanSquared) {
                    spanSquared = d;
                    a = points[i];
                    b = points[j];
                }
            }
    }
    if (limits.maxBetweenSquared > spanSquared)
        return false;

    Cut& cut = buffers.cut;
    for (int32_t pass = 0;;) {
        cut.assign(points, a, b);
        if (++pass > limits.maxIterations)
            break;
        if (cut.countA == 0 || cut.countB == 0) {
            writeLog("hmm, war mir gar nicht bekannt, das der Fall eintreten kann", "log.txt");
            break;
        }
        const Ogre::Vector3 nextA = cut.sumA / static_cast<float>(cut.countA);
        const Ogre::Vector3 nextB = cut.sumB / static_cast<float>(cut.countB);
        if (settled(nextA, a) && settled(nextB, b))
            break;
        a = nextA;
        b = nextB;
    }
    first.clear();
    second.clear();
    first.reserve(cut.countA);
    second.reserve(cut.countB);
    for (size_t i = 0; i < ships.size(); ++i)
        (cut.nearB[i] ? second : first).push_back(ships[i]);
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
    SplitBuffers buffers;
    std::vector<Group> pending;
    pending.push_back(std::move(present));
    while (!pending.empty()) {
        Group current = std::move(pending.back());
        pending.pop_back();
        Group first;
        Group second;
        if (current.size() < 2 || !split(current, limits, buffers, first, second)) {
            groups.push_back(std::move(current));
            continue;
        }
        pending.push_back(std::move(second));
        pending.push_back(std::move(first));
    }
}
