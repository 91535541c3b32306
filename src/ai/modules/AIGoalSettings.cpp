/*
 * Reads an agent's XML goal section into a table indexed by goal, and answers lookups outside that
 * table with defaults.
 */
#include "ai/modules/AIGoalSettings.h"

#include <cmath>
#include <cstdio>

#include <tinyxml.h>

const AIGoalSettings::Entry& AIGoalSettings::get(int goalIndex) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const Entry defaults;
    return goalIndex >= 0 && goalIndex < AI_GOAL_COUNT ? entries[goalIndex] : defaults;
}

namespace {
const char* goalChildText(const TiXmlElement* goal, const char* name)
{
    const TiXmlElement* child = goal->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}
} // namespace

AIGoalSettings readGoalSettings(const TiXmlElement* agent)
{
    AIGoalSettings settings;
    const TiXmlElement* goals = agent ? agent->FirstChildElement("goals") : nullptr;
    if (!goals)
        return settings;
    for (const TiXmlElement* goal = goals->FirstChildElement(); goal; goal = goal->NextSiblingElement()) {
        const int index = aiGoalIndex(goal->ValueStr());
        if (index < 0)
            continue;
        // Every element starts from defaults, so a repeated goal replaces the whole entry: a
        // weight missing in the second element becomes 1.0 again.
        AIGoalSettings::Entry entry;
        float weight = 0.0f;
        const char* weightText = goalChildText(goal, "weight");
        // "%f" also accepts "inf" and "nan", hence the finite check.
        if (weightText && std::sscanf(weightText, "%f", &weight) == 1 && std::isfinite(weight))
            entry.weight = weight;
        unsigned int references = 0;
        const char* referencesText = goalChildText(goal, "maxReferences");
        // "-1" reads as 4294967295 and the cast turns it back into -1.
        if (referencesText && std::sscanf(referencesText, "%u", &references) == 1)
            entry.maxReferences = static_cast<int32_t>(references);
        settings.entries[index] = entry;
    }
    return settings;
}
