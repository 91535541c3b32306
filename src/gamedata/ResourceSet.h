#pragma once
// An amount per resource type (stocks, costs, upkeep, incomes), iterated in ascending type order, with its
// XML, all-types XML, network and binary cache forms. A value type; whoever holds it owns it.
#include <cstdio>
#include <map>

#include "gamedata/ResourceType.h"

class BitStream;
class TiXmlElement;

class ResourceSet {
public:
    using Table = std::map<int, float>;

    // More entries than this in a stream or cache are refused: there are only a dozen types.
    static constexpr int MAX_ENTRIES = 64;

    // 0 when absent; never inserts.
    float get(ResourceType type) const;
    // Inserts when absent, else adds (a negative amount subtracts).
    void add(ResourceType type, float amount);
    // Assigns, inserting when absent.
    void set(ResourceType type, float amount);
    bool has(ResourceType type) const { return amounts.count(type) != 0; }
    // Types 5 and above are never limited by a stock; 0..4 need the type present with at least the amount.
    bool hasAmount(ResourceType type, float amount) const;
    // Every entry of costs passes hasAmount on this stock; an empty cost set is covered.
    bool covers(const ResourceSet& costs) const;

    void clear() { amounts.clear(); }
    bool empty() const { return amounts.empty(); }
    size_t size() const { return amounts.size(); }
    const Table& entries() const { return amounts; }

    // One child per entry named by its type; a read assigns every child with an accepted name and clears
    // nothing, so the element may carry other fields.
    static void exchange(TiXmlElement* element, ResourceSet& set, bool writing);
    // One child for each type 0..11 but 5; afterwards the set holds all eleven.
    static void exchangeAllTypes(TiXmlElement* element, ResourceSet& set, bool writing);

    void writeToBitStream(BitStream& stream) const;
    // Clears, then reads; false (logged) on a short stream or a refused count, with the set left empty.
    bool readFromBitStream(BitStream& stream);
    // Count, then type and amount pairs, four little-endian bytes each.
    bool writeBinary(std::FILE* file) const;
    // Assigns each pair read without clearing; false (logged) on a short file or a refused count.
    bool readBinary(std::FILE* file);

    bool operator==(const ResourceSet& other) const { return amounts == other.amounts; }
    bool operator!=(const ResourceSet& other) const { return !(*this == other); }

private:
    Table amounts;
};
