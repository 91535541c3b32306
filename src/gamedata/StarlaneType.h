#pragma once
// The kinds of starlane (0 STARLANE, 1 WORMHOLE) with their names in files and the XML helper that exchanges
// the child "starlaneType" by name. Stateless.
#include <string>

class TiXmlElement;

enum StarlaneType {
    STARLANE_UNKNOWN = -1,
    STARLANE_STARLANE = 0,
    STARLANE_WORMHOLE = 1
};

// "STARLANE", "WORMHOLE"; any other value "UNKNOWN".
std::string starlaneTypeToString(int type);
// -1 for any text but "STARLANE" and "WORMHOLE" (exact case), the empty text included.
int starlaneTypeFromString(const std::string& name);
// The child "starlaneType"; a missing child reads -1.
void exchangeStarlaneType(TiXmlElement* element, int& value, bool write);
