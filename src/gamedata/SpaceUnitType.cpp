/*
 * Translates kinds and places between enum values and file names by position in two tables. The
 * XML helpers build on these lookups and tell an absent name from an unrecognised one.
 */
#include "gamedata/SpaceUnitType.h"

#include "core/XmlExchange.h"

namespace {

// Null: the kind has no name.
const char* const UNIT_TYPE_NAMES[] = {nullptr,     nullptr,    "spaceship",    "planet",         "structure",
                                       "stargate",  "starsystem", "rocket",     "shipwreck",      "camera_dummy",
                                       "asteroid",  "asteroid_field", "deepspacestructure", "nebular"};
// The index is the LocationType value, so the order must follow that enum; a name moved here would
// change the meaning of existing files.
const char* const LOCATION_NAMES[] = {"starsystem", "starlane",     "wormhole", "spacedock",
                                      "galaxymap",  "shipdesigner", "shipyard"};

// The array size N is deduced, so the range check follows each table as it grows.
template <size_t N>
std::string nameOf(const char* const (&names)[N], int value)
{
    if (value < 0 || value >= static_cast<int>(N) || !names[value])
        return "unknown";
    return names[value];
}

template <size_t N>
int valueOf(const char* const (&names)[N], const std::string& name)
{
    for (size_t i = 0; i < N; ++i) {
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined.
        if (names[i] && name == names[i])
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

std::string spaceUnitTypeToString(int type) { return nameOf(UNIT_TYPE_NAMES, type); }
int spaceUnitTypeFromString(const std::string& name) { return valueOf(UNIT_TYPE_NAMES, name); }
std::string locationTypeToString(int type) { return nameOf(LOCATION_NAMES, type); }
int locationTypeFromString(const std::string& name) { return valueOf(LOCATION_NAMES, name); }

void exchangeSpaceUnitType(TiXmlElement* element, int& value, bool write, int defaultValue)
{
    std::string name = write ? spaceUnitTypeToString(value) : std::string();
    xmlExchangeString(element, "unitType", name, write, "");
    // The default covers only an absent or empty name. "rocket" gives 7, while "unknown" or a
    // misspelt name gives -1.
    if (!write)
        value = name.empty() ? defaultValue : spaceUnitTypeFromString(name);
}

void exchangeLocationType(TiXmlElement* element, int& value, bool write)
{
    std::string name = write ? locationTypeToString(value) : std::string();
    xmlExchangeString(element, "locationType", name, write, "");
    // An unrecognised name still overwrites the value, with -1.
    if (!write && !name.empty())
        value = locationTypeFromString(name);
}
