#pragma once
// The whole-match setting for the benchmarks that build real matches (content/ as working directory, a
// temporary profile, the game data loaded): set up on first use, torn down when the program ends.
#include <cstdio>
#include <cstdlib>

#include "e2e/support/E2eEnvironment.h"
#include "missions/MissionManager.h"
#include "statistics/StatisticsManager.h"

namespace benche2e {

// Null (with the reason on stderr) when the setting cannot be made.
inline E2eEnvironment* environment()
{
    static E2eEnvironment* made = [] {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        auto* setting = new E2eEnvironment();
        if (!setting->setUp()) {
            std::fprintf(stderr, "the match setting failed: %s\n", setting->error().c_str());
            delete setting;
            return static_cast<E2eEnvironment*>(nullptr);
        }
        // Before the statics of the benchmark library go: the profile folder is removed, the data released.
        std::atexit([] {
            delete benche2e::environment();
            MissionManager::destroySingleton();
            StatisticsManager::destroySingleton();
        });
        return setting;
    }();
    return made;
}

} // namespace benche2e
