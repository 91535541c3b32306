// Fact gathering on the module fixture's row of systems 1 - 2 - 3: the first gathering against the later
// walk, neighbours of lanes not fully known, asteroid fields with and without boronium, ships that move,
// and the planet values and first classes.
#include <memory>
#include <string>

#include "ModuleWorld.h"
#include "ai/AIAgent.h"
#include "ai/AIFactGatherer.h"
#include "ai/planner/AIActionTable.h"
#include "gamedata/Asteroid.h"
#include "gamedata/PlanetBalance.h"
#include "network/SessionPlayer.h"

namespace {

// The tests without an agent gather into the fixture's store, which find() and all() search. Those
// that check classes, needs or foreign ships use the store of an AIAgent and look there with
// patterns of their own.
class AIFactGathererTest : public ModuleWorld {
protected:
    AIFactGathererTest()
    {
        faction->exploredStarsystems = {1, 2};
    }

    void gather(AIAgent* agent = nullptr) { AIFactGatherer::gatherFacts(facts, agent, faction, galaxy()); }

    AIFact* find(int32_t category, int32_t id)
    {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = category;
        pattern.id = id;
        return facts.findFirst(pattern, false);
    }
    std::vector<AIFact*> all(int32_t category)
    {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY;
        pattern.category = category;
        std::vector<AIFact*> list;
        facts.collect(pattern, list, false);
        return list;
    }
    // A field in the system whose asteroids hold that much boronium each.
    void addField(int32_t systemId, const std::vector<float>& boronium, const Ogre::Vector3& center)
    {
        // The field refers to its asteroids by id and not by pointer, so each asteroid has to be
        // added to the match as well; an id that leads to no asteroid there is passed over.
        auto* field = new AsteroidField();
        field->starsystemID = systemId;
        system(systemId)->addAsteroidField(field);
        for (float amount : boronium) {
            ResourceSet resources;
            resources.set(1, amount);
            // A second resource, there to show that it stays out of the sum: two asteroids with
            // 3.0 and 4.5 of resource 1 give a field value of 7.5, without the 7.0 that each holds
            // of this one.
            resources.set(0, 7.0f);
            auto* asteroid = new Asteroid(nextAsteroid++, systemId, resources);
            match->addSpaceUnit(asteroid, false);
            field->asteroidIDs.push_back(asteroid->id);
        }
        field->asteroidIDs.push_back(500); // a gate, no asteroid: passed over
        field->asteroidIDs.push_back(9999); // gone from the game data: passed over
        field->center = center;
    }

