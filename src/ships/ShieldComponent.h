#pragma once
// A ship component of kind shield: strength, energy, recharge and the impact effects shown where shots hit
// it. Owned by the component registries; the explosion templates belong to their own registry.
#include <cstdint>
#include <string>

#include "ships/ShipComponent.h"

class ExplosionTemplate;

class ShieldComponent : public ShipComponent {
public:
    explicit ShieldComponent(const std::string& id) : ShipComponent(id, SHIP_COMPONENT_SHIELD) {}

    // "id", "strength", "energy", "reloadRate", "reloadDelay" and the three impact effects.
    static ShieldComponent* readXml(const TiXmlElement& element);

    int32_t strength = 0;
    int32_t energy = 2000;
    int32_t reloadRate = 20;
    float reloadDelay = 10000.0f;
    const ExplosionTemplate* impactEffectLight = nullptr;
    const ExplosionTemplate* impactEffectMedium = nullptr;
    const ExplosionTemplate* impactEffectHeavy = nullptr;
};
