// The economy module's think-cycle step: the role written on the next colony target and the needs of the
// faction's planets.
#include <limits>

#include "ModuleWorld.h"
#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIGoal.h"
#include "ships/OrbitalModuleComponent.h"

// Stands in for the star systems' research sum.
class FixedResearchEconomy : public Economy {
public:
    explicit FixedResearchEconomy(int32_t perRound) : Economy(nullptr, nullptr), perRound(perRound) {}
    int32_t getResearchPointsPerRound() const override { return perRound; }
    int32_t perRound;
};

// The agent and the modules are members with initialisers, so they are built before the
// constructor body swaps the economy. They have to read faction->resources when called and not
// keep an earlier pointer.
class AIEconomyModuleTest : public ModuleWorld {
protected:
    AIEconomyModuleTest()
    {
        delete faction->resources;
        research = new FixedResearchEconomy(100);
        research->faction = faction;
        faction->resources = research;
        // Plenty of resource 3 keeps the shortage rule quiet. At 999 even a Production planet with
        // room asks for a special component, and that need would mix into the results of the other
        // tests.
        research->resources.set(3, 5000.0f);
        shipyard = addPlanetComponent("Shipyard", COMPONENT_CLASS_ORBITAL, {}, STRUCTURE_ORBITAL_STRUCTURE);
        shipyard->specialComponentType = STRUCTURE_SHIPYARD;
        house = addPlanetComponent("House", COMPONENT_CLASS_CULTURE);
    }
    // Income above expenses, so the civil rule stays out of the way.
    void earn() { agent.getSampleWindows().addSample(0, 100); }
    void researching(int32_t cost)
    {
        // The cost is part of the name, so a loop over several costs adds a separate technology
        // for each. At 100 points per round 399 is 3 whole rounds and 400 is 4.
        Technology* running = addTechnology("Running" + std::to_string(cost), false);
        running->researchPoints = cost;
        faction->actualResearch = running;
    }
    // Gives -1 both when the planet has no fact and when its fact has no class yet, so an expected
    // -1 means that no role was written.
    int32_t roleOf(int32_t planetId)
    {
        const AIFact* fact = economy.findPlanetFact(planetId);
        return fact && fact->has(AIFact::FIELD_CLASS) ? fact->factClass : -1;
    }
    // An own planet whose surface is taken, with a finished shipyard on its orbit slot.
    Planet* shipyardPlanet(int32_t systemId, int32_t id, int32_t role)
    {
        // Slot numbers follow the list of slot kinds: slot 0 is the 16 that the house takes, slot
        // 1 the 32 that the shipyard takes. With both filled the planet has no room left.
        Planet* planet = addPlanet(systemId, id, OWN, {16, 32});
        build(planet, 0, house, true);
        build(planet, 1, shipyard, true);
        planetFact(id, OWN, systemId, role);
        return planet;
    }
    void offerColonyShips()
    {
        auto* module = new OrbitalModuleComponent("T/ColonyModule");
        module->planetComponentId = "Colony/Basic";
        addShipComponent(module, {16});
        module->setTechnology(addTechnology("Tech/Colony", true));
        auto* group = new DefinitionGroup<ShipComponent>("Colony");
        group->setItem(1, module);
        ResourceMananger::getSingleton()->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups",
                                                                                     "Colony", group);
    }

    FixedResearchEconomy* research = nullptr;
    PlanetComponentDefinition* shipyard = nullptr;
    PlanetComponentDefinition* house = nullptr;
    // Declared before the agent, which is built with it: members are initialised in the order of
    // their declaration. The same holds for map, whose address goes into economy.
    AIActionTable actions;
    AIAgent agent{actions};
    AIMapModule map{nullptr, &facts, OWN, match.get()};
    AIEconomyModule economy{nullptr, &facts, OWN, match.get(), &map};
};

TEST_F(AIEconomyModuleTest, WithoutAnyMixFactTheWantedRoleIsMixEvenWhenResearchIsSlow)
{
    earn();
    researching(100000);
    addPlanet(3, 80, -1, {16, 4, 32});
    planetFact(80, -1, 3);
    EXPECT_EQ(AI_ROLE_MIX, economy.assignPlanetRole(&agent));
    EXPECT_EQ(AI_ROLE_MIX, roleOf(80));
}

