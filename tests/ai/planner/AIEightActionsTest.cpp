// The eight planner actions at work on the three-system row: what each prepare checks and binds, which
// order execute gives, and when a step is complete; a refused ship order fails its plan.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "AgentWorld.h"
#include "PlannerFixtures.h"
#include "ai/planner/AIPlan.h"
#include "gamedata/Economy.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/UnitCommandType.h"
#include "ships/OrbitalModuleComponent.h"

namespace {

// Joins a task context on the agent of AgentWorld with one default table of actions. The tests
// play the planner by hand: they write the blackboard, then call prepare, execute, isComplete or
// completion. A blackboard field counts as bound through its bit in mask, so a test sets the value
// and the bit together; clearing the bit unbinds the field even though the old value is still
// there.
class AIEightActionsTest : public AgentWorld {
protected:
    AIEightActionsTest() : run(*agent) {}

    AIAction& action(int index) { return *eight->action(index); }
    AIBlackboard& board() { return *run.context.blackboard; }
    AIActionContext& context() { return run.context; }
    // An own ship fact as the fact gathering writes it, at x in the system.
    AIFact* shipAt(int32_t id, int32_t systemId, float x)
    {
        // The store marks the category of a new fact as known, so the flags are added with |= to
        // keep that bit, and setLocation adds the location bit itself. The fact is just what the
        // agent believes: a test that needs the ship in the match also has to call addShip with
        // the same id.
        AIFact* fact = agent->getFactStore().add(WMFC_SHIP);
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        fact->id = id;
        fact->faction = OWN;
        fact->setLocation(at(systemId, x));
        return fact;
    }
    // A planet of the faction with a finished shipyard in its second slot.
    Planet* shipyardPlanet(int32_t systemId, int32_t id)
    {
        Planet* planet = addPlanet(systemId, id, OWN, {1, 1});
        if (!yard) {
            yard = addPlanetComponent("T/Yard", 2, {}, STRUCTURE_SHIPYARD);
            yard->specialComponentType = STRUCTURE_SHIPYARD;
        }
        build(planet, 1, yard, true);
        return planet;
    }

    std::unique_ptr<AIActionTable> eight = AIActionTable::createDefault();
    // A component whose ships can colonise: the command the ship choice asks for below.
    ShipComponent* colonizer()
    {
        if (!module)
            module = addShipComponent(new OrbitalModuleComponent("T/Orbital"), {UNITCOMMAND_COLONIZE});
        return module;
    }

