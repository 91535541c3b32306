/*
 * Turns the text of a mission graph's rectangle nodes into instruction objects. createInstructions
 * checks the node's shape, reads its label and hands the text to parseInstructionLabel, which cuts
 * it at the brackets, looks the type word up in a static table and calls that type's parse
 * function with an optional id and the parsed parameters. The results come back as plain pointers
 * and go to the step's start or finish list in label order. Apart from the table, no state is kept
 * here between calls.
 */
#include "missions/InstructionFactory.h"

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "core/XmlExchange.h"
#include "missions/FlowFragment.h"
#include "missions/GoalFactory.h"
#include "missions/instructions/InstructionAddResource.h"
#include "missions/instructions/InstructionAddTech.h"
#include "missions/instructions/InstructionAllBlack.h"
#include "missions/instructions/InstructionBackToMainMenu.h"
#include "missions/instructions/InstructionCamera.h"
#include "missions/instructions/InstructionCinemaMood.h"
#include "missions/instructions/InstructionDamageSpaceUnits.h"
#include "missions/instructions/InstructionDestroySpaceUnits.h"
#include "missions/instructions/InstructionExplosion.h"
#include "missions/instructions/InstructionFixedCamera.h"
#include "missions/instructions/InstructionFleetSpawnObjectActivation.h"
#include "missions/instructions/InstructionGalaxyMapEnabled.h"
#include "missions/instructions/InstructionIgnoreEnemies.h"
#include "missions/instructions/InstructionInterObjectSelectionEnabled.h"
#include "missions/instructions/InstructionLockStargate.h"
#include "missions/instructions/InstructionMoveUnits.h"
#include "missions/instructions/InstructionNewScenario.h"
#include "missions/instructions/InstructionNextScenario.h"
#include "missions/instructions/InstructionPauseBattle.h"
#include "missions/instructions/InstructionSave.h"
#include "missions/instructions/InstructionSetBattleFightTime.h"
#include "missions/instructions/InstructionSetBool.h"
#include "missions/instructions/InstructionSetDiplomacyState.h"
#include "missions/instructions/InstructionSetFactionInvisible.h"
#include "missions/instructions/InstructionSetPauseEnabled.h"
#include "missions/instructions/InstructionSetReputation.h"
#include "missions/instructions/InstructionSetTechnologyAvailable.h"
#include "missions/instructions/InstructionSetUnitFactionID.h"
#include "missions/instructions/InstructionSetUnitsPosition.h"
#include "missions/instructions/InstructionSkipBattleInitMenu.h"
#include "missions/instructions/InstructionSpawnFleet.h"
#include "missions/instructions/InstructionSpawnSpaceUnit.h"
#include "missions/instructions/InstructionSpawnSpaceUnits.h"
#include "missions/instructions/InstructionSwitchToGalaxymap.h"
#include "missions/instructions/InstructionSwitchToStarsystem.h"
#include "missions/instructions/InstructionTriggerMusic.h"

namespace {

// Blanks, tabs and line ends off both ends; a text of only those becomes empty.
std::string trimPiece(const std::string& text)
{
    const char* const blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // substr would throw with npos as its start, so a text of blanks alone leaves here.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    // "  Save\n" gives first 2 and last 5, so four characters from position 2: "Save".
    return text.substr(first, last - first + 1);
}

// Wraps splitString so that an empty text yields no pieces, which lets the caller tell "nothing
// there" from "one piece" by the count alone.
std::vector<std::string> splitDropEmpty(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    splitString(text, delimiter, pieces);
    // Without a delimiter the whole text comes back, an empty one included.
    if (pieces.size() == 1 && pieces[0].empty())
        pieces.clear();
    return pieces;
}

} // namespace

