#pragma once
// Who sees what at a round end's visibility pass, over a list of units in id order: a faction sees its own and
// its allies' units wherever they are (given another unit of its own), and any unit that shares a star system
// with one of its units; with, per (viewing faction, seen unit), the unit of that faction that sees it. Made
// once a pass by the server, from the units by star system rather than pair by pair.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class GameData;
class SpaceUnit;

class SightTable {
public:
    SightTable(const GameData& match, const std::vector<SpaceUnit*>& units);

    // Whether the faction of unit a sees unit b (indices into the list).
    bool sees(size_t a, size_t b) const;
    // The list indices the faction sees, ascending (so in unit id order).
    std::vector<size_t> seenBy(int32_t factionId) const;
    // (viewing faction, seen unit) -> the viewing faction's unit that sees it. Recorded, as by a walk over
    // every pair in list order, for the first unit (lowest id) of each faction in a star system: it is seen by
    // the last unit (highest id) there of each faction it is not allied with.
    const std::map<std::pair<int32_t, int32_t>, int32_t>& getObservers() const { return observers; }
    int32_t observerOf(int32_t factionId, int32_t unitId) const;

private:
    static constexpr int NO_SLOT = -1;

    bool isFriendly(int slot, int unitSlot) const;
    void compute();

    const std::vector<SpaceUnit*>& units;
    // Every faction of the match, and -1 first; a unit of another faction id has no slot.
    std::vector<int32_t> factionIds;
    std::vector<bool> observes;
    std::vector<bool> friendly;
    std::vector<int> unitSlots;
    std::vector<std::vector<char>> visible;
    std::map<std::pair<int32_t, int32_t>, int32_t> observers;
};
