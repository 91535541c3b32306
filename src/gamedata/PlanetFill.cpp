// The editor's filling of a planet with components (the rest of Planet is in Planet.cpp).
#include "gamedata/Planet.h"

#include "gamedata/Faction.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"

namespace {

// The technology tree of a faction's race: xor 0, arthrox 1, every other race 2.
int32_t techTreeOf(int race)
{
    if (race == 1)
        return 0;
    if (race == 2)
        return 1;
    return 2;
}

} // namespace

// The faction is dereferenced without a check, so the caller must pass one; fillWithComponents
// tests it before its loop.
bool Planet::placeComponent(const Faction* faction, int32_t category, PlanetBuildingEvent* slot,
                            int32_t lowestLevel, int32_t highestLevel)
{
    // A null slot is accepted, so the result of a slot search can be handed over directly.
    if (!slot)
        return false;
    PlanetComponentDefinition* definition =
        pickRandomPlanetComponent(category, highestLevel, techTreeOf(faction->race), lowestLevel);
    if (!definition)
        return false;
    slot->link(-1, definition->createOrder(id, slot->id));
    return true;
}

void Planet::fillWithComponents(const Faction* faction, int32_t focus, float fraction, int32_t lowestLevel,
                                int32_t highestLevel)
{
    // The fraction refers to all slots, not to the free ones, and is rounded down: 0.5 of 9 slots
    // gives 4 passes.
    const int32_t count = truncateTo<int32_t>(fraction * static_cast<float>(slots.size()));
    if (!faction || count <= 0)
        return;
    // The result of placeComponent is dropped, so a pass that finds no slot or no fitting
    // component is used up and not repeated.
    auto place = [&](int32_t category, PlanetBuildingEvent* slot) {
        placeComponent(faction, category, slot, lowestLevel, highestLevel);
    };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t step = i % 4;
        switch (focus) {
        case FOCUS_AUTO:
            // Industrial slots are used up first, then research, then social ones, so a small
            // fraction may give industry only. When none of the three is free, a culture component
            // goes wherever the search still finds room.
            if (PlanetBuildingEvent* slot = findFreeSlot(SLOT_INDUSTRIAL))
                place(COMPONENT_CLASS_INDUSTRIAL, slot);
            else if (PlanetBuildingEvent* research = findFreeSlot(SLOT_RESEARCH))
                place(COMPONENT_CLASS_RESEARCH, research);
            else if (PlanetBuildingEvent* social = findFreeSlot(SLOT_SOCIAL))
                place(COMPONENT_CLASS_CULTURE, social);
            else
                place(COMPONENT_CLASS_CULTURE, findFreeSlotPreferring(SLOT_SOCIAL));
            break;
        case FOCUS_MIXED: {
            static const int32_t categories[] = {COMPONENT_CLASS_CULTURE, COMPONENT_CLASS_INDUSTRIAL,
                                                 COMPONENT_CLASS_RESEARCH, COMPONENT_CLASS_DEFENSE};
            // Runs parallel to categories: step 2, for example, puts a research component on a
            // research slot if possible. Keep both tables in the same order.
            static const int32_t preferred[] = {SLOT_SOCIAL, SLOT_INDUSTRIAL, SLOT_RESEARCH, SLOT_SURFACE};
            place(categories[step], findFreeSlotPreferring(preferred[step]));
            break;
        }
        case FOCUS_INDUSTRIAL:
        case FOCUS_RESEARCH: {
            const bool industrial = focus == FOCUS_INDUSTRIAL;
            if (step < 3)
                place(industrial ? COMPONENT_CLASS_INDUSTRIAL : COMPONENT_CLASS_RESEARCH,
                      findFreeSlotPreferring(industrial ? SLOT_INDUSTRIAL : SLOT_RESEARCH));
            // Culture is placed on every pass, so four passes try three components of the focus
            // and four of culture.
            place(COMPONENT_CLASS_CULTURE, findFreeSlotPreferring(SLOT_SOCIAL));
            break;
        }
        case FOCUS_CULTURE:
            place(COMPONENT_CLASS_CULTURE, findFreeSlotPreferring(SLOT_SOCIAL));
            break;
        default:
            // An unknown focus ends the whole filling on the first pass, with nothing placed.
            return;
        }
    }
}
