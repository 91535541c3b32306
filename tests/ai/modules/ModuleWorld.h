/*
 * Builds a small playable match in the fixture's constructor and lets each test furnish it through
 * helpers. What a helper makes ends up in up to three places: in the match or faction that plays
 * with it, in the ResourceMananger registry where code looks it up by id, and in the fixture's own
 * vectors when it is a definition the registry must not delete. Facts go into a separate store,
 * from which needs() renders the resulting needs as text to compare. Components have to exist
 * before the layouts and ships that carry them, and planets before build() fills their slots. The
 * destructor takes the match down first and the definitions last.
 */
#pragma once
// The match the world-module tests play on: three star systems in a row (1 at x 0, 2 at x 10, 3 at x 30)
// joined by lanes 100 (1-2) and 101 (2-3) with their gates, faction 1 (humans, home system 1, every system
// explored, an economy of its own) and faction 2, planets with slots of the kinds asked for, ship components
// and a hull to lay out ships with, planet components in the registry and technologies the faction owns.
// Everything registered is released after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "ai/planner/AIFact.h"
#include "ai/planner/AIFactStore.h"
#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/xml/TempProfile.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/RouteFinder.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

// The set-up sits in the constructor rather than in SetUp, so a derived fixture can already use
// the match in its own member initialisers.
class ModuleWorld : public ::testing::Test {
protected:
    static constexpr int32_t OWN = 1;
    static constexpr int32_t OTHER = 2;

    ModuleWorld()
    {
        // Comes before anything is registered: makeHull() below files the hull, which a later
        // release would drop again.
        releaseRegistries();
        // Layout ids and random numbers come from global state. Resetting both makes a test give
        // the same result alone and after others.
        resetSpaceshipLayoutIds();
        seedRandom(7);
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", 10.0f);
        match = std::make_unique<GameData>("Server");
        // Has to precede addSystem(), which reaches the galaxy through the match. The lanes follow
        // the systems because they name them by id.
        match->setGalaxy(new GalaxyData(match.get()));
        addSystem(1, 0.0f);
        addSystem(2, 10.0f);
        addSystem(3, 30.0f);
        galaxy()->addStarlane(new Starlane(100, 1, 2));
        galaxy()->addStarlane(new Starlane(101, 2, 3));
        galaxy()->registerStarlanes();
        galaxy()->createStargates(500);
        faction = addFaction(OWN);
        other = addFaction(OTHER);
        // The same race as the hull from makeHull().
        faction->race = 0;
        faction->maxTechlevel = 10;
        faction->homeSystemID = 1;
        for (int32_t system : {1, 2, 3})
            faction->exploredStarsystems.insert(system);
        hull = makeHull();
        // The route finder is a singleton as well; clearing it drops whatever it held before this
        // match and its lanes were in place.
        RouteFinder::getSingleton()->clear();
    }
    ~ModuleWorld() override
    {
        // Planets, ships and layouts point to definitions, technologies and the hull, which the
        // members below own. Members go in reverse order of declaration, so without this reset the
        // definitions would be freed while the match still used them.
        match.reset();
        releaseRegistries();
        resetSpaceshipLayoutIds();
        RouteFinder::destroySingleton();
        Globals::getSingleton()->clear();
    }

    static void releaseRegistries()
    {
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // No member of the fixture owns the groups, so they are released with true. The four
        // categories below hold objects that belong to unique_ptrs here; false leaves their
        // deletion to those.
        registry->releaseCategory("ShipComponentGroups", true);
        for (const char* category : {"ShipHulls", "ShipComponents", "PlanetComponents", "TechnologiesNumberId"})
            registry->releaseCategory(category, false);
        ResourceMananger::destroySingleton();
    }

    GalaxyData* galaxy() { return match->getGalaxy(); }
    Starsystem* system(int32_t id) { return galaxy()->getStarsystem(id); }

    // Only x varies, so the distances can be read off: 10 between systems 1 and 2, 20 between 2
    // and 3.
    void addSystem(int32_t id, float x)
    {
        auto* made = new Starsystem(match.get(), id, L"S" + std::to_wstring(id));
        made->position = Ogre::Vector3(x, 0.0f, 0.0f);
        galaxy()->addStarsystem(made);
    }

    Faction* addFaction(int32_t id)
    {
        auto* made = new Faction(match.get());
        made->id = id;
        // The economy is built without its two arguments and tied to the faction by hand, before
        // the match gets to see the faction.
        made->resources = new Economy(nullptr, nullptr);
        made->resources->faction = made;
        match->addFaction(made);
        return made;
    }

