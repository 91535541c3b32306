/*
 * Decides whether an ancestry may be played. One that matches the registered built-in of its name
 * passes at once; otherwise abilities, skill points and price are checked in that order. The first
 * broken rule fills reason and ends the check, and a pass leaves reason untouched.
 */
#include "gamedata/AncestryRules.h"

#include <set>

#include "core/Ancestry.h"
#include "core/ResourceMananger.h"
#include "core/SkillTypes.h"
#include "core/Utilities.h"
#include "gamedata/SpecialAbility.h"

namespace {
const size_t MAX_ABILITIES = 3;

bool abilitiesWithinRules(const Ancestry& ancestry, std::string& reason)
{
    const std::set<std::string> distinct(ancestry.specialAbilities.begin(), ancestry.specialAbilities.end());
    // The set drops repeats, so a smaller size reveals them: the same id twice gives 1 against 2.
    if (ancestry.specialAbilities.size() > MAX_ABILITIES || distinct.size() != ancestry.specialAbilities.size()) {
        reason = "too many or repeated special abilities";
        return false;
    }
    auto* known = ResourceMananger::getSingleton()->getTable<SpecialAbility>("SpecialAbilities");
    // If the ability table is not there, an ancestry with abilities is refused and one without
    // them passes.
    for (const std::string& id : distinct)
        if (!known || !known->get(id)) {
            // The id comes from the ancestry itself and may be long, so only its first 64 bytes go
            // into the message.
            reason = "unknown special ability '" + id.substr(0, 64) + "'";
            return false;
        }
    return true;
}
int pointsOf(const Ancestry& ancestry, int skill)
{
    const auto found = ancestry.skills.find(skill);
    // A skill absent from the map equals one listed with 0, so the two forms compare as the same
    // ancestry.
    return found == ancestry.skills.end() ? 0 : found->second;
}

// The built-in ancestry of the name, registered from the game's own file, with the same race, skills and
// abilities: one the game ships, whatever its price.
bool isRegisteredBuiltIn(const Ancestry& ancestry)
{
    auto* registered = ResourceMananger::getSingleton()->getTable<Ancestry>("Ancestries");
    const Ancestry* builtIn = registered ? registered->get(wideToUtf8(ancestry.name)) : nullptr;
    if (!builtIn || builtIn->isCustom || builtIn->race != ancestry.race)
        return false;
    // Compared as sets, because the order of the abilities does not matter.
    if (std::set<std::string>(builtIn->specialAbilities.begin(), builtIn->specialAbilities.end()) !=
        std::set<std::string>(ancestry.specialAbilities.begin(), ancestry.specialAbilities.end()))
        return false;
    for (int skill = 0; skill < SKILL_COUNT; ++skill)
        if (pointsOf(*builtIn, skill) != pointsOf(ancestry, skill))
            return false;
    return true;
}
} // namespace

bool ancestryWithinRules(const Ancestry& ancestry, std::string& reason)
{
    // The custom bit travels with the ancestry: one that is not a built-in as registered pays like any other.
    if (!ancestry.isCustom && isRegisteredBuiltIn(ancestry))
        return true;
    if (!abilitiesWithinRules(ancestry, reason))
        return false;
    // Runs before the price, so usedPoints is only asked about entries of 0 or more.
    for (const auto& skill : ancestry.skills)
        if (skill.second < 0) {
            reason = "negative skill points";
            return false;
        }
    const int used = ancestry.usedPoints();
    const int budget = Ancestry::maximumPoints();
    // A budget of 0 or less sets no limit. With a budget of 10, a price of 10 passes and 11 is
    // refused.
    if (budget > 0 && used > budget) {
        reason = "ancestry costs " + std::to_string(used) + " points, over the budget of " + std::to_string(budget);
        return false;
    }
    return true;
}
