#pragma once
// The race numbers of the game data and their names in files, savegames and logs. A free-standing table with
// no owner; the game data adds its guild, ship-class and hull tables beside it.
#include <string>

// 32-bit signed race numbers. Playable races 0-2, the guilds when they appear as races 4-7, tellur 9.
enum RaceType : int {
    RACE_HUMANS = 0,
    RACE_XOR = 1,
    RACE_ARTHROX = 2,
    RACE_GUILD_MEKMERAN = 4,
    RACE_GUILD_LLELL = 5,
    RACE_GUILD_KROGUL = 6,
    RACE_GUILD_XELSHOK = 7,
    RACE_TELLUR = 9,
    RACE_UNKNOWN = 99
};

// "unknown" for every number outside the table.
std::string raceTypeToString(int race);
// Also accepts the old names "human", "robots", "bios" and "gosus"; any other name reads 99. Case-sensitive.
int raceTypeFromString(const std::string& name);

class TiXmlNode;
// The text child "raceType": the race's name on write; on read the parsed name (a missing child reads 99).
void exchangeRaceType(TiXmlNode* element, int& race, bool write);
