/*
 * Moves a marker to or from one XML element, as the flag directs; a null element changes nothing.
 */
#include "gamedata/Marker.h"

#include "core/XmlExchange.h"

void Marker::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeWideString(element, "alias", alias, write, L"");
    // Loading without this child gives 0, not the -1 of a new marker.
    xmlExchangeInt(element, "starsystemID", starsystemID, write, 0);
    xmlExchangeFloatAttribute(element, "x", x, write, 0.0f);
    xmlExchangeFloatAttribute(element, "y", y, write, 0.0f);
    xmlExchangeFloatAttribute(element, "z", z, write, 0.0f);
}