    int32_t nextAsteroid = 900; // the fixture's gates start at 500
};

// Systems 1 and 2 are explored, and 3 is known as the far end of a lane from 2. The fact of 3 has
// a location but no value, and what lies in it, the field and planet 12, gets no fact.
TEST_F(AIFactGathererTest, TheFirstGatheringKnowsTheExploredSystemsTheirOpenNeighboursFieldsAndPlanets)
{
    addField(2, {3.0f, 4.5f}, Ogre::Vector3(9, 0, 0));
    addField(2, {0.0f}, Ogre::Vector3(1, 0, 0)); // no boronium: no fact
    addField(3, {8.0f}, Ogre::Vector3(1, 0, 0)); // not explored yet
    addPlanet(1, 10, OWN, {16});
    addPlanet(2, 11, OTHER, {16});
    addPlanet(3, 12, -1, {16});
    gather();

    std::vector<std::string> systems;
    for (const AIFact* fact : all(WMFC_STARSYSTEM))
        systems.push_back(std::to_string(fact->id) + (fact->has(AIFact::FIELD_VALUE) ? " explored" : " open") +
                          (fact->has(AIFact::FIELD_LOCATION) ? " placed" : ""));
    EXPECT_EQ((std::vector<std::string>{"1 explored placed", "2 explored placed", "3 open placed"}), systems);

    const std::vector<AIFact*> fields = all(WMFC_ASTEROIDS);
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(2, fields[0]->id);
    EXPECT_EQ(0, fields[0]->index);
    EXPECT_FLOAT_EQ(7.5f, fields[0]->value);
    EXPECT_EQ(-1, fields[0]->faction);
    EXPECT_EQ(0, fields[0]->location.type);
    EXPECT_FLOAT_EQ(9.0f, fields[0]->location.x);

    ASSERT_NE(nullptr, find(WMFC_PLANET, 10));
    EXPECT_EQ(OWN, find(WMFC_PLANET, 10)->faction);
    EXPECT_EQ(1, find(WMFC_PLANET, 10)->location.id);
    ASSERT_NE(nullptr, find(WMFC_PLANET, 11));
    EXPECT_EQ(OTHER, find(WMFC_PLANET, 11)->faction);
    EXPECT_EQ(nullptr, find(WMFC_PLANET, 12)) << "system 3 is not explored";

    // A second gathering adds nothing: fields are created once, when their system becomes explored.
    gather();
    EXPECT_EQ(3u, all(WMFC_STARSYSTEM).size());
    EXPECT_EQ(1u, all(WMFC_ASTEROIDS).size());
    EXPECT_EQ(2u, all(WMFC_PLANET).size());
}

TEST_F(AIFactGathererTest, ASystemExploredLaterIsPickedUpOnceAndOnlyWhenItsFactExists)
{
    addSystem(4, 80.0f); // no lane: never a neighbour
    addField(3, {8.0f}, Ogre::Vector3(1, 0, 0));
    addField(4, {8.0f}, Ogre::Vector3(1, 0, 0));
    addPlanet(3, 12, -1, {16});
    gather();
    ASSERT_EQ(0u, all(WMFC_ASTEROIDS).size());

    faction->exploredStarsystems.insert(3);
    // System 3 got an open fact in the first gathering, as the neighbour of 2. System 4 got none,
    // so being in the explored set does not help it or its field.
    faction->exploredStarsystems.insert(4);
    gather();
    EXPECT_EQ(1.0f, find(WMFC_STARSYSTEM, 3)->value);
    EXPECT_EQ(nullptr, find(WMFC_STARSYSTEM, 4)) << "the later walk only visits known facts";
    const std::vector<AIFact*> fields = all(WMFC_ASTEROIDS);
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(3, fields[0]->id);
    EXPECT_NE(nullptr, find(WMFC_PLANET, 12));

    gather();
    EXPECT_EQ(1u, all(WMFC_ASTEROIDS).size()) << "picked up once";
}

TEST_F(AIFactGathererTest, AMovedShipKeepsItsFactAndIsMarkedChanged)
{
    Spaceship* moving = addShip(40, 1, Ogre::Vector3(1, 0, 0), {});
    addShip(41, 1, Ogre::Vector3(2, 0, 0), {});
    gather();
    ASSERT_NE(nullptr, find(WMFC_SHIP, 40));
    EXPECT_EQ(OWN, find(WMFC_SHIP, 40)->faction);

    // The system and the position both change, and the fact is found again by the ship's id: two
    // ship facts remain, and the moved one alone has changed set to 1.
    moving->locationID = 2;
    moving->position = Ogre::Vector3(5, 0, 0);
    gather();
    EXPECT_EQ(2u, all(WMFC_SHIP).size());
    EXPECT_EQ(2, find(WMFC_SHIP, 40)->location.id);
    EXPECT_EQ(1, find(WMFC_SHIP, 40)->changed);
    EXPECT_EQ(0, find(WMFC_SHIP, 41)->changed);
}

TEST_F(AIFactGathererTest, PlanetValuesCountFinishedSlotsProductivityAndBalanceAndOwnPlanetsDouble)
{
    PlanetComponentDefinition* house = addPlanetComponent("T/House", 2);
    Planet* own = addPlanet(1, 10, OWN, {16});
    Planet* foreign = addPlanet(1, 11, OTHER, {16});
    for (Planet* planet : {own, foreign})
        planet->getDynamics()->productivity = 0.3f;
    // Checked first because the balance is part of the value: with 0 here, the numbers expected
    // below for this planet come from its slots and productivity alone.
    ASSERT_EQ(0, computePlanetBalance(*own->getDynamics(), faction->resources, faction)) << "an empty planet";
    // No slot and a productivity of 0.3 give 0.3, which is raised to 1 and doubled to 2.0. The
    // foreign planet has neither the floor nor the factor and stays at 0.3.
    EXPECT_FLOAT_EQ(2.0f, AIFactGatherer::planetValue(*own, *faction)) << "at least 1, doubled";
    EXPECT_FLOAT_EQ(0.3f, AIFactGatherer::planetValue(*foreign, *faction));

    build(foreign, 0, house, true);
    // One finished slot counts 1, so 1 + 0.3 = 1.3. The main planet flag then multiplies by 1.5,
    // which gives 1.95.
    EXPECT_FLOAT_EQ(1.3f, AIFactGatherer::planetValue(*foreign, *faction));
    foreign->getDynamics()->mainPlanet = true;
    EXPECT_FLOAT_EQ(1.95f, AIFactGatherer::planetValue(*foreign, *faction));
    Planet* building = addPlanet(1, 12, OTHER, {16});
    build(building, 0, house, false);
    EXPECT_FLOAT_EQ(0.0f, AIFactGatherer::planetValue(*building, *faction)) << "an unfinished slot counts nothing";

    gather();
    EXPECT_FLOAT_EQ(2.0f, find(WMFC_PLANET, 10)->value);
    EXPECT_FLOAT_EQ(1.95f, find(WMFC_PLANET, 11)->value);
}

TEST_F(AIFactGathererTest, ANewOwnPlanetIsClassedOnceAndItsEconomyAsksForAnIndustrialComponent)
{
    PlanetComponentDefinition* dock = addPlanetComponent("T/Dock", 4);
    Planet* orbital = addPlanet(1, 10, OWN, {16, 32});
    // Slot 1 is the 32 of the list. The finished dock there makes the planet Mix; planet 14 has
    // the same slots but leaves this one empty and becomes Civil.
    build(orbital, 1, dock, true);
    addPlanet(2, 11, OWN, {16});
    addPlanet(2, 12, OTHER, {16});
    // The home colony's module is no orbital structure but an orbital module, on a building slot.
    Planet* home = addPlanet(2, 13, OWN, {16, 32});
    build(home, 0, addPlanetComponent("T/Colony", COMPONENT_CLASS_SHIPMODULE), true);
    // A plain building on a planet with a free orbit slot.
    Planet* civil = addPlanet(2, 14, OWN, {16, 32});
    build(civil, 0, addPlanetComponent("T/House", COMPONENT_CLASS_CULTURE), true);
    SessionPlayer owner(L"computer", 1);
    owner.mFactionId = OWN;
    AIActionTable actions;
    // An agent file with an empty worldValues element is enough for setGameData() to succeed,
    // which the ASSERT below checks before the store is used.
    const std::string path = profile.writeFile("agent.xml", "<agent><worldValues/></agent>");
    AIAgent agent(nullptr, path, &owner, actions);
    ASSERT_TRUE(agent.setGameData(match.get()));
    AIFactGatherer::gatherFacts(agent.getFactStore(), &agent, faction, galaxy());

    AIFactStore& store = agent.getFactStore();
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
    pattern.category = WMFC_PLANET;
    pattern.id = 10;
    EXPECT_EQ(AI_ROLE_MIX, store.findFirst(pattern, false)->factClass);
    pattern.id = 11;
    EXPECT_EQ(AI_ROLE_CIVIL, store.findFirst(pattern, false)->factClass);
    pattern.id = 13;
    EXPECT_EQ(AI_ROLE_MIX, store.findFirst(pattern, false)->factClass) << "an orbital module";
    pattern.id = 14;
    EXPECT_EQ(AI_ROLE_CIVIL, store.findFirst(pattern, false)->factClass) << "a free orbit slot is no orbital component";
    pattern.id = 12;
    EXPECT_FALSE(store.findFirst(pattern, false)->has(AIFact::FIELD_CLASS)) << "foreign";

    AIFact needs;
    needs.flags = AIFact::FIELD_CATEGORY;
    needs.category = WMFC_NEEDS;
    std::vector<AIFact*> list;
    store.collect(needs, list, false);
    // One need for each of the four own planets, in the order of their ids; the foreign planet 12
    // has none.
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(10, list[0]->id);
    EXPECT_EQ(11, list[1]->id);
    EXPECT_EQ(13, list[2]->id);
    EXPECT_EQ(14, list[3]->id);

    // Civil is overwritten by hand with a role the gathering did not choose, so that a second
    // classing would show. The role stays, and so does the count of four needs.
    pattern.id = 11;
    store.findFirst(pattern, false)->factClass = AI_ROLE_RESEARCH;
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    EXPECT_EQ(AI_ROLE_RESEARCH, store.findFirst(pattern, false)->factClass) << "classed once";
    list.clear();
    store.collect(needs, list, false);
    EXPECT_EQ(4u, list.size());
}

// The foreign ships the faction sees (the server's sight marks in its known-unit table) become ship facts
// of their faction where they are, are remembered where last seen once out of sight, and go again once
// destroyed, taken over, or not found where an own ship looks for them; ships it never saw, and its own
// ships, are left as they are.
TEST_F(AIFactGathererTest, ForeignShipsSeenAreShipFactsRememberedWhereLastSeenUntilLookedForInVain)
{
    addShip(40, 1, Ogre::Vector3(1, 0, 0), {});
    // The ship is added as an own one and then handed over through the match, the same way in
    // which 52 changes sides later.
    const auto foreign = [this](int32_t id, int32_t systemId, float x) {
        Spaceship* ship = addShip(id, systemId, Ogre::Vector3(x, 0, 0), {});
        match->changeSpaceUnitFaction(id, OTHER);
        return ship;
    };
    Spaceship* seen = foreign(50, 2, 3.0f);
    Spaceship* destroyed = foreign(51, 2, 4.0f);
    Spaceship* taken = foreign(52, 1, 5.0f);
    foreign(53, 3, 6.0f); // never seen
    // 1 marks a ship as in sight, 0 as out of it. 53 gets no mark, so it must not become a fact
    // although it exists in the match.
    for (int32_t id : {50, 51, 52})
        faction->setSpaceUnitMembership(id, 1);
    SessionPlayer owner(L"computer", 1);
    owner.mFactionId = OWN;
    AIActionTable actions;
    AIAgent agent(nullptr, profile.writeFile("agent.xml", "<agent><worldValues/></agent>"), &owner, actions);
    ASSERT_TRUE(agent.setGameData(match.get()));
    AIFactStore& store = agent.getFactStore();
    // Looks the fact up anew on each call: a gathering can drop facts, so a pointer from before it
    // must not be kept.
    const auto shipFact = [&store](int32_t id) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = WMFC_SHIP;
        pattern.id = id;
        return store.findFirst(pattern, false);
    };
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    ASSERT_NE(nullptr, shipFact(40));
    for (int32_t id : {50, 51, 52}) {
        ASSERT_NE(nullptr, shipFact(id)) << id;
        EXPECT_EQ(OTHER, shipFact(id)->faction) << id;
    }
    EXPECT_EQ(2, shipFact(50)->location.id);
    EXPECT_FLOAT_EQ(3.0f, shipFact(50)->location.x);
    EXPECT_EQ(nullptr, shipFact(53)) << "not seen";

