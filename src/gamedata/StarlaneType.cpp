/*
 * Converts starlane kinds to and from their names in files.
 */
#include "gamedata/StarlaneType.h"

#include "core/XmlExchange.h"

std::string starlaneTypeToString(int type)
{
    switch (type) {
    case STARLANE_STARLANE:
        return "STARLANE";
    case STARLANE_WORMHOLE:
        return "WORMHOLE";
    default:
        return "UNKNOWN";
    }
}

int starlaneTypeFromString(const std::string& name)
{
    if (name == "STARLANE")
        return STARLANE_STARLANE;
    if (name == "WORMHOLE")
        return STARLANE_WORMHOLE;
    return STARLANE_UNKNOWN;
}

void exchangeStarlaneType(TiXmlElement* element, int& value, bool write)
{
    // A kind outside the two known ones is written as "UNKNOWN", which reads back as -1.
    std::string name = write ? starlaneTypeToString(value) : std::string();
    xmlExchangeString(element, "starlaneType", name, write, "");
    // Assigned just on reading; a write leaves the caller's value untouched.
    if (!write)
        value = starlaneTypeFromString(name);
}
