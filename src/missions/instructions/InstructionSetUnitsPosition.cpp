/*
 * Moves the listed units to a marker in the server's and the client's game data and keeps the
 * scene's visuals in step. findMarker stores a copy of the marker in the instruction, and
 * placeUnitAtMarker reads that copy, so the lookup must succeed before any unit is placed. execute
 * then runs over the server's units and after them the client's. validate uses the same lookup to
 * check a node beforehand.
 */
#include "missions/instructions/InstructionSetUnitsPosition.h"

#include <memory>

#include <functional>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetUnitsPosition>> kKeys = {
    {"unitIDs", [](InstructionSetUnitsPosition& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitID", [](InstructionSetUnitsPosition& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitAliases", [](InstructionSetUnitsPosition& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionSetUnitsPosition& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"targetMarkerAlias", [](InstructionSetUnitsPosition& i, const std::string& v) {
        i.targetMarkerAlias = readAlias(v);
    }},
};

} // namespace

InstructionSetUnitsPosition::InstructionSetUnitsPosition() = default;

InstructionSetUnitsPosition::~InstructionSetUnitsPosition() = default;

Instruction* InstructionSetUnitsPosition::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetUnitsPosition>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetUnitsPosition unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// The marker is copied by value, so placing units does not depend on the galaxy's own object. A
// failed lookup leaves an earlier copy in place, which is why callers go by the return value.
bool InstructionSetUnitsPosition::findMarker(const GameData* data)
{
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    const Marker* found = galaxy ? galaxy->findMarkerByAlias(targetMarkerAlias) : nullptr;
    if (found) {
        marker = *found;
        markerFound = true;
    }
    return found != nullptr;
}

// The position counts within a star system, so location id and type are set with it; a unit from
// another system would otherwise keep its old location. Clearing the commands drops orders given
// for the old place.
void InstructionSetUnitsPosition::placeUnitAtMarker(SpaceUnit& unit) const
{
    unit.setPosition(Ogre::Vector3(marker.x, marker.y, marker.z));
    unit.locationID = marker.starsystemID;
    unit.locationType = LOCATION_STARSYSTEM;
    unit.clearCommands();
}

void InstructionSetUnitsPosition::execute()
{
    GameData* server = missionServerData();
    if (!findMarker(server))
        return;
    MissionHost* host = MissionHost::get();
    // Shared by both passes: aliases first, then ids, each looked up in the copy handed in. A unit
    // missing from that copy is skipped.
    auto each = [this](const GameData* data, const std::function<void(SpaceUnit&)>& act) {
        for (const std::wstring& alias : unitAliases)
            if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
                act(*unit);
        for (int32_t id : unitIDs)
            if (SpaceUnit* unit = findMissionUnit(data, id))
                act(*unit);
    };
    // The visual is removed by unit id before the move. Without a host the visuals are left alone,
    // but the unit is still placed.
    each(server, [&](SpaceUnit& unit) {
        if (host)
            host->removeUnitVisual(unit.id);
        placeUnitAtMarker(unit);
    });
    // Here the unit is placed first, because the new visual is made from the unit and depends on
    // the system it is now in.
    each(missionClientData(), [&](SpaceUnit& unit) {
        placeUnitAtMarker(unit);
        if (host)
            host->createUnitVisualIfSceneShown(&unit);
    });
}

bool InstructionSetUnitsPosition::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    // Failures are gathered, so an unknown marker does not keep the units from being checked.
    bool result = true;
    if (!findMarker(gameData)) {
        logMission("ERROR: InstructionSetUnitsPosition uses unknown targetAlias: " + wideToUtf8(targetMarkerAlias));
        result = false;
    }
    for (const std::wstring& alias : unitAliases)
        if (!gameData->findSpaceUnitByAlias(alias)) {
            logMission("ERROR: InstructionSetUnitsPosition uses unknown spaceUnitAlias: " + wideToUtf8(alias));
            result = false;
        }
    // Combining with the earlier result keeps a known id from turning a failure back into success.
    for (int32_t id : unitIDs)
        result = findMissionUnit(gameData, id) != nullptr && result;
    return result;
}
