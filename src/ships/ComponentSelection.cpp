#include "ships/ComponentSelection.h"

#include "core/ResourceMananger.h"
#include "ships/BestTechnology.h"
#include <vector>

#include "ships/ShipComponent.h"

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
    for (ShipComponent* component : granting) {
        auto* group = registry->getResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", component->groupid);
        if (!group)
            continue;
        if (ShipComponent* best = findBestTechnologyUpToMaxLevel(*group, faction))
            return best;
    }
    return nullptr;
}
