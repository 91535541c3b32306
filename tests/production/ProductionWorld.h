/*
 * Builds a small game in memory for the production tests and takes it down again. The members of
 * ProductionWorld come first, with the hulls ahead of the game data; its constructor then
 * registers definitions, adds factions with their layouts, adds planets and attaches the manager.
 * A test passes commands through send, the manager works on the game data, and the recorder and
 * the statistics counter show what came of it. Much of the state sits in singletons shared by the
 * whole process, so only one world may live at a time and its destructors have to clear what it
 * registered.
 */
#pragma once
// Test helpers of the production tests: fixture hulls behind the hull directory, planet component
// definitions registered under "PlanetComponents", a server game data with two factions, their layouts and
// planets with slots, the construction manager pointed at it with a recorder of its answers, and the match
// statistics switched on as on the server.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MessageReceiver.h"
#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/Economy.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/OrbitalStructureComponentDefinition.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"

// The hulls of the fixtures while the object lives.
class FixtureHulls {
public:
    // References into a std::map stay valid while further entries are added, so the records can be
    // filled one after another and the resolver can hand out addresses of map values.
    FixtureHulls()
    {
        HullFacts& yard = hulls["Test/Structure/Shipyard"];
        yard.id = "Test/Structure/Shipyard";
        yard.name = L"Shipyard";
        yard.category = 2;
        yard.texture = "Icon/Hull/Shipyard";
        yard.hitpoints = 400;
        yard.shipClass = 40;
        yard.namedPoints["dockpos"] = Ogre::Vector3(10.0f, 0.0f, -4.0f);
        HullFacts& station = hulls["Test/Structure/Station"];
        station.id = "Test/Structure/Station";
        station.name = L"Station";
        station.category = 2;
        station.texture = "Icon/Hull/Station";
        station.hitpoints = 300;
        station.shipClass = 60;
        HullFacts& corvette = hulls["Test/ShipHull/Corvette"];
        corvette.id = "Test/ShipHull/Corvette";
        corvette.name = L"Corvette";
        corvette.category = 0;
        corvette.targettype = 3;
        corvette.texture = "Icon/Hull/Corvette";
        corvette.hitpoints = 100;
        corvette.shipClass = 5;
        corvette.modelExchangeDelay = 1.5f;
        corvette.wreckParts = {HullWreckPart{0, Ogre::Vector3::ZERO, nullptr},
                               HullWreckPart{1, Ogre::Vector3(0.0f, 0.0f, 5.0f), nullptr}};
        // The lambda captures this object, so the destructor has to take it out again. An unknown
        // id gives null, not a default hull.
        HullDirectory::setResolver([this](const std::string& id) -> const HullFacts* {
            const auto found = hulls.find(id);
            return found == hulls.end() ? nullptr : &found->second;
        });
        // The hull records layouts are built on, mirroring the facts.
        for (const auto& entry : hulls) {
            // Each hull is registered under the same id as its facts, because addLayout looks it
            // up in the resource manager and not through the resolver.
            auto* hull = new ShipHull(entry.first);
            hull->name = entry.second.name;
            hull->hulltype = entry.second.category;
            hull->icon = entry.second.texture;
            hull->hitpoints = entry.second.hitpoints;
            hull->shipclass = entry.second.shipClass;
            ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", entry.first, hull);
        }
    }
    ~FixtureHulls()
    {
        // The resolver is cleared before the map it reads is destroyed. The ship components are
        // released here as well, although ProductionWorld::addLayout is what registers them.
        HullDirectory::setResolver(nullptr);
        ResourceMananger::getSingleton()->releaseCategory("ShipHulls", true);
        ResourceMananger::getSingleton()->releaseCategory("ShipComponents", true);
    }
    FixtureHulls(const FixtureHulls&) = delete;
    FixtureHulls& operator=(const FixtureHulls&) = delete;

    std::map<std::string, HullFacts> hulls;
};

