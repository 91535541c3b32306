// The layout operations the automatic layout builder uses: energy balance by small reactors, placement that
// adds modules when the board is full, and the choice of a module hull for a purpose.
#include <deque>
#include <utility>
#include <vector>

#include "core/DefinitionGroup.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "ships/BestTechnology.h"
#include "ships/DefaultRaceLayouts.h"
#include "ships/ModuleMount.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

constexpr int32_t PURPOSE_CIVIL = 0;
constexpr int32_t PURPOSE_MILITARY = 2;
constexpr int32_t PURPOSE_ANY = 3;

std::vector<ShipHull*> registeredHulls()
{
    std::vector<ShipHull*> hulls;
    ResourceTable<ShipHull>* table = ResourceMananger::getSingleton()->getTable<ShipHull>("ShipHulls");
    if (!table)
        return hulls;
    // Collected first: the group look-ups must not run inside the table's walk.
    for (ShipHull* hull = table->first(); hull; hull = table->next())
        hulls.push_back(hull);
    return hulls;
}

ShipHull* bestModuleHull(const std::vector<ShipHull*>& hulls, const ModuleMount& mount, int32_t race,
                         int32_t purpose, const Faction& faction)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    for (ShipHull* hull : hulls) {
        if (!hull || hull->modulesize != mount.size || hull->race != race || hull->internal)
            continue;
        if (purpose != PURPOSE_ANY && hull->moduletype != purpose)
            continue;
        auto* group = registry->getResource<DefinitionGroup<ShipHull>>("ShipHullGroups", hull->groupid);
        if (!group)
            continue;
        if (ShipHull* best = findBestTechnologyUpToMaxLevel(*group, faction))
            return best;
    }
    return nullptr;
}

} // namespace

int32_t SpaceshipLayout::countTreeCells() const
{
    int32_t cells = boardCols * boardRows;
    for (const auto& binding : modules)
        if (binding && binding->getSubLayout())
            cells += binding->getSubLayout()->countTreeCells();
    return cells;
}

bool SpaceshipLayout::ensureEnergy(const Faction* faction, float delta)
{
    float balance = getTotalReactorOutput() - getTotalEnergyDrain() + delta;
    if (balance >= 0.0f)
        return true;
    // Every reactor takes a cell, so the tree's cells bound the loop even if a balance never recovers. The
    // count is taken anew each time: a reactor may bring a module, and with it more cells.
    for (int32_t placed = 0; placed <= countTreeCells(); ++placed) {
        ShipComponent* reactor = const_cast<ShipComponent*>(findSmallestComponentOfClass3(faction));
        if (!reactor || !placeWithModules(faction, reactor))
            return false;
        balance = getTotalReactorOutput() - getTotalEnergyDrain() + delta;
        if (balance >= 0.0f)
            return true;
    }
    return false;
}

bool SpaceshipLayout::placeWithModules(const Faction* faction, ShipComponent* component)
{
    // An empty shape fits everywhere and fills nothing: placing it would never end a fill.
    if (!component || !faction || component->getBoardArea() <= 0)
        return false;
    const int32_t purpose = component->type == SHIP_COMPONENT_WEAPON ? PURPOSE_MILITARY : PURPOSE_CIVIL;
    for (;;) {
        if (placeComponentAnywhereInTree(component, true))
            return true;
        if (!addModuleForPurpose(faction, purpose) && !addModuleForPurpose(faction, PURPOSE_ANY))
            return false;
    }
}

bool SpaceshipLayout::addModuleForPurpose(const Faction* faction, int32_t purpose)
{
    if (!faction)
        return false;
    const std::vector<ShipHull*> hulls = registeredHulls();
    // Each layout with its depth below this one (this one is 0).
    std::deque<std::pair<SpaceshipLayout*, int32_t>> queue{{this, 0}};
    // The count guards against a binding cycle.
    for (int32_t visited = 0; !queue.empty() && visited < MAX_MODULES * MAX_DEPTH; ++visited) {
        SpaceshipLayout* layout = queue.front().first;
        const int32_t depth = queue.front().second;
        queue.pop_front();
        if (!layout || !layout->hull)
            continue;
        for (ModuleMount* mount : layout->hull->collectModuleMounts()) {
            if (!mount || layout->fitsMount(mount))
                continue;
            if (LayoutHullBinding* binding = layout->findModuleAtMount(mount)) {
                queue.emplace_back(binding->getSubLayout(), depth + 1);
                continue;
            }
            // Module hulls whose mounts take each other would nest without end; past the depth the layout
            // readers accept, the layout could not be loaded again.
            if (depth >= MAX_DEPTH)
                continue;
            ShipHull* moduleHull = bestModuleHull(hulls, *mount, layout->hull->race, purpose, *faction);
            if (moduleHull && layout->addModule(moduleHull, mount))
                return true;
        }
    }
    return false;
}