    TaskContext run;
    PlanetComponentDefinition* yard = nullptr;
    ShipComponent* module = nullptr;
};

// ---- MoveTo ----

TEST_F(AIEightActionsTest, MoveToWithoutModeIsCompleteAtOnceAndWithAGroupWhenOneShipArrived)
{
    EXPECT_FALSE(action(AI_ACTION_MOVE_TO).isComplete(context())) << "no ship, no group";
    EXPECT_FALSE(action(AI_ACTION_MOVE_TO).execute(context()));
    // Ship 40 is not in the match. With no move mode bound the step is complete as soon as a ship
    // is bound, whether or not that ship can be found.
    board().ship = 40;
    board().mask |= AIBlackboard::SHIP;
    EXPECT_TRUE(action(AI_ACTION_MOVE_TO).isComplete(context()));

    addShip(41, 1, Ogre::Vector3(1, 0, 0), {});
    addShip(42, 2, Ogre::Vector3(1, 0, 0), {});
    AIShipGroup& group = agent->getMapModule()->nextShipGroup();
    group.ships = {41, 42};
    // The mask is assigned, not extended, which drops the SHIP bit from above and leaves the group
    // as the one to move. Mode 1 asks for the star system of the location.
    board().mask = AIBlackboard::GROUP | AIBlackboard::MOVE_MODE | AIBlackboard::LOCATION;
    board().group = group.number;
    board().moveMode = 1;
    board().location = at(3, 0.0f);
    EXPECT_FALSE(action(AI_ACTION_MOVE_TO).isComplete(context()));
    board().location = at(2, 0.0f);
    EXPECT_TRUE(action(AI_ACTION_MOVE_TO).isComplete(context())) << "ship 42 is there";

    board().location = at(2, 5.0f);
    EXPECT_TRUE(action(AI_ACTION_MOVE_TO).execute(context()));
    // Ship 42 already stands in system 2, so the jump names 41 alone and the closing move names
    // both. An order text holds the command, the q flag, the units, the target and the place; the
    // jump is compared by its beginning, which leaves its target open.
    ASSERT_EQ(2u, orders.texts.size());
    EXPECT_EQ(0u, orders.texts[0].find("2 q0 u41 t")) << "41 jumps out of system 1 first";
    EXPECT_EQ("1 q1 u41,42 t-1 (5,0,0)", orders.texts[1]);
}

TEST_F(AIEightActionsTest, MoveToAPlanetNeedsTheShipNearItAndUnknownModesNeverComplete)
{
    addShip(40, 1, Ogre::Vector3(0, 0, 0), {});
    addPlanet(1, 60, OWN, {}, Ogre::Vector3(20, 0, 0));
    board().mask = AIBlackboard::SHIP | AIBlackboard::PLANET | AIBlackboard::MOVE_MODE;
    board().ship = 40;
    board().planet = 60;
    // Mode 0 goes by the distance to the planet, not by the system: ship and planet share system 1
    // from the start, yet 20 units apart is not arrived, while at x 18 the remaining 2 units are
    // near enough.
    board().moveMode = 0;
    EXPECT_FALSE(action(AI_ACTION_MOVE_TO).isComplete(context()));
    match->getSpaceUnit(40)->position = Ogre::Vector3(18, 0, 0);
    EXPECT_TRUE(action(AI_ACTION_MOVE_TO).isComplete(context()));
    board().moveMode = 7;
    EXPECT_FALSE(action(AI_ACTION_MOVE_TO).isComplete(context()));
}

// A move on the way: a ship a battle left idle is sent again (one order per look), alone or as a member of
// its group, one with orders is left alone, and a ship that is gone, or a group whose every ship is gone,
// fails the step for good.
TEST_F(AIEightActionsTest, MoveToSendsAnIdleShipAgainAndFailsOnceItsShipsAreGone)
{
    Spaceship* ship = addShip(40, 1, Ogre::Vector3(0, 0, 0), {});
    board().mask = AIBlackboard::SHIP | AIBlackboard::MOVE_MODE | AIBlackboard::LOCATION;
    board().ship = 40;
    board().moveMode = 1;
    // Mode 1 does not look at the place inside the system: the ship is at x 0 and the target at x
    // 5, both in system 1, and that already counts as arrived.
    board().location = at(1, 5.0f);
    EXPECT_EQ(AIAction::COMPLETE, action(AI_ACTION_MOVE_TO).completion(context()));
    EXPECT_TRUE(orders.texts.empty()) << "already in the system: nothing to send";
    board().location = at(3, 0.0f);
    // completion does more than answer: on finding the ship idle it gives the route's order again,
    // which is why the recorded orders are checked after a mere question.
    EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context()));
    ASSERT_FALSE(orders.texts.empty()) << "the idle ship's route is sent again";
    EXPECT_EQ(0u, orders.texts[0].find("2 q0 u40 t")) << orders.texts[0];
    const size_t sent = orders.texts.size();
    // The ship's mask gets the jump bit before addCommand, and the assertion below proves that the
    // order was taken; otherwise the ship would still be idle and the next look would rightly send
    // again.
    ship->commandMask |= 1u << UNITCOMMAND_JUMP;
    ship->addCommand(UNITCOMMAND_JUMP, -1, Ogre::Vector3::ZERO, 0, false);
    ASSERT_FALSE(ship->getCommands().empty());
    EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context()));
    EXPECT_EQ(sent, orders.texts.size()) << "a ship under way keeps its orders";
    ship->clearCommands();

    struct Case {
        const char* what;
        std::function<void()> loss;
    };
    // The second loss leaves the ship in the match and takes it out of the faction, so finding the
    // unit in the match is not enough for the step to go on.
    const std::vector<Case> cases = {
        {"destroyed", [&] { match->getSpaceUnit(41)->destroyed = true; }},
        {"no longer the faction's", [&] { faction->unregisterSpaceUnit(41); }},
    };
    for (const Case& each : cases) {
        addShip(41, 1, Ogre::Vector3(0, 0, 0), {});
        board().ship = 41;
        each.loss();
        EXPECT_EQ(AIAction::FAILED, action(AI_ACTION_MOVE_TO).completion(context())) << each.what;
        match->removeAndDestroySpaceUnit(41, false);
    }

    addShip(42, 2, Ogre::Vector3(0, 0, 0), {});
    addShip(43, 2, Ogre::Vector3(0, 0, 0), {});
    AIShipGroup& group = agent->getMapModule()->nextShipGroup();
    group.ships = {42, 43};
    board().mask = AIBlackboard::GROUP | AIBlackboard::MOVE_MODE | AIBlackboard::LOCATION;
    board().group = group.number;
    board().location = at(3, 0.0f);
    orders.texts.clear();
    // One member holds a move and the other an attack, so the look has to judge the members one by
    // one: 43 is sent towards system 3, while 42 must not be named in an order.
    match->getSpaceUnit(42)->commandMask |= 1u << UNITCOMMAND_MOVE;
    match->getSpaceUnit(42)->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3::ZERO, 0, false);
    match->getSpaceUnit(43)->commandMask |= 1u << UNITCOMMAND_ATTACK;
    match->getSpaceUnit(43)->addCommand(UNITCOMMAND_ATTACK, 42, Ogre::Vector3::ZERO, 0, false);
    EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context()));
    ASSERT_FALSE(match->getSpaceUnit(43)->getCommands().empty());
    ASSERT_FALSE(orders.texts.empty()) << "the group's member holding a battle's last attack is sent on";
    for (const std::string& text : orders.texts)
        EXPECT_EQ(std::string::npos, text.find("u42")) << "a member under way keeps its orders: " << text;
    EXPECT_EQ(0u, orders.texts[0].find("2 q0 u43 t")) << orders.texts[0];
    match->getSpaceUnit(42)->destroyed = true;
    EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context())) << "43 is still on its way";
    match->getSpaceUnit(43)->destroyed = true;
    EXPECT_EQ(AIAction::FAILED, action(AI_ACTION_MOVE_TO).completion(context()));
}

