// The eight goals' own rules on the module fixture's three-system row: relevance with and without a target,
// what bind writes and marks, what release gives back (with success and failure), and the desired states.
#include <memory>
#include <string>

#include "ModuleWorld.h"
#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIGoalCreateInfrastructure.h"
#include "ai/planner/AIGoalShipNeed.h"
#include "ai/planner/AIGoalTable.h"
#include "ai/planner/AIWorldState.h"
#include "network/SessionPlayer.h"
#include "ships/OrbitalModuleComponent.h"
#include "ships/WeaponMount.h"

namespace {

// Runs the goals against an agent built over the shared match: a test puts facts in the agent's
// store, asks for relevance, binds through the context, reads the blackboard and the facts' marks,
// then releases. Bind writes its choice to the blackboard, and release reads it from there, so
// both must see the same board. A bound goal holds a reference until its release, and a refused
// bind takes none. Relevance and bind apply separate conditions, so a goal may be relevant and
// still not bind, or bind below its relevance threshold.
class AIGoalRulesTest : public ModuleWorld {
protected:
    AIGoalRulesTest()
    {
        owner.mFactionId = OWN;
        TiXmlDocument document;
        // Six goals get 0.5, while Reinforce and BuildColonizer have no entry. The value is not
        // what every goal answers: Attack is expected to give 1.0 in spite of its 0.5 here.
        document.Parse("<goals><ColonizePlanet><relevance>0.5</relevance></ColonizePlanet>"
                       "<Explore><relevance>0.5</relevance></Explore><Attack><relevance>0.5</relevance></Attack>"
                       "<HarvestResources><relevance>0.5</relevance></HarvestResources>"
                       "<CreateInfrastructure><relevance>0.5</relevance></CreateInfrastructure>"
                       "<Protect><relevance>0.5</relevance></Protect></goals>");
        // The element name is the lookup key, and its index goes on unchecked, so each element in
        // the text above must carry a name that aiGoalIndex knows.
        for (const TiXmlElement* child = document.RootElement()->FirstChildElement(); child;
             child = child->NextSiblingElement())
            goals.goal(aiGoalIndex(child->ValueStr()))->readConfig(child);
        const std::string path = profile.writeFile("agent.xml", "<agent><worldValues/></agent>");
        agent = std::make_unique<AIAgent>(&goals, path, &owner, actions);
        EXPECT_TRUE(agent->setGameData(match.get()));
        context.agent = agent.get();
        // This points into the agent's own store. Tests that start over assign an empty store to
        // it in place, which keeps this pointer valid.
        context.facts = &store();
        context.blackboard = &board;
        laser = addShipComponent(new ShipComponent("T/Laser", SHIP_COMPONENT_WEAPON), {4});
        // A weapon is mounted on a ship only where the hull has a mount for it.
        for (int32_t col = 0; col < 6; ++col) {
            // The mount type comes from the laser, so the laser has to exist first. The six mounts
            // take the numbers 0 to 5, one for each column of row 0.
            hull->addWeaponMount(new WeaponMount(col, laser->mountType));
            hull->bindMountToCell(laser->mountType, col, col, 0);
        }
    }

    AIFactStore& store() { return agent->getFactStore(); }
    AIGoal& goal(int index) { return *goals.goal(index); }
    float relevance(int index) { return goal(index).relevance(agent.get()); }

