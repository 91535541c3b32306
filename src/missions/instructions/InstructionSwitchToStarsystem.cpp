/*
 * Asks for the scene of one star system, named in the label by alias or by id. parse stores both
 * values as given, and the alias is resolved only in execute, against the server's data at that
 * moment. validate looks the alias up earlier, but only to log a warning.
 */
#include "missions/instructions/InstructionSwitchToStarsystem.h"

#include "core/Logging.h"
#include "core/SceneType.h"
#include "core/Utilities.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include "missions/MissionScene.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSwitchToStarsystem>> kKeys = {
    {"starsystemAlias", [](InstructionSwitchToStarsystem& i, const std::string& v) {
        i.starsystemAlias = readAlias(v);
    }},
    {"starsystemID", [](InstructionSwitchToStarsystem& i, const std::string& v) { i.starsystemID = readInt(v); }},
};

} // namespace

InstructionSwitchToStarsystem::InstructionSwitchToStarsystem() = default;

InstructionSwitchToStarsystem::~InstructionSwitchToStarsystem() = default;

Instruction* InstructionSwitchToStarsystem::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSwitchToStarsystem>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SwitchToStarsystem unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// The alias wins over the id; an unknown alias without an id requests star system -1.
void InstructionSwitchToStarsystem::execute()
{
    // The id is the fallback: with id 7 and an alias that belongs to system 12 the target is 12,
    // and with an unknown alias it stays 7.
    int32_t target = starsystemID;
    if (const Starsystem* system = findMissionStarsystemByAlias(missionServerData(), starsystemAlias))
        target = system->id;
    requestMissionScene(*this, STARSYSTEM, target);
}

bool InstructionSwitchToStarsystem::validate(GameData* gameData)
{
    if (!starsystemAlias.empty() && gameData && !findMissionStarsystemByAlias(gameData, starsystemAlias))
        logMission("ERROR: InstructionSwitchToStarsystem has unknown SpaceUnitAlias '" +
                   wideToUtf8(starsystemAlias) + "'");
    // An unknown alias does not fail validation, since execute can still fall back to the id.
    return true;
}