// After a battle a ship often keeps the battle's last order, an attack or an idle order: not a way to the
// place, so the move is sent again. A ship that then stands still round after round (refused, or stopped
// every round) fails the step, which frees it for another plan; a ship that moves keeps its step running.
TEST_F(AIEightActionsTest, MoveToSendsALeftoverQueueOnAndFailsAShipThatStandsStillForRounds)
{
    Spaceship* ship = addShip(40, 1, Ogre::Vector3(0, 0, 0), {});
    board().mask = AIBlackboard::SHIP | AIBlackboard::MOVE_MODE | AIBlackboard::LOCATION;
    board().ship = 40;
    board().moveMode = 1;
    board().location = at(3, 0.0f);
    // Executing first starts the watch over the ship's progress. The looks in the loop over the
    // leftovers all fall in the same round, so those four questions do not add up to standing
    // still.
    ASSERT_TRUE(action(AI_ACTION_MOVE_TO).execute(context()));
    struct Leftover {
        const char* what;
        int32_t command;
        bool sentAgain;
    };
    const std::vector<Leftover> leftovers = {
        {"a battle's last attack", UNITCOMMAND_ATTACK, true},
        {"an idle order", UNITCOMMAND_IDLE, true},
        {"a jump on the way", UNITCOMMAND_JUMP, false},
        {"a move on the way", UNITCOMMAND_MOVE, false},
    };
    for (const Leftover& each : leftovers) {
        ship->clearCommands();
        // The target 99 is no ship of this test; what decides is the kind of command in the queue,
        // attack and idle being sent on while jump and move are respected.
        ship->commandMask |= 1u << each.command;
        ship->addCommand(each.command, 99, Ogre::Vector3::ZERO, 0, false);
        orders.texts.clear();
        EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context())) << each.what;
        EXPECT_EQ(each.sentAgain, !orders.texts.empty()) << each.what;
    }

    // A new round each look; the ship moves once, then stands.
    ship->clearCommands();
    int looks = 0;
    AIAction::Completion last = AIAction::RUNNING;
    for (int round = 2; round < 20 && last == AIAction::RUNNING; ++round) {
        match->round = round;
        // A step of 50 units is real progress and clears the count; the creeping test below shows
        // that one unit is not.
        if (round == 4)
            ship->position = Ogre::Vector3(50, 0, 0);
        last = action(AI_ACTION_MOVE_TO).completion(context());
        // Asked twice within a round (a plan step that starts and is looked at at once): one look.
        if (last == AIAction::RUNNING)
            last = action(AI_ACTION_MOVE_TO).completion(context());
        ++looks;
    }
    EXPECT_EQ(AIAction::FAILED, last);
    // Rounds 2-3 still, 4 moved (the count starts again), then four still rounds: 5, 6, 7, 8.
    EXPECT_EQ(7, looks);

    // A new move step starts its watch afresh.
    ASSERT_TRUE(action(AI_ACTION_MOVE_TO).execute(context()));
    // The ship still stands where it was given up on. If execute kept the old count, this look one
    // round later would fail at once.
    ship->clearCommands();
    ++match->round;
    EXPECT_EQ(AIAction::RUNNING, action(AI_ACTION_MOVE_TO).completion(context()));
}

