/*
 * Loads a mission XML file and adds its units to the server's game data, faction by faction.
 * execute resolves the path, parses the document, counts the units against the limit and only then
 * walks the factions a second time to create, place and add them. Units the match accepts are also
 * offered to the battles already running. The faction elements stand at the top level of the
 * document, with no common root around them.
 */
#include "missions/instructions/InstructionSpawnSpaceUnits.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlDocumentLoader.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitFactory.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "missions/MissionSpawn.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnSpaceUnits>> kKeys = {
    {"filename", [](InstructionSpawnSpaceUnits& i, const std::string& v) { i.filename = v; }},
};

} // namespace

InstructionSpawnSpaceUnits::InstructionSpawnSpaceUnits() = default;

InstructionSpawnSpaceUnits::~InstructionSpawnSpaceUnits() = default;

Instruction* InstructionSpawnSpaceUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnSpaceUnits>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnSpaceUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

namespace {

const char* const kSpawnUnitsName = "InstructionSpawnSpaceUnits";

// The decimal number the attribute starts with; 0 when it is missing, does not start with one or leaves the
// range of a faction id.
int32_t factionIdOf(const TiXmlElement& element)
{
    const char* text = element.Attribute("id");
    if (!text)
        return 0;
    // strtol reports overflow through errno but never clears it, so a stale ERANGE from an earlier
    // call would turn a good id into 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // "12abc" gives 12 and "abc" gives 0. The two limits matter where long is wider than 32 bits:
    // 3000000000 then parses without ERANGE but does not fit the return type.
    if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int32_t>(value);
}

} // namespace

void InstructionSpawnSpaceUnits::execute()
{
    GameData* server = missionServerData();
    if (!server)
        return;
    const std::string path = missionSpawnFilePath(filename + ".xml", kSpawnUnitsName);
    if (path.empty() || filename.empty())
        return;
    MissionHost* host = MissionHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    const int32_t home = local ? local->homeSystemID : -1;
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return;
    // Units are counted over all factions before the first one is created, so a file over the
    // limit adds nothing rather than a part of itself. A count equal to the limit still passes.
    std::size_t count = 0;
    for (TiXmlElement* faction = document.FirstChildElement("faction"); faction;
         faction = faction->NextSiblingElement("faction"))
        for (TiXmlElement* e = faction->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement("spaceUnit"))
            ++count;
    if (count > MAX_MISSION_SPAWN_UNITS) {
        logMission(std::string("ERROR: ") + kSpawnUnitsName + " refuses '" + path + "': more than " +
                   std::to_string(MAX_MISSION_SPAWN_UNITS) + " units");
        return;
    }
    MissionServerServices* services = MissionServerServices::get();
    for (TiXmlElement* faction = document.FirstChildElement("faction"); faction;
         faction = faction->NextSiblingElement("faction")) {
        const int32_t factionId = factionIdOf(*faction);
        for (TiXmlElement* e = faction->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement("spaceUnit")) {
            SpaceUnit* unit = createSpaceUnitFromXml(server, e, factionId);
            // An element that yields no unit is skipped, and the rest of the file is still added.
            if (!unit)
                continue;
            // With no host or no local faction, home is -1 as well and the unit stays without a
            // location.
            if (unit->locationID == -1)
                unit->locationID = home;
            // A refused unit is gone; only units of the match join its battles.
            if (addSpawnedUnit(server, unit, kSpawnUnitsName) && services)
                services->addToRunningBattles(unit);
        }
    }
}
