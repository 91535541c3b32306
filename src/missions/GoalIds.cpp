/*
 * Numbers goal ids from one counter shared by all words: after a reset, "A" gives "A0", then "B"
 * gives "B1".
 */
#include "missions/GoalIds.h"

#include <cstdint>

#include "core/Utilities.h"

namespace {
int32_t goalIdCounter = -1;
}

std::string makeGoalId(const std::string& word)
{
    ++goalIdCounter;
    return word + intToString(goalIdCounter);
}

void resetGoalIdCounter()
{
    goalIdCounter = -1;
}
