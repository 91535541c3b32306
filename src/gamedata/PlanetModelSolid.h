#pragma once
// The model of a solid planet: water, ice, vegetation, rock and height shares beside the base fields, and the
// geography of texture maps it is drawn with (a reference into the PlanetAppearance registry; never saved or
// sent, set again by the reader). Owned by its planet.
#include "gamedata/PlanetModel.h"

struct PlanetGeography;

class PlanetModelSolid : public PlanetModel {
public:
    void generate(float temperatureBase) override;
    void exchange(TiXmlElement* element, bool writing) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(BitStream& stream) override;
    int32_t getConsistency() const override;

    // The geography of solid planets from the active registry; none without a registry.
    void resetGeography();

    float water = 0.0f;
    float ice = 0.0f;
    float vegetation = 0.0f;
    float rock = 0.0f;
    float height = 0.0f;
    const PlanetGeography* geography = nullptr;
};