    seen->locationID = 3;
    seen->position = Ogre::Vector3(8, 0, 0);
    // The sight mark of 51 stays at 1, so its fact goes because of this flag alone.
    destroyed->destroyed = true;
    match->changeSpaceUnitFaction(taken->id, OWN);
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    ASSERT_NE(nullptr, shipFact(50));
    EXPECT_EQ(3, shipFact(50)->location.id) << "followed while in sight";
    EXPECT_EQ(nullptr, shipFact(51)) << "destroyed";
    // The change of sides does not cost 52 its fact: it is still found under the same id, now with
    // OWN as its faction.
    ASSERT_NE(nullptr, shipFact(52));
    EXPECT_EQ(OWN, shipFact(52)->faction) << "now an own ship";
    ASSERT_NE(nullptr, shipFact(40));

    // Out of sight it is remembered where it was last seen, however it moves on, until an own ship looks at
    // that place: another star system, or out of the own ship's sensor range, is no look.
    faction->setSpaceUnitMembership(50, 0);
    // The ship leaves for another system while its fact keeps system 3 and x = 8. That remembered
    // spot, not the true position, is what the lookout is measured against below.
    seen->locationID = 2;
    seen->position = Ogre::Vector3(500, 0, 0);
    // In the right system but too far off: 108 - 8 = 100 is more than the sensor radius of 90.
    Spaceship* lookout = addShip(41, 3, Ogre::Vector3(108, 0, 0), {});
    lookout->sensorRadius = 90.0f;
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    ASSERT_NE(nullptr, shipFact(50)) << "out of sight, remembered";
    EXPECT_EQ(3, shipFact(50)->location.id) << "where it was last seen";
    EXPECT_FLOAT_EQ(8.0f, shipFact(50)->location.x);
    lookout->locationID = 2;
    // The same coordinates as the remembered spot but in system 2, so a distance of 0 does not
    // count as a look.
    lookout->position = Ogre::Vector3(8, 0, 0);
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    EXPECT_NE(nullptr, shipFact(50)) << "a look in another star system";
    lookout->locationID = 3;
    // Now the system fits, and 95 - 8 = 87 is within 90. The ship is not there, so its fact goes,
    // although no own ship has found it in its new place.
    lookout->position = Ogre::Vector3(95, 0, 0);
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    EXPECT_EQ(nullptr, shipFact(50)) << "looked at where it was, not there";
    EXPECT_NE(nullptr, shipFact(40));
    EXPECT_NE(nullptr, shipFact(52));

    // Gone out of sight: forgotten.
    faction->setSpaceUnitMembership(50, 1);
    // In sight again, the ship gets a fact in system 2. No own ship is there to look for it, so
    // later the destroyed flag alone has to remove the fact.
    seen->locationID = 2;
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    ASSERT_NE(nullptr, shipFact(50));
    faction->setSpaceUnitMembership(50, 0);
    seen->destroyed = true;
    AIFactGatherer::gatherFacts(store, &agent, faction, galaxy());
    EXPECT_EQ(nullptr, shipFact(50)) << "destroyed out of sight";
}

} // namespace
