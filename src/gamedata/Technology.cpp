#include "gamedata/Technology.h"

#include <algorithm>

#include "gamedata/Faction.h"

namespace {
void appendOnce(std::vector<Technology*>& list, Technology* technology)
{
    if (std::find(list.begin(), list.end(), technology) == list.end())
        list.push_back(technology);
}
} // namespace

Technology::Technology(const std::string& id, int32_t numberId) : id(id), numberId(numberId) {}

void Technology::linkRequirement(Technology* technology, Technology* required)
{
    if (!technology || !required)
        return;
    appendOnce(technology->requiredTechnologies, required);
    appendOnce(required->followTechnologies, technology);
}

bool Technology::isAvailable(const Faction& faction) const
{
    auto owned = [&](const Technology* t) { return faction.hasTechnology(t); };
    if (diamond)
        return std::any_of(requiredTechnologies.begin(), requiredTechnologies.end(), owned);
    return std::all_of(requiredTechnologies.begin(), requiredTechnologies.end(), owned);
}

std::set<Technology*> Technology::diamondFollowers() const
{
    std::set<Technology*> followers;
    for (Technology* follower : followTechnologies)
        if (follower->diamond)
            followers.insert(follower);
    return followers;
}
