#pragma once
// One technology of the research tree: its level, cost and links to the technologies it requires and
// leads to. Owned by the technology registries; factions and other technologies only refer to it.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Faction;

class Technology {
public:
    Technology(const std::string& id, int32_t numberId);

    // Links both ways, each side only once.
    static void linkRequirement(Technology* technology, Technology* required);
    // A junction needs any one requirement (none: false); any other technology needs all of them.
    bool isAvailable(const Faction& faction) const;
    // The junctions that follow this one: granted together with it.
    std::set<Technology*> diamondFollowers() const;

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
};
