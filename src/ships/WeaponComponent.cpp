/*
 * Builds a weapon component from its XML element and rates it for battle. readXml creates the
 * object and readWeaponKeys fills it, handing the template and the salvo size to their setters so
 * that the same checks hold for values set later. The weapon type has to be read before the
 * template, since it picks the template's registry category and setWeaponTemplate compares against
 * it.
 */
#include "ships/WeaponComponent.h"

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "ships/ComponentValueTables.h"
#include "ships/HullTables.h"
#include "ships/NamedTemplate.h"
#include "ships/ShipDataXml.h"
#include "core/SoundCategory.h"

WeaponComponent::WeaponComponent(const std::string& name) : ShipComponent(name, SHIP_COMPONENT_WEAPON) {}

WeaponComponent* WeaponComponent::readXml(const TiXmlElement& element)
{
    // The caller takes over the new component; nothing here registers or deletes it.
    WeaponComponent* weapon = new WeaponComponent(childText(element, "id"));
    weapon->readWeaponKeys(element);
    return weapon;
}

void WeaponComponent::readWeaponKeys(const TiXmlElement& element)
{
    weaponType = weaponKindFromName(childText(element, "weaponType"));
    velocity = childFloat(element, "velocity");
    const char* category = weaponType == NamedTemplate::KIND_ROCKET ? "RocketTemplates" : "WeaponTemplates";
    const NamedTemplate* found =
        ResourceMananger::getSingleton()->getResource<NamedTemplate>(category, childText(element, "weaponTemplate"));
    // Only logs: the null goes on to setWeaponTemplate, which logs a second line and leaves the
    // weapon without a template.
    if (!found)
        writeLog("Could not find weapon template for weapon " + id, "log.txt");
    setWeaponTemplate(found);
    range = childFloat(element, "range");
    damageType = damageTypeFromName(childText(element, "damageType"));
    damageAmount = childInt(element, "damageAmount");
    chargeTime = childFloat(element, "chargeTime");
    fireTime = childFloat(element, "fireTime");
    cooldown = childFloat(element, "cooldown");
    ammunition = childInt(element, "ammunition");
    mountType = weaponMountTypeFromName(childText(element, "mountType"));
    targetPrimary = targetSizeFromName(childText(element, "targetPrimary"));
    targetSecondary = targetSizeFromName(childText(element, "targetSecondary"));
    setSalve(childInt(element, "salve"));
    salveCooldown = childFloat(element, "salveCooldown");
    variance = childFloat(element, "variance");
    const std::string special = childText(element, "specialsoundcategory");
    // Empty and "unknown" both mean no special sound, and ensureSounds is then not called.
    if (!special.empty() && special != "unknown")
        ensureSounds().setCategory("special", soundCategoryFromName(special));
}

float WeaponComponent::getBattleStrength() const
{
    // Only the mount counts; damage, range and rate of fire do not enter.
    switch (mountType) {
    case WEAPON_MOUNT_FIGHTER_LIGHT:
        return 0.25f;
    case WEAPON_MOUNT_FIGHTER_HEAVY:
        return 0.5f;
    case WEAPON_MOUNT_TURRET_LIGHT:
        return 1.0f;
    case WEAPON_MOUNT_TURRET_MEDIUM:
        return 3.0f;
    case WEAPON_MOUNT_TURRET_HEAVY:
        return 6.0f;
    case WEAPON_MOUNT_LONGAXIS_LIGHT:
        return 8.0f;
    case WEAPON_MOUNT_LONGAXIS_HEAVY:
        return 10.0f;
    default:
        return 0.0f;
    }
}

void WeaponComponent::setSalve(int value)
{
    // WeaponInstance starts a new cooldown once its shot count reaches this value, so a 0 would
    // restart the cooldown on every update.
    salve = value < 1 ? 1 : value;
}

void WeaponComponent::setWeaponTemplate(const NamedTemplate* shotTemplate)
{
    // Cleared first, so both early returns leave null and not an earlier template.
    weaponTemplate = nullptr;
    if (!shotTemplate) {
        writeLog("WeaponTemplate for weapon '" + id + "' not found", "log.txt");
        return;
    }
    if (shotTemplate->kind != weaponType) {
        writeLog("False weapon template: weapon template '" + shotTemplate->name + "' used for '" + id + "'",
                 "log.txt");
        return;
    }
    weaponTemplate = shotTemplate;
}
