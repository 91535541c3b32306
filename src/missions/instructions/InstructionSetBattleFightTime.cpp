/*
 * Reads an optional lower and upper fight time from a node and, when executed, copies those that
 * were given into the current mission.
 */
#include "missions/instructions/InstructionSetBattleFightTime.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetBattleFightTime>> kKeys = {
    {"min", [](InstructionSetBattleFightTime& i, const std::string& v) { i.min = readFloat(v); }},
    {"max", [](InstructionSetBattleFightTime& i, const std::string& v) { i.max = readFloat(v); }},
};

} // namespace

InstructionSetBattleFightTime::InstructionSetBattleFightTime() = default;

InstructionSetBattleFightTime::~InstructionSetBattleFightTime() = default;

Instruction* InstructionSetBattleFightTime::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetBattleFightTime>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetBattleFightTime unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetBattleFightTime::execute()
{
    Mission* mission = MissionManager::getSingleton()->getMission();
    if (!mission)
        return;
    // The default of -1 marks a key that was not given, so each limit is changed on its own: with
    // min 20 and no max, the mission's minimum becomes 20 and its maximum keeps its value. Zero is
    // a real value and is stored.
    if (min >= 0.0f)
        mission->battleFightTimeMin = min;
    if (max >= 0.0f)
        mission->battleFightTimeMax = max;
}
