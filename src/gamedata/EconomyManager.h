#pragma once
// The server's economy manager: applies the players' slider changes to their economies and planets,
// charges and refunds construction orders and books the economy step of the round end. One instance,
// created on first use; it refers to the server's game data, which it does not own.
#include <cstdint>

#include "core/EventSource.h"
#include "core/LazySingleton.h"
#include "gamedata/PlanetSliderListener.h"

class Economy;
class Faction;
class GameData;
class PlanetDynamics;
class ResourceSet;

class EconomyManager : public PlanetSliderListener, public EventSource, public LazySingleton<EconomyManager> {
public:
    // The screens' ranges: settings are shares, planet shifts move a budget by at most a fifth.
    static constexpr float MAX_PLANET_SHIFT = 0.20f;
    // Command points granted on top while a mission runs.
    static const int32_t MISSION_COMMAND_POINTS = 150;

    EconomyManager() = default;
    ~EconomyManager() override = default;

    void setGameData(GameData* data) { gameData = data; }
    GameData* getGameData() const { return gameData; }

    // Subtracts the amounts (only the types the stock holds) and records the payment. False, changing
    // nothing, when the faction or its economy is unknown.
    bool payConstructionCosts(int32_t factionId, const ResourceSet& amounts);
    // Adds the amounts back (only the types the stock holds); false as above.
    bool refundConstructionCosts(int32_t factionId, const ResourceSet& amounts);

    // Money, command points, pool ratio and statistics of every faction, in ascending faction id.
    void endRoundEconomy();
    static void endRoundEconomy(Faction& faction);

    // Slider messages come from clients: an unknown faction, a planet the faction does not own or a value
    // outside the screens' range is dropped with one log line.
    void onGlobalTaxRate(PlanetSliderChangeMessage& message) override;
    void onGlobalTradeDuty(PlanetSliderChangeMessage& message) override;
    void onMilitaryBudget(PlanetSliderChangeMessage& message) override;
    void onResearchBudget(PlanetSliderChangeMessage& message) override;
    void onCultureBudget(PlanetSliderChangeMessage& message) override;
    void onIndustryBudget(PlanetSliderChangeMessage& message) override;
    void onResearchBudgetShift(PlanetSliderChangeMessage& message) override;
    void onIndustryBudgetShift(PlanetSliderChangeMessage& message) override;
    void onCultureBudgetShift(PlanetSliderChangeMessage& message) override;
    void onMilitaryBudgetShift(PlanetSliderChangeMessage& message) override;
    void onTaxrateShift(PlanetSliderChangeMessage& message) override;

    // Whether the last slider change delivered since clearSliderOutcome was written; the server echoes only
    // a change the economy holds, so no client shows a value the server refused.
    void clearSliderOutcome() { sliderApplied = false; }
    bool sliderChangeApplied() const { return sliderApplied; }

private:
    Economy* findEconomy(int32_t factionId, const char* what) const;
    void setEconomyValue(const PlanetSliderChangeMessage& message, float Economy::*field);
    void setPlanetShift(const PlanetSliderChangeMessage& message, float PlanetDynamics::*field);
    static void refuseSlider(const PlanetSliderChangeMessage& message, const char* reason);

    GameData* gameData = nullptr;
    bool sliderApplied = false;
};
