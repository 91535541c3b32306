/*
 * Asks for the galaxy map scene when the mission step runs; the instruction passes itself as the
 * source of the request and has no parameters to read or validate.
 */
#include "missions/instructions/InstructionSwitchToGalaxymap.h"

#include "core/SceneType.h"
#include "missions/MissionScene.h"

#include <memory>

InstructionSwitchToGalaxymap::InstructionSwitchToGalaxymap() = default;

InstructionSwitchToGalaxymap::~InstructionSwitchToGalaxymap() = default;

Instruction* InstructionSwitchToGalaxymap::parse(const std::string&, const LabelParameters&)
{
    auto instruction = std::make_unique<InstructionSwitchToGalaxymap>();
    return instruction.release();
}

void InstructionSwitchToGalaxymap::execute() { requestMissionScene(*this, GALAXY_MAP, 0); }
