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

    // Sums over the faction's planets of their figures under this economy; 0 without a faction.
    int32_t getIncome() const;
    int32_t getIndustryExpenses() const;
    int32_t getResearchExpenses() const;
    int32_t getCultureExpenses() const;
    int32_t getMilitaryExpenses() const;
    int32_t getUpkeepExpenses() const;
    // Per planet "planetBaseCommandPoints" (truncated) plus the planet's own output.
    int32_t getCommandPointCapacity() const;
    // What the faction's planets yield of a raw material (ore, boronium, choxid) a round.
    int32_t getRawMaterialOutput(ResourceType type) const;
    // The race2 costs of the layouts queued on the faction's planets, each truncated.
    int32_t getQueuedShipCommandPoints() const;
    // The race2 costs of the faction's spaceships.
    int32_t getShipCommandPoints() const;
    // The faction's research per round over the star systems holding its planets.
    virtual int32_t getResearchPointsPerRound() const;
    // Pool input over pool usage of the planets, at most 1; usage 0 gives 1 with input, else 0.
    float computeProductionPoolRatio() const;
    // productionPoolRatio times the amount, truncated toward zero.
    int32_t scaleByPoolRatio(uint32_t amount) const;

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
    template <class Figure>
    int32_t sumPlanets(Figure figure) const;
};
