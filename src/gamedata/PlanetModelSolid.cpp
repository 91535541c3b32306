/*
 * Draws, stores and transmits solid planets, whose surface shares depend on the temperature drawn
 * first. The geography takes no part in XML or the stream: generate sets it through
 * resetGeography, and a stream read keeps the one already there. The five surface values are
 * written and read in one fixed order after the base fields.
 */
#include "gamedata/PlanetModelSolid.h"

#include "core/Globals.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SaturatingTruncate.h"
#include "transport/BitStream.h"

namespace {

// The single-precision value nearest to 1 / 0.7: ice shrinks to nothing at temperature 0.7.
const float ICE_SLOPE = 1.4285715f;

float planetParameter(const char* key) { return getGameParameterFloat("galaxyParameters", "planet", key); }

} // namespace

void PlanetModelSolid::generate(float temperatureBase)
{
    // The temperature comes first because the ice, water and vegetation choices below depend on
    // it.
    drawTemperature(temperatureBase);
    const float iceBound = 1.0f - ICE_SLOPE * temperature;
    // The bound falls from 1 at temperature 0 to 0.5 at 0.35. Above 0.7 or at a bound of exactly 0
    // no number is drawn, so the count of draws varies with temperature.
    ice = temperature <= 0.7f && iceBound != 0.0f ? randomFloat(0.0f, iceBound) : 0.0f;
    // Outside 0.2 to 0.8 neither water nor vegetation is drawn: a planet at 0.1 may have ice up to
    // about 0.86 but no water.
    if (temperature >= 0.2f && temperature <= 0.8f) {
        water = randomFloat(0.0f, 0.5f);
        vegetation = randomFloat(0.0f, 1.0f);
    } else {
        water = 0.0f;
        vegetation = 0.0f;
    }
    rock = 0.0f;
    height = randomFloat(0.0f, 1.0f);
    size = randomInt(truncateTo<int32_t>(planetParameter("minSizeSolid")),
                     truncateTo<int32_t>(planetParameter("maxSizeSolid")));
    resetGeography();
    drawRotationSpeed();
}

void PlanetModelSolid::resetGeography()
{
    const PlanetAppearance* appearance = PlanetAppearance::getActive();
    geography = appearance ? appearance->getGeography(PLANET_SOLID) : nullptr;
}

void PlanetModelSolid::exchange(TiXmlElement* element, bool writing)
{
    TiXmlElement* child = xmlExchangeChild(element, "modelSolid", writing);
    exchangeBase(child, writing);
    xmlExchangeFloat(child, "water", water, writing, 0.0f);
    xmlExchangeFloat(child, "ice", ice, writing, 0.0f);
    xmlExchangeFloat(child, "vegetation", vegetation, writing, 0.0f);
    xmlExchangeFloat(child, "rock", rock, writing, 0.0f);
    xmlExchangeFloat(child, "height", height, writing, 0.0f);
}

void PlanetModelSolid::writeToBitStream(BitStream& stream) const
{
    PlanetModel::writeToBitStream(stream);
    for (float value : {water, ice, vegetation, rock, height})
        stream.writeFloat(value);
}

bool PlanetModelSolid::readFromBitStream(BitStream& stream)
{
    PlanetModelSolid read;
    if (!readBase(stream, read))
        return false;
    for (float* value : {&read.water, &read.ice, &read.vegetation, &read.rock, &read.height})
        if (!stream.readFloat(*value))
            return false;
    // The scratch model has a null geography, so without this line the assignment below would drop
    // the current one.
    read.geography = geography;
    *this = read;
    return true;
}

int32_t PlanetModelSolid::getConsistency() const { return PLANET_SOLID; }
