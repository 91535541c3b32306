#pragma once
// The base of the shot templates that weapons name: the template's name, its kind (the weapon type it
// serves: 0 bullet, 1 beam, 2 rocket) and the explosion shown where a shot hits. Owned by the
// "WeaponTemplates" or "RocketTemplates" registry category.
#include <cstdint>
#include <string>

class ExplosionTemplate;

class NamedTemplate {
public:
    static constexpr int32_t KIND_BULLET = 0;
    static constexpr int32_t KIND_BEAM = 1;
    static constexpr int32_t KIND_ROCKET = 2;

    NamedTemplate(const std::string& name, int32_t kind) : name(name), kind(kind) {}
    virtual ~NamedTemplate() = default;
    NamedTemplate(const NamedTemplate&) = delete;
    NamedTemplate& operator=(const NamedTemplate&) = delete;

    std::string name;
    int32_t kind;
    // Of "ExplosionTemplates"; not owned, null when the template names none that exists.
    const ExplosionTemplate* impactExplosion = nullptr;
};
