#pragma once
// A faction's own statistics record, saved with the faction as its "statistics" element: who it belongs to
// (faction id, name, race) and the largest command-point capacity the faction has reached. Owned by the
// faction.
#include <cstdint>
#include <string>

class TiXmlElement;

class FactionLayoutStatistics {
public:
    FactionLayoutStatistics(int32_t factionID, const std::wstring& name, int32_t race);

    // Children "factionID", "name", "race" and "maxCommandPoints"; a missing child keeps the value.
    void exchange(TiXmlElement* element, bool write);
    // Keeps the larger of the two.
    void raiseMaxCommandPoints(int32_t capacity);

    int32_t factionID;
    std::wstring name;
    int32_t race;
    int32_t maxCommandPoints = 0;
};
