// The round-end work of PlanetConstructionManager: production spent on the queues, completions, invasions
// (the rest of the class is in PlanetConstructionManager.cpp and PlanetConstructionRemoval.cpp).
#include "gamedata/PlanetConstructionManager.h"

#include <map>
#include <set>
#include <vector>

#include "core/Localization.h"
#include "core/Utilities.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/HullFacts.h"
#include "gamedata/LayoutConstructionOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gamedata/Starsystem.h"
#include "gamedata/TEchnologyManager.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gamedata/GameCreationParameters.h"
#include "statistics/StatisticsTracker.h"

namespace {

// The match's own tracker: only the server's is switched on, so a client's run of the same rules counts nothing.
StatisticsTracker* statisticsOf(const GameData* gameData) { return gameData ? gameData->getStatistics() : nullptr; }

// The planets of the game data by star system id, each system's in its own order when the galaxy knows it.
std::map<int32_t, std::vector<Planet*>> planetsBySystem(const GameData& gameData)
{
    // The map's key order gives the ascending system order of the round. The lists are finished
    // before any planet is processed, so units added or removed during the round don't disturb the
    // walk over them.
    std::map<int32_t, std::vector<Planet*>> bySystem;
    for (const auto& entry : gameData.getSpaceUnits())
        if (entry.second && entry.second->unitType == SPACEUNIT_PLANET)
            if (auto* planet = dynamic_cast<Planet*>(entry.second))
                bySystem[planet->locationID].push_back(planet);
    // A system the galaxy knows replaces the gathered list with its own, which fixes the order of
    // planets within it. Without a galaxy, or for an unknown system id, the order of the game
    // data's units remains.
    const GalaxyData* galaxy = gameData.getGalaxy();
    for (auto& entry : bySystem)
        if (const Starsystem* system = galaxy ? galaxy->getStarsystem(entry.first) : nullptr)
            entry.second = system->planets;
    return bySystem;
}

} // namespace

void PlanetConstructionManager::processRound()
{
    if (!gameData)
        return;
    // Planets are handled one after another, so a later planet already sees the owners and units
    // that an earlier one changed.
    for (auto& system : planetsBySystem(*gameData))
        for (Planet* planet : system.second)
            roundOfPlanet(*planet);
}

void PlanetConstructionManager::roundOfPlanet(Planet& planet)
{
    // A planet under invasion spends no production. That includes the round in which the fight
    // ends, since the method returns either way.
    if (planet.invasionInProgress) {
        invasionStep(planet);
        return;
    }
    ConstructionQueueElement* entry = planet.getConstructionQueue().firstActiveElement();
    if (!entry || !entry->order)
        return;
    // An unowned planet, where a researcher may be at work, or one without dynamics advances by a
    // flat 1 point per round.
    const PlanetDynamics* dynamics = planet.getDynamics();
    const float points = planet.factionID == -1 || !dynamics
                             ? 1.0f
                             : static_cast<float>(dynamics->productionPoints) +
                                   static_cast<float>(dynamics->productionBoost);
    // With 12 points left and 8 production plus 2 boost, the rest is 2: it is stored and reported
    // as progress. Next round it is -8 and the entry completes. A rest of exactly 0 completes as
    // well.
    const float rest = entry->order->getRemainingProductionPoints() - points;
    if (rest > 0.0f) {
        entry->order->setRemainingProductionPoints(rest);
        NetworkCommand progress(planet.id, entry->planetSlotID, 1);
        progress.firstId = entry->factionID;
        progress.mConstructionId = entry->constructionID;
        answer(progress, 7);
        return;
    }
    // Points beyond the cost are lost.
    entry->order->setRemainingProductionPoints(rest);
    completeEntry(planet, *entry);
}

void PlanetConstructionManager::invasionStep(Planet& planet)
{
    PlanetDynamics* dynamics = planet.getDynamics();
    if (!dynamics)
        return;
    // Troop numbers are read only after the step has been calculated. 120 defenders against 0
    // invaders repels the invasion, 0 against 40 hands the planet over, and with troops left on
    // both sides the fight goes on next round.
    dynamics->calculateInvasionStep(gameData);
    const int32_t defenders = dynamics->droppedTroops;
    const int32_t invaders = dynamics->droppedEnemyTroops;
    if (defenders > 0 && invaders <= 0) {
        planet.invasionInProgress = false;
        dynamics->invasionEnemyFactionId = -1;
        if (StatisticsTracker* statistics = statisticsOf(gameData))
            statistics->updateStatRepelledInvasions(planet.factionID);
    } else if (defenders <= 0 && invaders > 0) {
        // Both ids are saved first: changing the faction overwrites the planet's owner, and the
        // enemy id is reset to -1 before the statistics are told.
        const int32_t previousOwner = planet.factionID;
        const int32_t winner = dynamics->invasionEnemyFactionId;
        gameData->changeSpaceUnitFaction(planet.id, winner);
        planet.invasionInProgress = false;
        dynamics->invasionEnemyFactionId = -1;
        if (StatisticsTracker* statistics = statisticsOf(gameData))
            statistics->updateStatSeizedPlanets(winner, previousOwner);
    }
}

