#pragma once
// The colours of a star system's sun (0 YELLOW ... 4 ORANGE) with their names in files and the XML helper
// that exchanges the child "sunColorType" by name. Stateless.
#include <string>

class TiXmlElement;

enum SunColorType {
    SUNCOLOR_UNKNOWN = -1,
    SUNCOLOR_YELLOW = 0,
    SUNCOLOR_BLUE = 1,
    SUNCOLOR_WHITE = 2,
    SUNCOLOR_RED = 3,
    SUNCOLOR_ORANGE = 4
};

// Any value outside the table writes "UNKNOWN".
std::string sunColorTypeToString(int type);
// -1 for any text outside the table, the empty text included.
int sunColorTypeFromString(const std::string& name);
// The child "sunColorType"; a missing child reads -1.
void exchangeSunColorType(TiXmlElement* element, int& value, bool write);
