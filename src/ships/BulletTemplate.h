#pragma once
// How a bullet looks and sounds: material, scale, loop and impact sound categories and its sounds.
// Owned by the "WeaponTemplates" registry category.
#include <cstdint>
#include <string>

#include "ships/NamedTemplate.h"
#include "ships/SoundSet.h"

class TiXmlElement;

class BulletTemplate : public NamedTemplate {
public:
    explicit BulletTemplate(const std::string& name) : NamedTemplate(name, KIND_BULLET) {}

    // "scale", "material", "loopsoundcategory", "impactsoundcategory", "sounds".
    void readXml(const TiXmlElement& element);

    int32_t loopSoundCategory = 46;
    int32_t impactSoundCategory = 46;
    SoundSet sounds;
    std::string material;
    float scale = 0.0f;
};
