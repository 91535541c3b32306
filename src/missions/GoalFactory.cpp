/*
 * Builds goals from the nodes of a mission graph. createGoal walks to the node's shape, accepts
 * just rounded rectangles and passes the label text to createGoalFromLabel, which splits it, looks
 * the type up in goalTypeTable and calls that type's parse function. Null is the answer both for
 * nodes that describe no goal and for labels that cannot be used, so callers must test for it. A
 * goal comes back as a raw pointer, which FlowFragment::setGoal can take over.
 */
#include "missions/GoalFactory.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "missions/Goal.h"
#include "missions/goals/GoalBoolSet.h"
#include "missions/goals/GoalBuild.h"
#include "missions/goals/GoalBuildOrbitalStructure.h"
#include "missions/goals/GoalBuildSpaceships.h"
#include "missions/goals/GoalButtonTutorial.h"
#include "missions/goals/GoalCameraTutorial.h"
#include "missions/goals/GoalColonyCount.h"
#include "missions/goals/GoalCommissionBuild.h"
#include "missions/goals/GoalDeepSpaceStructureConstructionState.h"
#include "missions/goals/GoalDelay.h"
#include "missions/goals/GoalDestroyAllEnemiesInStarsystem.h"
#include "missions/goals/GoalDialog.h"
#include "missions/goals/GoalFactionOwnsUnit.h"
#include "missions/goals/GoalMoveOnWaypoints.h"
#include "missions/goals/GoalMoveUnitsIntoStargate.h"
#include "missions/goals/GoalMoveUnitsNearAsteroidField.h"
#include "missions/goals/GoalMoveUnitsNearPlanet.h"
#include "missions/goals/GoalMoveUnitsNearStargate.h"
#include "missions/goals/GoalMoveUnitsNearUnit.h"
#include "missions/goals/GoalMoveUnitsOutOfStarsystem.h"
#include "missions/goals/GoalMoveUnitsToStarsystem.h"
#include "missions/goals/GoalPlanetDefence.h"
#include "missions/goals/GoalPlanetPopulation.h"
#include "missions/goals/GoalRaiseMoral.h"
#include "missions/goals/GoalRaiseTaxes.h"
#include "missions/goals/GoalRepair.h"
#include "missions/goals/GoalSelectInterObject.h"
#include "missions/goals/GoalSliderTutorial.h"
#include "missions/goals/GoalSpaceshipsKilled.h"
#include "missions/goals/GoalTechnology.h"
#include "missions/goals/GoalTutorial.h"
#include "missions/goals/GoalUnitCommandSet.h"
#include "missions/goals/GoalUnitSpotted.h"
#include "missions/goals/GoalUnitsInSystem.h"
#include "missions/goals/GoalVideo.h"
#include "missions/goals/GoalWaitForBattleStart.h"
#include "missions/goals/GoalWaitForOrbitManagementActive.h"
#include "missions/goals/GoalWaitForOverlay.h"
#include "missions/goals/GoalWaitForPhase.h"
#include "missions/goals/GoalWaitForTurnBegin.h"