    AIFact* ship(int32_t id, int32_t owner, int32_t systemId)
    {
        // This makes the fact alone, with no ship in the match behind it. The flags tell which
        // fields are known, so a field that is set without its flag does not count.
        AIFact* fact = store().add(WMFC_SHIP);
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        fact->id = id;
        fact->faction = owner;
        fact->setLocation(at(systemId, 0.0f));
        return fact;
    }
    // An own ship in the match with that many lasers, and its fact.
    AIFact* armedShip(int32_t id, int32_t systemId, int lasers)
    {
        // The ship needs both halves: its components are read from the match, while its owner,
        // system and used mark come from the fact. The returned pointer may go stale once more
        // ship facts are added.
        addShip(id, systemId, Ogre::Vector3(1, 0, 0), std::vector<ShipComponent*>(lasers, laser));
        return ship(id, OWN, systemId);
    }
    AIFact* starSystem(int32_t id, bool withValue, float value)
    {
        // An unknown value and a known value of 0 are different facts, though the explore goal
        // takes both as unexplored.
        AIFact* fact = store().add(WMFC_STARSYSTEM);
        fact->flags |= AIFact::FIELD_ID;
        fact->id = id;
        if (withValue) {
            fact->flags |= AIFact::FIELD_VALUE;
            fact->value = value;
        }
        return fact;
    }
    AIFact* asteroids(int32_t systemId, int32_t index, float value)
    {
        AIFact* fact = store().add(WMFC_ASTEROIDS);
        // The id is the system and the index is the field within it, so two fields of one system
        // share an id. Faction -1 stands for a field nobody holds.
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_INDEX | AIFact::FIELD_FACTION | AIFact::FIELD_VALUE;
        fact->id = systemId;
        fact->index = index;
        fact->faction = -1;
        fact->value = value;
        fact->setLocation(at(systemId, 0.0f));
        return fact;
    }
    AIFact* need(int32_t kind, uint32_t field, int32_t what, int32_t planetId, float value)
    {
        AIFact* fact = store().add(WMFC_NEEDS);
        // The caller passes one flag, which both marks the field as known and selects where the
        // number is stored. The id is the planet that has the need, and kind 1 is a need for a
        // ship.
        fact->flags |= AIFact::FIELD_COMPONENT_KIND | AIFact::FIELD_ID | AIFact::FIELD_VALUE | field;
        fact->componentKind = kind;
        fact->id = planetId;
        fact->value = value;
        if (field == AIFact::FIELD_TYPE)
            fact->type = what;
        else if (field == AIFact::FIELD_CLASS)
            fact->factClass = what;
        else
            fact->unitCommand = what;
        return fact;
    }
    // The fact of that category and id, used or not (queried again: additions may move records).
    AIFact* find(int32_t category, int32_t id)
    {
        AIFact pattern;
        // Only the flagged fields are compared. If several facts share the id, the first one is
        // returned, so tests give facts of one category different ids when they look them up here.
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = category;
        pattern.id = id;
        return store().findFirst(pattern, false);
    }
    int countFacts(int32_t category)
    {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY;
        pattern.category = category;
        std::vector<AIFact*> list;
        // Used facts are counted too, so a lower count means that a fact was removed and not
        // merely taken.
        store().collect(pattern, list, false);
        return static_cast<int>(list.size());
    }
    AIWorldState desired(int index)
    {
        // Each call starts from a fresh state, so the mask holds just what this goal defines.
        AIWorldState state;
        goal(index).desiredState(context, state);
        return state;
    }

