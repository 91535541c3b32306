#pragma once
// One passive bonus record: a value a faction gains for good once it owns the technology that unlocks it.
// Owned by the "PassiveBonuses" registry category. So far its id and the technology link.
#include <string>

class Technology;

class PassiveBonus {
public:
    explicit PassiveBonus(const std::string& id) : id(id) {}
    virtual ~PassiveBonus() = default;
    PassiveBonus(const PassiveBonus&) = delete;
    PassiveBonus& operator=(const PassiveBonus&) = delete;

    std::string id;
    // Not owned; null until the technology loader links it.
    Technology* technology = nullptr;
};