const std::vector<GoalTypeEntry>& goalTypeTable()
{
    // Built on the first call and shared afterwards. A new type needs its header above and one row
    // here; its name must be unique, because the lookup stops at the first match.
    static const std::vector<GoalTypeEntry> table = {
        {"BoolSet", &GoalBoolSet::parse},
        {"Video", &GoalVideo::parse},
        {"WaitForPhase", &GoalWaitForPhase::parse},
        {"WaitForTurnBegin", &GoalWaitForTurnBegin::parse},
        {"WaitForBattleStart", &GoalWaitForBattleStart::parse},
        {"Delay", &GoalDelay::parse},
        {"SpaceshipsKilled", &GoalSpaceshipsKilled::parse},
        {"BuildOrbitalStructure", &GoalBuildOrbitalStructure::parse},
        {"MoveOnWaypoints", &GoalMoveOnWaypoints::parse},
        {"MoveUnitsNearPlanet", &GoalMoveUnitsNearPlanet::parse},
        {"MoveUnitsNearStargate", &GoalMoveUnitsNearStargate::parse},
        {"MoveUnitsIntoStargate", &GoalMoveUnitsIntoStargate::parse},
        {"MoveUnitsNearAsteroidField", &GoalMoveUnitsNearAsteroidField::parse},
        {"MoveUnitsNearUnit", &GoalMoveUnitsNearUnit::parse},
        {"MoveUnitsToStarsystem", &GoalMoveUnitsToStarsystem::parse},
        {"MoveUnitsOutOfStarsystem", &GoalMoveUnitsOutOfStarsystem::parse},
        {"Dialog", &GoalDialog::parse},
        {"SelectInterObject", &GoalSelectInterObject::parse},
        {"CommissionBuild", &GoalCommissionBuild::parse},
        {"Build", &GoalBuild::parse},
        {"BuildSpaceships", &GoalBuildSpaceships::parse},
        {"DeepSpaceStructureConstructionState", &GoalDeepSpaceStructureConstructionState::parse},
        {"Technology", &GoalTechnology::parse},
        {"Tutorial", &GoalTutorial::parse},
        {"ButtonTutorial", &GoalButtonTutorial::parse},
        {"SliderTutorial", &GoalSliderTutorial::parse},
        {"WaitForOverlay", &GoalWaitForOverlay::parse},
        {"WaitForOrbitManagementActive", &GoalWaitForOrbitManagementActive::parse},
        {"CameraTutorial", &GoalCameraTutorial::parse},
        {"Repair", &GoalRepair::parse},
        {"PlanetDefence", &GoalPlanetDefence::parse},
        {"PlanetPopulation", &GoalPlanetPopulation::parse},
        {"RaiseTaxes", &GoalRaiseTaxes::parse},
        {"RaiseMoral", &GoalRaiseMoral::parse},
        {"UnitsInSystem", &GoalUnitsInSystem::parse},
        {"DestroyAllEnemiesInStarsystem", &GoalDestroyAllEnemiesInStarsystem::parse},
        {"UnitSpotted", &GoalUnitSpotted::parse},
        {"ColonyCount", &GoalColonyCount::parse},
        {"FactionOwnsUnit", &GoalFactionOwnsUnit::parse},
        {"UnitCommandSet", &GoalUnitCommandSet::parse},
    };
    return table;
}

const TiXmlElement* findShapeNode(const TiXmlElement* node)
{
    if (!node)
        return nullptr;
    // The node is tested before its children and the search ends at the first hit, so among
    // several shape nodes the earliest in document order wins.
    if (node->ValueStr() == "y:ShapeNode")
        return node;
    for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement())
        if (const TiXmlElement* found = findShapeNode(child))
            return found;
    return nullptr;
}

Goal* createGoal(const TiXmlElement* node)
{
    const TiXmlElement* shapeNode = findShapeNode(node);
    // Each step yields null when the one before did, so a missing shape node, shape or type
    // attribute all end in the same return below.
    const TiXmlElement* shape = shapeNode ? shapeNode->FirstChildElement("y:Shape") : nullptr;
    const char* type = shape ? shape->Attribute("type") : nullptr;
    if (!type || std::string(type) != "roundrectangle")
        return nullptr;
    // shapeNode is not null here, since type could only be read through it. The first
    // "y:NodeLabel" supplies the text; further ones are ignored.
    return createGoalFromLabel(getElementText(shapeNode->FirstChildElement("y:NodeLabel")));
}

Goal* createGoalFromLabel(const std::string& label)
{
    // The table has no "MissionStart" row, so without this test the start marker would be reported
    // as an unknown goal type.
    if (label == "MissionStart")
        return nullptr;
    std::string prefix;
    std::string rest = label;
    // The cut is at the first '=': for "seen=UnitSpotted" find returns 4, the prefix is "seen" and
    // the rest "UnitSpotted". A later '=' stays in the rest, and without one the prefix is empty
    // and the whole label is parsed.
    const size_t equals = label.find('=');
    if (equals != std::string::npos) {
        prefix = trimLabelText(label.substr(0, equals));
        rest = label.substr(equals + 1);
    }
    LabelParameters parameters = parseLabelParameters(rest);
    if (parameters.empty())
        return nullptr;
    // A copy, not a reference, because the erase below moves the next parameter into the front
    // slot. The parser gets the type's own value separately and a list of the remaining
    // parameters. The empty test above is what makes front valid.
    const LabelParameter typeParameter = parameters.front();
    parameters.erase(parameters.begin());
    for (const GoalTypeEntry& entry : goalTypeTable()) {
        // The whole key must match, so "Build" and "BuildSpaceships" do not catch each other
        // whatever their order.
        if (typeParameter.key != entry.name)
            continue;
        Goal* goal = entry.parse(typeParameter.value, parameters);
        // A null from the parser is passed on as it is. The prefix is set here for all types
        // alike, and later names the variable that Goal::publishResult writes.
        if (goal)
            goal->labelPrefix = prefix;
        return goal;
    }
    logMission("ERROR: unknown goal type: " + typeParameter.key);
    return nullptr;
}
