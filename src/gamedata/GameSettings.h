#pragma once
// The rules of one match chosen in the lobby: turn lengths, extra technology trees, starting level, coop,
// name, starting treasury and winning condition. Held by value in the game-creation parameters.
#include <string>

class BitStream;
class TiXmlNode;

class GameSettings {
public:
    // Defaults from "initGameCreationParameter"/"gameSettings"; the turn lengths are minutes there.
    GameSettings();

    // 0 "poor", 1 "normal", 2 "wealthy"; "unknown" / -1 outside the table.
    static std::string treasuryToString(int value);
    static int treasuryFromString(const std::string& name);
    // 0 "total_annihilation", 1 "homeworld_defender", 2 "galactic_conqueror".
    static std::string winningConditionToString(int value);
    static int winningConditionFromString(const std::string& name);

    void exchange(TiXmlNode* element, bool write);
    // Six int32 (the two named fields after the four counts), the coop bit, the name (cut at the stream's
    // text limit).
    void writeToBitStream(BitStream& stream) const;
    // Stops at the first failed field; the fields before it keep what was read.
    bool readFromBitStream(BitStream& stream);

    bool coop = false;
    int combatTurnLength = 0;
    int tacticalTurnLength = 0;
    int additionalTechtreeCount = 0;
    int startingTechlevel = 0;
    std::wstring gameName = L"[unnamed]";
    int initialTreasury = 0;
    int winningCondition = 0;
};
