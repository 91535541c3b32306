// The battle view's shots on a headless engine: the frame of 100, 1,000 and 2,000 bullet visuals, each
// moving its record and its two billboards (the bullets' part of the star-system scene's frame). The frame
// should grow linearly.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <memory>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>

#include "ships/BulletProjectile.h"
#include "ships/BulletTemplate.h"
#include "ships/WeaponComponent.h"
#include "starsystem/BeamVisual.h"
#include "starsystem/BulletManager.h"

namespace {

using benchengine::engine;

void BM_BulletVisualsFrame(benchmark::State& state)
{
    BulletTemplate look{"Bench/Bullet"};
    look.material = "Bench/Bullet";
    look.scale = 1.0f;
    WeaponComponent gun{"Bench/Gun"};
    gun.weaponTemplate = &look;
    gun.velocity = 100.0f;
    gun.range = 1.0e9f; // the shots never run out while measured
    BulletManager pools(engine().scene);
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<BulletProjectile>> shots;
    std::vector<std::unique_ptr<BeamVisual>> visuals;
    for (size_t i = 0; i < count; ++i) {
        shots.push_back(std::make_unique<BulletProjectile>(&gun, 0, Ogre::Vector3(float(i), 0, 0), Ogre::Vector3::UNIT_Z,
                                                           1, int32_t(i + 1), 0, 0));
        visuals.push_back(std::make_unique<BeamVisual>(shots.back().get()));
    }
    for (auto _ : state)
        for (auto& visual : visuals)
            benchmark::DoNotOptimize(visual->update(0.016f, nullptr));
    state.SetComplexityN(state.range(0));
    visuals.clear();
}
BENCHMARK(BM_BulletVisualsFrame)->Arg(100)->Arg(1000)->Arg(2000)->Complexity(benchmark::oN);

} // namespace
