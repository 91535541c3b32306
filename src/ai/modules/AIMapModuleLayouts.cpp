// The map module's layout choice and ship-component lookups.
#include "ai/modules/AIMapModule.h"

#include <map>

#include "core/DefinitionGroup.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/ShipLayoutCategory.h"
#include "ships/BestTechnology.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/ShipComponent.h"
#include "ships/ShipComponentInstance.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

namespace {
const int32_t COLONIZE = 16;
const int COMPONENT_TYPE_COUNT = 24;

// Gathers the types present and the commands granted over the whole layout before judging, so
// different components may answer different requests. Types 3 and 5 with command 16 are met by one
// component of type 3 and another of type 5 that grants 16. Two empty lists are met by any layout,
// even one without components.
bool coversRequest(const SpaceshipLayout& layout, const std::vector<int32_t>& componentTypes,
                   const std::vector<int32_t>& commands)
{
    bool typeFlags[COMPONENT_TYPE_COUNT] = {};
    std::vector<bool> commandFlags(commands.size(), false);
    for (const auto& placement : layout.getComponents()) {
        const ShipComponent* component = placement ? placement->component : nullptr;
        if (!component)
            continue;
        // The range check guards the array write. A component whose type lies outside 0..23 sets
        // no type flag but can still grant commands in the loop below.
        if (component->type >= 0 && component->type < COMPONENT_TYPE_COUNT)
            typeFlags[component->type] = true;
        for (size_t i = 0; i < commands.size(); ++i)
            if (component->hasUnitCommand(commands[i]))
                commandFlags[i] = true;
    }
    // The bounds are tested before the index is used, so a requested type of -1 or 24 fails the
    // layout instead of reading outside the array.
    for (int32_t type : componentTypes)
        if (type < 0 || type >= COMPONENT_TYPE_COUNT || !typeFlags[type])
            return false;
    for (bool granted : commandFlags)
        if (!granted)
            return false;
    return true;
}
} // namespace

int32_t AIMapModule::chooseLayout(const std::vector<int32_t>& componentTypes, const std::vector<int32_t>& commands) const
{
    Faction* faction = getFaction();
    if (!faction)
        return -1;
    const ShipLayoutCategory* category = faction->layoutCategories.getOrCreateCategory("_user_spaceships");
    if (!category)
        return -1;
    // Visited by name, whatever order the category keeps them in.
    std::map<std::wstring, const SpaceshipLayout*> byName;
    // emplace keeps the first entry for a name, so of two layouts with the same name only the one
    // met first in the category is considered.
    for (const auto& entry : category->layouts)
        if (entry.second)
            byName.emplace(entry.second->name, entry.second);
    for (const auto& entry : byName)
        if (coversRequest(*entry.second, componentTypes, commands))
            return entry.second->id;
    return -1;
}

ShipComponent* AIMapModule::componentForCommand(int32_t command, std::string* planetComponentId) const
{
    // Cleared before any early return, so a caller that reuses its string is not left with the id
    // of an earlier lookup.
    if (planetComponentId)
        planetComponentId->clear();
    const Faction* faction = getFaction();
    auto* groups = ResourceMananger::getSingleton()->getTable<DefinitionGroup<ShipComponent>>("ShipComponentGroups");
    if (!faction || !groups)
        return nullptr;
    for (DefinitionGroup<ShipComponent>* group = groups->first(); group; group = groups->next()) {
        // Only the group's best variant is tested. When it lacks the command the whole group is
        // passed over, even if a lower variant would grant it.
        ShipComponent* best = findBestTechnologyUpToMaxLevel(*group, *faction);
        if (!best || !best->hasUnitCommand(command))
            continue;
        if (command == COLONIZE && best->type != SHIP_COMPONENT_ORBITAL)
            continue;
        const auto* orbital = dynamic_cast<const OrbitalModuleComponent*>(best);
        // A component that is not an orbital module is still returned, with the string left empty
        // by the clear above; canGetComponentForCommand relies on that to tell the two cases
        // apart.
        if (planetComponentId && orbital)
            *planetComponentId = orbital->planetComponentId;
        return best;
    }
    return nullptr;
}

bool AIMapModule::canGetComponentForCommand(int32_t command) const
{
    std::string builds;
    const ShipComponent* component = componentForCommand(command, &builds);
    return component && (command != COLONIZE || !builds.empty());
}

std::string AIMapModule::shipColonyModule(int32_t shipId) const
{
    const Spaceship* ship = findOwnSpaceship(shipId);
    if (!ship)
        return std::string();
    // The search ends at the first orbital component that grants colonize, even when its planet
    // component is empty; later modules are not tried.
    for (const auto& entry : ship->getInstances()) {
        const ShipComponent* component = entry.second ? entry.second->getComponent() : nullptr;
        if (component && component->type == SHIP_COMPONENT_ORBITAL && component->hasUnitCommand(COLONIZE)) {
            const auto* orbital = dynamic_cast<const OrbitalModuleComponent*>(component);
            return orbital ? orbital->planetComponentId : std::string();
        }
    }
    return std::string();
}

std::string AIMapModule::shipModuleComponent(int32_t shipId, int32_t command) const
{
    const Spaceship* ship = findOwnSpaceship(shipId);
    if (!ship)
        return std::string();
    for (const auto& entry : ship->getInstances()) {
        const ShipComponent* component = entry.second ? entry.second->getComponent() : nullptr;
        // Unlike in shipColonyModule, a matching component with an empty id does not end the
        // search, so a later module can still supply one.
        if (component && component->type == SHIP_COMPONENT_ORBITAL && component->hasUnitCommand(command) &&
            !component->id.empty())
            return component->id;
    }
    return std::string();
}
