/*
 * Turns one slider message into two virtual calls: first the general hook, then the handler chosen
 * by channel. Messages of other types are ignored. Both calls receive the same object by
 * reference, and handleMessage returns false in either case.
 */
#include "gamedata/PlanetSliderListener.h"

PlanetSliderListener::PlanetSliderListener() = default;

PlanetSliderListener::~PlanetSliderListener() = default;

bool PlanetSliderListener::handleMessage(GameMessage& message)
{
    auto* slider = dynamic_cast<PlanetSliderChangeMessage*>(&message);
    if (!slider)
        return false;
    // The hook runs before the channel is read, so a change it makes to the message, even to its
    // channel, reaches the handler below.
    onSliderChange(*slider);
    callChannelHandler(*slider);
    return false;
}

void PlanetSliderListener::callChannelHandler(PlanetSliderChangeMessage& message)
{
    // The case numbers are the contract with the senders. Channel 6 is research and 7 industry,
    // the reverse of the order in which the two handlers are declared. A channel outside 0 to 10,
    // such as -1, reaches only the hook.
    switch (message.channel) {
    case 0: onGlobalTaxRate(message); break;
    case 1: onGlobalTradeDuty(message); break;
    case 2: onMilitaryBudget(message); break;
    case 3: onResearchBudget(message); break;
    case 4: onCultureBudget(message); break;
    case 5: onIndustryBudget(message); break;
    case 6: onResearchBudgetShift(message); break;
    case 7: onIndustryBudgetShift(message); break;
    case 8: onCultureBudgetShift(message); break;
    case 9: onMilitaryBudgetShift(message); break;
    case 10: onTaxrateShift(message); break;
    default: break;
    }
}

// The empty bodies let a listener override just the channels it cares about.
void PlanetSliderListener::onGlobalTaxRate(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onGlobalTradeDuty(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onMilitaryBudget(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onResearchBudget(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onCultureBudget(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onIndustryBudget(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onIndustryBudgetShift(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onResearchBudgetShift(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onCultureBudgetShift(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onMilitaryBudgetShift(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onTaxrateShift(PlanetSliderChangeMessage&) {}
void PlanetSliderListener::onSliderChange(PlanetSliderChangeMessage&) {}
