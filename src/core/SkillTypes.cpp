/*
 * Maps skill numbers to names and back through one array.
 */
#include "core/SkillTypes.h"

namespace {
// The order must follow SkillType: "popgrowth" stands at index 4 because SKILL_POPGROWTH is 4.
const char* const kSkillNames[SKILL_COUNT] = {"mining",      "production",  "research",  "trade",  "popgrowth",
                                              "engineering", "maintenance", "diplomacy", "culture"};
}

std::string skillToString(int skill)
{
    if (skill < 0 || skill >= SKILL_COUNT)
        return "unknown";
    return kSkillNames[skill];
}

int skillFromString(const std::string& name)
{
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        if (name == kSkillNames[skill])
            return skill;
    }
    // One past the last valid index, so callers must test for it before indexing.
    return SKILL_COUNT;
}