// Turns a paid-off entry into its unit or component, then takes it off the queue, starts the next
// one and answers on channel 2. False means nothing was delivered, removed or answered.
bool PlanetConstructionManager::completeEntry(Planet& planet, ConstructionQueueElement& entry)
{
    auto* order = dynamic_cast<PlanetComponentOrder*>(entry.order);
    const PlanetComponentDefinition* definition = order ? order->component : nullptr;
    NetworkCommand result(planet.id, entry.planetSlotID, 1);
    result.firstId = planet.factionID;
    result.mConstructionId = entry.constructionID;
    // Ships and space structures become units in space; other categories finish in their planet
    // slot. Without a definition neither happens and the entry simply leaves the queue.
    if (definition && (definition->category == COMPONENT_CLASS_SPACESHIP ||
                       definition->category == COMPONENT_CLASS_SPACESTRUCTURES)) {
        if (!deliverUnit(planet, entry, *definition, result))
            return false;
    } else if (definition) {
        finishComponent(planet, entry, *definition, result);
    }
    // removeElement ends the entry, so its id is copied and its order written beforehand. Only
    // after the removal does firstActiveElement yield the successor to activate.
    const int32_t entryID = entry.constructionID;
    entry.order->setRemainingProductionPoints(0.0f);
    ConstructionQueue& queue = planet.getConstructionQueue();
    queue.removeElement(entryID);
    if (const ConstructionQueueElement* next = queue.firstActiveElement())
        activateEntry(planet, *next);
    answer(result, 2);
    return true;
}

bool PlanetConstructionManager::deliverUnit(Planet& planet, ConstructionQueueElement& entry,
                                            const PlanetComponentDefinition& definition, NetworkCommand& result)
{
    const auto* layoutOrder = entry.getLayoutOrder();
    // A layout order brings the ordered layout; any other order falls back on the definition's.
    // With neither, no ship is made, yet true is returned so that the entry can leave the queue.
    const SpaceshipLayout* layout = layoutOrder ? layoutOrder->getLayout() : definition.layout;
    result.mResultCode = RESULT_UNIT_DELIVERED;
    result.mUnitId = entry.spaceUnitID;
    if (!layout)
        return true;
    const bool structure = definition.category == COMPONENT_CLASS_SPACESTRUCTURES;
    const Faction* faction = gameData->getFaction(entry.factionID);
    // A deep-space structure is delivered aboard a ship of the faction's "[scv]" layout. The check
    // comes before the placeholder is touched, so a refusal leaves the unit in space as it was.
    const SpaceshipLayout* scv = structure && faction ? faction->findLayoutByName(L"[scv]") : nullptr;
    if (structure && !scv)
        return false;
    // The fallback place when no placeholder exists: beside the planet along x by 5 % of its size,
    // so 2 units for size 40. Without a model the offset is 0.
    const float size = planet.getModel() ? static_cast<float>(planet.getModel()->size) : 0.0f;
    Ogre::Vector3 position = planet.position + Ogre::Vector3(size * 5.0f * 0.01f, 0.0f, 0.0f);
    // The position is taken from the placeholder before it is destroyed. It must be gone before
    // the ship is added, because the ship takes over the same unit id.
    if (SpaceUnit* placeholder = gameData->getSpaceUnit(entry.spaceUnitID)) {
        const GalaxyData* galaxy = gameData->getGalaxy();
        const Starsystem* system = galaxy ? galaxy->getStarsystem(placeholder->locationID) : nullptr;
        position = system ? system->findFreePosition(placeholder->position) : placeholder->position;
        gameData->removeAndDestroySpaceUnit(entry.spaceUnitID, true);
    }
    auto* ship = new Spaceship(entry.spaceUnitID, SPACEUNIT_SPACESHIP, entry.factionID, planet.locationID, position,
                               structure ? scv : layout);
    if (structure) {
        ship->mountDeepSpaceStructure(*layout);
        ship->computeLayoutValues(faction, true);
        const ShipHull* hull = layout->getHull();
        // The name is sent and listed as it stands: the words are the player's, not keys.
        ship->setName(scv->displayName() + L" (" +
                      (hull ? parseLocalizationTemplate(wideToUtf8(hull->name), false) : std::wstring()) + L")");
    }
    // The hull class is read now, since the ship may be deleted just below; -1 stands for no hull.
    // If the game data doesn't accept the ship, it still belongs to this method, which frees it.
    const HullFacts* shipHull = ship->getHull();
    const int32_t hullType = shipHull ? shipHull->shipClass : -1;
    if (!gameData->addSpaceUnit(ship, true))
        delete ship;
    // For a structure this is the ordered layout's id, not that of the "[scv]" ship carrying it.
    result.mLayoutId = layout->id;
    if (StatisticsTracker* statistics = statisticsOf(gameData))
        statistics->updateStatConstructedShip(entry.factionID, hullType, layout->id);
    return true;
}

