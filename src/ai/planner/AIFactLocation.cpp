/*
 * Compares locations with a small tolerance on the coordinates and writes them as text.
 */
#include "ai/planner/AIFactLocation.h"

#include <cmath>
#include <sstream>

#include "gamedata/SpaceUnitType.h"

namespace {
// An absolute tolerance: from 16 upwards neighbouring floats lie farther apart than this, so only
// equal values pass.
const float kTolerance = 0.000001f;

bool near(float a, float b) { return std::fabs(a - b) < kTolerance; }
} // namespace

bool AIFactLocation::operator==(const AIFactLocation& other) const
{
    return id == other.id && near(x, other.x) && near(y, other.y) && near(z, other.z);
}

std::string AIFactLocation::describe() const
{
    std::ostringstream text;
    text << locationTypeToString(type) << ' ';
    if (id != -1)
        text << id << ' ';
    text << '(' << x << ',' << y << ',' << z << ')';
    return text.str();
}
