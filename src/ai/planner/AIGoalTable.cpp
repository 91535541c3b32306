#include "ai/planner/AIGoalTable.h"

#include <tinyxml.h>

#include "core/XmlDocumentLoader.h"

AIGoalTable::AIGoalTable()
{
    for (int i = 0; i < AI_GOAL_COUNT; ++i)
        goals[i].reset(new AIGoal(i));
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
    goals[goal->getIndex()] = std::move(goal);
    return true;
}

AIGoal* AIGoalTable::goal(int index) const
{
    return index >= 0 && index < AI_GOAL_COUNT ? goals[index].get() : nullptr;
}
