#pragma once
// One passive bonus record of the bonus file: modifiers by bonus kind that a faction gains for good once it
// owns the technology that unlocks it, and its place (group, generation) among the records of one line of
// research. Owned by the "PassiveBonuses" registry category; groups and technologies only refer to it.
#include <cstdint>
#include <string>
#include <unordered_map>

class Technology;

class PassiveBonus {
public:
    using BonusMap = std::unordered_map<int32_t, float>;

    PassiveBonus() = default;
    explicit PassiveBonus(const std::string& id) : id(id) {}
    PassiveBonus(const std::string& id, const std::string& name, const std::string& groupid, int32_t generation)
        : id(id), name(name), groupid(groupid), generation(generation)
    {
    }
    virtual ~PassiveBonus() = default;
    PassiveBonus(const PassiveBonus&) = delete;
    PassiveBonus& operator=(const PassiveBonus&) = delete;

    // 0 when the record has no value for the kind.
    float getValue(int32_t kind) const
    {
        const auto found = bonuses.find(kind);
        return found == bonuses.end() ? 0.0f : found->second;
    }

    // Not owned; null until the technology loader links it.
    Technology* technology = nullptr;
    std::string id;
    std::string name;
    std::string groupid;
    int32_t generation = -1;
    BonusMap bonuses;
};
