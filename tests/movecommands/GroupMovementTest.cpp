// Dividing the ships of one order into compact groups: compact orders stay whole, far clusters are split
// and each part is tested again, the pass limit decides where a ship in between goes, and a group that
// cannot be divided stays one group (logged once only when a pass found an empty side).
#include "MoveWorld.h"

#include <algorithm>
#include <utility>

#include "ships/GroupMovement.h"

namespace {
const char* const kEmptySideLine = "hmm, war mir gar nicht bekannt, das der Fall eintreten kann";

std::vector<std::vector<int32_t>> idsOf(const std::vector<GroupMovement::Group>& groups)
{
    std::vector<std::vector<int32_t>> ids;
    for (const GroupMovement::Group& group : groups) {
        ids.emplace_back();
        for (const Spaceship* ship : group)
            ids.back().push_back(ship->id);
    }
    return ids;
}
} // namespace

class GroupMovementTest : public MoveWorld {
protected:
    // Ships 1, 2, ... along the x axis at the given coordinates.
    std::vector<Spaceship*> shipsAt(const std::vector<Ogre::Vector3>& points)
    {
        std::vector<Spaceship*> ships;
        for (const Ogre::Vector3& point : points)
            ships.push_back(addShip(static_cast<int32_t>(ships.size()) + 1, point));
        return ships;
    }
    std::vector<std::vector<int32_t>> place(const std::vector<Spaceship*>& ships)
    {
        std::vector<GroupMovement::Group> groups;
        GroupMovement::placeShips(ships, groups);
        return idsOf(groups);
    }
};

TEST_F(GroupMovementTest, ShipsWithinEitherLimitStayOneGroup)
{
    const struct {
        const char* name;
        float toCentre;
        float between;
    } cases[] = {
        {"all within maxDistanceToCenter of the centre, though 500 apart", 300.0f, 0.0f},
        {"every pair within maxDistanceBetweenShips", 0.0f, 600.0f},
    };
    for (const auto& c : cases) {
        groupLimits(c.toCentre, c.between, 10.0f);
        newMatch();
        const auto ships = shipsAt({{-250, 0, 0}, {250, 0, 0}, {0, 0, 100}});
        EXPECT_EQ((std::vector<std::vector<int32_t>>{{1, 2, 3}}), place(ships)) << c.name;
    }
}

TEST_F(GroupMovementTest, FarClustersAreSplitAndEachPartIsTestedAgain)
{
    groupLimits(100.0f, 150.0f, 10.0f);
    // A near the origin, B at 5000 and C at 9000: the first cut keeps B with C, the second parts them.
    const auto ships = shipsAt({{0, 0, 0},
                                {5000, 0, 0},
                                {10, 0, 0},
                                {9000, 0, 0},
                                {0, 0, 10},
                                {5010, 0, 0},
                                {9000, 0, 10}});
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{1, 3, 5}, {2, 6}, {4, 7}}), place(ships));
}

TEST_F(GroupMovementTest, ThePassLimitDecidesWhereAShipBetweenTheClustersGoes)
{
    // With one pass the ship at 49 stays with the nearer of the two farthest ships (0); further passes move
    // it to the cluster whose centre it is nearer to.
    const struct {
        float iterations;
        std::vector<std::vector<int32_t>> groups;
    } cases[] = {
        {0.0f, {{1, 2}, {3, 4, 5, 6, 7}}},
        {5.0f, {{1}, {2, 3, 4, 5, 6, 7}}},
    };
    for (const auto& c : cases) {
        groupLimits(40.0f, 0.0f, c.iterations);
        newMatch();
        const auto ships = shipsAt({{0, 0, 0}, {49, 0, 0}, {55, 0, 0}, {56, 0, 0}, {57, 0, 0}, {58, 0, 0}, {100, 0, 0}});
        EXPECT_EQ(c.groups, place(ships)) << c.iterations;
    }
}

TEST_F(GroupMovementTest, ShipsAtOnePointAreOneGroupLoggedOnlyWhenAPassFindsAnEmptySide)
{
    const struct {
        float iterations;
        size_t lines;
    } cases[] = {{0.0f, 0u}, {1.0f, 1u}, {10.0f, 1u}};
    for (const auto& c : cases) {
        groupLimits(0.0f, 0.0f, c.iterations);
        newMatch();
        const size_t before = logCount(kEmptySideLine);
        const auto ships = shipsAt({{7, 0, 7}, {7, 0, 7}, {7, 0, 7}});
        EXPECT_EQ((std::vector<std::vector<int32_t>>{{1, 2, 3}}), place(ships)) << c.iterations;
        EXPECT_EQ(c.lines, logCount(kEmptySideLine) - before) << c.iterations;
    }
}

TEST_F(GroupMovementTest, OneShipAndMissingShipsNeedNoSplitting)
{
    groupLimits(0.0f, 0.0f, 10.0f);
    const auto ships = shipsAt({{7, 0, 7}});
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{1}}), place({nullptr, ships[0], nullptr}));
    EXPECT_EQ(0u, logCount(kEmptySideLine));
    EXPECT_EQ(1u, logCount("GroupMovement::placeShips: left out 2 missing ships"));
    EXPECT_TRUE(place({}).empty());
}

