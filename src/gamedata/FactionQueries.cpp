// The faction's known planet owners, lane knowledge, battle and statistics records and its "statistics" savegame step.
#include "gamedata/Faction.h"

#include <iostream>

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gamedata/BattleStatisticsRecord.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

// ---- planets ---------------------------------------------------------------------------------------

void Faction::updatePlanetFactions(int32_t starsystemID)
{
    auto& known = planetFactionsByStarsystem[starsystemID];
    const GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    const Starsystem* system = galaxy ? galaxy->getStarsystem(starsystemID) : nullptr;
    if (!system)
        return;
    for (const Planet* planet : system->planets) {
        if (planet->factionID == -1)
            known.erase(planet->id);
        else
            known[planet->id] = planet->factionID;
    }
}

// ---- star lanes ------------------------------------------------------------------------------------

bool Faction::knowsStarlane(const Starlane& lane) const
{
    return exploredStarsystems.count(lane.from) && exploredStarsystems.count(lane.to) && !isStarlaneHidden(lane);
}

// ---- statistics ------------------------------------------------------------------------------------

bool Faction::registerBattleRecord(BattleStatisticsRecord* record, int32_t key1, int32_t key2)
{
    auto& inner = battleRecords[key1];
    if (inner.count(key2)) {
        std::cout << "THIS SHOULD NOT HAPPEN!" << std::endl;
        return false;
    }
    inner[key2] = record;
    return true;
}

void Faction::clearBattleRecords(bool deleteRecords)
{
    if (deleteRecords)
        for (auto& outer : battleRecords)
            for (auto& inner : outer.second)
                delete inner.second;
    battleRecords.clear();
}

LayoutStatistics* Faction::getStatistics()
{
    if (!statistics)
        statistics = new LayoutStatistics(id, name, race);
    return statistics;
}

void Faction::exchangeStatistics(TiXmlElement* element, bool write)
{
    TiXmlElement* child = xmlExchangeChild(element, "statistics", write);
    // A file without the child gives a fresh record for the faction just read.
    if (write || child)
        getStatistics()->exchange(child, write);
    else
        getStatistics();
}