    // A solid planet with one slot per kind given (32 an orbit slot), size value 4 and model size 400.
    Planet* addPlanet(int32_t systemId, int32_t id, int32_t owner, const std::vector<int32_t>& slotKinds,
                      const Ogre::Vector3& position = Ogre::Vector3(5.0f, 0.0f, 0.0f))
    {
        auto* planet = new Planet(position, id, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        auto* model = new PlanetModelSolid();
        model->size = 400;
        planet->setModel(model);
        planet->locationType = 0;
        planet->locationID = systemId;
        planet->factionID = owner;
        planet->getDynamics()->orbitRadius = 4;
        planet->getDynamics()->moral = 1.0f;
        for (int32_t kind : slotKinds) {
            if (kind == SLOT_ORBIT) {
                planet->addOrbitSlot();
                continue;
            }
            planet->addSurfaceSlot();
            // A surface slot is added first and then given its kind. nextSlotId() already names
            // the following slot, hence the minus one: after the second slot it returns 3, and
            // slot 2 gets the type.
            planet->getSlot(planet->nextSlotId() - 1)->type = kind;
        }
        match->addSpaceUnit(planet, false);
        // The planet has to be known to the match and to its star system. The system is used
        // unchecked, so systemId must be one that addSystem() has made.
        system(systemId)->planets.push_back(planet);
        return planet;
    }

    // The id of the planet's slot at that place of its slot list (slot ids start at 1).
    static int32_t slotAt(const Planet* planet, size_t index)
    {
        // Slots are keyed by id, so a place is found by walking. With two slots, index 1 gives id
        // 2 and index 2 gives -1.
        auto entry = planet->getSlots().begin();
        for (size_t i = 0; i < index && entry != planet->getSlots().end(); ++i)
            ++entry;
        return entry == planet->getSlots().end() ? -1 : entry->first;
    }

    // Puts an order of the definition on the slot at that place, finished or still being built.
    void build(Planet* planet, size_t index, PlanetComponentDefinition* definition, bool finished)
    {
        const int32_t slotId = slotAt(planet, index);
        PlanetBuildingEvent* slot = planet->getSlot(slotId);
        // Ends build() alone when it fails; the calling test runs on with the slot unfilled.
        ASSERT_NE(nullptr, slot);
        // The first argument tells the two cases apart: -1 for a finished order, 7 for one still
        // being built.
        slot->link(finished ? -1 : 7, new PlanetComponentOrder(definition, planet->id, slotId));
    }

    // A registered planet component of the category with the given yields (resource, amount).
    PlanetComponentDefinition* addPlanetComponent(const std::string& id, int32_t category,
                                                  const std::vector<std::pair<int, float>>& output = {},
                                                  int32_t type = STRUCTURE_PLANETCOMPONENT)
    {
        auto* definition = new PlanetComponentDefinition(id, type);
        definition->category = category;
        for (const auto& entry : output)
            definition->output.set(entry.first, entry.second);
        ownedPlanetComponents.emplace_back(definition);
        ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", id, definition);
        return definition;
    }

    // Number ids count up from 1 within a test, and the registry key is that number as text, not
    // the id. With owned false the technology can be looked up but the faction does not have it.
    Technology* addTechnology(const std::string& id, bool owned)
    {
        auto technology = std::make_unique<Technology>(id, nextTechnology++);
        technology->level = 1;
        technology->researchPoints = 100;
        // Taken before the move, which leaves the unique_ptr empty.
        Technology* made = technology.get();
        technologies.push_back(std::move(technology));
        ResourceMananger::getSingleton()->addResource<Technology>("TechnologiesNumberId",
                                                                   std::to_string(made->numberId), made);
        if (owned)
            faction->addTechnology(made);
        return made;
    }

    // A registered one-cell ship component of the type granting the commands.
    ShipComponent* addShipComponent(ShipComponent* component, const std::vector<int>& commands = {})
    {
        TiXmlElement element("shipcomponent");
        TiXmlElement board("layoutBoard");
        // TinyXML copies a node on InsertEndChild but takes over the pointer on LinkEndChild. The
        // text must therefore hang in the board before the board is copied into the element.
        board.LinkEndChild(new TiXmlText("100000000000000000"));
        element.InsertEndChild(board);
        element.InsertEndChild(TiXmlElement("shipComponentClass"));
        component->readShipFields(element);
        for (int command : commands)
            component->unitCommands |= 1u << command;
        ownedShipComponents.emplace_back(component);
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", component->id, component);
        return component;
    }

    // A layout of the hull with the components on the first row, filed under "_user_spaceships".
    SpaceshipLayout* addLayout(const std::wstring& name, const std::vector<ShipComponent*>& components)
    {
        auto* layout = new SpaceshipLayout(name, nextSpaceshipLayoutId(), hull);
        int32_t x = 0;
        // Components go side by side from column 0. The hull has six cells in this row, so up to
        // six one-cell components find a place.
        for (ShipComponent* component : components)
            layout->addComponent(x++, 0, component, ORIENTATION_HORIZONTAL);
        faction->layoutCategories.addLayout(layout, "_user_spaceships");
        return layout;
    }

    // Adds a ship of faction OWN to the match and to the faction's register. Its layout is a local
    // that ends with the call: it serves to construct the ship and is not filed with the faction
    // as those of addLayout() are.
    Spaceship* addShip(int32_t id, int32_t systemId, const Ogre::Vector3& position,
                       const std::vector<ShipComponent*>& components)
    {
        SpaceshipLayout layout(L"Ship", nextSpaceshipLayoutId(), hull);
        int32_t x = 0;
        for (ShipComponent* component : components)
            layout.addComponent(x++, 0, component, ORIENTATION_HORIZONTAL);
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, OWN, systemId, position, &layout);
        match->addSpaceUnit(ship, false);
        faction->registerSpaceUnit(ship);
        return ship;
    }

