#pragma once
// The goal factory: recognises a goal node of a mission graph (a rounded rectangle), cuts its label into the
// prefix, the type and the parameters, and lets the type's parser build the goal. The caller owns the goal.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"

class Goal;
class TiXmlElement;

struct GoalTypeEntry {
    const char* name;
    Goal* (*parse)(const std::string& typeValue, const LabelParameters& parameters);
};

// The forty goal types in their fixed order; names compare exactly.
const std::vector<GoalTypeEntry>& goalTypeTable();

// None for a node that is no goal node (silently), for an unknown type or an unknown key (both logged).
Goal* createGoal(const TiXmlElement* node);
// The label part of createGoal: the "MissionStart" label and an empty one give none.
Goal* createGoalFromLabel(const std::string& label);
// The first element named "y:ShapeNode" depth first: the node itself or a descendant.
const TiXmlElement* findShapeNode(const TiXmlElement* node);
