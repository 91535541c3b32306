#pragma once
// The statistics record of one faction in a match, reduced to its identity (faction id, name, race) until
// the counts land. Owned by the statistics manager.
#include <cstdint>
#include <string>

class FactionStatistics {
public:
    FactionStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype)
        : factionID(factionID), factionName(factionName), racetype(racetype)
    {
    }
    virtual ~FactionStatistics() = default;

    int32_t factionID;
    std::wstring factionName;
    int32_t racetype;
    int32_t galaxySize = -1;
};