TEST_F(AIEconomyModuleTest, ResearchThatTakesFourRoundsCanLeadToTheResearchRoleAndThreeRoundsNever)
{
    struct Case {
        int32_t cost;
        int32_t role;
    };
    for (const Case& c : {Case{300, AI_ROLE_PRODUCTION}, Case{399, AI_ROLE_PRODUCTION}, Case{400, AI_ROLE_RESEARCH}}) {
        // Assigning a new store in place empties the facts of the last case while the address held
        // by both modules stays good. AIFact pointers taken before this line must not be used
        // after it.
        facts = AIFactStore();
        AIAgent thinking(actions);
        thinking.getSampleWindows().addSample(0, 100);
        researching(c.cost);
        // An own Mix planet without a free surface slot; the target has room for both roles.
        if (!match->getGalaxy()->findPlanet(10)) {
            // Planets live in the galaxy and outlast the emptied store, so they are added in the
            // first pass alone; their facts are written again in each pass.
            Planet* home = addPlanet(1, 10, OWN, {16});
            build(home, 0, house, true);
            addPlanet(3, 80, -1, {16, 4, 32});
        }
        planetFact(10, OWN, 1, AI_ROLE_MIX);
        planetFact(80, -1, 3);
        EXPECT_EQ(c.role, economy.assignPlanetRole(&thinking)) << c.cost;
        EXPECT_EQ(c.role, roleOf(80)) << c.cost;
    }
}

// Without a slot of kind 32 the suitability for Production is 0, as SuitabilityByTheSlotKinds
// shows, so the search for a target has to fall back on another role.
TEST_F(AIEconomyModuleTest, TheWantedRoleIsWrittenEvenWhenAnotherRoleFoundTheTarget)
{
    earn();
    planetFact(10, OWN, 1, AI_ROLE_MIX);
    // Production wants an orbit slot, which the only target lacks: Civil finds it, Production is written.
    addPlanet(3, 80, -1, {16, 1});
    AIFact* target = planetFact(80, -1, 3);
    target->changed = 0;
    EXPECT_EQ(AI_ROLE_PRODUCTION, economy.assignPlanetRole(&agent));
    EXPECT_EQ(AI_ROLE_PRODUCTION, roleOf(80));
    EXPECT_EQ(1, economy.findPlanetFact(80)->changed);
    economy.assignPlanetRole(&agent);
    // The test does not clear the flag between the two calls, so the second call itself brings it
    // back from 1 to 0.
    EXPECT_EQ(0, economy.findPlanetFact(80)->changed);
}

TEST_F(AIEconomyModuleTest, TheNearerOfTwoEqualTargetsWinsByItsJumps)
{
    earn();
    planetFact(10, OWN, 1, AI_ROLE_MIX);
    addPlanet(1, 10, OWN, {16});
    addPlanet(3, 80, -1, {16, 32});
    addPlanet(2, 81, -1, {16, 32});
    planetFact(80, -1, 3);
    planetFact(81, -1, 2);
    int32_t jumps = 0;
    EXPECT_FLOAT_EQ(500.0f, economy.nearestOwnStarsystem(3, jumps));
    EXPECT_EQ(2, jumps);
    // Planets 80 and 81 have the same slots and thus the same suitability, so the way has to
    // decide: 81 is one jump from system 1, 80 is two.
    EXPECT_FLOAT_EQ(1.0f, economy.suitability(80, AI_ROLE_PRODUCTION));
    economy.assignPlanetRole(&agent);
    EXPECT_EQ(AI_ROLE_PRODUCTION, roleOf(81));
    EXPECT_EQ(-1, roleOf(80));
}

