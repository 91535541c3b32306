/*
 * Walks the match's factions and gives each what it needs to begin: researched technologies, a
 * settled home planet, a camera position and ships from an XML file. The colonies have to come
 * before the ships, because foundColony sets the homePlanetID near which loadInitialSpaceshipsOf
 * places them. foundMissionColonies shares the module building but keeps the planet, owner and
 * camera that the galaxy already has.
 */
#include "network/MatchFounder.h"

#include <vector>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameSettings.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetTypes.h"
#include "ships/Spaceship.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "platform/Paths.h"
#include "ships/SpaceshipFactory.h"

namespace {

// Null when the match has no galaxy, so callers test the result before they use it.
Starsystem* homeSystemOf(const GameData& match, const Faction& faction)
{
    const GalaxyData* galaxy = match.getGalaxy();
    return galaxy ? galaxy->getStarsystem(faction.homeSystemID) : nullptr;
}

bool ownsTree(const Faction& faction, int32_t tree)
{
    for (int own : faction.techTrees)
        if (own == tree)
            return true;
    return false;
}

} // namespace

MatchFounder::MatchFounder(GameData& match) : match(match) {}

std::string MatchFounder::colonyModuleId(int race)
{
    if (race == 1)
        return "Xor/Internal/OrbitalModule/Colony1";
    if (race == 2)
        return "Arthrox/Internal/OrbitalModule/Colony1";
    return "Humans/Internal/OrbitalModule/Colony1";
}

std::string MatchFounder::initialSpaceshipsFile(int race)
{
    const char* name = race == 1 ? "xor" : race == 2 ? "arthrox" : "humans";
    // Race 2 gives data\initialSpaceships\arthroxSpaceships.xml. The backslashes stay in the name;
    // toPosixPath converts it just before the file is opened.
    return std::string("data\\initialSpaceships\\") + name + "Spaceships.xml";
}

void MatchFounder::grantStartingTechnologies()
{
    const GameSettings* settings = match.getGameSettings();
    // Without settings the level is 0, and technologies above level 0 are left out.
    const int32_t level = settings ? settings->startingTechlevel : 0;
    ResourceTable<Technology>* technologies =
        ResourceMananger::getSingleton()->getTable<Technology>("Technologies");
    if (!technologies)
        return;
    for (const auto& entry : match.getFactions()) {
        Faction* faction = entry.second;
        if (!faction)
            continue;
        // The table itself holds the position of this walk, so nothing inside the loop may start
        // another walk over the same table.
        for (Technology* technology = technologies->first(); technology; technology = technologies->next()) {
            // With a starting level of 2, a level 2 technology of an own tree is granted and a
            // level 3 one is skipped.
            if (technology->level > level || !ownsTree(*faction, technology->techCore))
                continue;
            faction->addTechnology(technology);
            // Progress equal to the full cost makes the technology count as researched.
            faction->researchProgress[technology] = technology->researchPoints;
        }
    }
}

void MatchFounder::foundColonies()
{
    for (const auto& entry : match.getFactions())
        if (entry.second)
            foundColony(*entry.second);
}

void MatchFounder::foundMissionColonies()
{
    for (const auto& entry : match.getFactions()) {
        Faction* faction = entry.second;
        Starsystem* home = faction && faction->homePlanetID >= 0 ? homeSystemOf(match, *faction) : nullptr;
        Planet* planet = home ? home->findPlanet(faction->homePlanetID) : nullptr;
        // The planet must already belong to the faction, since this path, unlike foundColony, does
        // not change the owner.
        if (!planet || planet->factionID != faction->id)
            continue;
        PlanetDynamics* dynamics = planet->getDynamics();
        // Inhabitants mean the planet is settled already, so a second call adds no second colony
        // to a planet the first one populated.
        if (!dynamics || dynamics->getPopulation() > 0)
            continue;
        buildColonyModule(*faction, *planet);
        dynamics->moral = 1.0f;
    }
}

// Chooses and claims the home planet, then builds on it. A faction without a home system or planet
// is logged and left without a colony, while the others still get theirs.
void MatchFounder::foundColony(Faction& faction)
{
    Starsystem* home = homeSystemOf(match, faction);
    if (!home) {
        logNetwork("Server: faction " + std::to_string(faction.id) + " has no home star system");
        return;
    }
    const int32_t planetId = home->chooseHomePlanet(faction);
    Planet* planet = home->findPlanet(planetId);
    if (!planet) {
        logNetwork("Server: no home planet for faction " + std::to_string(faction.id));
        return;
    }
    // Recorded for loadInitialSpaceshipsOf, which looks up the planet by this id.
    faction.homePlanetID = planetId;
    match.changeSpaceUnitFaction(planetId, faction.id);
    buildColonyModule(faction, *planet);
    placeCamera(faction, *planet);
    if (PlanetDynamics* dynamics = planet->getDynamics())
        dynamics->moral = 1.0f;
}

