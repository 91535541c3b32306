// The economy module's construction questions: component choice, slots, costs, structures and shipyards.
#include "ai/modules/AIEconomyModule.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ai/modules/AIMapModule.h"
#include "core/ResourceMananger.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/Technology.h"
#include "ships/SpaceshipLayout.h"

namespace {
// A component category. Slot kinds are numbered separately: there orbital is 32, and 4 marks a
// ground slot that favours research, so the two codes must not be mixed.
const int32_t ORBITAL_KIND = 4;
const int32_t ORBITAL_SLOT_KIND = 32;
const int PROPERTY_POPULATION_ON_SLOT = 49;
const ResourceType RESEARCH_POINTS = 7;
const ResourceType DEFENSE_POINTS = 8;
const ResourceType CULTURE = 9;
const ResourceType RACE1 = 3;

PlanetComponentDefinition* lookUpComponent(const std::string& name)
{
    return ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>("PlanetComponents", name);
}

// The definition a slot holds, finished or under construction; null for a free slot.
const PlanetComponentDefinition* slotComponent(const PlanetBuildingEvent& slot)
{
    // The cast gives null both for no order and for an order of another class, so null here does
    // not prove that the slot is free; bestFreeSlot therefore tests getOrder() itself.
    const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.getOrder());
    return order ? order->component : nullptr;
}

// The resource whose yield scores a category; -1 for special (scored with no yield) and -2 for none.
ResourceType categoryResource(int32_t category)
{
    switch (category) {
    case COMPONENT_CLASS_DEFENSE: return DEFENSE_POINTS;
    case COMPONENT_CLASS_RESEARCH: return RESEARCH_POINTS;
    case COMPONENT_CLASS_INDUSTRIAL: return Producible::PRODUCTION_POINTS;
    case COMPONENT_CLASS_CULTURE: return CULTURE;
    case COMPONENT_CLASS_SPECIAL: return -1;
    default: return -2;
    }
}
} // namespace

// Checks only that the name resolves and that the faction's current stock covers the costs.
// Technology, free slots and placement are not looked at, so callers that care must test them
// separately, as defaultComponentForType does for technology.
bool AIEconomyModule::canBuildComponent(const std::string& name) const
{
    const Faction* faction = getFaction();
    const PlanetComponentDefinition* definition = lookUpComponent(name);
    return definition && faction && faction->resources && faction->resources->resources.covers(definition->getCosts());
}

// The layout must be one that the faction itself can find by id. Its costs are summed into a local
// set first, so the stock is compared with the whole ship and not part by part.
bool AIEconomyModule::canBuildLayout(int32_t layoutId) const
{
    const Faction* faction = getFaction();
    const SpaceshipLayout* layout = faction ? faction->findLayoutById(layoutId) : nullptr;
    if (!layout || !faction->resources)
        return false;
    ResourceSet total;
    layout->addTotalCostsTo(total);
    return faction->resources->resources.covers(total);
}

// The strongest yield decides the kind, and the declared category stands only when production,
// culture and research are all zero or less. Each comparison is strict, so a tie goes to the one
// tested earlier: production 3, culture 5 and research 5 give culture. An orbital component
// returns before this, whatever it yields.
int32_t AIEconomyModule::componentKind(const PlanetComponentDefinition& definition)
{
    if (definition.category == ORBITAL_KIND)
        return ORBITAL_KIND;
    int32_t kind = definition.category;
    float best = 0.0f;
    const float production = definition.output.get(Producible::PRODUCTION_POINTS);
    if (production > best) {
        kind = COMPONENT_CLASS_INDUSTRIAL;
        best = production;
    }
    const float culture = definition.output.get(CULTURE);
    if (culture > best) {
        kind = COMPONENT_CLASS_CULTURE;
        best = culture;
    }
    if (definition.output.get(RESEARCH_POINTS) > best)
        kind = COMPONENT_CLASS_RESEARCH;
    return kind;
}