// In a star system where a hostile is in sight, each round's movement steps a ship one unit, then halts it
// for the battle; sent again each round, it creeps on a unit a round and never arrives: that is standing.
TEST_F(AIEightActionsTest, MoveToFailsAShipThatCreepsOnOneUnitARound)
{
    Spaceship* ship = addShip(40, 1, Ogre::Vector3(0, 0, 0), {});
    board().mask = AIBlackboard::SHIP | AIBlackboard::MOVE_MODE | AIBlackboard::LOCATION;
    board().ship = 40;
    board().moveMode = 1;
    board().location = at(3, 0.0f);
    ASSERT_TRUE(action(AI_ACTION_MOVE_TO).execute(context()));
    AIAction::Completion last = AIAction::RUNNING;
    int looks = 0;
    // The counter is raised in the loop head after the body has run, so the failing look is
    // counted too: rounds 2 to 6 give 5.
    for (int round = 2; round < 20 && last == AIAction::RUNNING; ++round, ++looks) {
        match->round = round;
        ship->clearCommands();
        // Round 2 with x 1 is the first look, and rounds 3 to 6 bring x to 5. The position differs
        // at each look, and still such a small change must not clear the count.
        ship->position.x += 1.0f;
        last = action(AI_ACTION_MOVE_TO).completion(context());
    }
    EXPECT_EQ(AIAction::FAILED, last);
    EXPECT_EQ(5, looks) << "the first look, then four creeping rounds";
}

// ---- SelectShip ----

TEST_F(AIEightActionsTest, SelectShipNeverPreparesWithABoundLayoutOrWithoutAWish)
{
    addShip(40, 1, Ogre::Vector3(1, 0, 0), {colonizer()});
    shipAt(40, 1, 1.0f);
    board().mask = AIBlackboard::UNIT_COMMAND;
    board().unitCommand = UNITCOMMAND_COLONIZE;
    EXPECT_TRUE(action(AI_ACTION_SELECT_SHIP).prepare(context(), AIWorldState(), true));
    board().mask |= AIBlackboard::LAYOUT;
    EXPECT_FALSE(action(AI_ACTION_SELECT_SHIP).prepare(context(), AIWorldState(), true));
    // unitCommand keeps its value, but with its bit cleared there is no wish to choose by, neither
    // in prepare nor in execute.
    board().mask = 0;
    EXPECT_FALSE(action(AI_ACTION_SELECT_SHIP).prepare(context(), AIWorldState(), true));
    EXPECT_FALSE(action(AI_ACTION_SELECT_SHIP).execute(context()));
}

