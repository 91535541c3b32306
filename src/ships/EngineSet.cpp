/*
 * Combines a ship's engines into total thrust, top speed and acceleration. The results are stored
 * by compute, so it must run again after an engine is added or damaged, before getAcceleration is
 * asked.
 */
#include "ships/EngineSet.h"

#include <algorithm>

#include "ships/EngineComponent.h"
#include "ships/ShipComponentInstance.h"

namespace {

float condition(const ShipComponentInstance& engine)
{
    return engine.maxHitpoints > 0 ? static_cast<float>(engine.hitpoints) / engine.maxHitpoints : 0.0f;
}

} // namespace

void EngineSet::addEngine(ShipComponentInstance* engine)
{
    if (engine && std::find(engines.begin(), engines.end(), engine) == engines.end())
        engines.push_back(engine);
}

void EngineSet::compute()
{
    std::vector<float> thrust;
    totalThrust = 0.0f;
    for (const ShipComponentInstance* engine : engines) {
        const auto* component = dynamic_cast<const EngineComponent*>(engine->getComponent());
        // A component that is no engine still adds a 0, which keeps thrust[i] matched to
        // engines[i].
        thrust.push_back(component ? condition(*engine) * component->power : 0.0f);
        totalThrust += thrust.back();
    }
    float weightedImpulse = 0.0f;
    float harmonic = 0.0f;
    for (size_t i = 0; i < engines.size(); ++i) {
        // The sum 1 + 1/2 + 1/3 and so on makes each further engine count less: two equal engines
        // of impulse 10 give 10 * 1.5 = 15 before the bonus.
        harmonic += 1.0f / static_cast<float>(i + 1);
        const auto* component = dynamic_cast<const EngineComponent*>(engines[i]->getComponent());
        if (totalThrust != 0.0f && component)
            weightedImpulse += thrust[i] / totalThrust * component->impulse;
    }
    topSpeed = weightedImpulse * harmonic * (1.0f + maxSpeedBonus);
}

float EngineSet::getAcceleration(float mass) const
{
    if (mass == 0.0f)
        return 0.0f;
    return totalThrust / mass * (1.0f + accelerationBonus);
}
