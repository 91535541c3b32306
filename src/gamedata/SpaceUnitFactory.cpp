/*
 * Maps a unit kind to its class and lets the new object read itself from its element. Reading a
 * table goes child by child through the same path and then settles repeated ids by who made the
 * unit already there. Writing only adds one child per table entry and leaves the content to the
 * unit.
 */
#include "gamedata/SpaceUnitFactory.h"

#include <set>
#include <string>

#include <tinyxml.h>

#include "core/Logging.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/GameData.h"
#include "gamedata/NebularData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/ShipWreck.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/Spaceship.h"

namespace {
void logDoubleId(const GameData* gameData, const SpaceUnit& unit)
{
    writeLog((gameData ? gameData->getName() : std::string()) + " gamedata: !! Double ID ERROR for new unit " +
                 std::to_string(unit.id) + "/" + spaceUnitTypeToString(unit.unitType),
             "log.txt");
}
} // namespace

SpaceUnit* createEmptySpaceUnit(GameData* gameData, int32_t kind)
{
    switch (kind) {
    case SPACEUNIT_SPACESHIP:
        return new Spaceship(SPACEUNIT_SPACESHIP);
    case SPACEUNIT_STRUCTURE:
        return new OrbitalStructureData(gameData);
    case SPACEUNIT_SHIPWRECK:
        return new ShipWreck();
    case SPACEUNIT_DEEPSPACESTRUCTURE:
        return new DeepSpaceStructure();
    case SPACEUNIT_NEBULAR:
        return new NebularData();
    default:
        return nullptr;
    }
}


SpaceUnit* createSpaceUnitFromXml(GameData* gameData, TiXmlElement* element, int32_t factionID)
{
    if (!element)
        return nullptr;
    // Stays -1 for a missing or unrecognised "unitType", which the factory answers with null, so
    // such an element is skipped.
    int kind = -1;
    exchangeSpaceUnitType(element, kind, false, -1);
    SpaceUnit* unit = createEmptySpaceUnit(gameData, kind);
    if (!unit)
        return nullptr;
    // The unit's own read keeps this value when the element names no owner.
    if (factionID != -1)
        unit->factionID = factionID;
    // Runs the derived class's own read. It also settles the id, so unit->id can serve as a table
    // key only after this call.
    unit->exchange(gameData, element, false);
    return unit;
}

void exchangeSpaceUnitElement(GameData* gameData, TiXmlElement* parent, std::map<int32_t, SpaceUnit*>& table,
                              bool write)
{
    if (!parent)
        return;
    if (write) {
        for (const auto& entry : table) {
            // TinyXML stores a copy of the element passed in and returns that copy, so the unit
            // must write into the returned child, not the temporary.
            TiXmlElement* child = parent->InsertEndChild(TiXmlElement("spaceUnit"))->ToElement();
            entry.second->exchange(gameData, child, true);
        }
        return;
    }
    // Ids entered by this call; only their units may be deleted on a repeat. If the table held 7
    // before and the file lists 7, 12, 12, the old 7 stays, the file's 7 is deleted, and the
    // second 12 replaces the first.
    std::set<int32_t> madeHere;
    for (TiXmlElement* child = parent->FirstChildElement("spaceUnit"); child;
         child = child->NextSiblingElement("spaceUnit")) {
        SpaceUnit* unit = createSpaceUnitFromXml(gameData, child, -1);
        if (!unit)
            continue;
        auto it = table.find(unit->id);
        if (it != table.end()) {
            logDoubleId(gameData, *unit);
            if (!madeHere.count(unit->id)) {
                // The caller's unit stays: it may be registered elsewhere.
                delete unit;
                continue;
            }
            // Leaves a dangling pointer in the table for a moment; the assignment below overwrites
            // it.
            delete it->second;
        }
        table[unit->id] = unit;
        madeHere.insert(unit->id);
    }
}
