#pragma once
// The model of a gas planet: ring density and the offsets of its two ring layers beside the base fields.
// Owned by its planet.
#include "gamedata/PlanetModel.h"

class PlanetModelGas : public PlanetModel {
public:
    void generate(float temperatureBase) override;
    void exchange(TiXmlElement* element, bool writing) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(BitStream& stream) override;
    int32_t getConsistency() const override;

    float gasRingDensity = 0.0f;
    float offsetRingLayer0 = 0.0f;
    float offsetRingLayer1 = 0.0f;
};
