#pragma once
// A special ability an ancestry can take: its texts, its icon and the passive-bonus modifiers it grants.
// Owned by the "SpecialAbilities" registry category; ancestries name abilities by id.
#include <cstdint>
#include <string>
#include <unordered_map>

class SpecialAbility {
public:
    using BonusMap = std::unordered_map<int32_t, float>;

    SpecialAbility(const std::string& id, const std::string& name, const std::string& description,
                   const std::string& iconId)
        : id(id), name(name), description(description), iconId(iconId)
    {
    }
    virtual ~SpecialAbility() = default;
    SpecialAbility(const SpecialAbility&) = delete;
    SpecialAbility& operator=(const SpecialAbility&) = delete;

    std::string id;
    std::string name;
    std::string description;
    std::string iconId;
    BonusMap bonuses;
};

// Reads the ability file (any child of "specialabilities" is one ability) into "SpecialAbilities". An
// element missing one of "id", "name", "description" and "iconId" is skipped; an unknown modifier name
// lands on kind 0. False, reporting nothing, when the file cannot be loaded.
bool loadSpecialAbilities(const std::string& path = "data\\races\\SpecialAbilities.xml");
