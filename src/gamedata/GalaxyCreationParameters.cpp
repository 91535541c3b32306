/*
 * Fills the settings for generating a galaxy from the game parameters and carries them through XML
 * and the bit stream. Six settings are numbers that stand for entries in the name tables below:
 * XML holds the names, while the stream holds the bare numbers. The two stream methods depend on
 * the same field order, and a table's order matters to both ends of a stream.
 */
#include "gamedata/GalaxyCreationParameters.h"


#include <cmath>
#include <vector>

#include "core/Globals.h"
#include "core/NameTable.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {

const std::vector<std::string> SIZE_NAMES = {"tiny", "small", "medium", "large", "giant"};
const std::vector<std::string> TYPE_NAMES = {"starcluster", "spiral", "disc"};
const std::vector<std::string> AMOUNT_NAMES = {"few", "normal", "many"};
// Not interchangeable with AMOUNT_NAMES: "few" comes second here but first there, so the same
// number means different amounts in the two tables.
const std::vector<std::string> WORMHOLE_NAMES = {"no", "few", "normal", "many"};
const std::vector<std::string> WEALTH_NAMES = {"poor", "low", "medium", "rich", "paradise"};

float globalNumber(const std::string& key)
{
    const float value = getGameParameterFloat("initGameCreationParameter", "galaxySettings", key);
    // NaN, infinities and magnitudes from 35000000 up become 0, which keeps the cast in globalInt
    // within the range of int, where its result is defined.
    return (std::isfinite(value) && std::fabs(value) < 35000000.0f) ? value : 0.0f;
}

int globalInt(const std::string& key)
{
    // The cast drops the fraction: 2.9 gives 2.
    return static_cast<int>(globalNumber(key));
}

void exchangeNamed(TiXmlNode* element, const char* key, int& value, bool write,
                   const std::vector<std::string>& names)
{
    // When writing, the number becomes its name and the member stays as it is. A number outside
    // the table is written as "unknown", which reads back as -1, so such a value does not survive
    // a save.
    std::string text = write ? nameInTable(names, value) : std::string();
    xmlExchangeString(element, key, text, write, "");
    if (!write)
        value = valueInTable(names, text);
}

}  // namespace

std::string galaxySizeToString(int value) { return nameInTable(SIZE_NAMES, value); }
int galaxySizeFromString(const std::string& name) { return valueInTable(SIZE_NAMES, name); }
std::string galaxyTypeToString(int value) { return nameInTable(TYPE_NAMES, value); }
int galaxyTypeFromString(const std::string& name) { return valueInTable(TYPE_NAMES, name); }
std::string galaxyAmountToString(int value) { return nameInTable(AMOUNT_NAMES, value); }
int galaxyAmountFromString(const std::string& name) { return valueInTable(AMOUNT_NAMES, name); }
std::string wormholeAmountToString(int value) { return nameInTable(WORMHOLE_NAMES, value); }
int wormholeAmountFromString(const std::string& name) { return valueInTable(WORMHOLE_NAMES, name); }
std::string mineralWealthToString(int value) { return nameInTable(WEALTH_NAMES, value); }
int mineralWealthFromString(const std::string& name) { return valueInTable(WEALTH_NAMES, name); }

// The parameter key is "randomEncounter", without the final "s" of the XML child. Eccentricity is
// configured in tenths: a parameter of 5 gives 0.5.
GalaxyCreationParameters::GalaxyCreationParameters()
    : size(globalInt("size")), type(globalInt("type")), randomEncounters(globalInt("randomEncounter")),
      wormholes(globalInt("wormholes")), planetCharacteristics(globalInt("planetCharacteristics")),
      mineralWealth(globalInt("mineralWealth")), arms(globalInt("arms")),
      eccentricity(globalNumber("eccentricity") * 0.1f)
{
}

void GalaxyCreationParameters::exchange(TiXmlNode* element, bool write)
{
    exchangeNamed(element, "size", size, write, SIZE_NAMES);
    exchangeNamed(element, "type", type, write, TYPE_NAMES);
    exchangeNamed(element, "randomEncounters", randomEncounters, write, AMOUNT_NAMES);
    exchangeNamed(element, "wormholes", wormholes, write, WORMHOLE_NAMES);
    exchangeNamed(element, "planetCharacteristics", planetCharacteristics, write, AMOUNT_NAMES);
    exchangeNamed(element, "mineralWealth", mineralWealth, write, WEALTH_NAMES);
    xmlExchangeInt(element, "arms", arms, write, 0);
    xmlExchangeFloat(element, "eccentricity", eccentricity, write, 0.0f);
}

void GalaxyCreationParameters::writeToBitStream(BitStream& stream) const
{
    // The values go out without names or tags, so this order must match the fields array in
    // readFromBitStream; a swap on one side would put values into the wrong settings unnoticed.
    for (int value : {size, type, randomEncounters, wormholes, planetCharacteristics, mineralWealth, arms})
        stream.writeInt32(value);
    stream.writeFloat(eccentricity);
}

bool GalaxyCreationParameters::readFromBitStream(BitStream& stream)
{
    int* const fields[] = {&size, &type, &randomEncounters, &wormholes, &planetCharacteristics, &mineralWealth,
                           &arms};
    for (int* field : fields) {
        // Reading into a local leaves the field untouched when the read fails.
        int32_t value = 0;
        if (!stream.readInt32(value))
            return false;
        *field = value;
    }
    return stream.readFloat(eccentricity);
}
