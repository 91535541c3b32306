#pragma once
// How a rocket looks and sounds: mesh, materials of body and tail, scale, loop and impact sound
// categories and its sounds. Owned by the "RocketTemplates" registry category.
#include <cstdint>
#include <string>

#include "ships/NamedTemplate.h"
#include "ships/SoundSet.h"

class TiXmlElement;

class RocketTemplate : public NamedTemplate {
public:
    explicit RocketTemplate(const std::string& name) : NamedTemplate(name, KIND_ROCKET) {}

    // "mesh", "material", "scale", "tailMaterial", "loopsoundcategory", "impactsoundcategory", "sounds".
    void readXml(const TiXmlElement& element);

    int32_t loopSoundCategory = 46;
    int32_t impactSoundCategory = 46;
    SoundSet sounds;
    std::string material;
    std::string tailMaterial;
    std::string mesh;
    float scale = 0.0f;
};
