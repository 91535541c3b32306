// Dividing the ships of one order into compact groups: compact orders stay whole, far clusters are split
// and each part is tested again, the pass limit decides where a ship in between goes, and a group that
// cannot be divided stays one group (logged once only when a pass found an empty side).
#include "MoveWorld.h"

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
