/*
 * Records a faction's identity together with the highest command point capacity reported for it,
 * and exchanges both with XML.
 */
#include "gamedata/FactionLayoutStatistics.h"

#include <tinyxml.h>

#include "core/XmlExchange.h"

FactionLayoutStatistics::FactionLayoutStatistics(int32_t factionID, const std::wstring& name, int32_t race)
    : factionID(factionID), name(name), race(race)
{
}

void FactionLayoutStatistics::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    // Each field is its own default, so a value absent from the XML leaves the current one in
    // place.
    xmlExchangeInt(element, "factionID", factionID, write, factionID);
    xmlExchangeWideString(element, "name", name, write, name);
    xmlExchangeInt(element, "race", race, write, race);
    xmlExchangeInt(element, "maxCommandPoints", maxCommandPoints, write, maxCommandPoints);
}

void FactionLayoutStatistics::raiseMaxCommandPoints(int32_t capacity)
{
    // Only a higher capacity counts: starting below 50, calls with 50, 30 and 80 leave 80.
    if (capacity > maxCommandPoints)
        maxCommandPoints = capacity;
}
