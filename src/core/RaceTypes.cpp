/*
 * Translates race numbers to names and back through one table searched from the top, and carries
 * the name through an XML child. The order of entries decides which of two names is written.
 */
#include "core/RaceTypes.h"

#include "core/XmlExchange.h"

namespace {

struct RaceName {
    int race;
    const char* name;
};

// The first entry of a race is the name written; later ones are only read.
const RaceName kRaceNames[] = {
    {RACE_HUMANS, "humans"},
    {RACE_HUMANS, "human"},
    {RACE_XOR, "xor"},
    {RACE_XOR, "robots"},
    {RACE_ARTHROX, "arthrox"},
    {RACE_ARTHROX, "bios"},
    {RACE_GUILD_MEKMERAN, "guild_mekmeran"},
    {RACE_GUILD_LLELL, "guild_llell"},
    {RACE_GUILD_KROGUL, "guild_krogul"},
    {RACE_GUILD_XELSHOK, "guild_xelshok"},
    {RACE_TELLUR, "tellur"},
    {RACE_TELLUR, "gosus"},
};

} // namespace

std::string raceTypeToString(int race)
{
    // Stops at the first match: race 2 gives "arthrox" and never gets to "bios".
    for (const RaceName& entry : kRaceNames) {
        if (entry.race == race)
            return entry.name;
    }
    return "unknown";
}

int raceTypeFromString(const std::string& name)
{
    for (const RaceName& entry : kRaceNames) {
        if (name == entry.name)
            return entry.race;
    }
    return RACE_UNKNOWN;
}

void exchangeRaceType(TiXmlNode* element, int& race, bool write)
{
    std::string text = write ? raceTypeToString(race) : std::string();
    xmlExchangeString(element, "raceType", text, write, "");
    // Assigned only on read, so writing leaves race unchanged. Race 3 is not in the table: it is
    // written as "unknown" and reads back as RACE_UNKNOWN.
    if (!write)
        race = raceTypeFromString(text);
}
