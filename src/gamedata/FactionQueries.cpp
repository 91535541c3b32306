// The faction's known planet owners, lane knowledge, battle and statistics records and its "statistics" savegame step.
#include "gamedata/Faction.h"

#include <iostream>

#include <tinyxml.h>

#include "core/XmlExchange.h"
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

bool Faction::setBattleStatistics(std::shared_ptr<FactionStatistics> record, int32_t starsystemId,
                                  int32_t factionId)
{
    auto& inner = battleStatistics[starsystemId];
    if (inner.count(factionId)) {
        std::cout << "THIS SHOULD NOT HAPPEN!" << std::endl;
        return false;
    }
    inner[factionId] = std::move(record);
    return true;
}

void Faction::clearBattleStatistics(bool /*deleteRecords*/)
{
    // Shared references: the server's records stay with the manager, the client's go with their last holder.
    battleStatistics.clear();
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
