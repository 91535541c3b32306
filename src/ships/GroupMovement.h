#pragma once
// Splits the ships of one move order into compact groups, so that ships spread far apart are planned as
// separate formations: a group wider than the "groupmovement" limits is cut in two around its two farthest
// ships, and each part is tested again. Stateless; the ships belong to the match.
#include <cstdint>
#include <vector>

class Spaceship;

class GroupMovement {
public:
    using Group = std::vector<Spaceship*>;

    // "maxIterations" values above this come only from a broken settings file.
    static constexpr int32_t MAX_ITERATIONS = 10000;

    // Appends to groups lists that together hold every ship of the input exactly once, in input order
    // within each list. Ships are one group when "maxDistanceToCenter" reaches beyond the farthest ship from
    // their centre or "maxDistanceBetweenShips" beyond the farthest pair; a group that cannot be divided
    // (one ship, or all at one point) stays one group. Null entries are left out (logged).
    static void placeShips(const std::vector<Spaceship*>& ships, std::vector<Group>& groups);

private:
    struct Limits {
        float maxToCentreSquared;
        float maxBetweenSquared;
        int32_t maxIterations;
    };
    static Limits readLimits();
    // The working memory of one placement's splits.
    struct SplitBuffers;
    // Either the group is compact (false) or it is divided into first and second, both non-empty.
    static bool split(const Group& ships, const Limits& limits, SplitBuffers& buffers, Group& first, Group& second);
};
