#include "gamedata/AncestryRules.h"

#include <set>

#include "core/Ancestry.h"
#include "core/ResourceMananger.h"
#include "gamedata/SpecialAbility.h"

namespace {
const size_t MAX_ABILITIES = 3;

bool abilitiesWithinRules(const Ancestry& ancestry, std::string& reason)
{
    const std::set<std::string> distinct(ancestry.specialAbilities.begin(), ancestry.specialAbilities.end());
    if (ancestry.specialAbilities.size() > MAX_ABILITIES || distinct.size() != ancestry.specialAbilities.size()) {
        reason = "too many or repeated special abilities";
        return false;
    }
    auto* known = ResourceMananger::getSingleton()->getTable<SpecialAbility>("SpecialAbilities");
    for (const std::string& id : distinct)
        if (!known || !known->get(id)) {
            reason = "unknown special ability '" + id.substr(0, 64) + "'";
            return false;
        }
    return true;
}
} // namespace

bool ancestryWithinRules(const Ancestry& ancestry, std::string& reason)
{
    if (!ancestry.isCustom)
        return true;
    if (!abilitiesWithinRules(ancestry, reason))
        return false;
    for (const auto& skill : ancestry.skills)
        if (skill.second < 0) {
            reason = "negative skill points";
            return false;
        }
    const int used = ancestry.usedPoints();
    const int budget = Ancestry::maximumPoints();
    if (budget > 0 && used > budget) {
        reason = "ancestry costs " + std::to_string(used) + " points, over the budget of " + std::to_string(budget);
        return false;
    }
    return true;
}