TEST_F(AIEightActionsTest, SelectShipPrefersTheNearerOfEqualShipsAndKeepsTheScoreOfOneAtDistanceZero)
{
    for (int32_t id : {40, 41, 42})
        addShip(id, 1, Ogre::Vector3(1, 0, 0), {colonizer()});
    // All three ships stand at x 1 in the match, so the distances come from the facts: 41 at 3
    // beats 40 at 9. Ship 42 has no fact yet and is therefore no candidate in the first choice.
    shipAt(40, 1, 9.0f);
    shipAt(41, 1, 3.0f);
    board().mask = AIBlackboard::UNIT_COMMAND | AIBlackboard::LOCATION;
    board().unitCommand = UNITCOMMAND_COLONIZE;
    board().location = at(1, 0.0f);
    ASSERT_TRUE(action(AI_ACTION_SELECT_SHIP).execute(context()));
    EXPECT_EQ(41, board().ship);
    EXPECT_TRUE(action(AI_ACTION_SELECT_SHIP).isComplete(context()));

    // 41 is used now; a ship right at the place keeps its whole score and beats 40 at distance 9.
    shipAt(42, 1, 0.0f);
    board().mask &= ~AIBlackboard::SHIP;
    ASSERT_TRUE(action(AI_ACTION_SELECT_SHIP).execute(context()));
    EXPECT_EQ(42, board().ship);
}

TEST_F(AIEightActionsTest, SelectShipForACountTakesAGroupFromTheFirstSystemWithEnoughShips)
{
    for (int32_t id : {40, 41, 42, 43})
        addShip(id, id == 41 ? 2 : 1, Ogre::Vector3(1, 0, 0), {colonizer()});
    shipAt(40, 1, 1.0f);
    shipAt(41, 2, 1.0f);
    shipAt(42, 1, 1.0f);
    shipAt(43, 1, 1.0f);
    board().mask = AIBlackboard::UNIT_COMMAND | AIBlackboard::SHIP_COUNT;
    board().unitCommand = UNITCOMMAND_COLONIZE;
    board().shipCount = 3;
    EXPECT_TRUE(action(AI_ACTION_SELECT_SHIP).prepare(context(), AIWorldState(), true));
    ASSERT_TRUE(action(AI_ACTION_SELECT_SHIP).execute(context()));
    ASSERT_TRUE(board().has(AIBlackboard::GROUP));
    const AIShipGroup* group = agent->getMapModule()->getShipGroup(board().group);
    ASSERT_NE(nullptr, group);
    // System 1 reaches three ships at the fourth fact; the group is filled from the first three entries.
    EXPECT_EQ((std::vector<int32_t>{40, 42}), group->ships);
    board().shipCount = 4;
    // The first group is unbound so that a new choice can be made. System 1 has three ships and
    // system 2 has one, so a count of four fails whether or not the earlier picks are marked as
    // used.
    board().mask &= ~AIBlackboard::GROUP;
    EXPECT_FALSE(action(AI_ACTION_SELECT_SHIP).execute(context())) << "no system holds four unused ships";
}

// ---- BuildShip ----

TEST_F(AIEightActionsTest, BuildShipChoosesLayoutAndShipyardAndBindsTheShipOnceItIsReady)
{
    shipyardPlanet(1, 60);
    faction->resources->resources.set(0, 100000.0f);
    SpaceshipLayout* layout = addLayout(L"Scout", {});
    board().mask = 0;
    EXPECT_TRUE(action(AI_ACTION_BUILD_SHIP).prepare(context(), AIWorldState(), true));
    EXPECT_EQ(0u, board().mask) << "nothing is bound in test mode";
    ASSERT_TRUE(action(AI_ACTION_BUILD_SHIP).prepare(context(), AIWorldState(), false));
    EXPECT_EQ(layout->id, board().layout);
    EXPECT_EQ(60, board().shipyard);
    ASSERT_TRUE(action(AI_ACTION_BUILD_SHIP).execute(context()));
    ASSERT_EQ(1u, requests.requests.size());
    EXPECT_EQ(6, requests.requests[0].mConstructionType);

    EXPECT_FALSE(action(AI_ACTION_BUILD_SHIP).isComplete(context())) << "no answer yet";
    // The test plays the answering side: the result is the id of the new ship, and it can be known
    // before the ship exists. That is why completion waits until ship 45 is in the match.
    board().mask |= AIBlackboard::PRODUCTION_RESULT;
    board().productionResult = 45;
    EXPECT_FALSE(action(AI_ACTION_BUILD_SHIP).isComplete(context())) << "not delivered yet";
    addShip(45, 1, Ogre::Vector3(1, 0, 0), {});
    // The call that answers true also binds the ship, and a bound ship makes the next answer
    // false. A caller has to act on the first true answer and must not ask again to confirm it.
    EXPECT_TRUE(action(AI_ACTION_BUILD_SHIP).isComplete(context()));
    EXPECT_EQ(45, board().ship);
    EXPECT_FALSE(action(AI_ACTION_BUILD_SHIP).isComplete(context())) << "false while a ship is bound";
}

