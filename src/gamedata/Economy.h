#pragma once
// A faction's treasury and the six slider settings (tax rate, trade duty, four budgets). Each faction
// owns two: the current one and the copy taken at the start of the round.
#include <cstdint>

#include "gamedata/ResourceSet.h"

class BitStream;
class Faction;
class GameSettings;
class TiXmlElement;

class Economy {
public:
    // An economy without a faction keeps an empty stock and all settings at 0.
    Economy(Faction* faction, const GameSettings* settings);
    Economy(const Economy& other);
    virtual ~Economy() = default;
    Economy& operator=(const Economy& other) { return assign(other); }
    // Copies the stock, the faction and the six settings (not the pool ratio).
    Economy& assign(const Economy& other);

    // Stock from the treasury level of the settings (race1 and race2 only with settings), then the settings.
    void readDefaults(const GameSettings* settings);
    // The global start value of a resource type for the settings' treasury level; 0 when there is none.
    static float startingAmount(ResourceType type, const GameSettings* settings);

    void exchange(TiXmlElement* element, bool writing);
    void writeToBitStream(BitStream& stream) const;
    bool readFromBitStream(BitStream& stream);

    // Only the types the stock holds change; the stock may go negative.
    void subtractResources(const ResourceSet& amounts);
    void addResources(const ResourceSet& amounts);
    void payChoxid(float amount);

    // The faction's research per round from its star systems; 0 until star systems report research.
    virtual int32_t getResearchPointsPerRound() const;

    ResourceSet resources;
    Faction* faction;
    float militaryBudget = 0.0f;
    float researchBudget = 0.0f;
    float industryBudget = 0.0f;
    float cultureBudget = 0.0f;
    float globalTaxRate = 0.0f;
    float globalTradeDuty = 0.0f;
    float productionPoolRatio = 0.0f;

private:
    void readSettings();
    void changeHeld(const ResourceSet& amounts, float sign);
};
