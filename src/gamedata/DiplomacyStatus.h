#pragma once
// The relation of one faction towards another and the state of a diplomacy request between them,
// with the names used in files. Stateless.
#include <string>

enum DiplomacyStatus {
    DIPLOMACY_NONE = 0,
    DIPLOMACY_OWN = 1,
    DIPLOMACY_ALLIANCE = 2,
    DIPLOMACY_CEASEFIRE = 3,
    DIPLOMACY_WAR = 4
};

enum DiplomacyRequestStatus {
    DIPLOMACY_REQUEST_NONE = 0,
    DIPLOMACY_REQUEST_ALLIANCE_REQUESTED = 1,
    DIPLOMACY_REQUEST_CEASEFIRE_REQUESTED = 2,
    DIPLOMACY_REQUEST_WAR_REQUESTED = 3,
    DIPLOMACY_REQUEST_ALLIANCE_CONFIRMED = 4,
    DIPLOMACY_REQUEST_CEASEFIRE_CONFIRMED = 5,
    DIPLOMACY_REQUEST_WAR_CONFIRMED = 6
};

// Unknown values write "unknown" and "none"; unknown names read as 0.
std::string diplomacyStatusToString(int status);
int diplomacyStatusFromString(const std::string& name);
std::string diplomacyRequestStatusToString(int status);
int diplomacyRequestStatusFromString(const std::string& name);
