#include "ai/planner/AIGoal.h"

#include <tinyxml.h>

#include "core/XmlExchange.h"

AIGoal::AIGoal(int index) : index(index) {}

AIGoal::~AIGoal() = default;

void AIGoal::readConfig(const TiXmlElement* element)
{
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
