/*
 * Maps guild numbers to names and back by searching one table from the top, logging what it does
 * not find.
 */
#include "gamedata/GuildTypes.h"

#include "core/Logging.h"

namespace {

struct GuildName {
    int guild;
    const char* name;
};

// The capitalised names are the ones written; the lower-case ones are only read.
const GuildName GUILD_NAMES[] = {
    {GUILD_NONE, "none"},         {GUILD_MEKMERAN, "Mekmeran"}, {GUILD_MEKMERAN, "mekmeran"},
    {GUILD_KROGUL, "Krogul"},     {GUILD_KROGUL, "krogul"},     {GUILD_LLELL, "Llell"},
    {GUILD_LLELL, "llell"},       {GUILD_XELSHOK, "Xelshok"},   {GUILD_XELSHOK, "xelshok"},
};

std::string notFoundLine(const std::string& what)
{
    return "## ERROR - GuildTypes.hpp ## guild '" + what + "' not found.";
}

}  // namespace

// The first matching entry wins, so each capitalised name must stay ahead of its lower-case twin:
// 2 gives "Krogul".
std::string guildTypeToString(int guild)
{
    for (const GuildName& entry : GUILD_NAMES) {
        if (entry.guild == guild)
            return entry.name;
    }
    writeLog(notFoundLine(std::to_string(guild)), "log.txt");
    return "unknown";
}

int guildTypeFromString(const std::string& name)
{
    for (const GuildName& entry : GUILD_NAMES) {
        if (name == entry.name)
            return entry.guild;
    }
    // guildTypeToString itself produces "unknown", so reading that text back is not reported.
    if (name != "unknown")
        logTechnology(notFoundLine(name));
    return -1;
}