TEST_F(AIEconomyModuleTest, SuitabilityByTheSlotKinds)
{
    // The two planets differ in slot 32 alone. Research gets 4.5 on both, so that slot adds
    // nothing to its score; for Mix and Production it is a condition, and without it 4.25 and 4.5
    // fall to 0. Planet 99 does not exist and scores 0 instead of failing.
    addPlanet(3, 80, -1, {1, 2, 4, 16, 32});
    addPlanet(3, 81, -1, {1, 2, 4, 16});
    struct Case {
        int32_t planet, role;
        float suitability;
    };
    const Case cases[] = {
        {80, AI_ROLE_PRODUCTION, 1.25f + 1.25f + 1.0f + 1.0f}, {80, AI_ROLE_RESEARCH, 1.25f + 1.0f + 1.25f + 1.0f},
        {80, AI_ROLE_CIVIL, 4.0f},           {80, AI_ROLE_MIX, 1.25f + 1.0f + 1.0f + 1.0f},
        {81, AI_ROLE_MIX, 0.0f},             {81, AI_ROLE_PRODUCTION, 0.0f},
        {81, AI_ROLE_RESEARCH, 4.5f},        {99, AI_ROLE_CIVIL, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.suitability, economy.suitability(c.planet, c.role)) << c.planet << " " << c.role;
}

TEST_F(AIEconomyModuleTest, ACivilPlanetAsksForItsSpecialComponentUpToTenRoundsAndIndustryFromEleven)
{
    Technology* civic = addTechnology("Civic", true);
    PlanetComponentDefinition* temple = addPlanetComponent("Temple", COMPONENT_CLASS_SPECIAL);
    civic->addComponent(temple);
    Planet* planet = addPlanet(1, 10, OWN, {16, 16});
    // 6 points and a boost of 4 make 10 per round. Costs of 100 and 109 both come to 10 whole
    // rounds and keep the special component; 110 comes to 11 and turns the need to industry.
    planet->getDynamics()->productionPoints = 6;
    planet->getDynamics()->productionBoost = 4;
    planetFact(10, OWN, 1, AI_ROLE_CIVIL);
    struct Case {
        float cost;
        const char* need;
    };
    for (const Case& c : {Case{100.0f, "class5 p10 1.0"}, Case{109.0f, "class5 p10 1.0"}, Case{110.0f, "class2 p10 1.0"}}) {
        temple->getCosts().clear();
        temple->setCost(Producible::PRODUCTION_POINTS, c.cost);
        facts = AIFactStore();
        planetFact(10, OWN, 1, AI_ROLE_CIVIL);
        economy.update(&agent);
        EXPECT_EQ(std::vector<std::string>{c.need}, needs()) << c.cost;
    }
}

TEST_F(AIEconomyModuleTest, LittleRace1MakesEveryPlanetWithRoomAskForASpecialComponent)
{
    research->resources.set(3, 999.0f);
    addPlanet(1, 10, OWN, {16});
    planetFact(10, OWN, 1, AI_ROLE_PRODUCTION);
    economy.update(&agent);
    EXPECT_EQ(std::vector<std::string>{"class5 p10 0.9"}, needs());
}

TEST_F(AIEconomyModuleTest, APlanetWithAConstructionQueueIsNeverEvaluated)
{
    // At 0 the shortage rule would make this planet ask for something, so an empty list can be put
    // down to the queue. Clearing the queue further down brings the need out.
    research->resources.set(3, 0.0f);
    Planet* planet = addPlanet(1, 10, OWN, {16});
    planetFact(10, OWN, 1, AI_ROLE_MIX);
    PlanetComponentOrder queued(shipyard, 10, 0);
    planet->getConstructionQueue().appendElement(OWN, &queued, 1, 0, -1);
    economy.update(&agent);
    EXPECT_TRUE(needs().empty());
    planet->getConstructionQueue().clear();
    economy.update(&agent);
    EXPECT_EQ(1u, needs().size());
}

// Both planets have a finished shipyard but one wish comes out, and the dash in place of a planet
// shows that it is tied to neither. The second update adds no other.
TEST_F(AIEconomyModuleTest, OnlyTheFirstShipyardPlanetTakesTheColonyShipWishOfAnUpdate)
{
    offerColonyShips();
    shipyardPlanet(1, 10, AI_ROLE_PRODUCTION);
    shipyardPlanet(2, 11, AI_ROLE_MIX);
    economy.update(&agent);
    EXPECT_EQ(std::vector<std::string>{"ship16 -"}, needs());
    economy.update(&agent);
    EXPECT_EQ(std::vector<std::string>{"ship16 -"}, needs());
}

TEST_F(AIEconomyModuleTest, AShipyardIsAskedForWhereAnOrbitSlotIsFreeAndAttackShipsWhereOneStands)
{
    ShipComponent* laser = addShipComponent(new ShipComponent("T/Laser", SHIP_COMPONENT_WEAPON), {4});
    laser->setTechnology(addTechnology("Tech/Laser", true));
    auto* guns = new DefinitionGroup<ShipComponent>("Guns");
    guns->setItem(1, laser);
    ResourceMananger::getSingleton()->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", "Guns", guns);
    Planet* open = addPlanet(1, 10, OWN, {16, 32});
    build(open, 0, house, true);
    planetFact(10, OWN, 1, AI_ROLE_MIX);
    shipyardPlanet(2, 11, AI_ROLE_PRODUCTION);
    // A Research planet with a free orbit slot: it appears in neither list, so the free slot alone
    // does not bring the shipyard need.
    addPlanet(3, 12, OWN, {32});
    planetFact(12, OWN, 3, AI_ROLE_RESEARCH);
    economy.update(&agent);
    EXPECT_EQ((std::vector<std::string>{"type11 p10 1.0", "ship4 p11"}), needs());
    // Repeated needs behave differently: the shipyard need is kept as one, while the attack ship
    // wish is added again by the second update.
    economy.update(&agent);
    EXPECT_EQ((std::vector<std::string>{"type11 p10 1.0", "ship4 p11", "ship4 p11"}), needs());
}

// Eight calls leave five needs. The second industrial call for planet 10 finds the first; the
// research call for planet 11 finds the need of planet 10 and leaves its planet as it is; the
// second special call moves the weight from 0.9 to 1.0.
TEST_F(AIEconomyModuleTest, NeedsAreReusedByPlanetExceptResearchNeedsWhichServeAnyPlanet)
{
    economy.addNeed(AI_NEED_INDUSTRIAL, 10);
    economy.addNeed(AI_NEED_INDUSTRIAL, 11);
    economy.addNeed(AI_NEED_INDUSTRIAL, 10);
    economy.addNeed(AI_NEED_RESEARCH, 10);
    economy.addNeed(AI_NEED_RESEARCH, 11);
    economy.addNeed(AI_NEED_SPECIAL, 10, 0.9f);
    economy.addNeed(AI_NEED_SPECIAL, 10, 1.0f);
    economy.addNeed(AI_NEED_CULTURE, 12);
    EXPECT_EQ((std::vector<std::string>{"class2 p10 1.0", "class2 p11 1.0", "class1 p10 1.0", "class5 p10 1.0",
                                        "class3 p12 1.0"}),
              needs());
}

TEST_F(AIEconomyModuleTest, ASuccessfulColonisationAsksForIndustryOnTheNewColony)
{
    AIBlackboard blackboard;
    blackboard.mask = AIBlackboard::PLANET;
    blackboard.planet = 80;
    // Right goal but failed, then success but another goal: each half of the condition is missing
    // once, and neither call may leave a need.
    economy.planFinished(&agent, AI_GOAL_COLONIZE_PLANET, blackboard, false);
    economy.planFinished(&agent, AI_GOAL_EXPLORE, blackboard, true);
    EXPECT_TRUE(needs().empty());
    economy.planFinished(&agent, AI_GOAL_COLONIZE_PLANET, blackboard, true);
    EXPECT_EQ(std::vector<std::string>{"class2 p80 1.0"}, needs());
}

TEST_F(AIEconomyModuleTest, NoResearchPointsCountAsSlowResearchAndNoProductionAsTheLongestBuild)
{
    earn();
    research->perRound = 0;
    researching(100);
    addPlanet(3, 80, -1, {4, 32});
    planetFact(10, OWN, 1, AI_ROLE_MIX);
    planetFact(80, -1, 3);
    EXPECT_EQ(AI_ROLE_RESEARCH, economy.assignPlanetRole(&agent));

    Technology* lab = addTechnology("Labs", true);
    PlanetComponentDefinition* laboratory = addPlanetComponent("Laboratory", COMPONENT_CLASS_RESEARCH, {{7, 2.0f}});
    laboratory->setCost(Producible::PRODUCTION_POINTS, 50.0f);
    lab->addComponent(laboratory);
    Planet* idle = addPlanet(1, 10, OWN, {16});
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), economy.roundsToBuild(*idle, COMPONENT_CLASS_RESEARCH));
    idle->factionID = -1;
    // Without an owner the same planet is reckoned at one point per round, so a cost of 50 gives
    // 50 rounds instead of the maximum.
    EXPECT_EQ(50, economy.roundsToBuild(*idle, COMPONENT_CLASS_RESEARCH));
    EXPECT_EQ(0, economy.roundsToBuild(*idle, COMPONENT_CLASS_CULTURE));
}