// Scores how well a slot suits a component kind: 0 means it cannot go there, 1 that it fits, 2
// that the slot favours it. Orbital slots and orbital components accept only each other, while a
// ground component fits any ground slot.
float AIEconomyModule::slotAffinity(int32_t slotKind, int32_t kind)
{
    if (slotKind == ORBITAL_SLOT_KIND)
        return kind == ORBITAL_KIND ? 1.0f : 0.0f;
    if (kind == ORBITAL_KIND)
        return 0.0f;
    if ((slotKind == 1 && kind == COMPONENT_CLASS_CULTURE) || (slotKind == 2 && kind == COMPONENT_CLASS_INDUSTRIAL) ||
        (slotKind == 4 && kind == COMPONENT_CLASS_RESEARCH))
        return 2.0f;
    return 1.0f;
}

// Returns the id of the free slot with the highest affinity, or -1. Because the score must exceed
// a start of 0, a slot with affinity 0 is never returned; among equal scores the first one met
// stays. A slot with any order counts as taken, whether or not its building is finished.
int32_t AIEconomyModule::bestFreeSlot(const Planet& planet, int32_t kind) const
{
    int32_t best = -1;
    float bestScore = 0.0f;
    for (const auto& entry : planet.getSlots()) {
        const PlanetBuildingEvent* slot = entry.second;
        if (!slot || slot->getOrder())
            continue;
        const float score = slotAffinity(slot->type, kind);
        if (score > bestScore) {
            best = slot->id;
            bestScore = score;
        }
    }
    return best;
}

// planetId is both input and output: -1 asks for any of the faction's planets and is replaced by
// the chosen one, and it stays untouched when nothing is found. The result is a slot id, or -1 for
// an unknown component, an unknown planet or no fitting free slot.
int32_t AIEconomyModule::chooseComponentSlot(int32_t& planetId, const std::string& name) const
{
    const PlanetComponentDefinition* definition = lookUpComponent(name);
    const Faction* faction = getFaction();
    if (!definition || !faction)
        return -1;
    const int32_t kind = componentKind(*definition);
    // A planet named by the caller is the only one tried, and its owner is not checked here.
    if (planetId != -1) {
        const Planet* planet = map ? map->findPlanet(planetId) : nullptr;
        return planet ? bestFreeSlot(*planet, kind) : -1;
    }
    const Planet* chosen = nullptr;
    int32_t chosenSlot = -1;
    for (const Planet* planet : faction->getPlanets()) {
        const int32_t slot = planet ? bestFreeSlot(*planet, kind) : -1;
        if (slot == -1)
            continue;
        // Among planets with a fitting slot the shortest construction queue wins, and the first
        // one met keeps a tie: with queues of 3, 1 and 1 the second planet is taken. Slot affinity
        // picks the slot within a planet but does not weigh between planets.
        if (!chosen || planet->getConstructionQueue().size() < chosen->getConstructionQueue().size()) {
            chosen = planet;
            chosenSlot = slot;
        }
    }
    if (chosen)
        planetId = chosen->id;
    return chosenSlot;
}

// Returns the id of the highest generation component of this special type that the faction has the
// technology for and can pay for now, or an empty string when there is none.
std::string AIEconomyModule::defaultComponentForType(int32_t structureType) const
{
    const Faction* faction = getFaction();
    auto* table = ResourceMananger::getSingleton()->getTable<PlanetComponentDefinition>("PlanetComponents");
    if (!faction || !table)
        return std::string();
    const PlanetComponentDefinition* kept = nullptr;
    // The table itself holds the position of this walk, as next() takes no argument, so the loop
    // body must not start another walk over the same table.
    for (PlanetComponentDefinition* definition = table->first(); definition; definition = table->next()) {
        if (definition->specialComponentType != structureType)
            continue;
        // A component without a technology needs no research and passes.
        const Technology* technology = definition->getTechnology();
        if (technology && !faction->hasTechnology(technology))
            continue;
        if (!canBuildComponent(definition->id))
            continue;
        // Strictly greater, so of two components of the same generation the first in table order
        // is kept.
        if (!kept || definition->generation > kept->generation)
            kept = definition;
    }
    return kept ? kept->id : std::string();
}

