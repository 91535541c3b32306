/*
 * Translates relation and request values into the names used in files and back, with the enum
 * value as index into a name table.
 */
#include "gamedata/DiplomacyStatus.h"

namespace {
// The order must follow the enum in the header: index 4 is "war" because DIPLOMACY_WAR is 4. A
// renamed entry would make older files read as 0.
const char* const kStatusNames[] = {"unknown", "own", "alliance", "ceasefire", "war"};
const char* const kRequestNames[] = {"none",
                                     "alliance_requested",
                                     "ceasefire_requested",
                                     "war_requested",
                                     "alliance_confirmed",
                                     "ceasefire_confirmed",
                                     "war_confirmed"};
} // namespace

std::string diplomacyStatusToString(int status)
{
    if (status < DIPLOMACY_OWN || status > DIPLOMACY_WAR)
        return "unknown";
    return kStatusNames[status];
}

int diplomacyStatusFromString(const std::string& name)
{
    // Starts at 1, so "unknown" matches no entry and ends in the same 0 as any other unlisted
    // name.
    for (int status = DIPLOMACY_OWN; status <= DIPLOMACY_WAR; ++status)
        if (name == kStatusNames[status])
            return status;
    return DIPLOMACY_NONE;
}

std::string diplomacyRequestStatusToString(int status)
{
    // Keeps values outside 0 to 6 from indexing past the table.
    if (status < DIPLOMACY_REQUEST_NONE || status > DIPLOMACY_REQUEST_WAR_CONFIRMED)
        return "none";
    return kRequestNames[status];
}

int diplomacyRequestStatusFromString(const std::string& name)
{
    for (int status = DIPLOMACY_REQUEST_NONE; status <= DIPLOMACY_REQUEST_WAR_CONFIRMED; ++status)
        if (name == kRequestNames[status])
            return status;
    return DIPLOMACY_REQUEST_NONE;
}
