#pragma once
// Test helpers of the rules tests: a temporary profile with logging, globals from text, a server game data
// with a galaxy of star systems, factions with real bonus holders and economies, planets with set figures,
// ships of a fixed command-point cost, and a statistics manager that records the hooks it is given.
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
#include "statistics/StatisticsManager.h"

// Records the economy and diplomacy hooks as "name faction value" lines.
class RecordingStatistics : public StatisticsManager {
public:
    void updateStatNetIncome(int32_t f, int32_t v) override { add("net", f, v); }
    void updateStatFarmedTax(int32_t f, int32_t v) override { add("farmed", f, v); }
    void updateStatUsedTax(int32_t f, int32_t v) override { add("used", f, v); }
    void updateStatDeepSpaceStructureConstructed(int32_t f) override { add("deepspace", f, 0); }
    void updateStatUsedChoxid(int32_t f, int32_t v) override { add("choxid", f, v); }
    void updateStatGuildPayedChoxid(int32_t f, int32_t g, int32_t v) override { add("payed" + std::to_string(g), f, v); }
    void updateStatGuildMaxReputation(int32_t f, int32_t g, int32_t v) override
    {
        add("reputation" + std::to_string(g), f, v);
    }
    void updateStatGuildUsedBonus(int32_t f, int32_t g) override { add("bonus" + std::to_string(g), f, 0); }
    void updateStatPeace(int32_t f) override { add("peace", f, 0); }
    void updateStatArmistice(int32_t f) override { add("armistice", f, 0); }
    void updateStatWar(int32_t f) override { add("war", f, 0); }

    void add(const std::string& name, int32_t faction, int32_t value)
    {
        lines.push_back(name + " " + std::to_string(faction) + " " + std::to_string(value));
    }
    std::vector<std::string> lines;
};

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
        statistics = new RecordingStatistics();
        StatisticsManager::replaceSingleton(statistics);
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
    RecordingStatistics* statistics = nullptr;
    int32_t nextNumber = 1;
};
