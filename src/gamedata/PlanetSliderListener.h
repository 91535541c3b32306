#pragma once
// Receives planet slider changes: the hook sees every one first, then channels 0 to 10 pick the field's
// handler. Every handler does nothing here. Implemented by the economy service, the session players, the
// client, its server proxy and the server; a broadcast always goes on past it.
#include "core/MessageReceiver.h"
#include "gamedata/PlanetSliderChangeMessage.h"

class PlanetSliderListener : public MessageReceiver {
public:
    PlanetSliderListener();
    ~PlanetSliderListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual void onGlobalTaxRate(PlanetSliderChangeMessage& message);        // channel 0
    virtual void onGlobalTradeDuty(PlanetSliderChangeMessage& message);      // channel 1
    virtual void onMilitaryBudget(PlanetSliderChangeMessage& message);       // channel 2
    virtual void onResearchBudget(PlanetSliderChangeMessage& message);       // channel 3
    virtual void onCultureBudget(PlanetSliderChangeMessage& message);        // channel 4
    virtual void onIndustryBudget(PlanetSliderChangeMessage& message);       // channel 5
    virtual void onIndustryBudgetShift(PlanetSliderChangeMessage& message);  // channel 7
    virtual void onResearchBudgetShift(PlanetSliderChangeMessage& message);  // channel 6
    virtual void onCultureBudgetShift(PlanetSliderChangeMessage& message);   // channel 8
    virtual void onMilitaryBudgetShift(PlanetSliderChangeMessage& message);  // channel 9
    virtual void onTaxrateShift(PlanetSliderChangeMessage& message);         // channel 10
    virtual void onSliderChange(PlanetSliderChangeMessage& message);         // every message, first

private:
    void callChannelHandler(PlanetSliderChangeMessage& message);
};