namespace {
// The cut as the plain walk over every pair makes it: the farthest pair, the first in (i, j) order on a tie,
// then the two-means passes. Large orders must come out of placeShips exactly like this.
std::vector<std::vector<int32_t>> pairWalkPlacement(const std::vector<Spaceship*>& ships, float toCentre,
                                                    float between, int passes)
{
    std::vector<std::vector<int32_t>> groups;
    std::vector<std::vector<Spaceship*>> pending{ships};
    while (!pending.empty()) {
        std::vector<Spaceship*> current = std::move(pending.back());
        pending.pop_back();
        Ogre::Vector3 centre = Ogre::Vector3::ZERO;
        for (const Spaceship* ship : current)
            centre += ship->position;
        centre /= static_cast<float>(current.size());
        float radius = 0.0f;
        for (const Spaceship* ship : current)
            radius = std::max(radius, ship->position.squaredDistance(centre));
        float span = -1.0f;
        Ogre::Vector3 a = current.front()->position;
        Ogre::Vector3 b = a;
        for (size_t i = 0; i < current.size(); ++i)
            for (size_t j = i + 1; j < current.size(); ++j) {
                const float d = current[i]->position.squaredDistance(current[j]->position);
                if (d > span) {
                    span = d;
                    a = current[i]->position;
                    b = current[j]->position;
                }
            }
        std::vector<Spaceship*> nearA;
        std::vector<Spaceship*> nearB;
        bool cut = current.size() >= 2 && toCentre * toCentre <= radius && between * between <= span;
        for (int pass = 0; cut;) {
            nearA.clear();
            nearB.clear();
            for (Spaceship* ship : current)
                (ship->position.squaredDistance(b) < ship->position.squaredDistance(a) ? nearB : nearA)
                    .push_back(ship);
            if (++pass > passes || nearA.empty() || nearB.empty())
                break;
            Ogre::Vector3 nextA = Ogre::Vector3::ZERO;
            Ogre::Vector3 nextB = Ogre::Vector3::ZERO;
            for (const Spaceship* ship : nearA)
                nextA += ship->position;
            for (const Spaceship* ship : nearB)
                nextB += ship->position;
            nextA /= static_cast<float>(nearA.size());
            nextB /= static_cast<float>(nearB.size());
            const auto settled = [](const Ogre::Vector3& p, const Ogre::Vector3& q) {
                return std::fabs(p.x - q.x) < 0.000001f && std::fabs(p.y - q.y) < 0.000001f &&
                       std::fabs(p.z - q.z) < 0.000001f;
            };
            if (settled(nextA, a) && settled(nextB, b))
                break;
            a = nextA;
            b = nextB;
        }
        if (!cut || nearA.empty() || nearB.empty()) {
            groups.emplace_back();
            for (const Spaceship* ship : current)
                groups.back().push_back(ship->id);
            continue;
        }
        pending.push_back(std::move(nearB));
        pending.push_back(std::move(nearA));
    }
    return groups;
}
} // namespace

TEST_F(GroupMovementTest, LargeOrdersAreCutWhereThePairWalkCutsThem)
{
    // Layouts with many farthest pairs of equal length (lattices, a ring, ships on one spot), clusters of
    // different sizes and a line: the first farthest pair decides the cut, so any other pick shows.
    std::vector<std::pair<const char*, std::vector<Ogre::Vector3>>> layouts;
    std::vector<Ogre::Vector3> cube;
    for (int i = 0; i < 125; ++i)
        cube.emplace_back(static_cast<float>(i % 5) * 30.0f, static_cast<float>((i / 5) % 5) * 30.0f,
                          static_cast<float>(i / 25) * 30.0f);
    layouts.emplace_back("a 5x5x5 lattice", cube);
    std::vector<Ogre::Vector3> ring;
    for (int i = 0; i < 96; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 96.0f;
        ring.emplace_back(std::round(std::cos(angle) * 400.0f), 0.0f, std::round(std::sin(angle) * 400.0f));
    }
    layouts.emplace_back("a ring of rounded points", ring);
    std::vector<Ogre::Vector3> clusters;
    uint32_t seed = 12345u;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 200; ++i) {
        const float base = static_cast<float>((i * 7) % 5) * 900.0f;
        clusters.emplace_back(base + next() * 120.0f, next() * 40.0f, next() * 120.0f - base * 0.5f);
    }
    layouts.emplace_back("five random clusters", clusters);
    std::vector<Ogre::Vector3> line;
    for (int i = 0; i < 60; ++i)
        line.emplace_back(static_cast<float>((i * 37) % 60) * 25.0f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i)
        line.emplace_back(700.0f, 0.0f, 0.0f);
    layouts.emplace_back("a shuffled line with twenty ships on one spot", line);
    // Four lattices far apart, interleaved in the order: cut over several levels, each part's tree reused.
    std::vector<Ogre::Vector3> lattices;
    for (int i = 0; i < 1200; ++i)
        lattices.emplace_back(static_cast<float>(i % 4) * 2000.0f + static_cast<float>((i / 4) % 10) * 10.0f, 0.0f,
                              static_cast<float>(i / 40) * 10.0f);
    layouts.emplace_back("four interleaved lattices", lattices);
    for (const auto& layout : layouts) {
        groupLimits(60.0f, 90.0f, 10.0f);
        newMatch();
        const auto ships = shipsAt(layout.second);
        EXPECT_EQ(pairWalkPlacement(ships, 60.0f, 90.0f, 10), place(ships)) << layout.first;
    }
}