// Picks the affordable component with the best yield for its price, or null when the category has
// no scoring entry or no candidate remains. The special category first tries a narrower choice by
// slot bonus and uses the general scoring only when that finds nothing.
const PlanetComponentDefinition* AIEconomyModule::chooseComponentForCategory(int32_t category) const
{
    const Faction* faction = getFaction();
    ResourceType yielded = categoryResource(category);
    if (!faction || yielded == -2)
        return nullptr;
    std::vector<PlanetComponentDefinition*> candidates;
    faction->collectComponentsYielding(category, candidates);
    // A need is met on a free slot of an own planet, where the server takes neither a colony (unowned
    // planets only) nor a xeno researcher (a finished xeno site only): such a choice would be refused every
    // round.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const PlanetComponentDefinition* candidate) {
                                        return candidate->specialComponentType == STRUCTURE_COLONY ||
                                               candidate->specialComponentType == STRUCTURE_XENORESEARCHER;
                                    }),
                     candidates.end());
    if (category == COMPONENT_CLASS_SPECIAL) {
        const PlanetComponentDefinition* best = nullptr;
        for (const PlanetComponentDefinition* candidate : candidates) {
            if (candidate->id.empty() || !canBuildComponent(candidate->id))
                continue;
            // Only a bonus above 1 counts, and the negated test also rejects NaN. Components with
            // RACE1 upkeep are left out of this first choice, but the general scoring below may
            // still pick them.
            const float property = candidate->getBonus(PROPERTY_POPULATION_ON_SLOT);
            if (!(property > 1.0f) || candidate->upkeep.get(RACE1) > 0.0f)
                continue;
            if (!best || property > best->getBonus(PROPERTY_POPULATION_ON_SLOT))
                best = candidate;
        }
        if (best)
            return best;
    }
    const PlanetComponentDefinition* chosen = nullptr;
    float chosenScore = 0.0f;
    for (const PlanetComponentDefinition* candidate : candidates) {
        if (candidate->id.empty() || !canBuildComponent(candidate->id))
            continue;
        // The score is the category's yield minus, for each resource, the cost as a share of the
        // amount held. A yield of 5 with costs of 20 and 50 from two stocks of 100 scores 5 - 0.2
        // - 0.5 = 4.3. Special components start at 0, so for them the cheapest relative to stock
        // wins.
        float score = yielded >= 0 ? candidate->output.get(yielded) : 0.0f;
        // A resource the faction holds none of makes the penalty infinite, never NaN: the cost is above 0.
        for (ResourceType type = 0; type < AMOUNT_COUNT; ++type) {
            const float cost = candidate->getCost(type);
            if (cost > 0.0f)
                score -= cost / amounts[type];
        }
        // The test for no choice yet is needed because scores can be negative or minus infinity;
        // comparing with the initial 0 alone would drop such candidates even when nothing better
        // exists.
        if (!chosen || score > chosenScore) {
            chosen = candidate;
            chosenScore = score;
        }
    }
    return chosen;
}

// Hands out the choice as a type and id pair. The type is componentType, the field slotHoldsOrder
// compares, and not specialComponentType. Both outputs keep their old values when this returns
// false.
bool AIEconomyModule::componentForCategory(int32_t category, int32_t& structureType, std::string& name) const
{
    const PlanetComponentDefinition* chosen = chooseComponentForCategory(category);
    if (!chosen)
        return false;
    structureType = chosen->componentType;
    name = chosen->id;
    return true;
}

// Resolves an orbital structure component to the id of the layout it builds, or -1. The
// component's layoutId is looked up as a layout name in the faction's own layouts, so the answer
// can differ between factions.
int32_t AIEconomyModule::orbitalStructureLayout(const std::string& name) const
{
    // The cast of a null lookup is null as well, so an unknown name and a component of another
    // class both end in the test below.
    const auto* definition = dynamic_cast<const OrbitalStructureComponentDefinition*>(lookUpComponent(name));
    const Faction* faction = getFaction();
    if (!definition || !faction || definition->category != ORBITAL_KIND ||
        definition->componentType != STRUCTURE_ORBITAL_STRUCTURE)
        return -1;
    const SpaceshipLayout* layout = faction->findLayoutByName(definition->layoutId);
    return layout ? layout->id : -1;
}

