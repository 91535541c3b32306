/*
 * Fills the settings from global parameters and carries them through two forms. In XML the
 * treasury and the winning condition travel as names, converted through the tables here; in the
 * bit stream they travel as plain numbers. The stream has no field names, so its writer and reader
 * depend on the same field order.
 */
#include "gamedata/GameSettings.h"


#include <cmath>
#include <vector>

#include "core/Globals.h"
#include "core/NameTable.h"
#include "core/XmlExchange.h"
#include "transport/BitStream.h"

namespace {

// The position in the table is the stored number, so reordering would change the meaning of
// numbers sent in the stream.
const std::vector<std::string> TREASURY_NAMES = {"poor", "normal", "wealthy"};
const std::vector<std::string> WINNING_CONDITION_NAMES = {"total_annihilation", "homeworld_defender",
                                                          "galactic_conqueror"};

// A global truncated toward zero; values beyond an int (or not finite) count as 0.
int globalInt(const std::string& key)
{
    const float value = getGameParameterFloat("initGameCreationParameter", "gameSettings", key);
    // The limit leaves room for the constructor's factor of 60: 35,000,000 * 60 = 2,100,000,000
    // still fits a 32-bit int. The finite check is needed because NaN would pass the comparison.
    if (!std::isfinite(value) || std::fabs(value) > 35000000.0f)
        return 0;
    return static_cast<int>(value);
}

}  // namespace

// Truncation comes before the multiplication: a configured 1.5 minutes becomes 1, then 60 and not
// 90. coop and gameName keep their initial values from the class.
GameSettings::GameSettings()
    : combatTurnLength(globalInt("roundTimeCombat") * 60),
      tacticalTurnLength(globalInt("roundTimeTactical") * 60),
      additionalTechtreeCount(globalInt("additionalTechtrees")),
      startingTechlevel(globalInt("startingTechlevel")),
      initialTreasury(globalInt("initialTreasury")),
      winningCondition(globalInt("winningCondition"))
{
}

std::string GameSettings::treasuryToString(int value) { return nameInTable(TREASURY_NAMES, value); }
int GameSettings::treasuryFromString(const std::string& name) { return valueInTable(TREASURY_NAMES, name); }
std::string GameSettings::winningConditionToString(int value) { return nameInTable(WINNING_CONDITION_NAMES, value); }
int GameSettings::winningConditionFromString(const std::string& name)
{
    return valueInTable(WINNING_CONDITION_NAMES, name);
}

void GameSettings::exchange(TiXmlNode* element, bool write)
{
    xmlExchangeInt(element, "combatTurnLength", combatTurnLength, write, 0);
    xmlExchangeInt(element, "tacticalTurnLength", tacticalTurnLength, write, 0);
    xmlExchangeInt(element, "additionalTechtreeCount", additionalTechtreeCount, write, 0);
    xmlExchangeInt(element, "startingTechlevel", startingTechlevel, write, 0);
    xmlExchangeBool(element, "coop", coop, write, false);
    xmlExchangeWideString(element, "gameName", gameName, write, L"");
    std::string treasury = write ? treasuryToString(initialTreasury) : std::string();
    xmlExchangeString(element, "initialTreasury", treasury, write, "");
    std::string winning = write ? winningConditionToString(winningCondition) : std::string();
    xmlExchangeString(element, "winningCondition", winning, write, "");
    // The names were read into local strings, so the numbers are set only here; a write leaves
    // both fields alone.
    if (!write) {
        initialTreasury = treasuryFromString(treasury);
        winningCondition = winningConditionFromString(winning);
    }
}

void GameSettings::writeToBitStream(BitStream& stream) const
{
    for (int value : {combatTurnLength, tacticalTurnLength, additionalTechtreeCount, startingTechlevel,
                      initialTreasury, winningCondition})
        stream.writeInt32(value);
    stream.writeBit(coop);
    stream.writeCompressedWideString(gameName);
}

bool GameSettings::readFromBitStream(BitStream& stream)
{
    // Must list the fields in the order writeToBitStream sends them.
    int* const fields[] = {&combatTurnLength, &tacticalTurnLength, &additionalTechtreeCount,
                           &startingTechlevel, &initialTreasury, &winningCondition};
    for (int* field : fields) {
        // Reading into a local keeps a failed read from touching the field.
        int32_t value = 0;
        if (!stream.readInt32(value))
            return false;
        *field = value;
    }
    return stream.readBit(coop) && stream.readCompressedWideString(gameName);
}
