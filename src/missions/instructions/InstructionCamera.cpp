/*
 * Moves the camera to a fixed position and turns it to a point, which is either the label's pivot
 * or the mean position of the listed units. parse() fills position, pivot and the two target
 * lists; execute() works out the pivot from the server's copy and passes both points to the host.
 * validate() reports the targets a match does not know.
 */
#include "missions/instructions/InstructionCamera.h"

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionCamera>> kKeys = {
    {"position", [](InstructionCamera& i, const std::string& v) { i.position = readVector(v, "Camera"); }},
    {"pivot", [](InstructionCamera& i, const std::string& v) { i.pivot = readVector(v, "Camera"); }},
    {"targetAliasess", [](InstructionCamera& i, const std::string& v) { appendAliasList(v, i.targetAliases); }},
    {"targetIDs", [](InstructionCamera& i, const std::string& v) { appendIntList(v, i.targetIDs); }},
};

} // namespace

InstructionCamera::InstructionCamera() = default;

InstructionCamera::~InstructionCamera() = default;

Instruction* InstructionCamera::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionCamera>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Camera unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// With targets the pivot becomes their centre for good (aliases in the server's copy, ids through its
// factions in order); when none is found the camera does not move.
void InstructionCamera::execute()
{
    // Only the pivot depends on targets; position stays as the label gave it. Units at (0, 0, 0)
    // and (10, 0, 20) give the pivot (5, 0, 10). A unit named by both alias and id counts twice
    // and pulls the centre towards itself.
    if (!targetAliases.empty() || !targetIDs.empty()) {
        const GameData* data = missionServerData();
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        int count = 0;
        for (const std::wstring& alias : targetAliases)
            if (const SpaceUnit* unit = findMissionUnitByAlias(data, alias)) {
                sum += unit->position;
                ++count;
            }
        for (int32_t id : targetIDs) {
            if (!data)
                break;
            for (const auto& entry : data->getFactions()) {
                const Faction* faction = entry.second;
                auto found = faction ? faction->getRegisteredUnits().find(id) : Faction::UnitMap::const_iterator();
                if (faction && found != faction->getRegisteredUnits().end() && found->second) {
                    sum += found->second->position;
                    ++count;
                    // Stops at the first faction holding the id, so one list entry adds at most
                    // one position to the sum.
                    break;
                }
            }
        }
        // Keeps the division below from a zero count and leaves the pivot as it was.
        if (count == 0)
            return;
        pivot = sum / static_cast<float>(count);
    }
    if (MissionHost* host = MissionHost::get())
        host->setCameraPositionAndLookAt(position, pivot);
}

bool InstructionCamera::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    // Runs through both lists to the end, so one pass logs each unknown target and not just the
    // first.
    bool result = true;
    for (const std::wstring& alias : targetAliases)
        if (!gameData->findSpaceUnitByAlias(alias)) {
            logMission("ERROR: InstructionCamera uses unknown SpaceUnitAlias: " + wideToUtf8(alias));
            result = false;
        }
    for (int32_t id : targetIDs)
        if (!findMissionUnit(gameData, id)) {
            logMission("ERROR: InstructionCamera uses unknown SpaceUnitID: " + std::to_string(id));
            result = false;
        }
    return result;
}