void PlanetConstructionManager::finishComponent(Planet& planet, ConstructionQueueElement& entry,
                                                const PlanetComponentDefinition& definition, NetworkCommand& result)
{
    // The slot is relinked with its own order and queue id -1, which makes the component count as
    // finished. The order has to survive this, because completeEntry still writes to it
    // afterwards.
    if (PlanetBuildingEvent* slot = planet.getSlot(entry.planetSlotID))
        slot->link(-1, slot->getOrder());
    result.mDefinitionName = definition.id;
    PlanetDynamics* dynamics = planet.getDynamics();
    if (definition.specialComponentType == STRUCTURE_COLONY) {
        result.mResultCode = RESULT_COLONY_FINISHED;
        const GalaxyData* galaxy = gameData->getGalaxy();
        const Starsystem* system = galaxy ? galaxy->getStarsystem(planet.locationID) : nullptr;
        if (StatisticsTracker* statistics = statisticsOf(gameData)) {
            // The new colony's planet is counted too, so a count of 1 means the faction's first
            // planet in this system, and a count of 2 adds no newly colonized system. A system
            // that can't be found counts as new.
            if (!system || system->countPlanetsOfFaction(entry.factionID) <= 1)
                statistics->updateStatColonizedStarsystems(entry.factionID);
            statistics->updateStatConstructedColonies(entry.factionID);
            statistics->updateStatGalaxyDomination(entry.factionID, starsystemShare(entry.factionID));
            if (const GameCreationParameters* parameters = gameData->getCreationParameters())
                statistics->updateStatGalaxySize(parameters->galaxyCreationParameters.size);
        }
        if (dynamics)
            dynamics->moral = 1.0f;
    } else {
        result.mResultCode = RESULT_COMPONENT_FINISHED;
        if (StatisticsTracker* statistics = statisticsOf(gameData))
            statistics->updateStatConstructedPlanetComponent(entry.factionID, definition.category);
    }
    if (dynamics) {
        // Parts and capacity are recalculated with the component finished, before its one-time
        // population arrives.
        dynamics->computePopulationParts();
        dynamics->computePopulationCapacity(true);
        const float population = definition.onetime.get(11);
        // The bounds keep the cast valid: uint32_t ends just below 4.295e9, and converting a float
        // beyond that is undefined. Amounts under 1 would truncate to 0 and are skipped; 2.5 adds
        // 2.
        if (population >= 1.0f && population < 4.0e9f)
            dynamics->addPopulation(static_cast<uint32_t>(population));
    }
    if (definition.componentType == STRUCTURE_XENORESEARCHER) {
        const auto* researcher = dynamic_cast<const SpecialComponentDefinition*>(&definition);
        // The level sets how many technologies are drawn. A definition that is not a
        // SpecialComponentDefinition counts as level 0 and grants none, though the ruin is still
        // counted as investigated.
        grantXenoTechnologies(entry.factionID, researcher ? researcher->level : 0);
        if (StatisticsTracker* statistics = statisticsOf(gameData))
            statistics->updateStatInvestigatedXenoRuins(entry.factionID);
    }
}

void PlanetConstructionManager::grantXenoTechnologies(int32_t factionID, int32_t level)
{
    Faction* faction = gameData->getFaction(factionID);
    if (!faction)
        return;
    TEchnologyManager* technologies = TEchnologyManager::getSingleton();
    // Each pass asks for the researchable technologies anew, so that it sees what an earlier grant
    // changed. Level 3 gives at most three technologies; a pass that finds none grants nothing.
    for (int32_t i = 0; i < level; ++i) {
        std::vector<Technology*> available;
        faction->getResearchableTechnologies(available);
        if (available.empty())
            continue;
        const int count = static_cast<int>(available.size());
        // The index runs from 0 to count - 1, and the list is known not to be empty here, so the
        // range is valid.
        const Technology* picked = available[static_cast<size_t>(randomInt(0, count - 1))];
        TechnologyMessage grant(TechnologyMessage::FROM_XENO, picked->numberId);
        grant.firstId = factionID;
        grant.channel = 3;
        grant.xenoArchaeology = 1;
        technologies->grantTechnology(grant);
    }
}

float PlanetConstructionManager::starsystemShare(int32_t factionID) const
{
    // Sets count a system once, however many planets it has. With planets in 4 systems and three
    // of the faction's spread over 2 of them, the share is 2 / 4 = 0.5. Systems without planets
    // don't enter into it.
    std::set<int32_t> systems;
    std::set<int32_t> owned;
    for (const auto& entry : gameData->getSpaceUnits())
        if (entry.second && entry.second->unitType == SPACEUNIT_PLANET) {
            systems.insert(entry.second->locationID);
            if (entry.second->factionID == factionID)
                owned.insert(entry.second->locationID);
        }
    // No planets at all yields 0 instead of a division by zero.
    return systems.empty() ? 0.0f : static_cast<float>(owned.size()) / static_cast<float>(systems.size());
}