TEST_F(AIEconomyModuleTest, SlowResearchMakesResearchAndMixPlanetsShareOneResearchNeed)
{
    Technology* labs = addTechnology("Labs", true);
    PlanetComponentDefinition* laboratory = addPlanetComponent("Laboratory", COMPONENT_CLASS_RESEARCH, {{7, 2.0f}});
    laboratory->setCost(Producible::PRODUCTION_POINTS, 50.0f);
    labs->addComponent(laboratory);
    for (int32_t id : {10, 11}) {
        Planet* planet = addPlanet(id - 9, id, OWN, {16});
        planet->getDynamics()->productionPoints = 10;
    }
    struct Case {
        int32_t role, cost;
        std::vector<std::string> needs;
    };
    // At 100 points per round 1000 takes 10 rounds and raises nothing, 1100 takes 11 and does, and
    // Mix is tried with 16. The laboratory itself takes 50 / 10 = 5 rounds. Both planets have the
    // same role in each case, yet one need at most comes out, on planet 10.
    const Case cases[] = {
        {AI_ROLE_RESEARCH, 1000, {}},
        {AI_ROLE_RESEARCH, 1100, {"class1 p10 1.0"}},
        {AI_ROLE_MIX, 1600, {"class1 p10 1.0"}},
    };
    for (const Case& c : cases) {
        facts = AIFactStore();
        planetFact(10, OWN, 1, c.role);
        planetFact(11, OWN, 2, c.role);
        researching(c.cost);
        economy.update(&agent);
        EXPECT_EQ(c.needs, needs()) << c.role << " " << c.cost;
    }
}
