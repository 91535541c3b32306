/*
 * Builds one goal object per index, lets the goal file configure them and hands them out by index.
 * The table keeps ownership, and goal returns a plain pointer that lasts only as long as the entry
 * is not replaced.
 */
#include "ai/planner/AIGoalTable.h"

#include <tinyxml.h>

#include "ai/planner/AIGoalAttack.h"
#include "ai/planner/AIGoalColonizePlanet.h"
#include "ai/planner/AIGoalCreateInfrastructure.h"
#include "ai/planner/AIGoalExplore.h"
#include "ai/planner/AIGoalHarvestResources.h"
#include "ai/planner/AIGoalProtect.h"
#include "ai/planner/AIGoalShipNeed.h"
#include "core/XmlDocumentLoader.h"

AIGoalTable::AIGoalTable()
{
    // The slot must agree with the index the goal reports, because setGoal files a goal by
    // getIndex.
    goals[AI_GOAL_EMPTY].reset(new AIGoal(AI_GOAL_EMPTY));
    goals[AI_GOAL_COLONIZE_PLANET].reset(new AIGoalColonizePlanet());
    goals[AI_GOAL_EXPLORE].reset(new AIGoalExplore());
    goals[AI_GOAL_ATTACK].reset(new AIGoalAttack());
    goals[AI_GOAL_HARVEST_RESOURCES].reset(new AIGoalHarvestResources());
    goals[AI_GOAL_CREATE_INFRASTRUCTURE].reset(new AIGoalCreateInfrastructure());
    goals[AI_GOAL_PROTECT].reset(new AIGoalProtect());
    goals[AI_GOAL_REINFORCE].reset(new AIGoalShipNeed(AI_GOAL_REINFORCE));
    goals[AI_GOAL_BUILD_COLONIZER].reset(new AIGoalShipNeed(AI_GOAL_BUILD_COLONIZER));
}

AIGoalTable::~AIGoalTable()
{
    for (int i = AI_GOAL_COUNT - 1; i >= 0; --i)
        goals[i].reset();
}

bool AIGoalTable::readFile(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "goals")
        return false;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // A negative index means the name belongs to no goal, and the element is skipped without
        // failing the read.
        const int index = aiGoalIndex(child->ValueStr());
        if (index >= 0)
            goals[index]->readConfig(child);
    }
    return true;
}

bool AIGoalTable::setGoal(std::unique_ptr<AIGoal> goal)
{
    if (!goal || goal->getIndex() < 0 || goal->getIndex() >= AI_GOAL_COUNT)
        return false;
    // Destroys the previous goal together with the settings it had read. Plans hold plain goal
    // pointers, so none may still be pursuing the old one.
    goals[goal->getIndex()] = std::move(goal);
    return true;
}

AIGoal* AIGoalTable::goal(int index) const
{
    return index >= 0 && index < AI_GOAL_COUNT ? goals[index].get() : nullptr;
}
