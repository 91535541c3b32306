/*
 * Converts sun colours between numbers and names through one list. A name's position is its
 * number, so the list order must match the enum.
 */
#include "gamedata/SunColorType.h"

#include <vector>

#include "core/NameTable.h"
#include "core/XmlExchange.h"

namespace {
const std::vector<std::string>& sunColorNames()
{
    static const std::vector<std::string> names = {"YELLOW", "BLUE", "WHITE", "RED", "ORANGE"};
    return names;
}
} // namespace

std::string sunColorTypeToString(int type)
{
    const std::string name = nameInTable(sunColorNames(), type);
    // The name table's lower-case fallback is turned into the upper-case form used here.
    return name == "unknown" ? "UNKNOWN" : name;
}

int sunColorTypeFromString(const std::string& name) { return valueInTable(sunColorNames(), name); }

void exchangeSunColorType(TiXmlElement* element, int& value, bool write)
{
    std::string name = write ? sunColorTypeToString(value) : std::string();
    xmlExchangeString(element, "sunColorType", name, write, "");
    if (!write)
        value = sunColorTypeFromString(name);
}