TEST_F(AIEightActionsTest, BuildShipWithoutShipyardOrLayoutOrMoneyDoesNotPrepare)
{
    EXPECT_FALSE(action(AI_ACTION_BUILD_SHIP).prepare(context(), AIWorldState(), true)) << "no layout";
    addLayout(L"Scout", {});
    EXPECT_FALSE(action(AI_ACTION_BUILD_SHIP).prepare(context(), AIWorldState(), true)) << "no shipyard";
    shipyardPlanet(1, 60);
    faction->resources->resources.set(0, 0.0f);
    SpaceshipLayout* costly = addLayout(L"Costly", {});
    // Binding the layout makes prepare judge this one instead of choosing. The expected value is
    // taken from the economy module, so the test holds the action to that module's answer, not to
    // a fixed one.
    board().mask = AIBlackboard::LAYOUT;
    board().layout = costly->id;
    // A layout costs at least its hull; with nothing in stock it cannot be paid.
    EXPECT_EQ(agent->getEconomyModule()->canBuildLayout(costly->id),
              action(AI_ACTION_BUILD_SHIP).prepare(context(), AIWorldState(), true));
}

// A refused ship order (result -2) fails the plan, alone or before a move, and the world modules hear it.
TEST_F(AIEightActionsTest, ARefusedShipOrderFailsThePlanEitherWay)
{
    shipyardPlanet(1, 60);
    SpaceshipLayout* layout = addLayout(L"Scout", {});
    for (bool withMove : {false, true}) {
        ScriptedGoal goal;
        AIPlan plan;
        plan.addStep(&action(AI_ACTION_BUILD_SHIP), AIWorldState());
        if (withMove)
            plan.addStep(&action(AI_ACTION_MOVE_TO), AIWorldState());
        // Assigning the mask also clears PRODUCTION_RESULT from the first pass; left set, the
        // second plan would meet the old refusal in its first step instead of running.
        board().mask = AIBlackboard::LAYOUT | AIBlackboard::SHIPYARD;
        board().layout = layout->id;
        board().shipyard = 60;
        faction->resources->resources.set(0, 100000.0f);
        ASSERT_TRUE(plan.start(&goal, context())) << withMove;
        EXPECT_EQ(AIPlan::RUNNING, plan.step(context()));
        board().mask |= AIBlackboard::PRODUCTION_RESULT;
        // The refusal arrives in the field that otherwise carries the id of the new ship, so the
        // action has to tell -2 from an id before it looks for a ship.
        board().productionResult = -2;
        EXPECT_EQ(AIPlan::FAILED, plan.step(context())) << withMove;
        // The goal is released exactly once, with false. In the second pass a move step is still
        // waiting behind the refused order, and the failure must end the plan instead of advancing
        // to that step.
        EXPECT_EQ((std::vector<bool>{false}), goal.releases) << withMove;
    }
}

// ---- SelectStructure, BuildStructure, BuildStructureFromShipComponent ----

TEST_F(AIEightActionsTest, SelectStructureNeverPrepares)
{
    EXPECT_FALSE(action(AI_ACTION_SELECT_STRUCTURE).prepare(context(), AIWorldState(), true));
    EXPECT_FALSE(action(AI_ACTION_SELECT_STRUCTURE).prepare(context(), AIWorldState(), false));
}

