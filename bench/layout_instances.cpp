// The component instances, weapon mount poses and part poses of 100 ships of one layout with a module.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "LayoutBenchWorld.h"
#include "ships/ShipComponentInstance.h"

// Times what 100 ships of one layout need: their component instances with weapon mount poses, and
// then their part poses. The layout is made once, outside the loop, while the counter and the
// containers start fresh for each ship.
static void BM_LayoutInstancesFor100Ships(benchmark::State& state)
{
    std::unique_ptr<SpaceshipLayout> layout(layoutbench::world().makeLayout());
    for (auto _ : state) {
        for (int ship = 0; ship < 100; ++ship) {
            int32_t counter = -1;
            SpaceshipLayout::InstanceMap instances;
            std::vector<WeaponMountPose> poses;
            layout->createShpComponentInstances(counter, instances, poses, nullptr, Ogre::Vector3::ZERO,
                                                Ogre::Quaternion::IDENTITY, 0);
            SpaceshipLayout::PartPoses parts;
            layout->computePartPoses(parts, nullptr);
            benchmark::DoNotOptimize(parts.size());
            // The map holds plain pointers that are this caller's to delete; the cost of freeing
            // them is part of the measured time.
            for (auto& entry : instances)
                delete entry.second;
        }
    }
}
BENCHMARK(BM_LayoutInstancesFor100Ships);
