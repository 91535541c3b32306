#pragma once
// How a beam looks and sounds: material, scale, start and end colours, sound category and sounds.
// Owned by the "WeaponTemplates" registry category.
#include <cstdint>
#include <string>

#include <OgreColourValue.h>

#include "ships/NamedTemplate.h"
#include "ships/SoundSet.h"

class TiXmlElement;

class BeamTemplate : public NamedTemplate {
public:
    explicit BeamTemplate(const std::string& name) : NamedTemplate(name, KIND_BEAM) {}

    // "scale", "material", "startColor", "endColor", "soundCategory", "sounds". A colour comes from the
    // inner element of the same name ("startColor" inside "startColor"); each missing channel is 1.
    void readXml(const TiXmlElement& element);

    std::string material;
    float scale = 0.0f;
    Ogre::ColourValue startColor = Ogre::ColourValue::White;
    Ogre::ColourValue endColor = Ogre::ColourValue::White;
    int32_t soundCategory = 46;
    SoundSet sounds;
};