const std::vector<InstructionTypeEntry>& instructionTypeTable()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // pointers to entries stay valid. A new type needs a row here and its header above. The name
    // is the word written in labels and need not match the class, as the last row shows.
    static const std::vector<InstructionTypeEntry> table = {
        {"AddResource", &InstructionAddResource::parse},
        {"AddTech", &InstructionAddTech::parse},
        {"AllBlack", &InstructionAllBlack::parse},
        {"BackToMainMenu", &InstructionBackToMainMenu::parse},
        {"Camera", &InstructionCamera::parse},
        {"CinemaMood", &InstructionCinemaMood::parse},
        {"DamageSpaceUnits", &InstructionDamageSpaceUnits::parse},
        {"DestroySpaceUnits", &InstructionDestroySpaceUnits::parse},
        {"Explosion", &InstructionExplosion::parse},
        {"FixedCamera", &InstructionFixedCamera::parse},
        {"FleetSpawnObjectActivation", &InstructionFleetSpawnObjectActivation::parse},
        {"GalaxyMapEnabled", &InstructionGalaxyMapEnabled::parse},
        {"IgnoreEnemies", &InstructionIgnoreEnemies::parse},
        {"InterObjectSelectionEnabled", &InstructionInterObjectSelectionEnabled::parse},
        {"LockStargate", &InstructionLockStargate::parse},
        {"MoveUnits", &InstructionMoveUnits::parse},
        {"NewScenario", &InstructionNewScenario::parse},
        {"PauseBattle", &InstructionPauseBattle::parse},
        {"Save", &InstructionSave::parse},
        {"SetBattleFightTime", &InstructionSetBattleFightTime::parse},
        {"SetBool", &InstructionSetBool::parse},
        {"SetDiplomacyState", &InstructionSetDiplomacyState::parse},
        {"SetFactionInvisible", &InstructionSetFactionInvisible::parse},
        {"SetPauseEnabled", &InstructionSetPauseEnabled::parse},
        {"SetReputation", &InstructionSetReputation::parse},
        {"SetTechnologyAvailable", &InstructionSetTechnologyAvailable::parse},
        {"SetUnitFactionID", &InstructionSetUnitFactionID::parse},
        {"SetUnitsPosition", &InstructionSetUnitsPosition::parse},
        {"SkipBattleInitMenu", &InstructionSkipBattleInitMenu::parse},
        {"SpawnSpaceUnits", &InstructionSpawnSpaceUnits::parse},
        {"SpawnSpaceUnit", &InstructionSpawnSpaceUnit::parse},
        {"SpawnFleet", &InstructionSpawnFleet::parse},
        {"SwitchToGalaxymap", &InstructionSwitchToGalaxymap::parse},
        {"SwitchToStarsystem", &InstructionSwitchToStarsystem::parse},
        {"TriggerMusic", &InstructionTriggerMusic::parse},
        {"SetNextScenario", &InstructionNextScenario::parse},
    };
    return table;
}

std::vector<Instruction*> parseInstructionLabel(const std::string& label)
{
    std::vector<Instruction*> out;
    // The closing bracket ends a piece: "a = Camera(x:1) Save()" is cut into "a = Camera(x:1" and
    // " Save(". The first gives id "a", type "Camera" and a parameter x with value "1"; the second
    // gives an empty id, type "Save" and no parameters.
    for (const std::string& piece : splitDropEmpty(label, ")")) {
        const std::vector<std::string> parts = splitDropEmpty(piece, "(");
        // Text such as "A(b(c" gives three parts; it is skipped without a log line, as is a piece
        // with no parts.
        if (parts.empty() || parts.size() > 2)
            continue;
        std::string id;
        std::string type = trimPiece(parts[0]);
        // Just the text before "(" is searched for "=", so an equals sign inside a parameter does
        // not create an id.
        const std::vector<std::string> head = splitDropEmpty(type, "=");
        // With more than one "=" the second piece is the type and later ones are ignored:
        // "a=b=Save" looks up "b".
        if (head.size() >= 2) {
            id = trimPiece(head[0]);
            type = trimPiece(head[1]);
        } else if (head.size() == 1) {
            type = trimPiece(head[0]);
        }
        const InstructionTypeEntry* found = nullptr;
        // A linear search over whole names, so the order of SpawnSpaceUnits and SpawnSpaceUnit
        // does not matter. Case counts: "save" is not found.
        for (const InstructionTypeEntry& entry : instructionTypeTable()) {
            if (type == entry.name) {
                found = &entry;
                break;
            }
        }
        if (!found) {
            logMission("ERROR: unknown instruction type: " + type);
            continue;
        }
        // The argument text is trimmed first because parseLabelParameters cuts at spaces alone and
        // would keep a line break at either end inside a token.
        const LabelParameters parameters =
            parts.size() == 2 ? parseLabelParameters(trimPiece(parts[1])) : LabelParameters();
        // A null from the parser adds nothing, so the returned list holds no null pointers.
        if (Instruction* instruction = found->parse(id, parameters))
            out.push_back(instruction);
    }
    return out;
}

bool createInstructions(const TiXmlElement* node, FlowFragment* step)
{
    const TiXmlElement* shapeNode = findShapeNode(node);
    // Checked before anything is parsed, because instructions that exist need a step to go to.
    if (!shapeNode || !step)
        return false;
    const TiXmlElement* shape = shapeNode->FirstChildElement("y:Shape");
    const char* type = shape ? shape->Attribute("type") : nullptr;
    // A std::string must not be built from null, so a missing shape or type attribute is caught
    // before the comparison.
    if (!type || std::string(type) != "rectangle")
        return false;
    const TiXmlElement* fill = shapeNode->FirstChildElement("y:Fill");
    // A missing fill element refuses the node, while a fill without a color attribute passes and
    // means the finish list.
    if (!fill)
        return false;
    const char* colour = fill->Attribute("color");
    // The comparison is exact: "#ffffff" in small letters selects the finish list.
    const bool startList = colour && std::string(colour) == "#FFFFFF";
    const std::string label = getElementText(shapeNode->FirstChildElement("y:NodeLabel"));
    for (Instruction* instruction : parseInstructionLabel(label)) {
        if (startList)
            step->addStartInstruction(instruction);
        else
            step->addFinishInstruction(instruction);
    }
    // True says that the node was an instruction node, even when its label gave no instruction at
    // all.
    return true;
}
