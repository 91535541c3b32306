#pragma once
// A faction's passive-bonus totals. For now it knows no bonuses: every lookup gives 0.
// Owned by its faction.
class PassiveBonusHolder {
public:
    virtual ~PassiveBonusHolder() = default;
    virtual float getBonus(int bonusType) const;
};
