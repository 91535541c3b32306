#pragma once
// Test helpers of the rules tests: a temporary profile with logging, globals from text, a server game data
// with a galaxy of star systems, factions with real bonus holders and economies, planets with set figures,
// ships of a fixed command-point cost, and the match statistics switched on as on the server.
#include <map>
#include <string>
#include <vector>

#include <OgreVector.h>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/MissionQuery.h"
#include "gamedata/PassiveBonus.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/PassiveBonusLoader.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpecialAbility.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"


// A unit of kind 2 whose command-point cost is fixed.
class CostedShip : public SpaceUnit {
public:
    CostedShip(int32_t id, int32_t owner, int32_t cost)
        : SpaceUnit(id, 2, owner, -1, 6, Ogre::Vector3::ZERO), cost(cost)
    {
    }
    int32_t getRace2Cost() const override { return cost; }
    int32_t cost;
};

class RulesWorld {
public:
    explicit RulesWorld(const std::string& globals = std::string()) : profile(true), gameData("Server")
    {
        // The match counts as the server's does: every faction added is tracked and has a manager record.
        StatisticsManager::replaceSingleton(new StatisticsManager());
        gameData.getStatistics()->enabled = true;
        if (!globals.empty())
            loadGlobals(globals);
        gameData.setGalaxy(new GalaxyData(&gameData));
    }
    ~RulesWorld()
    {
        MissionQuery::install(nullptr);
        EconomyManager::destroySingleton();
        StatisticsManager::destroySingleton();
        Globals::getSingleton()->clear();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->releaseCategory("PassiveBonusGroups", true);
        for (const char* category : {"PassiveBonuses", "SpecialAbilities", "Technologies"})
            registry->releaseCategory(category, true);
    }
    RulesWorld(const RulesWorld&) = delete;
    RulesWorld& operator=(const RulesWorld&) = delete;

    void loadGlobals(const std::string& text)
    {
        Globals::getSingleton()->load(profile.writeFile("globals.xml", text));
    }
    std::string write(const std::string& name, const std::string& text) const { return profile.writeFile(name, text); }

    Starsystem* addSystem(int32_t id, const Ogre::Vector3& position)
    {
        auto* system = new Starsystem(&gameData, id, L"S" + std::to_wstring(id));
        system->position = position;
        gameData.getGalaxy()->addStarsystem(system);
        return system;
    }

    // A faction of the race with a fresh economy (no stock, settings 0) and a bonus holder built now.
    Faction* addFaction(int32_t id, int race = 99, int playerType = 0)
    {
        auto* faction = new Faction(&gameData);
        faction->id = id;
        faction->race = race;
        faction->playerType = playerType;
        faction->resources = new Economy(nullptr, nullptr);
        faction->resources->faction = faction;
        faction->passiveBonuses = new PassiveBonusHolder(faction);
        gameData.addFaction(faction);
        gameData.getStatistics()->registerFactions();
        StatisticsManager::getSingleton()->createFactionStatistics(id, faction->name, race);
        return faction;
    }

    // A planet with no buildings in the system: its population and production points as given.
    Planet* addPlanet(Starsystem* system, int32_t id, int32_t owner, uint32_t population, uint32_t productionPoints)
    {
        auto* planet = new Planet(Ogre::Vector3(100.0f, 0.0f, 0.0f), id, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->size = 400;
        planet->setModel(model);
        planet->locationID = system->id;
        planet->factionID = owner;
        planet->getDynamics()->additionalPopulation = population;
        planet->getDynamics()->productionPoints = productionPoints;
        gameData.addSpaceUnit(planet, false);
        system->planets.push_back(planet);
        return planet;
    }

    CostedShip* addShip(int32_t id, int32_t owner, int32_t cost)
    {
        auto* ship = new CostedShip(id, owner, cost);
        gameData.addSpaceUnit(ship, false);
        gameData.getFaction(owner)->registerSpaceUnit(ship);
        return ship;
    }

    Technology* addTechnology(const std::string& id, int32_t level)
    {
        auto* technology = new Technology(id, nextNumber++);
        technology->level = level;
        ResourceMananger::getSingleton()->addResource<Technology>("Technologies", id, technology);
        return technology;
    }

    static bool logHas(const std::string& file, const std::string& text)
    {
        for (const std::string& line : TempProfile::logLines(file))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    TempProfile profile;
    GameData gameData;
    // A faction's match totals and its counts in the statistics manager.
    LayoutStatistics& own(int32_t id) { return *gameData.getFaction(id)->getStatistics(); }
    FactionStatistics& managed(int32_t id) { return *StatisticsManager::getSingleton()->getFactionStatistics(id, false); }
    int32_t nextNumber = 1;
};
