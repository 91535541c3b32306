#pragma once
// The best member of a hull or component group that a faction may build: the member of the highest
// generation whose technology the faction has, up to a research level. Stateless templates over any
// DefinitionGroup whose items have getTechnology().
#include <cstdint>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"

// Members without a technology never qualify. Null when none does.
template <class T>
T* findBestTechnologyUpToLevel(const DefinitionGroup<T>& group, const Faction& faction, int32_t level)
{
    T* best = nullptr;
    for (const auto& entry : group.getItems()) {
        const Technology* technology = entry.second ? entry.second->getTechnology() : nullptr;
        if (technology && technology->level <= level && faction.hasTechnology(technology))
            best = entry.second;
    }
    return best;
}

// Up to the Globals "research" / "technologies" / "maxLevel" (0 when missing).
template <class T>
T* findBestTechnologyUpToMaxLevel(const DefinitionGroup<T>& group, const Faction& faction)
{
    const int32_t maxLevel =
        static_cast<int32_t>(Globals::getSingleton()->getNumberOrZero("research", "technologies", "maxLevel"));
    return findBestTechnologyUpToLevel(group, faction, maxLevel);
}