void MatchFounder::buildColonyModule(Faction& faction, Planet& planet)
{
    auto* module = ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>(
        "PlanetComponents", colonyModuleId(faction.race));
    if (!module)
        return;
    // Orbit slots house nobody: the colony goes on a building slot, a plain one while there is one, so the
    // special slots stay free for the components they favour.
    PlanetBuildingEvent* slot = planet.findFreeSlot(SLOT_SURFACE);
    // The second choice is the first free slot of another kind; when there is none either, the
    // planet gets a new surface slot and the search runs once more.
    if (!slot) {
        const std::vector<PlanetBuildingEvent*> free = planet.collectFreeSlots();
        slot = free.empty() ? nullptr : free.front();
    }
    if (!slot) {
        planet.addSurfaceSlot();
        slot = planet.findFreeSlot(SLOT_SURFACE);
    }
    if (!slot) {
        logNetwork("Server: no building slot for the colony on planet " + std::to_string(planet.id));
        return;
    }
    slot->link(-1, new PlanetComponentOrder(module, planet.id, slot->id));
    PlanetDynamics* dynamics = planet.getDynamics();
    if (!dynamics)
        return;
    // The colony's housing first, or the capacity would still be 0 and cut the founders away.
    dynamics->computePopulationParts();
    dynamics->computePopulationCapacity(true);
    // Each positive entry for property 11 adds founders, with the fraction dropped: 2.5 adds 2.
    // The test also keeps negative amounts out of the unsigned cast.
    for (const auto& property : module->onetime.entries())
        if (property.first == POPULATION_PROPERTY && property.second > 0.0f)
            dynamics->addPopulation(static_cast<uint32_t>(property.second));
}

void MatchFounder::placeCamera(Faction& faction, const Planet& planet)
{
    const PlanetModel* model = planet.getModel();
    const int32_t size = model ? model->size : 0;
    faction.cameraStarsystemID = faction.homeSystemID;
    // Both divisions are between integers: size 170 gives 170 / 40 = 4 and 170 / 85 = 2, so the
    // camera sits at an offset of (4, 2, 0) from the planet. Without a model the offset is zero.
    faction.position = planet.position + Ogre::Vector3(static_cast<float>(size / 40), static_cast<float>(size / 85), 0.0f);
    faction.pivot = planet.position;
}

void MatchFounder::loadInitialSpaceships()
{
    for (const auto& entry : match.getFactions())
        if (entry.second && !loadInitialSpaceshipsOf(*entry.second))
            return;
}

bool MatchFounder::loadInitialSpaceshipsOf(Faction& faction)
{
    const std::string file = initialSpaceshipsFile(faction.race);
    TiXmlDocument document;
    if (!document.LoadFile(toPosixPath(file).c_str())) {
        logNetwork("Server: cannot load " + file + ", no initial spaceships from here on");
        return false;
    }
    TiXmlElement* list = document.FirstChildElement("spaceships");
    // The list may be the document's top element or a child of it; both layouts are accepted.
    if (!list)
        list = document.RootElement() ? document.RootElement()->FirstChildElement("spaceships") : nullptr;
    Starsystem* home = homeSystemOf(match, faction);
    const SpaceUnit* planet = match.getSpaceUnit(faction.homePlanetID);
    // A file without a list yields no ships but still counts as loaded, so the following factions
    // go on.
    for (TiXmlElement* element = list ? list->FirstChildElement("spaceship") : nullptr; element;
         element = element->NextSiblingElement("spaceship")) {
        Spaceship* ship = createSpaceshipForLoading(faction.id);
        ship->exchange(&match, element, false);
        // Set after the exchange, so the ship belongs to this faction whatever the exchange left
        // in the field.
        ship->factionID = faction.id;
        if (home) {
            ship->locationID = home->id;
            ship->locationType = LOCATION_STARSYSTEM;
            // The search for a free place starts at the home planet, or at the origin when the
            // faction has none.
            ship->setPosition(home->findFreePosition(planet ? planet->position : Ogre::Vector3::ZERO));
        }
        // An accepted ship passes to the match; a refused one is still owned here and has to be
        // deleted.
        if (!match.addSpaceUnit(ship, true))
            delete ship;
    }
    return true;
}