// Looks for a finished building of the given type. A slotId of -1 searches all slots and receives
// the first match; any other value restricts the question to that slot and is left as it was. A
// null name accepts any component of the type.
bool AIEconomyModule::findStructureOnPlanet(const Planet& planet, int32_t& slotId, int32_t structureType,
                                            const std::string* name) const
{
    auto matches = [structureType, name](const PlanetBuildingEvent& slot) {
        const PlanetComponentDefinition* component = slotComponent(slot);
        // The type may match either field, so callers can ask with a general or a special
        // structure type. Buildings still under construction do not count; slotHoldsOrder answers
        // for those.
        return component && slot.buildingFinished &&
               (component->componentType == structureType || component->specialComponentType == structureType) &&
               (!name || component->id == *name);
    };
    if (slotId != -1) {
        const PlanetBuildingEvent* slot = planet.getSlot(slotId);
        return slot && matches(*slot);
    }
    for (const auto& entry : planet.getSlots())
        if (entry.second && matches(*entry.second)) {
            slotId = entry.second->id;
            return true;
        }
    return false;
}

// Extends the search to all planets of the faction when planetId is -1; otherwise only the named
// planet is asked, without an owner check. Both ids are written together on a match in the wide
// search and are unchanged when it fails.
bool AIEconomyModule::findStructure(int32_t& planetId, int32_t& slotId, int32_t structureType,
                                    const std::string* name) const
{
    const Faction* faction = getFaction();
    if (!faction)
        return false;
    if (planetId != -1) {
        const Planet* planet = map ? map->findPlanet(planetId) : nullptr;
        return planet && findStructureOnPlanet(*planet, slotId, structureType, name);
    }
    for (const Planet* planet : faction->getPlanets()) {
        // Each planet starts from the caller's slotId. If that was a real id, the same slot number
        // is tried on planet after planet; if it was -1, each planet's slots are all searched.
        int32_t slot = slotId;
        if (planet && findStructureOnPlanet(*planet, slot, structureType, name)) {
            planetId = planet->id;
            slotId = slot;
            return true;
        }
    }
    return false;
}

// Tells whether the slot holds an unfinished order for this structure. Only componentType is
// compared here, unlike in findStructureOnPlanet, and an empty name accepts any component of the
// type.
bool AIEconomyModule::slotHoldsOrder(int32_t planetId, const std::string& name, int32_t slotId,
                                     int32_t structureType) const
{
    const Planet* planet = map ? map->findPlanet(planetId) : nullptr;
    const PlanetBuildingEvent* slot = planet ? planet->getSlot(slotId) : nullptr;
    if (!slot || slot->buildingFinished)
        return false;
    const PlanetComponentDefinition* component = slotComponent(*slot);
    return component && component->componentType == structureType && (name.empty() || component->id == name);
}

// Both outputs are reset at once, so after a failure they read -1 and whatever the caller passed
// in is lost.
bool AIEconomyModule::findShipyardNear(int32_t& planetId, int32_t& slotId, const AIFactLocation& location) const
{
    planetId = -1;
    slotId = -1;
    const Faction* faction = getFaction();
    if (!faction || !map)
        return false;
    for (const Planet* planet : faction->getPlanets()) {
        // Passing the planet's own id limits findStructure to this planet, and the slot of -1 lets
        // it pick any finished shipyard there.
        int32_t candidate = planet ? planet->id : -1;
        int32_t slot = -1;
        AIFactLocation place;
        if (!planet || !findStructure(candidate, slot, STRUCTURE_SHIPYARD, nullptr) ||
            !map->getPlanetLocation(planet->id, place))
            continue;
        // Only the first shipyard planet is asked: one the location cannot reach fails the search.
        const float distance = map->distanceBetween(location, place);
        // distanceBetween answers -1 when no route exists, and a very long route can come out
        // infinite; both are refused here.
        if (distance >= 0.0f && distance < std::numeric_limits<float>::max()) {
            planetId = planet->id;
            slotId = slot;
            return true;
        }
        return false;
    }
    return false;
}
