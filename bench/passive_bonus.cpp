// PassiveBonusHolder::getBonus with many bonus groups loaded, half of them unlocked: time per call.
#include <benchmark/benchmark.h>

#include <string>

#include "core/DefinitionGroup.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PassiveBonusLoader.h"
#include "gamedata/Technology.h"

namespace {

// Times getBonus while it is asked for one bonus kind after another. Setup registers groups of
// three generations, each bonus tied to a technology of its own, and the faction receives some of
// those technologies to unlock bonuses. The registry is shared by the process, so its three
// categories are emptied at the end and the next run can add the same ids again.
void BM_GetBonus(benchmark::State& state)
{
    const int groups = static_cast<int>(state.range(0));
    ResourceMananger* registry = ResourceMananger::getSingleton();
    GameData data("Server");
    auto* faction = new Faction(&data);
    faction->id = 0;
    data.addFaction(faction);
    for (int g = 0; g < groups; ++g)
        for (int generation = 1; generation <= 3; ++generation) {
            const std::string id = "B" + std::to_string(g) + "_" + std::to_string(generation);
            // Numbers stay distinct across groups: group 0 has 1 to 3, group 1 has 4 to 6.
            auto* technology = new Technology("T" + id, g * 3 + generation);
            technology->level = 1;
            registry->addResource<Technology>("Technologies", technology->id, technology);
            auto* bonus = new PassiveBonus(id, id, "G" + std::to_string(g), generation);
            // Kinds run from 1 to 146 and then repeat: group 146 shares kind 1 with group 0. With
            // 50 groups only kinds 1 to 50 have a bonus.
            bonus->bonuses[1 + g % 146] = 0.1f * generation;
            bonus->technology = technology;
            registry->addResource<PassiveBonus>("PassiveBonuses", id, bonus);
            PassiveBonusGroup* group = registry->getResource<PassiveBonusGroup>("PassiveBonusGroups", bonus->groupid);
            // Generation 1 creates the group; generations 2 and 3 find it.
            if (!group) {
                group = new PassiveBonusGroup(bonus->groupid);
                registry->addResource<PassiveBonusGroup>("PassiveBonusGroups", bonus->groupid, group);
            }
            group->setItem(generation, bonus);
            // Even groups get generations 1 and 2 and keep the third locked; odd groups stay
            // locked altogether.
            if (g % 2 == 0 && generation < 3)
                faction->addTechnology(technology);
        }
    PassiveBonusHolder holder(faction);
    int kind = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(holder.getBonus(kind));
        // Steps through the kinds and wraps from 146 back to 1.
        kind = kind % 146 + 1;
    }
    state.counters["groups"] = groups;
    // Groups point to bonuses and bonuses to technologies, so they are released in that order.
    registry->releaseCategory("PassiveBonusGroups", true);
    registry->releaseCategory("PassiveBonuses", true);
    registry->releaseCategory("Technologies", true);
}
BENCHMARK(BM_GetBonus)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