// What the construction hooks counted, summed over the tracked factions' match totals.
class CountedStatistics {
public:
    explicit CountedStatistics(const GameData& gameData) : gameData(gameData) {}
    // Does not tell the factions apart: with counts of 2 and 1 for two definitions of faction 0
    // and 1 for faction 1, "component" gives 4. A name not listed below gives 0, so a misspelt one
    // looks as if nothing had been counted.
    int count(const std::string& what) const
    {
        int sum = 0;
        for (const auto& entry : gameData.getStatistics()->records) {
            const LayoutStatistics& r = *entry.second;
            if (what == "component")
                for (const auto& built : r.constructedPlanetComponents)
                    sum += built.second;
            if (what == "ship")
                for (const auto* map : {&r.constructedShips, &r.constructedDeepspaceStructures})
                    for (const auto& built : *map)
                        sum += built.second;
            sum += what == "colonised" ? r.colonizedStarsystems : 0;
            sum += what == "colony" ? r.constructedColonies : 0;
            sum += what == "repelled" ? r.repelledInvasions : 0;
            sum += what == "seized" ? r.seizedPlanets : 0;
            sum += what == "lost" ? r.lostPlanets : 0;
        }
        return sum;
    }

private:
    const GameData& gameData;
};

// The answers of the construction manager, in order.
class ResultRecorder : public MessageReceiver {
public:
    // Holds a copy of the command, so an answer stays readable after the sender's message is gone.
    struct Answer {
        int32_t channel;
        NetworkCommand command;
    };
    bool handleMessage(GameMessage& message) override
    {
        // Messages of other classes pass by unrecorded, and the result is false in either case.
        if (auto* command = dynamic_cast<NetworkCommand*>(&message))
            answers.push_back(Answer{message.channel, *command});
        return false;
    }
    // The pointer leads into the vector, so it must not be kept across another answer.
    const Answer* last() const { return answers.empty() ? nullptr : &answers.back(); }
    std::vector<int32_t> channels() const
    {
        std::vector<int32_t> out;
        for (const Answer& answer : answers)
            out.push_back(answer.channel);
        return out;
    }
    std::vector<Answer> answers;
};

class FixedBonusHolder : public PassiveBonusHolder {
public:
    float getBonus(int) const override { return 0.0f; }
};

// A server game data with factions 0 and 1, their layouts and planets, and the manager on it.
class ProductionWorld {
public:
    static constexpr int32_t SYSTEM = 500;
    static constexpr int32_t SHIP_LAYOUT = 7;
    static constexpr int32_t STATION_LAYOUT = 8;
    static constexpr int32_t SCV_LAYOUT = 9;
    static constexpr int32_t YARD_LAYOUT = 10;

    ProductionWorld()
    {
        // Unit ids and statistics are shared by the whole process, so both start afresh before
        // this world creates a faction or unit.
        SpaceUnitIDManager::reset();
        StatisticsManager::replaceSingleton(new StatisticsManager());
        registerDefinitions();
        for (int32_t id : {0, 1})
            addFaction(id);
        // Counting as on the server, with a manager record for each faction.
        for (int32_t id : {0, 1})
            StatisticsManager::getSingleton()->createFactionStatistics(id, L"", 0);
        gameData.getStatistics()->enabled = true;
        gameData.getStatistics()->registerFactions();
        home = addPlanet(20000, 0);
        free = addPlanet(20001, -1);
        enemy = addPlanet(20002, 1);
        manager = PlanetConstructionManager::getSingleton();
        manager->setGameData(&gameData);
        manager->addReceiver(&recorder, false);
    }
    ~ProductionWorld()
    {
        // This body runs before the members are destroyed, so the manager does not outlive the
        // game data and the recorder whose addresses it was given.
        PlanetConstructionManager::destroySingleton();
        EconomyManager::destroySingleton();
        StatisticsManager::destroySingleton();
        ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", true);
    }
    ProductionWorld(const ProductionWorld&) = delete;
    ProductionWorld& operator=(const ProductionWorld&) = delete;

