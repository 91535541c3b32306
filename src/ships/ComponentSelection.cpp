/*
 * Turns a unit command kind into the best component a faction has researched for it. Both entry
 * points first gather the components that grant the command, in table order, and then pass that
 * list to bestOfFirstGroup, which asks the group of each component in turn. Nothing is kept
 * between calls.
 */
#include "ships/ComponentSelection.h"

#include "core/ResourceMananger.h"
#include "ships/BestTechnology.h"
#include <vector>

#include "ships/ShipComponent.h"

namespace {

// For the first of the granting components whose group has a researched best member, that member.
ShipComponent* bestOfFirstGroup(ResourceMananger* registry, const std::vector<ShipComponent*>& granting,
                                const Faction& faction)
{
    for (ShipComponent* component : granting) {
        auto* group = registry->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", component->groupid);
        if (!group)
            continue;
        // A group with no researched member does not end the search; the next granting component
        // gets its turn. The member found is not tested for the command itself.
        if (ShipComponent* best = findBestTechnologyUpToMaxLevel(*group, faction))
            return best;
    }
    return nullptr;
}

} // namespace

ShipComponent* findBestComponentForCommand(int32_t commandKind, const Faction& faction)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    ResourceTable<ShipComponent>* components = registry->getTable<ShipComponent>("ShipComponents");
    if (!components)
        return nullptr;
    // Collected first: the group look-ups must not run inside the table's walk.
    std::vector<ShipComponent*> granting;
    for (ShipComponent* component = components->first(); component; component = components->next()) {
        if (component->hasUnitCommand(commandKind))
            granting.push_back(component);
    }
    return bestOfFirstGroup(registry, granting, faction);
}

std::vector<ShipComponent*> findBestComponentsForCommands(int32_t lastKind, const Faction& faction)
{
    // Clamped before 1 is added, so a huge lastKind cannot overflow: -1 gives 0 entries, 4 gives 5
    // and 40 gives 32.
    const int32_t kinds = lastKind < 0 ? 0 : lastKind > 31 ? 32 : lastKind + 1;
    std::vector<ShipComponent*> best(static_cast<size_t>(kinds), nullptr);
    ResourceMananger* registry = ResourceMananger::getSingleton();
    ResourceTable<ShipComponent>* components = registry->getTable<ShipComponent>("ShipComponents");
    if (!components || kinds == 0)
        return best;
    std::vector<std::vector<ShipComponent*>> granting(static_cast<size_t>(kinds));
    // Shifting a 32-bit value by 32 is undefined, so the full mask is a case of its own; 5 kinds
    // give 31, bits 0 to 4.
    const uint32_t asked = kinds >= 32 ? ~0u : (1u << static_cast<uint32_t>(kinds)) - 1u;
    // Each round of the inner loop clears the lowest set bit: bits 20 files the component under
    // kinds 2 and 4.
    for (ShipComponent* component = components->first(); component; component = components->next()) {
        // Only the kinds the component grants, by their bits.
        for (uint32_t bits = component->unitCommands & asked; bits != 0; bits &= bits - 1)
            granting[static_cast<size_t>(__builtin_ctz(bits))].push_back(component);
    }
    for (size_t kind = 0; kind < granting.size(); ++kind)
        best[kind] = bestOfFirstGroup(registry, granting[kind], faction);
    return best;
}
