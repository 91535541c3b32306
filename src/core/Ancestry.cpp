#include "core/Ancestry.h"

#include <algorithm>

#include "core/RaceTypes.h"
#include "core/SkillTypes.h"

std::string Ancestry::nextId()
{
    static int counter = 0;
    ++counter;
    return std::to_string(counter);
}

Ancestry::Ancestry() : id(nextId())
{
    for (int skill = 0; skill < SKILL_COUNT; ++skill)
        skills[skill] = 0;
}

Ancestry::Ancestry(const std::wstring& name) : Ancestry()
{
    this->name = name;
}

Ancestry* Ancestry::createCopy(const Ancestry& source)
{
    Ancestry* copy = new Ancestry(source.name);
    copy->race = source.race;
    copy->iconId = source.iconId;
    copy->specialAbilities = source.specialAbilities;
    for (const auto& entry : source.skills)
        copy->skills[entry.first] = entry.second;
    return copy;
}

void Ancestry::setRaceType(int raceType)
{
    race = raceType;
    switch (raceType) {
    case RACE_HUMANS:
        iconId = "Icon/Portraits/RaceSelection/Humans";
        break;
    case RACE_XOR:
        iconId = "Icon/Portraits/RaceSelection/Xor";
        break;
    case RACE_ARTHROX:
        iconId = "Icon/Portraits/RaceSelection/Arthrox";
        break;
    default:
        break;
    }
}

bool Ancestry::hasSpecialAbility(const std::string& ability) const
{
    return std::find(specialAbilities.begin(), specialAbilities.end(), ability) != specialAbilities.end();
}
