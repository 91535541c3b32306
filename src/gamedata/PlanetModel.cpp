/*
 * Keeps the base fields that solid and gas models share and moves them between the object, XML and
 * the bit stream. The kinds call the protected helpers from their own overrides: exchangeBase for
 * XML, the draw helpers while generating, readBase while receiving. Called on a plain base object,
 * generate and exchange do nothing, while the stream methods carry the base fields.
 */
#include "gamedata/PlanetModel.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/SaturatingTruncate.h"
#include "transport/BitStream.h"

namespace {
float planetParameter(const char* key) { return getGameParameterFloat("galaxyParameters", "planet", key); }
} // namespace

void PlanetModel::generate(float) {}

void PlanetModel::exchange(TiXmlElement*, bool) {}

// The field order is the stream format; readBase reads in the same order, and the kinds append
// their own values after it.
void PlanetModel::writeToBitStream(BitStream& stream) const
{
    stream.writeInt32(size);
    stream.writeFloat(temperature);
    stream.writeInt32(rotationSpeed);
    stream.writeFloat(atmosphereColor.r);
    stream.writeFloat(atmosphereColor.g);
    stream.writeFloat(atmosphereColor.b);
    stream.writeFloat(atmosphereColor.a);
}

bool PlanetModel::readFromBitStream(BitStream& stream)
{
    // A failed read leaves this object as it was, though the stream has already moved on.
    PlanetModel read;
    if (!readBase(stream, read))
        return false;
    assignBase(read);
    return true;
}

void PlanetModel::exchangeBase(TiXmlElement* child, bool writing)
{
    xmlExchangeInt(child, "size", size, writing, 0);
    xmlExchangeFloat(child, "temperature", temperature, writing, 0.0f);
    xmlExchangeInt(child, "rotationSpeed", rotationSpeed, writing, 0);
    xmlExchangeColour(child, "atmosphereColor", atmosphereColor, writing);
}

void PlanetModel::drawTemperature(float temperatureBase)
{
    // The variation counts hundredths: with 10, an r of 0 shifts the base by -0.10 and an r of 19
    // by +0.09. The result is then clamped to 0 to 1.
    const int32_t variation = truncateTo<int32_t>(planetParameter("temperatureVariation"));
    const int32_t r = randomInt(0, 2 * variation - 1);
    const float drawn = static_cast<float>(r - variation) * 0.01f + temperatureBase;
    temperature = std::min(std::max(drawn, 0.0f), 1.0f);
}

void PlanetModel::drawRotationSpeed()
{
    const int32_t maximum = truncateTo<int32_t>(planetParameter("maxRotationSpeed"));
    // A maximum of 0 gives no rotation and takes no number from the generator, so later draws
    // shift accordingly.
    rotationSpeed = maximum == 0 ? 0 : randomInt(0, maximum);
}

bool PlanetModel::readBase(BitStream& stream, PlanetModel& into)
{
    // The chain stops at the first failed read with earlier fields already filled, which is why
    // callers pass a scratch object.
    return stream.readInt32(into.size) && stream.readFloat(into.temperature) && stream.readInt32(into.rotationSpeed) &&
           stream.readFloat(into.atmosphereColor.r) && stream.readFloat(into.atmosphereColor.g) &&
           stream.readFloat(into.atmosphereColor.b) && stream.readFloat(into.atmosphereColor.a);
}

void PlanetModel::assignBase(const PlanetModel& from)
{
    size = from.size;
    temperature = from.temperature;
    rotationSpeed = from.rotationSpeed;
    atmosphereColor = from.atmosphereColor;
}
