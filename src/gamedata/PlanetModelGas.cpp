/*
 * Draws, stores and transmits gas planets, adding three ring values to the base fields. Each
 * method handles the base part through the inherited helpers first, then its own values. The
 * stream order is density, layer 0, layer 1 and must agree between writer and reader; the order of
 * the draws is a separate one.
 */
#include "gamedata/PlanetModelGas.h"

#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "transport/BitStream.h"

namespace {
float planetParameter(const char* key) { return getGameParameterFloat("galaxyParameters", "planet", key); }
} // namespace

// The order of these calls decides which random number each field gets, so moving one changes the
// planets a seed yields. The atmosphere colour isn't drawn and keeps its value.
void PlanetModelGas::generate(float temperatureBase)
{
    drawTemperature(temperatureBase);
    size = randomInt(truncateTo<int32_t>(planetParameter("minSizeGas")),
                     truncateTo<int32_t>(planetParameter("maxSizeGas")));
    offsetRingLayer0 = randomFloat(0.0f, 1.0f);
    offsetRingLayer1 = randomFloat(0.0f, 1.0f);
    gasRingDensity = randomFloat(0.0f, 1.0f);
    drawRotationSpeed();
}

void PlanetModelGas::exchange(TiXmlElement* element, bool writing)
{
    TiXmlElement* child = xmlExchangeChild(element, "modelGas", writing);
    exchangeBase(child, writing);
    xmlExchangeFloat(child, "gasRingDensity", gasRingDensity, writing, 0.0f);
    xmlExchangeFloat(child, "offsetRingLayer0", offsetRingLayer0, writing, 0.0f);
    xmlExchangeFloat(child, "offsetRingLayer1", offsetRingLayer1, writing, 0.0f);
}

void PlanetModelGas::writeToBitStream(BitStream& stream) const
{
    // The qualified call runs the base version; an unqualified one would call this override again
    // without end.
    PlanetModel::writeToBitStream(stream);
    for (float value : {gasRingDensity, offsetRingLayer0, offsetRingLayer1})
        stream.writeFloat(value);
}

bool PlanetModelGas::readFromBitStream(BitStream& stream)
{
    PlanetModelGas read;
    if (!readBase(stream, read))
        return false;
    // Values go into the scratch model, so a stream that ends among the ring values leaves this
    // model untouched.
    for (float* value : {&read.gasRingDensity, &read.offsetRingLayer0, &read.offsetRingLayer1})
        if (!stream.readFloat(*value))
            return false;
    *this = read;
    return true;
}

int32_t PlanetModelGas::getConsistency() const { return PLANET_GAS; }
