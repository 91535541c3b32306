#pragma once
// The nine skills of an ancestry by number and by the name the ancestry and race files use.
// A free-standing table with no owner.
#include <string>

enum SkillType : int {
    SKILL_MINING = 0,
    SKILL_PRODUCTION = 1,
    SKILL_RESEARCH = 2,
    SKILL_TRADE = 3,
    SKILL_POPGROWTH = 4,
    SKILL_ENGINEERING = 5,
    SKILL_MAINTENANCE = 6,
    SKILL_DIPLOMACY = 7,
    SKILL_CULTURE = 8,
    SKILL_COUNT = 9
};

// "unknown" outside 0..8.
std::string skillToString(int skill);
// 9 (SKILL_COUNT) for a name outside the table; case-sensitive.
int skillFromString(const std::string& name);
