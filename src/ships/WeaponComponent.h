#pragma once
// A ship component of class weapon: what it fires, how far, how hard and how often. Owned like every
// ShipComponent by the component registries; the template belongs to its own registry.
#include <string>

#include "ships/ShipComponent.h"

class NamedTemplate;
class TiXmlElement;

class WeaponComponent : public ShipComponent {
public:
    explicit WeaponComponent(const std::string& name);
    ~WeaponComponent() override = default;

    // "id", then the weapon keys in their order; the template from "RocketTemplates" for a rocket, else
    // from "WeaponTemplates". Missing numbers read 0 ("salveCooldown" too), "salve" at least 1.
    static WeaponComponent* readXml(const TiXmlElement& element);

    // By mount type: fighter_light 0.25, fighter_heavy 0.5, turret_light 1, turret_medium 3, turret_heavy 6,
    // longaxis_light 8, longaxis_heavy 10, any other 0.
    float getBattleStrength() const override;
    // A weapon fires at least one shot per salvo: values below 1 are stored as 1.
    void setSalve(int value);
    // Keeps only a template of the weapon's own kind; a missing or foreign one is logged and none is kept.
    void setWeaponTemplate(const NamedTemplate* shotTemplate);

    const NamedTemplate* weaponTemplate = nullptr;
    // bullet 0, beam 1, rocket 2; -1 for none.
    int weaponType = -1;
    float range = 0.0f;
    int damageAmount = 0;
    float chargeTime = 0.0f;
    float fireTime = 0.0f;
    float cooldown = 0.0f;
    int salve = 1;
    float salveCooldown = 1.0f;
    int ammunition = 0;

private:
    void readWeaponKeys(const TiXmlElement& element);
};
