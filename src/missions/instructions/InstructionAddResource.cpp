#include "missions/instructions/InstructionAddResource.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionAddResource>> kKeys = {
    {"resourceType", [](InstructionAddResource& i, const std::string& v) { i.resourceType = v; }},
    {"amount", [](InstructionAddResource& i, const std::string& v) { i.amount = readInt(v); }},
    {"factionID", [](InstructionAddResource& i, const std::string& v) { i.factionID = readInt(v); }},
};

} // namespace

InstructionAddResource::InstructionAddResource() = default;

InstructionAddResource::~InstructionAddResource() = default;

Instruction* InstructionAddResource::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionAddResource>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: AddResource unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionAddResource::execute() {}
