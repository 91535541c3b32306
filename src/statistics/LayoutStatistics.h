#pragma once
// A faction's statistics for the whole match, which also remembers every ship layout the faction has built.
// Owned by its faction and saved with it.
#include <cstdint>
#include <set>

#include "statistics/FactionStatistics.h"

class LayoutStatistics : public FactionStatistics {
public:
    LayoutStatistics(int32_t factionID, const std::wstring& factionName, int32_t racetype);

    // The most layout ids one message may carry.
    static constexpr size_t MAX_STREAM_LAYOUTS = 65536;

    // The base forms, then the built layouts ("constructedLayouts" in the file, a flagged block on the
    // stream); reading only adds layouts.

    void writeStream(BitStream& stream) const override;
    bool readStream(BitStream& stream) override;
    void exchange(TiXmlElement* element, bool write) override;

    bool containsLayout(int32_t layoutId) const { return constructedLayouts.count(layoutId) != 0; }
    void addLayout(int32_t layoutId) { constructedLayouts.insert(layoutId); }

    std::set<int32_t> constructedLayouts;
};
