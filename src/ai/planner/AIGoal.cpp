/*
 * Translates goal names and supplies the behaviour that concrete goals override, plus the ship
 * query they share. The instance itself keeps only a configured relevance and a reference count;
 * what a plan has bound is in the context's blackboard. Each successful bind needs one release, or
 * the count drifts.
 */
#include "ai/planner/AIGoal.h"

#include <tinyxml.h>

#include "ai/planner/AIFact.h"
#include "ai/planner/AIFactStore.h"
#include "core/XmlExchange.h"

namespace {
const char* const kGoalNames[AI_GOAL_COUNT] = {"Empty",   "ColonizePlanet",       "Explore",
                                               "Attack",  "HarvestResources",     "CreateInfrastructure",
                                               "Protect", "Reinforce",            "BuildColonizer"};
} // namespace

std::string goalName(int index) { return index >= 0 && index < AI_GOAL_COUNT ? kGoalNames[index] : ""; }

int aiGoalIndex(const std::string& name)
{
    for (int i = 0; i < AI_GOAL_COUNT; ++i)
        if (name == kGoalNames[i])
            return i;
    return -1;
}

AIGoal::AIGoal(int index) : index(index) {}

AIGoal::~AIGoal() = default;

void AIGoal::readConfig(const TiXmlElement* element)
{
    // Reset first, so that a missing element gives 0 instead of keeping the value of an earlier
    // reading.
    configuredRelevance = 0.0f;
    if (element)
        xmlExchangeFloat(const_cast<TiXmlElement*>(element), "relevance", configuredRelevance, false, 0.0f);
}

float AIGoal::relevance(const AIAgent*) { return configuredRelevance; }

bool AIGoal::bind(AIActionContext&)
{
    ++references;
    return true;
}

void AIGoal::release(AIActionContext&, bool) { --references; }

void AIGoal::desiredState(AIActionContext&, AIWorldState&) {}

bool AIGoal::stillWanted(AIActionContext&) { return true; }

bool AIGoal::inStarSystemWithId(const AIFact& fact)
{
    // The location type needs this test of its own, because comparing locations in a pattern
    // ignores the type.
    return fact.has(AIFact::FIELD_LOCATION | AIFact::FIELD_ID) && fact.location.type == 0;
}

void AIGoal::collectShips(AIFactStore& facts, int32_t faction, std::vector<AIFact*>& out)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_SHIP;
    pattern.faction = faction;
    std::vector<AIFact*> all;
    // Passing over used facts keeps ships already reserved out of the result.
    facts.collect(pattern, all, true);
    for (AIFact* fact : all)
        if (inStarSystemWithId(*fact))
            out.push_back(fact);
}
