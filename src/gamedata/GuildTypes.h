#pragma once
// The four neutral guilds by number and by name. Their numbers differ from the guild races of RaceType
// (Mekmeran 1 and 4, Krogul 2 and 6, Llell 3 and 5, Xelshok 4 and 7). A free-standing table with no owner.
#include <string>

enum GuildTypes : int {
    GUILD_NONE = 0,
    GUILD_MEKMERAN = 1,
    GUILD_KROGUL = 2,
    GUILD_LLELL = 3,
    GUILD_XELSHOK = 4
};

// "unknown" with a line in "log.txt" for any other value.
std::string guildTypeToString(int guild);
// Lower-case and capitalised names; "unknown" reads -1 silently, any other name -1 with a line in
// "logTechnology.txt".
int guildTypeFromString(const std::string& name);