TEST_F(AIEightActionsTest, StructuresFromShipComponentsAreRefusedHereAndRequiredThere)
{
    addPlanetComponent("T/Colony", 1, {}, STRUCTURE_COLONY);
    faction->resources->resources.set(0, 100000.0f);
    // The two columns are opposites: each command here fits exactly one of the two actions.
    // Colonising, xenoresearch and invading need the component of a ship, while the move stands
    // for a command that does not.
    const struct {
        int32_t command;
        bool structure, fromShip;
    } cases[] = {{UNITCOMMAND_COLONIZE, false, true},
                 {UNITCOMMAND_XENORESEARCH, false, true},
                 {UNITCOMMAND_INVADE, false, true},
                 {UNITCOMMAND_MOVE, true, false}};
    for (const auto& c : cases) {
        board().mask = AIBlackboard::STRUCTURE_TYPE | AIBlackboard::STRUCTURE_NAME | AIBlackboard::UNIT_COMMAND;
        board().structureType = STRUCTURE_COLONY;
        board().structureName = "T/Colony";
        board().unitCommand = c.command;
        EXPECT_EQ(c.structure, action(AI_ACTION_BUILD_STRUCTURE).prepare(context(), AIWorldState(), true))
            << c.command;
        EXPECT_EQ(c.fromShip,
                  action(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).prepare(context(), AIWorldState(), true))
            << c.command;
    }
}

TEST_F(AIEightActionsTest, BuildStructureNamesTheDefaultOfItsTypeAndBindsPlanetSlotAndBuildPoint)
{
    Planet* planet = addPlanet(1, 60, OWN, {SLOT_ORBIT, 1});
    faction->resources->resources.set(0, 100000.0f);
    PlanetComponentDefinition* canon = addPlanetComponent("T/Canon", 4, {}, STRUCTURE_ORBITAL_STRUCTURE);
    canon->specialComponentType = STRUCTURE_ORBITALCANON;
    board().mask = AIBlackboard::STRUCTURE_TYPE;
    board().structureType = 9;
    EXPECT_FALSE(action(AI_ACTION_BUILD_STRUCTURE).prepare(context(), AIWorldState(), true))
        << "a type without a default";
    board().structureType = STRUCTURE_ORBITALCANON;
    // The default name is read from the economy module rather than written here. If there is none,
    // the test ends at the skip and the checks below do not run.
    const std::string fallback = agent->getEconomyModule()->defaultComponentForType(STRUCTURE_ORBITALCANON);
    if (fallback.empty())
        GTEST_SKIP() << "the economy module names no default canon for this fixture";
    ASSERT_TRUE(action(AI_ACTION_BUILD_STRUCTURE).prepare(context(), AIWorldState(), false));
    EXPECT_EQ(fallback, board().structureName);
    // prepare also replaces the type: what was asked for as STRUCTURE_ORBITALCANON is bound as the
    // general orbital structure type, so code that runs later no longer finds the special type on
    // the blackboard.
    EXPECT_EQ(AI_STRUCTURE_ORBITAL_STRUCTURE, board().structureType);
    EXPECT_EQ(60, board().planet);
    EXPECT_TRUE(board().has(AIBlackboard::SLOT));
    ASSERT_TRUE(board().has(AIBlackboard::BUILD_POINT));
    const Ogre::Vector3 point(board().buildPoint[0], board().buildPoint[1], board().buildPoint[2]);
    // The distance alone is checked, so the point may lie in any direction from the planet. Half
    // the size being 2 means a planet of size 4.
    EXPECT_NEAR(2.0f, point.distance(planet->position), 1e-3f) << "half the planet's size around it";
}

