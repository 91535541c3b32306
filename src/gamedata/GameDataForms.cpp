// The savegame form of the game data: the match as one "gamedata" element.
#include "gamedata/GameData.h"

#include <cerrno>
#include <cstdlib>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitFactory.h"
#include "gamedata/SpaceUnitType.h"

namespace {
// Planets, stargates, star systems and asteroids travel inside the galaxy's star systems.
bool isGalaxyOwnKind(int32_t type)
{
    return type == SPACEUNIT_PLANET || type == SPACEUNIT_STARGATE || type == SPACEUNIT_STARSYSTEM ||
           type == SPACEUNIT_ASTEROID;
}

// A diplomacy id counts only when the whole attribute is a decimal integer of the tables' range.
bool parseDiplomacyId(const char* text, int32_t& id)
{
    // Empty text needs its own refusal: strtol would stop at the terminator and return 0, which
    // would pass for id 0.
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The range is checked on the long before the cast. Text such as "3x" fails because end stops
    // at the "x".
    if (errno != 0 || *end != '\0' || value < 0 || value >= GameData::DIPLOMACY_IDS)
        return false;
    id = static_cast<int32_t>(value);
    return true;
}
} // namespace

// Serves both directions: with write set the fields go into the element, otherwise the element
// fills the fields. The sections run in the same order either way, and a null element leaves the
// match untouched.
void GameData::exchange(TiXmlElement* element, bool write)
{
    if (!element)
        return;
    xmlExchangeInt(element, "round", round, write, 0);
    xmlExchangeInt(element, "roundTime", roundTime, write, 0);
    if (!write)
        xmlExchangeBool(element, "fixposition", fixposition, false, false);

    if (write) {
        // Without parameters no child element is written; the read branch then keeps what the
        // constructor set.
        if (creationParameters)
            creationParameters->exchange(xmlExchangeChild(element, "gameCreationParameters", true), true);
    } else {
        // A read replaces the old parameters, so the object exists afterwards even if its element
        // is missing.
        delete creationParameters;
        creationParameters = new GameCreationParameters();
        if (TiXmlElement* parameters = element->FirstChildElement("gameCreationParameters"))
            creationParameters->exchange(parameters, false);
        creationParameters->rebuildFactionDefinitions(*this);
    }

    // Factions, galaxy, units, queues: units need their factions, queues the factions' layouts and units.
    TiXmlElement* factionList = xmlExchangeChild(element, "factions", write);
    if (write) {
        // InsertEndChild stores a copy of the element and returns the stored node, so the faction
        // must fill that node and not the temporary.
        for (const auto& entry : factions)
            entry.second->exchange(factionList->InsertEndChild(TiXmlElement("faction"))->ToElement(), true);
    } else {
        readFactions(factionList);
        // A galaxy that already exists is filled in place; a new one is made only when there is
        // none.
        if (!galaxy)
            galaxy = new GalaxyData(this);
    }
    if (galaxy)
        galaxy->exchange(this, xmlExchangeChild(element, "galaxydata", write), write);
    exchangeSpaceUnits(xmlExchangeChild(element, "spaceUnits", write), write);
    // The factions' fleets and groups name their ships, which exist only now.
    if (!write)
        for (const auto& entry : factions)
            entry.second->readPendingFleets();
    // Runs after the units and the pending fleets have been read. While reading, the galaxy exists
    // by now.
    if (galaxy)
        galaxy->exchangePostFaction(xmlExchangeChild(element, "postFactionGalaxyData", write), write);
    exchangeDiplomacyTable(xmlExchangeChild(element, "diplomacyStatus", write), diplomacyStatus, write, false);
    exchangeDiplomacyTable(xmlExchangeChild(element, "diplomacyRequestStatus", write), diplomacyRequests, write,
                           true);
}

// The faction is read before it is offered to addFaction, which therefore sees its loaded values.
// A refused faction is deleted here, and the loop goes on with the next one. A null list adds
// none.
void GameData::readFactions(TiXmlElement* list)
{
    for (TiXmlElement* e = list ? list->FirstChildElement("faction") : nullptr; e;
         e = e->NextSiblingElement("faction")) {
        Faction* faction = new Faction(this);
        faction->exchange(e, false);
        if (!addFaction(faction))
            delete faction;
    }
}

void GameData::exchangeSpaceUnits(TiXmlElement* list, bool write)
{
    if (!list)
        return;
    if (write) {
        // A filtered map of the same pointers; the units still belong to the match and must not be
        // deleted through it.
        UnitMap written;
        for (const auto& entry : spaceUnits)
            if (entry.second && !isGalaxyOwnKind(entry.second->unitType))
                written.insert(entry);
        exchangeSpaceUnitElement(this, list, written, true);
        return;
    }
    for (TiXmlElement* e = list->FirstChildElement("spaceUnit"); e; e = e->NextSiblingElement("spaceUnit")) {
        SpaceUnit* unit = createSpaceUnitFromXml(this, e, -1);
        // An element that yields no unit is passed over. A unit the match refuses is still owned
        // here and has to be deleted.
        if (unit && !addSpaceUnit(unit, true))
            delete unit;
    }
}

// Each cell becomes one "faction" element, and direction counts: table[2][5] is written as id 2,
// to 5, separately from table[5][2]. Reading does not clear the table first, so pairs without an
// element keep their value, and of two elements for one pair the later wins.
void GameData::exchangeDiplomacyTable(TiXmlElement* list, DiplomacyTable& table, bool write, bool requests)
{
    if (!list)
        return;
    if (write) {
        for (const auto& row : table)
            for (const auto& cell : row.second) {
                TiXmlElement* e = list->InsertEndChild(TiXmlElement("faction"))->ToElement();
                e->SetAttribute("id", row.first);
                e->SetAttribute("to", cell.first);
                e->SetAttribute("status", requests ? diplomacyRequestStatusToString(cell.second)
                                                   : diplomacyStatusToString(cell.second));
            }
        return;
    }
    int skipped = 0;
    for (TiXmlElement* e = list->FirstChildElement("faction"); e; e = e->NextSiblingElement("faction")) {
        int32_t a = 0;
        int32_t b = 0;
        if (!parseDiplomacyId(e->Attribute("id"), a) || !parseDiplomacyId(e->Attribute("to"), b)) {
            // Bad entries are only counted, so the log gets one line per table and the remaining
            // entries still load.
            ++skipped;
            continue;
        }
        const char* status = e->Attribute("status");
        // Attribute returns null when the status is missing, and a std::string must not be built
        // from null.
        const std::string statusName = status ? status : "";
        table[a][b] = requests ? diplomacyRequestStatusFromString(statusName) : diplomacyStatusFromString(statusName);
    }
    if (skipped > 0)
        writeLog(name + " gamedata: " + std::to_string(skipped) + " entries of \"" + list->ValueStr() +
                     "\" skipped: \"id\" and \"to\" must be faction ids 0.." + std::to_string(DIPLOMACY_IDS - 1),
                 "log.txt");
}
