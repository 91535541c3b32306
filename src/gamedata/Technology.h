#pragma once
// One technology of the research tree: its level, cost, core, the technologies it requires and leads to,
// and the components, hulls and passive bonuses it unlocks. Owned by the technology registries
// ("Technologies", "TechnologiesNumberId"); factions, other technologies and unlocked records only refer to it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ComponentDefinition;
class Faction;
class PassiveBonus;
class PlanetComponentDefinition;
class ShipHull;
class TechCacheReader;
class TechCacheWriter;

class Technology {
public:
    // What a cache record names by id; the cache resolves the ids once the whole file has been read.
    struct CacheReferences {
        std::vector<std::pair<int32_t, std::string>> components; // kind, id
        std::vector<std::string> hulls;
        std::vector<std::string> passiveBonuses;
    };
    // Hull records live with the ships; the cache tells the record how to name one.
    using HullIdOf = std::function<std::string(const ShipHull*)>;

    // The fewest bytes of a cache record: six empty strings, four integers, the flag and three zero counts;
    // a link record: the number id and a zero count.
    static constexpr size_t MIN_RECORD_BYTES = 6 * 4 + 4 * 4 + 1 + 3 * 4;
    static constexpr size_t MIN_LINK_RECORD_BYTES = 8;

    Technology(const std::string& id, int32_t numberId);

    // Links both ways, each side only once.
    static void linkRequirement(Technology* technology, Technology* required);
    // A junction needs any one requirement (none: false); any other technology needs all of them.
    bool isAvailable(const Faction& faction) const;
    // The junctions that follow this one: granted together with it.
    std::set<Technology*> diamondFollowers() const;
    // The entries of components that are planet components.
    std::vector<PlanetComponentDefinition*> planetComponents() const;

    void addComponent(ComponentDefinition* component);
    void addHull(ShipHull* hull);
    void addPassiveBonus(PassiveBonus* bonus);

    // One technology record of the cache. False when a text is too long for the reader.
    bool writeBinary(TechCacheWriter& out, const HullIdOf& hullId) const;
    // One link record: the number id and the ids of the required technologies.
    bool writeLinksBinary(TechCacheWriter& out) const;
    // Reads one technology record into this technology and the ids it names into references; false on a
    // short or malformed record (this technology is then only partly filled and must be dropped).
    bool readBinary(TechCacheReader& in, CacheReferences& references);
    static bool readLinksBinary(TechCacheReader& in, int32_t& numberId, std::vector<std::string>& requiredIds);

    std::string id;
    int32_t numberId;
    int32_t researchPoints = -1;
    uint8_t diamond = 0;
    int32_t techCore = -1;
    std::string coreType;
    int32_t level = 100;
    std::string name;
    std::string iconTextureId;
    std::string description;
    std::string techClass;
    std::vector<Technology*> requiredTechnologies;
    std::vector<Technology*> followTechnologies;
    std::vector<ComponentDefinition*> components;
    std::vector<ShipHull*> hulls;
    std::vector<PassiveBonus*> passiveBonuses;
};

// The process-wide number id counter (-1 at start): the next free number id, or -1 (logged) once every
// 32-bit id has been handed out.
int32_t nextTechnologyNumberId();
// Raises the counter to n when it is below n.
void raiseTechnologyNumberId(int32_t n);
int32_t currentTechnologyNumberId();
// Back to -1; for a fresh load in tests.
void resetTechnologyNumberId();
