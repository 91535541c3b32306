/*
 * Checks a goal's star-system scope against the galaxy, aliases first and then ids. Each unknown
 * entry gets its own log line and turns the result false, without ending the walk. The faction is
 * not checked here.
 */
#include "missions/ScopedGoal.h"

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"

ScopedGoal::ScopedGoal(const std::string& id) : Goal(id) {}

ScopedGoal::~ScopedGoal() = default;

bool ScopedGoal::validate(GameData* gameData)
{
    const GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    // Without a galaxy there is nothing to compare with, so the scope passes unchecked.
    if (!galaxy)
        return true;
    bool result = true;
    for (const std::wstring& alias : starsystemAliases) {
        if (!galaxy->findStarsystemByAlias(alias)) {
            result = false;
            logMission("ERROR: Goal '" + id + "' has unknown StarsystemAlias '" + wideToUtf8(alias) + "'");
        }
    }
    for (int32_t systemID : starsystemIDs) {
        if (!galaxy->getStarsystem(systemID)) {
            result = false;
            logMission("ERROR: Goal '" + id + "' has unknown StarsystemID '" + intToString(systemID) + "'");
        }
    }
    return result;
}