    SessionPlayer owner{L"computer", 1};
    AIActionTable actions;
    AIGoalTable goals;
    // Declared after the owner, the actions and the goals, so it is destroyed before them. It was
    // handed pointers to the owner and the goals.
    std::unique_ptr<AIAgent> agent;
    AIBlackboard board;
    AIActionContext context;
    ShipComponent* laser = nullptr;
};

TEST_F(AIGoalRulesTest, WithoutAnyFactNoGoalIsRelevantAndNoneBinds)
{
    for (int index = AI_GOAL_COLONIZE_PLANET; index < AI_GOAL_COUNT; ++index) {
        EXPECT_EQ(0.0f, relevance(index)) << goalName(index);
        EXPECT_FALSE(goal(index).bind(context)) << goalName(index);
        // The board is not reset between the goals, so a bit left by one refused bind would also
        // show up for those after it.
        EXPECT_EQ(0u, board.mask) << goalName(index);
        EXPECT_EQ(0, goal(index).getReferences()) << goalName(index);
    }
}

TEST_F(AIGoalRulesTest, DesiredStatesAreTheGoalsLiteralPairs)
{
    struct Case {
        int goal;
        // Bit n of the mask says that slot n is defined: 7 is all three slots, 5 is slots 0 and 2,
        // and 4 is slot 2 alone.
        uint32_t mask;
        AIWorldState::Slot slots[3];
    };
    const Case cases[] = {
        {AI_GOAL_EMPTY, 0, {}},
        {AI_GOAL_COLONIZE_PLANET, 7, {{6, 16}, {4, 1}, {5, 0}}},
        {AI_GOAL_EXPLORE, 5, {{3, 0}, {}, {5, 1}}},
        {AI_GOAL_ATTACK, 5, {{3, 0}, {}, {5, 1}}},
        {AI_GOAL_HARVEST_RESOURCES, 5, {{6, 18}, {}, {5, 2}}},
        {AI_GOAL_PROTECT, 4, {{}, {}, {5, 0}}},
        {AI_GOAL_REINFORCE, 1, {{6, 4}, {}, {}}},
        {AI_GOAL_BUILD_COLONIZER, 1, {{6, 16}, {}, {}}},
    };
    for (const Case& c : cases) {
        const AIWorldState state = desired(c.goal);
        EXPECT_EQ(c.mask, state.mask) << goalName(c.goal);
        // The empty pairs in the table only hold a place. A slot that the goal leaves undefined is
        // covered by the mask check and not compared here.
        for (int slot = 0; slot < 3; ++slot)
            if (state.defines(slot))
                EXPECT_EQ(c.slots[slot], state.slots[slot]) << goalName(c.goal) << " slot " << slot;
    }
    // CreateInfrastructure wants the bound structure type, nothing without one.
    EXPECT_EQ(0u, desired(AI_GOAL_CREATE_INFRASTRUCTURE).mask);
    board.structureType = 11;
    // The type counts only once its bit is set. With 11 bound, the goal defines slot 1 alone,
    // which gives mask 2 and the pair 4, 11.
    board.mask = AIBlackboard::STRUCTURE_TYPE;
    const AIWorldState typed = desired(AI_GOAL_CREATE_INFRASTRUCTURE);
    EXPECT_EQ(2u, typed.mask);
    EXPECT_EQ((AIWorldState::Slot{4, 11}), typed.slots[1]);
}

TEST_F(AIGoalRulesTest, AttackNeedsSixAttackersAndAForeignShipAndBindsTheCappedCountOfTheBestSystem)
{
    for (int32_t id = 1; id <= 5; ++id)
        armedShip(id, 1, 1);
    ship(90, OTHER, 3);
    EXPECT_EQ(0.0f, relevance(AI_GOAL_ATTACK)) << "five attackers";
    // The sixth attacker stands in another system than the first five, so relevance counts
    // attackers over all systems. Bind, in contrast, looks for one system with enough of them.
    armedShip(6, 2, 1);
    EXPECT_EQ(1.0f, relevance(AI_GOAL_ATTACK)) << "not the configured 0.5";
    find(WMFC_SHIP, 90)->used = 1;
    EXPECT_EQ(0.0f, relevance(AI_GOAL_ATTACK)) << "the only foreign ship is used";

    struct Case {
        int ships;
        bool binds;
        int count;
    };
    // Two ships are too few, three are just enough, and 25 are cut to 10. The middle case has four
    // own ships in all, fewer than the six that relevance asks for, and still binds.
    for (const Case& c : {Case{2, false, 0}, Case{3, true, 3}, Case{25, true, 10}}) {
        SCOPED_TRACE(c.ships);
        agent->getFactStore() = AIFactStore();
        for (int32_t i = 0; i < c.ships; ++i)
            ship(100 + i, OWN, 2);
        // A lone ship in system 3 gives bind a second system to choose from. It must lose to
        // system 2 and must not be added to the count.
        ship(200, OWN, 3);
        AIBlackboard fresh;
        // A clean board keeps the bits and numbers of the previous case from passing for results
        // of this one.
        board = fresh;
        EXPECT_EQ(c.binds, goal(AI_GOAL_ATTACK).bind(context));
        if (c.binds) {
            EXPECT_EQ(c.count, board.shipCount);
            // The location bit is set even without a target, so whoever reads the location must
            // check for id -1 as well.
            EXPECT_EQ(-1, board.location.id) << "no foreign ship known";
            EXPECT_EQ(1, board.moveMode);
            EXPECT_TRUE(board.has(AIBlackboard::LOCATION | AIBlackboard::SHIP_COUNT | AIBlackboard::COMPONENT_TYPE));
            goal(AI_GOAL_ATTACK).release(context, false);
        }
    }
    EXPECT_EQ(0, goal(AI_GOAL_ATTACK).getReferences());
}

TEST_F(AIGoalRulesTest, AttackTargetsTheLaterFactionsShipAndReleasesItsGroup)
{
    for (int32_t i = 0; i < 3; ++i)
        ship(100 + i, OWN, 1);
    // Factions 2 and 5 both offer a target, and the higher number wins, which gives system 3. The
    // ship of faction 9 stands beside the attackers in system 1 and is still passed over.
    ship(50, 2, 2);
    ship(60, 5, 3);
    ship(70, 9, 1); // outside factions 0..7
    ASSERT_TRUE(goal(AI_GOAL_ATTACK).bind(context));
    EXPECT_EQ(3, board.location.id);

    AIShipGroup& group = agent->getMapModule()->nextShipGroup();
    group.ships = {100, 101};
    // All three ships are marked by hand, but the group lists just two. Release finds the ships
    // through the group number on the board, so 102 has to keep its mark.
    for (int32_t id : {100, 101, 102})
        find(WMFC_SHIP, id)->used = 1;
    board.group = group.number;
    board.mask |= AIBlackboard::GROUP;
    goal(AI_GOAL_ATTACK).release(context, true);
    EXPECT_EQ(0, find(WMFC_SHIP, 100)->used);
    EXPECT_EQ(0, find(WMFC_SHIP, 101)->used);
    EXPECT_EQ(1, find(WMFC_SHIP, 102)->used) << "not in the group";
    EXPECT_EQ(0, goal(AI_GOAL_ATTACK).getReferences());
}

TEST_F(AIGoalRulesTest, ExploreSendsTheBestArmedShipToTheNearestUnexploredSystem)
{
    // Of the three systems below, the ship's own is unexplored but 0 jumps away, and system 2 is
    // already explored. That leaves system 3, although it is the farthest.
    armedShip(40, 1, 2);
    starSystem(1, false, 0.0f);  // 0 jumps away
    starSystem(2, true, 0.5f);   // explored
    starSystem(3, true, 0.0f);   // value 0: not explored, two jumps
    EXPECT_EQ(0.5f, relevance(AI_GOAL_EXPLORE));
    ASSERT_TRUE(goal(AI_GOAL_EXPLORE).bind(context));
    EXPECT_EQ(3, board.location.id);
    EXPECT_EQ(0, board.location.type);
    EXPECT_EQ(1, board.moveMode);
    EXPECT_EQ(1, find(WMFC_STARSYSTEM, 3)->used);
    // System 1 is still unexplored at this point, so relevance must leave out the system at 0
    // jumps just as bind does.
    EXPECT_EQ(0.0f, relevance(AI_GOAL_EXPLORE)) << "the only target is taken";
    goal(AI_GOAL_EXPLORE).release(context, false);
    EXPECT_EQ(0, find(WMFC_STARSYSTEM, 3)->used);
    EXPECT_EQ(0, goal(AI_GOAL_EXPLORE).getReferences());

    // An unarmed ship that cannot attack scores 0: no explorer.
    agent->getFactStore() = AIFactStore();
    addShip(41, 1, Ogre::Vector3(1, 0, 0), {});
    ship(41, OWN, 1);
    // The target is open and two jumps away, so the zero below can only come from the ship.
    starSystem(3, false, 0.0f);
    EXPECT_EQ(0.0f, relevance(AI_GOAL_EXPLORE));
}

TEST_F(AIGoalRulesTest, HarvestingAFieldHandsItToTheFactionOnSuccessOnly)
{
    asteroids(3, 0, 100.0f); // route cost 500: 0.2
    asteroids(2, 1, 30.0f);  // route cost 100: 0.3
    // The number 1000 stays in the record and only its flag is cleared. In the home system, at no
    // route cost, this field would win if the flag were ignored.
    asteroids(1, 0, 1000.0f)->flags &= ~AIFact::FIELD_VALUE; // no value known: skipped
    EXPECT_EQ(0.5f, relevance(AI_GOAL_HARVEST_RESOURCES));
    ASSERT_TRUE(goal(AI_GOAL_HARVEST_RESOURCES).bind(context));
    EXPECT_EQ(2, board.location.id);
    EXPECT_EQ(1, board.index);
    EXPECT_EQ(UNITCOMMAND_GATHER_RESOURCES, board.unitCommand) << "a miner, which gathers in the field itself";
    EXPECT_EQ(10, board.componentType);
    EXPECT_EQ(2, board.moveMode);
    // Record 1 is the second field added, the one in system 2. The reference is kept to the end,
    // which works because no asteroid fact is added after it.
    AIFact& field = store().table(WMFC_ASTEROIDS).record(1);
    EXPECT_EQ(1, field.used);

    goal(AI_GOAL_HARVEST_RESOURCES).release(context, false);
    EXPECT_EQ(0, field.used);
    EXPECT_EQ(-1, field.faction);
    // The failure left the field free with faction -1, so this bind takes the same field again.
    // The success that follows writes the faction into the fact, and that is what rules the field
    // out afterwards.
    goal(AI_GOAL_HARVEST_RESOURCES).bind(context);
    goal(AI_GOAL_HARVEST_RESOURCES).release(context, true);
    EXPECT_EQ(OWN, field.faction);
    ASSERT_TRUE(goal(AI_GOAL_HARVEST_RESOURCES).bind(context));
    EXPECT_EQ(3, board.location.id) << "the harvested field is no target any more";
}

TEST_F(AIGoalRulesTest, CreateInfrastructureServesTheMostValuableNeedAndRemovesItWhenItsPlanEnds)
{
    faction->resources->resources.set(0, 1000.0f);
    PlanetComponentDefinition* yard = addPlanetComponent("T/Yard", 4, {}, STRUCTURE_PLANETCOMPONENT);
    yard->specialComponentType = AI_STRUCTURE_SHIPYARD;
    need(0, AIFact::FIELD_TYPE, AI_STRUCTURE_SPACESHIP, 10, 5.0f);
    // An open structure need is enough for relevance, even one that bind refuses. The refused bind
    // must also leave the need unmarked.
    EXPECT_EQ(0.5f, relevance(AI_GOAL_CREATE_INFRASTRUCTURE));
    EXPECT_FALSE(goal(AI_GOAL_CREATE_INFRASTRUCTURE).bind(context)) << "type 9 is never built";
    EXPECT_EQ(0, store().table(WMFC_NEEDS).record(0).used);

    // The counter is static and may have moved on in earlier tests, so ids are compared with this
    // starting value. Reading it does not use up an id; a successful bind does.
    const int32_t request = AIGoalCreateInfrastructure::nextRequestId();
    // Worth 9, this need beats the one worth 5. The next one is worth 50 but has kind 1, so its
    // value never enters the choice.
    need(0, AIFact::FIELD_TYPE, AI_STRUCTURE_SHIPYARD, 11, 9.0f);
    need(1, AIFact::FIELD_TYPE, AI_STRUCTURE_SHIPYARD, 12, 50.0f); // a ship need: not this goal's
    ASSERT_TRUE(goal(AI_GOAL_CREATE_INFRASTRUCTURE).bind(context));
    EXPECT_EQ(AIGoalCreateInfrastructure::nextRequestId(), request + 1);
    EXPECT_EQ(request, board.index);
    EXPECT_EQ(11, board.planet);
    EXPECT_EQ(AI_STRUCTURE_SHIPYARD, board.structureType);
    EXPECT_FALSE(board.has(AIBlackboard::STRUCTURE_NAME)) << "the action picks the default component";
    EXPECT_EQ(1, find(WMFC_NEEDS, 11)->used);
    // The request id is written both to the need and to the board. Release uses it to find the
    // need again, together with the planet.
    EXPECT_EQ(request, find(WMFC_NEEDS, 11)->index);

    // A need of that index but about another planet stays.
    AIBlackboard other = board;
    // Index and planet must both match before a need is removed. With planet 99 all three needs
    // remain, but the goal's reference is given back all the same.
    other.planet = 99;
    context.blackboard = &other;
    goal(AI_GOAL_CREATE_INFRASTRUCTURE).release(context, true);
    EXPECT_EQ(3, countFacts(WMFC_NEEDS));
    EXPECT_EQ(0, goal(AI_GOAL_CREATE_INFRASTRUCTURE).getReferences());

    context.blackboard = &board;
    // The mismatched release did not free the need, so the mark is cleared by hand. The next bind
    // then draws a new id.
    find(WMFC_NEEDS, 11)->used = 0;
    ASSERT_TRUE(goal(AI_GOAL_CREATE_INFRASTRUCTURE).bind(context));
    EXPECT_EQ(request + 1, board.index);
    goal(AI_GOAL_CREATE_INFRASTRUCTURE).release(context, false);
    EXPECT_EQ(2, countFacts(WMFC_NEEDS)) << "removed whatever the outcome";
    EXPECT_EQ(nullptr, find(WMFC_NEEDS, 11));
    EXPECT_EQ(0, goal(AI_GOAL_CREATE_INFRASTRUCTURE).getReferences());
}

TEST_F(AIGoalRulesTest, ProtectGuardsTheBestOwnPlanetWithTheBestArmedShip)
{
    armedShip(40, 2, 1);
    // Both ships stand in system 2, so distance cannot decide between them, and the three lasers
    // win over one.
    armedShip(41, 2, 3);
    addPlanet(1, 10, OWN, {16});
    addPlanet(3, 11, OWN, {16});
    // This planet has no known value, which counts as 0 and gives a score of 1. Its route cost is
    // 0, and the score is then not divided.
    AIFact* home = store().add(WMFC_PLANET);
    home->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
    home->id = 10;
    home->faction = OWN;
    home->setLocation(at(1, 5.0f));
    AIFact* far = store().add(WMFC_PLANET);
    far->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION | AIFact::FIELD_VALUE;
    far->id = 11;
    far->faction = OWN;
    // The score is 11 / 500 = 0.022. The cost is measured from the home system; from the ships in
    // system 2 it would be 400.
    far->value = 10.0f; // (1 + 10) over route cost 500 loses to 1 at home
    far->setLocation(at(3, 5.0f));
    EXPECT_EQ(0.5f, relevance(AI_GOAL_PROTECT));
    ASSERT_TRUE(goal(AI_GOAL_PROTECT).bind(context));
    EXPECT_EQ(41, board.ship);
    EXPECT_EQ(10, board.planet);
    EXPECT_EQ(1, board.location.id);
    EXPECT_EQ(1, board.moveMode);
    EXPECT_EQ(0, find(WMFC_PLANET, 10)->used) << "the planet is not marked";
    EXPECT_EQ(1, find(WMFC_SHIP, 41)->used);
    goal(AI_GOAL_PROTECT).release(context, true);
    EXPECT_EQ(0, find(WMFC_SHIP, 41)->used);
    EXPECT_EQ(0, goal(AI_GOAL_PROTECT).getReferences());
}

TEST_F(AIGoalRulesTest, ReinforceServesAShipNeedWithALayoutAndRemovesTheNeedOnRelease)
{
    need(1, AIFact::FIELD_UNIT_COMMAND, 4, 10, 1.0f);
    EXPECT_EQ(0.0f, relevance(AI_GOAL_REINFORCE)) << "no layout can attack";
    SpaceshipLayout* layout = addLayout(L"Gunboat", {laser});
    EXPECT_EQ(1.0f, relevance(AI_GOAL_REINFORCE));
    EXPECT_EQ(0.0f, relevance(AI_GOAL_BUILD_COLONIZER)) << "no colony ship need";

    // The cast is unchecked, so it holds only while the goal at this index is an AIGoalShipNeed.
    // The request counter is read through the goal here.
    const auto& reinforce = static_cast<const AIGoalShipNeed&>(goal(AI_GOAL_REINFORCE));
    const int32_t request = reinforce.nextRequestId();
    ASSERT_TRUE(goal(AI_GOAL_REINFORCE).bind(context));
    EXPECT_EQ(layout->id, board.layout);
    EXPECT_EQ(request, board.index);
    EXPECT_EQ(request + 1, reinforce.nextRequestId());
    EXPECT_EQ(0.0f, relevance(AI_GOAL_REINFORCE)) << "the need is taken";
    goal(AI_GOAL_REINFORCE).release(context, true);
    EXPECT_EQ(0, countFacts(WMFC_NEEDS));
    // Release also takes its own entries off the board, so a later plan cannot pick up the old
    // request or layout.
    EXPECT_FALSE(board.has(AIBlackboard::INDEX));
    EXPECT_FALSE(board.has(AIBlackboard::LAYOUT));
    EXPECT_FALSE(goal(AI_GOAL_REINFORCE).bind(context)) << "a second bind needs a new need";
    EXPECT_EQ(0, goal(AI_GOAL_REINFORCE).getReferences());
}

TEST_F(AIGoalRulesTest, ColonizePlanetTakesTheRoledPlanetWithTheOfferedColonyModuleOnAChosenSlot)
{
    faction->resources->resources.set(0, 1000.0f);
    PlanetComponentDefinition* colony = addPlanetComponent("Colony/Basic", 2, {{0, 1.0f}});
    // The goal reaches the colony through a chain: a registered group, its variant with a
    // technology the faction owns, the module's command 16, and the planet component the module
    // names. Each link has to be in place before the bind.
    auto* module = new OrbitalModuleComponent("T/ColonyModule");
    module->planetComponentId = "Colony/Basic";
    addShipComponent(module, {16});
    module->setTechnology(addTechnology("Tech/Colony", true));
    auto* group = new DefinitionGroup<ShipComponent>("Colony");
    group->setItem(1, module);
    ResourceMananger::getSingleton()->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", "Colony",
                                                                                 group);
    Planet* target = addPlanet(2, 20, -1, {16});
    AIFact* planet = store().add(WMFC_PLANET);
    planet->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
    planet->id = 20;
    planet->faction = -1;
    planet->setLocation(at(2, 5.0f));
    EXPECT_EQ(0.0f, relevance(AI_GOAL_COLONIZE_PLANET)) << "no role yet";
    planet->flags |= AIFact::FIELD_CLASS;
    // Role 0 is a valid role. What makes the planet a candidate is the flag set above, not a
    // number other than zero.
    planet->factClass = 0;
    EXPECT_EQ(0.5f, relevance(AI_GOAL_COLONIZE_PLANET));
    ASSERT_TRUE(goal(AI_GOAL_COLONIZE_PLANET).bind(context));
    EXPECT_EQ(20, board.planet);
    EXPECT_EQ("Colony/Basic", board.structureName);
    // The slot is a position on the planet in the match, so the goal needs the planet itself as
    // well as its fact.
    EXPECT_EQ(slotAt(target, 0), board.slot);
    EXPECT_EQ(1, board.structureType);
    EXPECT_EQ(16, board.unitCommand);
    EXPECT_EQ(0, board.moveMode);
    EXPECT_EQ(1, planet->used);
    goal(AI_GOAL_COLONIZE_PLANET).release(context, false);
    EXPECT_EQ(0, planet->used);
    EXPECT_EQ(0, goal(AI_GOAL_COLONIZE_PLANET).getReferences());