    // Facts as the fact gathering writes them.
    AIFact* planetFact(int32_t id, int32_t owner, int32_t systemId, int32_t role = -1)
    {
        AIFact* fact = facts.add(WMFC_PLANET);
        // The flags say which fields count, so a field set without its flag would go unnoticed by
        // has(). With role -1 the fact carries no class at all, which differs from a class of -1.
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        fact->id = id;
        fact->faction = owner;
        AIFactLocation location;
        location.type = 0;
        location.id = systemId;
        fact->setLocation(location);
        if (role != -1) {
            fact->flags |= AIFact::FIELD_CLASS;
            fact->factClass = role;
        }
        return fact;
    }
    // Ship facts are written for faction OWN and carry no class.
    AIFact* shipFact(int32_t id, int32_t systemId)
    {
        AIFact* fact = facts.add(WMFC_SHIP);
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        fact->id = id;
        fact->faction = OWN;
        AIFactLocation location;
        location.type = 0;
        location.id = systemId;
        fact->setLocation(location);
        return fact;
    }
    // The needs in store order, one "class/type/kind/command id value" text each.
    std::vector<std::string> needs()
    {
        AIFact pattern;
        // Category is the one field flagged, so needs of any class, type or command match.
        pattern.flags = AIFact::FIELD_CATEGORY;
        pattern.category = WMFC_NEEDS;
        std::vector<AIFact*> list;
        facts.collect(pattern, list, false);
        std::vector<std::string> out;
        for (const AIFact* fact : list) {
            std::string text;
            if (fact->has(AIFact::FIELD_CLASS))
                text += "class" + std::to_string(fact->factClass);
            if (fact->has(AIFact::FIELD_TYPE))
                text += "type" + std::to_string(fact->type);
            if (fact->has(AIFact::FIELD_UNIT_COMMAND))
                text += "ship" + std::to_string(fact->unitCommand);
            text += fact->has(AIFact::FIELD_ID) ? " p" + std::to_string(fact->id) : std::string(" -");
            if (fact->has(AIFact::FIELD_VALUE))
                text += " " + std::to_string(fact->value).substr(0, 3);
            out.push_back(text);
        }
        return out;
    }

    // Unlike the locations in planetFact() and shipFact(), this one also sets a position. Type 0
    // with a system id means inside that star system, as in addPlanet().
    static AIFactLocation at(int32_t systemId, float x, float y = 0.0f, float z = 0.0f)
    {
        AIFactLocation location;
        location.type = 0;
        location.id = systemId;
        location.x = x;
        location.y = y;
        location.z = z;
        return location;
    }

    TempProfile profile{true};
    std::unique_ptr<GameData> match;
    Faction* faction = nullptr;
    Faction* other = nullptr;
    ShipHull* hull = nullptr;
    AIFactStore facts;
    // These three vectors own what the registry lists by plain pointer.
    std::vector<std::unique_ptr<PlanetComponentDefinition>> ownedPlanetComponents;
    std::vector<std::unique_ptr<ShipComponent>> ownedShipComponents;
    std::vector<std::unique_ptr<Technology>> technologies;
    int32_t nextTechnology = 1;

private:
    ShipHull* makeHull()
    {
        auto* made = new ShipHull("T/Hull");
        made->hulltype = 0;
        made->race = 0;
        made->hitpoints = 100;
        made->mass = 10.0f;
        made->layoutBoard.resize(20, 12);
        // Fills 6 by 2 cells of the 20 by 12 board; the rest stays outside the hull.
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t col = 0; col < 6; ++col)
                made->layoutBoard.setCell(col, row, 1);
        // Holds a single hull, so a second call would free the first while layouts and the
        // registry still pointed to it.
        ownedHull.reset(made);
        ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", made->id, made);
        return made;
    }

    std::unique_ptr<ShipHull> ownedHull;
};