    PlanetComponentDefinition* define(PlanetComponentDefinition* definition, int32_t category, float production,
                                      float ore)
    {
        // The returned pointer is the registered object itself, so registerDefinitions can go on
        // changing it afterwards, as it does for the colony. A price of 0 sets no cost at all: the
        // repair dock gets 80 at index 6 and nothing at index 0.
        definition->category = category;
        if (production > 0.0f)
            definition->setCost(6, production);
        if (ore > 0.0f)
            definition->setCost(0, ore);
        ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", definition->id,
                                                                                 definition);
        return definition;
    }

    void registerDefinitions()
    {
        mine = define(new PlanetComponentDefinition("T/Mine"), COMPONENT_CLASS_INDUSTRIAL, 100.0f, 30.0f);
        colony = define(new PlanetComponentDefinition("T/Colony"), COMPONENT_CLASS_SPECIAL, 50.0f, 20.0f);
        colony->specialComponentType = STRUCTURE_COLONY;
        colony->onetime.set(11, 1500.0f);
        invasion = define(new PlanetComponentDefinition("T/Invasion"), COMPONENT_CLASS_SHIPMODULE, 0.0f, 0.0f);
        invasion->specialComponentType = STRUCTURE_INVASIONMODULE;
        invasion->setCost(8, 12.7f);
        shipyard = define(new OrbitalStructureComponentDefinition("T/Shipyard", STRUCTURE_SHIPYARD, L"Yard"),
                          COMPONENT_CLASS_ORBITAL, 100.0f, 40.0f);
        repairDock = define(new OrbitalStructureComponentDefinition("T/RepairDock", STRUCTURE_REPAIRDOCK, L"Dock"),
                            COMPONENT_CLASS_ORBITAL, 80.0f, 0.0f);
        ruin = define(new SpecialComponentDefinition("General/Internal/XenoRuin1", STRUCTURE_XENORUIN, 1),
                      COMPONENT_CLASS_SPECIAL, 0.0f, 0.0f);
        researcher = define(new SpecialComponentDefinition("T/XenoResearcher", STRUCTURE_XENORESEARCHER, 2),
                            COMPONENT_CLASS_SPECIAL, 60.0f, 10.0f);
    }

    Faction* addFaction(int32_t id)
    {
        auto* faction = new Faction(&gameData);
        // The id must be set before the layouts are added, because addLayout builds the name of
        // the price component from it, such as "Test/Cost/0/7" for faction 0 and layout 7.
        faction->id = id;
        faction->race = 0;
        faction->passiveBonuses = new FixedBonusHolder();
        faction->resources = new Economy(nullptr, nullptr);
        // The economy is created with null arguments, so its link back to the faction is set by
        // hand.
        faction->resources->faction = faction;
        faction->resources->resources.set(0, 1000.0f);
        faction->resources->resources.set(1, 500.0f);
        addLayout(*faction, SHIP_LAYOUT, L"Lancer", "Test/ShipHull/Corvette", 120.0f, 10.0f);
        addLayout(*faction, STATION_LAYOUT, L"Outpost", "Test/Structure/Station", 40.0f, 5.0f);
        addLayout(*faction, SCV_LAYOUT, L"[scv]", "Test/ShipHull/Corvette", 30.0f, 0.0f);
        // This layout carries no price; the 100 production and 40 ore of a shipyard stand in the
        // T/Shipyard definition.
        addLayout(*faction, YARD_LAYOUT, L"Yard", "Test/Structure/Shipyard", 0.0f, 0.0f);
        gameData.addFaction(faction);
        return faction;
    }

    static void addLayout(Faction& faction, int32_t id, const std::wstring& name, const std::string& hull,
                          float production, float ore)
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        auto* layout = new SpaceshipLayout(name, id, registry->getResource<ShipHull>("ShipHulls", hull));
        // The layout's price comes from a component of its own, so every copy of the layout keeps it.
        const std::string costId = "Test/Cost/" + std::to_string(faction.id) + "/" + std::to_string(id);
        auto* price = new ShipComponent(costId, SHIP_COMPONENT_SENSOR);
        if (production > 0.0f)
            price->setCost(6, production);
        if (ore > 0.0f)
            price->setCost(0, ore);
        // A layout added again under its id reuses the price registered the first time.
        if (!registry->addResource<ShipComponent>("ShipComponents", costId, price)) {
            // Only the first price counts: adding layout 7 of faction 0 again with 200 production
            // would keep the 120 registered before. The resource manager did not take the new
            // component, so it is deleted here.
            delete price;
            price = registry->getResource<ShipComponent>("ShipComponents", costId);
        }
        layout->addComponent(0, 0, price, 0);
        faction.layoutCategories.addLayout(layout, "_user_spaceships");
    }

    // Three surface slots (1..3) and two orbit slots (4, 5).
    Planet* addPlanet(int32_t id, int32_t owner)
    {
        auto* planet = new Planet(Ogre::Vector3(100.0f, 0.0f, 0.0f), id, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->size = 400;
        planet->setModel(model);
        planet->locationID = SYSTEM;
        planet->factionID = owner;
        // The surface slots have to be added before the orbit slots to get the numbers 1 to 3;
        // buildShipyard counts on slot 4 being in orbit.
        for (int i = 0; i < 3; ++i)
            planet->addSurfaceSlot();
        planet->addOrbitSlot();
        planet->addOrbitSlot();
        planet->getDynamics()->productionPoints = 30;
        planet->getDynamics()->productionBoost = 5;
        gameData.addSpaceUnit(planet, false);
        return planet;
    }

    // The id has to be one that addFaction was called with, here 0 or 1.
    Faction& faction(int32_t id) { return *gameData.getFaction(id); }
    // Finds a part of a line, so callers can leave out the ids and wording around the text they
    // look for.
    static bool logHas(const std::string& text)
    {
        for (const std::string& line : TempProfile::logLines("log.txt"))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    float ore(int32_t factionId) { return faction(factionId).resources->resources.get(0); }

    // A command of the faction on the planet's slot, as the server hands it over.
    static NetworkCommand command(int32_t factionId, int32_t kind, const Planet* planet, int32_t slot,
                                  const std::string& definition = std::string(), int32_t layout = -1)
    {
        // The faction travels in firstId. A null planet is allowed and becomes planet id -1, just
        // as a layout of -1 stands for an order that names none.
        NetworkCommand order(kind, planet ? planet->id : -1, 3, slot);
        order.firstId = factionId;
        order.mDefinitionName = definition;
        order.mLayoutId = layout;
        return order;
    }

    void send(NetworkCommand order, int32_t channel)
    {
        // The command was taken by value, so setting the channel leaves the caller's own command
        // unchanged and ready to be sent again on another channel.
        order.channel = channel;
        manager->handleMessage(order);
    }

    // A finished shipyard on the home planet's first orbit slot, its structure unit in the game data.
    OrbitalStructureData* buildShipyard()
    {
        // Places the order through the manager like any other, then completes it by hand instead
        // of letting production run: the remaining points are set to 0 and the slot is linked with
        // its own order.
        NetworkCommand order = command(0, 4, home, 4, "T/Shipyard", YARD_LAYOUT);
        send(order, 1);
        home->getSlot(4)->getOrder()->setRemainingProductionPoints(0.0f);
        // This empties the whole home queue, so the shipyard has to be built before a test queues
        // anything else there.
        home->getConstructionQueue().clear();
        home->getSlot(4)->link(-1, home->getSlot(4)->getOrder());
        // Relies on the structure's unit being the last to have taken an id. The cast gives null
        // if the unit with that id is of another class.
        return dynamic_cast<OrbitalStructureData*>(gameData.getSpaceUnit(SpaceUnitIDManager::getLastUsedID()));
    }

    // A ship of the faction in the planets' star system carrying the named component.
    Spaceship* addCarrier(int32_t factionId, const std::string& component)
    {
        // The carrier starts from the faction's layout 7, so the faction must still have that
        // layout when this is called.
        const SpaceshipLayout* layout = faction(factionId).findLayoutById(SHIP_LAYOUT);
        auto* ship = new Spaceship(SpaceUnitIDManager::nextID(), SPACEUNIT_SPACESHIP, factionId, SYSTEM,
                                   Ogre::Vector3::ZERO, layout);
        ship->addComponent(component);
        gameData.addSpaceUnit(ship, false);
        return ship;
    }

    TempProfile profile{true};
    // Declared before the game data and so destroyed after it, which keeps the hulls registered
    // while the factions' layouts and the ships built on them go away.
    FixtureHulls hulls;
    // Only stores the reference, which is why it can be built before gameData, declared after it.
    // Its constructor must not read from the game data.
    CountedStatistics counted{gameData};
    GameData gameData{"Server"};
    PlanetConstructionManager* manager = nullptr;
    ResultRecorder recorder;
    Planet* home = nullptr;
    Planet* free = nullptr;
    Planet* enemy = nullptr;
    PlanetComponentDefinition* mine = nullptr;
    PlanetComponentDefinition* colony = nullptr;
    PlanetComponentDefinition* invasion = nullptr;
    PlanetComponentDefinition* shipyard = nullptr;
    PlanetComponentDefinition* repairDock = nullptr;
    PlanetComponentDefinition* ruin = nullptr;
    PlanetComponentDefinition* researcher = nullptr;
};
