#include "gamedata/AncestryRules.h"

#include <set>

#include "core/Ancestry.h"
#include "core/Globals.h"

namespace {
const size_t MAX_ABILITIES = 3;
}

bool ancestryWithinRules(const Ancestry& ancestry, std::string& reason)
{
    if (!ancestry.isCustom)
        return true;
    const std::set<std::string> distinct(ancestry.specialAbilities.begin(), ancestry.specialAbilities.end());
    if (ancestry.specialAbilities.size() > MAX_ABILITIES || distinct.size() != ancestry.specialAbilities.size()) {
        reason = "too many or repeated special abilities";
        return false;
    }
    long long points = 0;
    for (const auto& skill : ancestry.skills) {
        if (skill.second < 0) {
            reason = "negative skill points";
            return false;
        }
        points += skill.second;
    }
    const float budget = Globals::getSingleton()->getNumberOrZero("ancestryCreation", "ancestryPoints", "maximumPoints");
    if (budget > 0.0f && static_cast<float>(points) > budget) {
        reason = "skill points " + std::to_string(points) + " over the budget";
        return false;
    }
    return true;
}
