#pragma once
// A faction's passive bonuses: the fixed totals from its ancestry (skill points, special abilities) and its
// race bonus, taken once when the holder is built, plus the best unlocked generation of every bonus group,
// looked up at each request. Owned by its faction.
#include <cstdint>

#include "gamedata/PassiveBonus.h"

class Faction;

class PassiveBonusHolder {
public:
    // No faction: no fixed totals and no technologies, so every lookup gives 0.
    PassiveBonusHolder() = default;
    // The faction's definition (ancestry and race) must be complete.
    explicit PassiveBonusHolder(Faction* faction);
    virtual ~PassiveBonusHolder() = default;
    PassiveBonusHolder(const PassiveBonusHolder&) = delete;
    PassiveBonusHolder& operator=(const PassiveBonusHolder&) = delete;

    virtual float getBonus(int bonusType) const;

    // The registry record of the race's bonus ("Humans/RaceBonus", ...); empty for other races.
    static const char* raceBonusId(int race);

    Faction* faction = nullptr;
    PassiveBonus totals;

private:
    void computeTotals();
    float bestGenerationValue(int bonusType) const;
};
