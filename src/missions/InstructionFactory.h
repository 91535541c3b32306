#pragma once
// The instruction factory: reads an instruction node of a step (a plain rectangle whose fill colour picks the
// start or the finish list), cuts its label into "id = Type(key:value ...)" pieces and lets each type's
// parser build its instruction into the step's list.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"

class FlowFragment;
class Instruction;
class TiXmlElement;

struct InstructionTypeEntry {
    const char* name;
    Instruction* (*parse)(const std::string& id, const LabelParameters& parameters);
};

// The thirty-six instruction types in their fixed order; names compare exactly.
const std::vector<InstructionTypeEntry>& instructionTypeTable();

// False when the node is no instruction node. White ("#FFFFFF") nodes fill the start list, every other
// colour (or none) the finish list.
bool createInstructions(const TiXmlElement* node, FlowFragment* step);
// The label part: every instruction the text yields, in label order (unknown types logged and skipped).
std::vector<Instruction*> parseInstructionLabel(const std::string& label);
