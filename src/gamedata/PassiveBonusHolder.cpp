/*
 * Adds up a faction's bonus of one kind from a fixed and a changing part. The fixed totals are
 * computed once in the constructor, so later changes to ancestry or race do not reach them. The
 * part from technologies is gathered anew at each request, so a newly gained technology counts at
 * once.
 */
#include "gamedata/PassiveBonusHolder.h"

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/SkillTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/PassiveBonusLoader.h"
#include "gamedata/SpecialAbility.h"
#include "gamedata/Technology.h"

namespace {
const int32_t KIND_PRODUCTION_POINTS = 41;
const int32_t KIND_RESEARCH_POINTS = 44;

template <class Map>
void addAll(PassiveBonus::BonusMap& table, const Map& values)
{
    // A kind not yet in the table starts at 0, so sources add up: 2 from a skill and 3 from an
    // ability give 5.
    for (const auto& entry : values)
        table[entry.first] += entry.second;
}
} // namespace

PassiveBonusHolder::PassiveBonusHolder(Faction* faction) : faction(faction) { computeTotals(); }

const char* PassiveBonusHolder::raceBonusId(int race)
{
    switch (race) {
    case 0: return "Humans/RaceBonus";
    case 1: return "Xor/RaceBonus";
    case 2: return "Arthrox/RaceBonus";
    default: return "";
    }
}

void PassiveBonusHolder::computeTotals()
{
    totals.bonuses.clear();
    if (!faction)
        return;
    PassiveBonus::BonusMap table;
    const Ancestry& ancestry = faction->ancestry;
    // Skills are assigned, not added, so they have to be entered before the abilities and the race
    // bonus.
    for (const auto& skill : ancestry.skills) {
        const float value = static_cast<float>(skill.second) *
                            getGameParameterFloat("ancestryCreation", "skillValues", skillToString(skill.first));
        if (skill.first == SKILL_PRODUCTION)
            table[KIND_PRODUCTION_POINTS] = value;
        else if (skill.first == SKILL_RESEARCH)
            table[KIND_RESEARCH_POINTS] = value;
    }
    ResourceMananger* registry = ResourceMananger::getSingleton();
    auto* abilities = registry->getTable<SpecialAbility>("SpecialAbilities");
    for (const std::string& id : ancestry.specialAbilities)
        if (const SpecialAbility* ability = abilities ? abilities->get(id) : nullptr)
            addAll(table, ability->bonuses);
    const std::string raceBonus = raceBonusId(faction->race);
    auto* records = registry->getTable<PassiveBonus>("PassiveBonuses");
    if (!raceBonus.empty() && records)
        if (const PassiveBonus* record = records->get(raceBonus))
            addAll(table, record->bonuses);
    totals.bonuses = std::move(table);
}

float PassiveBonusHolder::bestGenerationValue(int bonusType) const
{
    auto* groups = ResourceMananger::getSingleton()->getTable<PassiveBonusGroup>("PassiveBonusGroups");
    if (!groups || !faction)
        return 0.0f;
    const float maxLevel = getGameParameterFloat("research", "technologies", "maxLevel");
    float sum = 0.0f;
    for (PassiveBonusGroup* group = groups->first(); group; group = groups->next()) {
        const auto& items = group->getItems();
        // Runs from the highest generation down and stops at the first one unlocked. With values
        // 5, 10 and 15 for generations 1 to 3 and the first two researched, the group gives 10,
        // not 15. If that record lacks the kind, the group gives 0; older generations are not
        // consulted.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const PassiveBonus* record = it->second;
            if (record && record->technology && static_cast<float>(record->technology->level) <= maxLevel &&
                faction->hasTechnology(record->technology)) {
                sum += record->getValue(bonusType);
                break;
            }
        }
    }
    return sum;
}

float PassiveBonusHolder::getBonus(int bonusType) const
{
    return bestGenerationValue(bonusType) + totals.getValue(bonusType);
}
