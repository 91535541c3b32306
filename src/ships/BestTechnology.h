#pragma once
// The best member of a hull or component group that a faction may build: the member of the highest
// generation whose technology the faction has, up to a research level. Stateless templates over any
// DefinitionGroup whose items have getTechnology().
#include <cstdint>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"

// The member of the highest generation whose technology is not above the level and passes owned. Members
// without a technology never qualify. Null when none does.
template <class T, class Owned>
T* findBestMemberUpToLevel(const DefinitionGroup<T>& group, int32_t level, const Owned& owned)
{
    T* best = nullptr;
    for (const auto& entry : group.getItems()) {
        const Technology* technology = entry.second ? entry.second->getTechnology() : nullptr;
        if (technology && technology->level <= level && owned(technology))
            best = entry.second;
    }
    return best;
}

template <class T>
T* findBestTechnologyUpToLevel(const DefinitionGroup<T>& group, const Faction& faction, int32_t level)
{
    return findBestMemberUpToLevel(group, level,
                                   [&faction](const Technology* technology) { return faction.hasTechnology(technology); });
}

// The Globals "research" / "technologies" / "maxLevel" (0 when missing).
inline int32_t researchMaxLevel()
{
    return static_cast<int32_t>(Globals::getSingleton()->getNumberOrZero("research", "technologies", "maxLevel"));
}

template <class T>
T* findBestTechnologyUpToMaxLevel(const DefinitionGroup<T>& group, const Faction& faction)
{
    return findBestTechnologyUpToLevel(group, faction, researchMaxLevel());
}
