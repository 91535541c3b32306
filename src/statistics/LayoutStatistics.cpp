#include "statistics/LayoutStatistics.h"

#include "core/XmlExchange.h"

LayoutStatistics::LayoutStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype)
    : FactionStatistics(factionID, factionName, racetype)
{
}

// The layout set joins the transfer forms when the full forms do; until then the base's identity is all.
void LayoutStatistics::writeStream(BitStream& stream) const { FactionStatistics::writeStream(stream); }

bool LayoutStatistics::readStream(BitStream& stream) { return FactionStatistics::readStream(stream); }

void LayoutStatistics::exchange(TiXmlElement* element, bool write)
{
    FactionStatistics::exchange(element, write);
    if (!element)
        return;
    // Savegames already carry the faction's largest command-point capacity under this key.
    int officers = maxOfficers;
    xmlExchangeInt(element, "maxCommandPoints", officers, write, officers);
    maxOfficers = officers;
}
