/*
 * Converts planet enumerations to and from text and checks ranges, mapping unknown input to a
 * fallback instead of failing.
 */
#include "gamedata/PlanetTypes.h"

std::string planetConsistencyToString(int32_t consistency)
{
    switch (consistency) {
    case PLANET_SOLID:
        return "SOLID";
    case PLANET_GAS:
        return "GAS";
    default:
        return "UNKNOWN";
    }
}

int32_t planetConsistencyFromString(const std::string& text)
{
    // The comparison is exact, so "solid" in lower case gives -1.
    if (text == "SOLID")
        return PLANET_SOLID;
    if (text == "GAS")
        return PLANET_GAS;
    return PLANET_UNKNOWN;
}

std::string planetFocusToString(int32_t focus)
{
    // The order must follow PlanetFocus, since the value is the index: 2 gives "industrial". The
    // range check below keeps other values out of the array.
    static const char* const names[] = {"auto", "mixed", "industrial", "research", "culture"};
    if (focus < FOCUS_AUTO || focus > FOCUS_CULTURE)
        return "unknown";
    return names[focus];
}

bool isPlanetCharacteristic(int32_t value)
{
    return value >= TOXIC_ATMOSPHERE && value <= PLANET_CHARACTERISTIC_LAST;
}
