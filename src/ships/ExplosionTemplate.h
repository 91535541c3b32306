#pragma once
// One kind of explosion or impact effect: its particle systems per detail level, scale, lifetime and
// sounds. Owned by the "ExplosionTemplates" registry category; hulls, weapon templates and shields refer
// to it.
#include <string>

#include "ships/SoundSet.h"

class TiXmlElement;

class ExplosionTemplate {
public:
    ExplosionTemplate() = default;
    virtual ~ExplosionTemplate() = default;
    ExplosionTemplate(const ExplosionTemplate&) = delete;
    ExplosionTemplate& operator=(const ExplosionTemplate&) = delete;

    // One "explosiontemplate" element: a missing or zero "lifeTime" lives 5 s, a missing "scale" is 0 and
    // missing particle-system names are empty.
    static ExplosionTemplate* readXml(const TiXmlElement& element);

    std::string id = "not_set";
    int race = 99;
    std::string particleSystemNameHigh = "not_set";
    std::string particleSystemNameMedium = "not_set";
    std::string particleSystemNameLow = "not_set";
    float scale = 1.0f;
    bool internalLod = false;
    float lifeTime = 10.0f;
    SoundSet sounds;
};
