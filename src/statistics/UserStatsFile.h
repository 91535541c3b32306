#pragma once
// The local Steam backend's record of the user's statistics and achievements: "steam\UserStats.xml" in the
// per-user folder, root "userStats" with one "stat" (name, kind "int" or "float", value) per statistic and
// one "achievement" (name, state 0 or 1) per achievement. It is the user's file: only the names of the
// Steam statistics tables are read, a value that is not a number, not finite or of the other kind is left
// out with a log line, and a broken file reads as none (all zero) and is replaced at the next store. A store
// writes a temporary file and renames it over the old one.
#include <string>

#include "platform/SteamLayer.h"

class UserStatsFile : public SteamStatsStorage {
public:
    static const char* const PATH;

    void load(SteamUserStatsData& data) override;
    bool save(const SteamUserStatsData& data) override;
};