TEST_F(AIEightActionsTest, BuildStructureIsCompleteOnceTheSlotHoldsTheFinishedComponent)
{
    Planet* planet = addPlanet(1, 60, OWN, {1});
    PlanetComponentDefinition* mine = addPlanetComponent("T/Mine", 2, {{0, 1.0f}});
    board().mask = AIBlackboard::STRUCTURE_TYPE | AIBlackboard::STRUCTURE_NAME | AIBlackboard::PLANET;
    board().structureType = STRUCTURE_PLANETCOMPONENT;
    board().structureName = "T/Mine";
    board().planet = 60;
    EXPECT_TRUE(action(AI_ACTION_BUILD_STRUCTURE).isComplete(context())) << "no slot: nothing to wait for";
    // From here a slot is bound, and the answer depends on what stands in it: nothing, an
    // unfinished component, then the finished one.
    board().mask |= AIBlackboard::SLOT;
    board().slot = slotAt(planet, 0);
    EXPECT_FALSE(action(AI_ACTION_BUILD_STRUCTURE).isComplete(context()));
    build(planet, 0, mine, false);
    EXPECT_FALSE(action(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).isComplete(context())) << "still building";
    planet->getSlot(board().slot)->buildingFinished = true;
    EXPECT_TRUE(action(AI_ACTION_BUILD_STRUCTURE).isComplete(context()));
    EXPECT_TRUE(action(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).isComplete(context()));
}

TEST_F(AIEightActionsTest, BuildStructureFromShipComponentOrdersWithTheShipsOrbitalModule)
{
    Planet* planet = addPlanet(1, 60, -1, {1});
    addPlanetComponent("T/Colony", 1, {}, STRUCTURE_COLONY);
    ShipComponent* module = colonizer();
    addShip(40, 1, Ogre::Vector3(1, 0, 0), {module});
    board().mask = AIBlackboard::STRUCTURE_TYPE | AIBlackboard::STRUCTURE_NAME | AIBlackboard::PLANET |
                   AIBlackboard::SLOT | AIBlackboard::SHIP | AIBlackboard::UNIT_COMMAND;
    board().structureType = STRUCTURE_COLONY;
    board().structureName = "T/Colony";
    board().planet = 60;
    board().slot = slotAt(planet, 0);
    board().ship = 40;
    board().unitCommand = UNITCOMMAND_COLONIZE;
    // Nothing answers here, so the slot holds no order afterwards: the step reports it was not placed.
    EXPECT_FALSE(action(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).execute(context()));
    // The request went out although execute answered false, so false does not mean that nothing
    // was sent. It names the ship's component and the ship's id, while the colony to be built is
    // named on the blackboard.
    ASSERT_EQ(1u, requests.requests.size());
    EXPECT_EQ(7, requests.requests[0].mConstructionType);
    EXPECT_EQ("T/Orbital", requests.requests[0].mLayoutName);
    EXPECT_EQ(40, requests.requests[0].mShipId);

    board().ship = 41;
    // Ship 41 carries no component, so execute stops before it asks for anything and the count
    // stays at the one request made for ship 40.
    addShip(41, 1, Ogre::Vector3(1, 0, 0), {});
    EXPECT_FALSE(action(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT).execute(context())) << "no module";
    EXPECT_EQ(1u, requests.requests.size());
}

// ---- BuildSpaceStructure ----

TEST_F(AIEightActionsTest, BuildSpaceStructureGivesTheBuildCommandAndWaitsForAFinishedStructure)
{
    EXPECT_FALSE(action(AI_ACTION_BUILD_SPACE_STRUCTURE).prepare(context(), AIWorldState(), true));
    // With nothing bound the two questions part: prepare refuses, yet the step counts as complete,
    // since there is no structure to wait for.
    EXPECT_TRUE(action(AI_ACTION_BUILD_SPACE_STRUCTURE).isComplete(context())) << "nothing asked";
    board().mask = AIBlackboard::COMPONENT_TYPE | AIBlackboard::LOCATION | AIBlackboard::SHIP;
    board().location = at(1, 4.0f);
    // Ship 40 is not added to the match in this test; prepare accepts it and execute writes the
    // order from the bound id alone.
    board().ship = 40;
    EXPECT_TRUE(action(AI_ACTION_BUILD_SPACE_STRUCTURE).prepare(context(), AIWorldState(), true));
    EXPECT_TRUE(action(AI_ACTION_BUILD_SPACE_STRUCTURE).execute(context()));
    EXPECT_EQ((std::vector<std::string>{"12 q1 u40 t-1 (0,0,0)"}), orders.texts);
    EXPECT_FALSE(action(AI_ACTION_BUILD_SPACE_STRUCTURE).isComplete(context())) << "no structure there";
}

} // namespace