    // The offered component must be payable when no own ship can colonise.
    board = AIBlackboard();
    find(WMFC_PLANET, 20)->used = 0;
    // The price is now 5000 against 1000 in stock, and no own ship exists that could colonise
    // instead. The bind must fail before it writes anything to the board.
    colony->setCost(0, 5000.0f);
    EXPECT_FALSE(goal(AI_GOAL_COLONIZE_PLANET).bind(context));
    EXPECT_EQ(0u, board.mask);
}

// A colonisation on its way stays wanted while its planet is free or has become the faction's own (the
// colony's order makes it so at once); once another faction has settled it first, it is not.
TEST_F(AIGoalRulesTest, ColonizePlanetIsNoLongerWantedOnceAnotherFactionSettledThePlanet)
{
    // No planet fact is added in this test: the owner is read from the planet in the match, so a
    // change of owner counts at once.
    Planet* target = addPlanet(2, 20, -1, {16});
    AIGoal& colonize = goal(AI_GOAL_COLONIZE_PLANET);
    EXPECT_TRUE(colonize.stillWanted(context)) << "no planet bound";
    board.planet = 20;
    board.mask |= AIBlackboard::PLANET;
    const struct {
        int32_t owner;
        bool wanted;
    } cases[] = {{-1, true}, {OWN, true}, {OTHER, false}};
    for (const auto& c : cases) {
        target->factionID = c.owner;
        EXPECT_EQ(c.wanted, colonize.stillWanted(context)) << "owner " << c.owner;
    }
    // The board still names the planet that the other faction holds, so the explore goal is shown
    // not to look at it.
    EXPECT_TRUE(goal(AI_GOAL_EXPLORE).stillWanted(context)) << "other goals keep their plans";
}

} // namespace
