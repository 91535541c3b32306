// The empire and unit state goals on a two-copy match: the tests of units gone, owned, selected, commanded,
// spotted and repaired, of units in a system, of enemies cleared, of colonies and planet levels, and of a
// known technology, with the lines their checks and validations write.
#include <gtest/gtest.h>

#include <memory>

#include "gamedata/Technology.h"
#include "gamedata/UnitCommandType.h"
#include "missions/GoalFactory.h"
#include "missions/MissionServerServices.h"
#include "missions/goals/GoalUnitSpotted.h"
#include "MissionMatchFixture.h"

namespace {

// A label that makes no goal fails the expectation and returns null. The tests call through the
// result at once, so this is for labels that are known to be good.
std::unique_ptr<Goal> goal(const std::string& label)
{
    std::unique_ptr<Goal> made(createGoalFromLabel(label));
    EXPECT_NE(nullptr, made) << label;
    return made;
}

// A unit whose sight test the test decides.
class WatchingUnit : public SpaceUnit {
public:
    // The unit stands in system 1 at the origin. The system matters, as it is the number the
    // spotting goal stores.
    WatchingUnit(int32_t id, int32_t faction, bool sees)
        : SpaceUnit(id, SPACEUNIT_SPACESHIP, faction, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), sees(sees)
    {
    }
    bool canSee(const SpaceUnit*) const override { return sees; }
    bool sees;
};

class TestVisibilityServices : public MissionServerServices {
public:
    // The goals register with this source when they start, so a test can broadcast a sighting
    // itself and count the receivers that are left.
    MessageDispatcher* getUnitVisibilitySource() override { return &source; }
    EventSource source;
};

using StateGoals = MissionMatchTest;

// removed lists the ids taken out of the match before the goal is made; fulfilled is what its
// check must then return.
struct KilledCase {
    const char* label;
    std::vector<int32_t> removed;
    bool fulfilled;
};

TEST_F(StateGoals, SpaceshipsKilledFollowsItsOperation)
{
    // Without an operation one missing unit is enough, as with OR. With no units named, AND is
    // fulfilled and OR is not, the usual result for an empty list. Aliases and ids form one list:
    // in the last row the missing flagship suffices although unit 5 is still there.
    const std::vector<KilledCase> cases = {
        {"SpaceshipsKilled operation:AND unitIDs:5,7", {}, false},
        {"SpaceshipsKilled operation:AND unitIDs:5,7", {5}, false},
        {"SpaceshipsKilled operation:AND unitIDs:5,7", {5, 7}, true},
        {"SpaceshipsKilled operation:OR unitIDs:5,7", {}, false},
        {"SpaceshipsKilled operation:OR unitIDs:5,7", {7}, true},
        {"SpaceshipsKilled unitIDs:5,7", {5}, true},
        {"SpaceshipsKilled operation:AND", {}, true},
        {"SpaceshipsKilled operation:OR", {}, false},
        {"SpaceshipsKilled operation:AND unitAliases:Flagship", {}, false},
        {"SpaceshipsKilled operation:AND unitAliases:Flagship", {9}, true},
        {"SpaceshipsKilled unitAliases:Flagship unitIDs:5", {9}, true},
    };
    for (const KilledCase& c : cases) {
        // Each row needs a fresh copy, since the removals of the row before would carry over.
        // Assigning it destroys the old copy, so the host's pointer has to follow on the next
        // line.
        server = makeCopy("Server");
        host.server = server.get();
        addShip(5, 1, 1);
        addShip(7, 1, 1);
        addShip(9, 0, 1, L"Flagship");
        for (int32_t id : c.removed)
            server->removeAndDestroySpaceUnit(id, false);
        // The goal is made after the removals, so a unit that was already missing when the goal
        // was created counts as gone, whether it is named by id or by alias.
        EXPECT_EQ(c.fulfilled, goal(c.label)->check()) << c.label << " with " << c.removed.size() << " gone";
    }
}

TEST_F(StateGoals, SpaceshipsKilledWatchesTheUnitOfAResultVariable)
{
    addShip(42, 1, 1);
    addShip(3, 1, 1);
    // The label gives a variable's name where a number would stand. With the value 42 the goal
    // follows unit 42; unit 3 is there just to show that other ships remain in the match.
    MissionManager::getSingleton()->mIntVars["scout"] = 42;
    auto watching = goal("SpaceshipsKilled unitIDs:scout");
    EXPECT_FALSE(watching->check());
    server->removeAndDestroySpaceUnit(42, false);
    EXPECT_TRUE(watching->check());
}

TEST_F(StateGoals, SelectInterObjectNamesTheUnitAndWaitsForItsSelection)
{
    addShip(5, 0, 1, L"Flagship");
    addShip(6, 0, 1);
    auto selecting = goal("SelectInterObject unitAlias:Flagship");
    selecting->activate();
    // Activating writes the text first and then shows the window. The text is checked at its start
    // and its last two characters, which leaves open how the unit is named between the quotes.
    ASSERT_EQ(2u, gui.calls.size());
    EXPECT_EQ(0u, gui.calls[0].find("text Mission/Text = [select_spaceship] '"));
    EXPECT_EQ("'.", gui.calls[0].substr(gui.calls[0].size() - 2));
    EXPECT_EQ("show Mission", gui.calls[1]);

    EXPECT_FALSE(selecting->check());
    host.selection = {6, 5};
    EXPECT_FALSE(selecting->check()) << "with a single selection the unit must be alone";
    host.selection = {5};
    EXPECT_TRUE(selecting->check());
    // Without the single selection it is enough that the unit is among those selected, so the same
    // pair that failed above now passes.
    auto several = goal("SelectInterObject unitID:5 singleSelection:false");
    host.selection = {6, 5};
    EXPECT_TRUE(several->check());
}

TEST_F(StateGoals, SelectInterObjectValidatesItsUnit)
{
    addShip(5, 0, 1, L"Flagship");
    EXPECT_TRUE(goal("SelectInterObject unitAlias:Flagship unitID:5")->validate(server.get()));
    logs.clear();
    // Both the alias and the id are unknown, and each gets its own line, the alias first: a bad
    // alias does not end the validation.
    EXPECT_FALSE(goal("SelectInterObject unitAlias:Ghost unitID:77")->validate(server.get()));
    EXPECT_EQ((std::vector<std::string>{"ERROR: GoalSelectInterObject has unknown SpaceUnitAlias:Ghost",
                                        "ERROR: GoalSelectInterObject has unknown SpaceUnitID:77"}),
              logs.lines());
}

TEST_F(StateGoals, FactionOwnsUnitComparesWithItsOwnFaction)
{
    addShip(5, 1, 1, L"Prize");
    // The unit belongs to faction 1, so the question for faction 0 is answered with no. A unit
    // that does not exist is no error either; the check is just not fulfilled.
    EXPECT_TRUE(goal("FactionOwnsUnit factionID:1 unitAlias:Prize")->check());
    EXPECT_FALSE(goal("FactionOwnsUnit factionID:0 unitID:5")->check());
    // No local default: -1 is no faction.
    EXPECT_FALSE(goal("FactionOwnsUnit unitID:5")->check());
    EXPECT_FALSE(goal("FactionOwnsUnit factionID:1 unitID:99")->check());
}

TEST_F(StateGoals, UnitCommandSetLooksAtOneUnitOrAll)
{
    Spaceship* ship = addShip(5, 0, 1, L"Flagship");
    addShip(6, 1, 1);
    EXPECT_FALSE(goal("UnitCommandSet command:attack")->check());
    // The mask carries one bit per command, the command's number being the bit's position. The
    // attack bit is set before the attack command is given to the ship.
    ship->commandMask = 1u << UNITCOMMAND_ATTACK;
    ship->addCommand(UNITCOMMAND_ATTACK, 6, Ogre::Vector3::ZERO, 0, false);
    // With no unit named, one unit that has the command is enough: ship 6 has none, and the goal
    // is still fulfilled. The labels below narrow it by unit and by target.
    EXPECT_TRUE(goal("UnitCommandSet command:attack")->check());
    EXPECT_TRUE(goal("UnitCommandSet unitAlias:Flagship command:attack targetUnitID:6")->check());
    EXPECT_FALSE(goal("UnitCommandSet unitID:5 command:attack targetUnitID:7")->check());
    EXPECT_FALSE(goal("UnitCommandSet unitID:6 command:attack")->check());
}

TEST_F(StateGoals, UnitSpottedHearsASightingEitherWayAndStoresTheSystem)
{
    // The services live on the stack of this test, so they are uninstalled at its end, after the
    // goals have signed off from the source.
    TestVisibilityServices services;
    MissionServerServices::install(&services);
    auto* ours = new WatchingUnit(10, 0, true);
    auto* theirs = new WatchingUnit(11, 1, false);
    server->addSpaceUnit(ours, false);
    server->addSpaceUnit(theirs, false);
    // The message carries the seen unit first and the seeing one second. In the forward round 10
    // is seen by 11, and 11 reports that it sees nothing, yet the sighting counts: the sight test
    // is asked in the reverse round alone.
    for (bool reverse : {false, true}) {
        // Without this the 1 stored as "found" in the forward round would still be there and make
        // the reverse round's check of it meaningless.
        MissionManager::getSingleton()->mIntVars.clear();
        auto spotting = goal("found = UnitSpotted factionID:0 spottedFactionID:1");
        spotting->start();
        EXPECT_TRUE(services.source.hasReceiver(dynamic_cast<GoalUnitSpotted*>(spotting.get())));
        EXPECT_FALSE(spotting->check());
        // Forward: our unit seen by theirs. Reverse: theirs seen by ours, which must pass its sight test.
        GameMessage sighting(MSG_PAIR_NOTIFICATION, reverse ? 11 : 10, reverse ? 10 : 11);
        // The check is false before the broadcast and true after it, so the goal is fulfilled by
        // the message it heard and not by the two units being in one system.
        services.source.broadcast(sighting, 1);
        EXPECT_TRUE(spotting->check()) << (reverse ? "reverse" : "forward");
        EXPECT_EQ(1, MissionManager::getSingleton()->mIntVars["found"]);
        // stop() has to take the goal off the source again; a receiver left behind would point to
        // a goal deleted at the end of the round.
        spotting->stop();
        EXPECT_EQ(0u, services.source.getReceiverCount());
    }
    // The reverse pair counts only when the seeing unit sees.
    ours->sees = false;
    auto blind = goal("UnitSpotted factionID:0 spottedFactionID:1");
    blind->start();
    GameMessage reverse(MSG_PAIR_NOTIFICATION, 11, 10);
    services.source.broadcast(reverse, 1);
    EXPECT_FALSE(blind->check());
    // Deleted without stop(), so the destructor itself has to take the goal off the source.
    blind.reset();
    EXPECT_EQ(0u, services.source.getReceiverCount()) << "a deleted goal leaves no receiver";
    MissionServerServices::install(nullptr);
}

TEST_F(StateGoals, RepairWaitsForFullHitPoints)
{
    Spaceship* ship = addShip(5, LOCAL, 1);
    // 90 of 100 points leaves the goal open, and 100 of 100 fulfils it: the ship has to reach its
    // maximum.
    ship->hitpointsmax = 100;
    ship->hitpoints = 90;
    auto repair = goal("Repair");
    EXPECT_FALSE(repair->check());
    ship->hitpoints = 100;
    EXPECT_TRUE(repair->check());
    server->removeAndDestroySpaceUnit(5, false);
    EXPECT_TRUE(repair->check()) << "a faction without ships is repaired";
}

TEST_F(StateGoals, UnitsInSystemCountsTheKeptKinds)
{
    addShip(5, 1, 1);
    addShip(6, 1, 1);
    addShip(7, 1, 1, L"", false, SPACEUNIT_DEEPSPACESTRUCTURE);
    addShip(8, 1, 2);
    // System 1 holds ships 5 and 6 and the deep space structure 7, while ship 8 is in system 2.
    // The count is therefore 2, and it becomes 3 just when the label asks for deep space
    // structures too.
    EXPECT_TRUE(goal("UnitsInSystem factionID:1 starsystemAlias:Kelvar minUnitCount:2")->check());
    // Two ships meet the minimum of 2 but exceed the maximum of 1, so both bounds have to hold.
    EXPECT_FALSE(goal("UnitsInSystem factionID:1 starsystemID:1 minUnitCount:2 maxUnitCount:1")->check());
    EXPECT_FALSE(goal("UnitsInSystem factionID:1 starsystemID:1 minUnitCount:3")->check());
    EXPECT_TRUE(goal("UnitsInSystem factionID:1 starsystemID:1 minUnitCount:3 deepSpaceStructures:true")->check());
    // Ships without weapons have no battle strength.
    EXPECT_FALSE(goal("UnitsInSystem factionID:1 starsystemID:1 minUnitCount:2 unitStrength:1")->check());
}

TEST_F(StateGoals, DestroyAllEnemiesLooksAtShipsLanesAndStructures)
{
    // One goal object is checked again after each change, so its answer must follow the present
    // state and must not be remembered from an earlier check.
    auto clearing = goal("DestroyAllEnemiesInStarsystem factionIDs:2 starsystemAlias:Kelvar");
    EXPECT_TRUE(clearing->check());
    addShip(5, 1, 1);
    EXPECT_TRUE(clearing->check()) << "faction 1 is no enemy here";
    addShip(6, 2, 1, L"", true);
    EXPECT_FALSE(clearing->check()) << "an enemy on a lane of the system";
    // Each enemy is removed before the next is added, so that every kind, the ship on a lane, the
    // structure and the deep space structure, is shown to block the goal by itself.
    server->removeAndDestroySpaceUnit(6, false);
    addShip(7, 2, 1, L"", false, SPACEUNIT_STRUCTURE);
    EXPECT_FALSE(clearing->check());
    server->removeAndDestroySpaceUnit(7, false);
    addShip(8, 2, 1, L"", false, SPACEUNIT_DEEPSPACESTRUCTURE);
    EXPECT_FALSE(clearing->check());
    // The structure is still in system 1, so the same enemy must not block the goal for system 2.
    EXPECT_TRUE(goal("DestroyAllEnemiesInStarsystem factionIDs:2 starsystemID:2")->check());
}

TEST_F(StateGoals, DestroyAllEnemiesLogsAMissingAliasOnEveryCheck)
{
    auto clearing = goal("DestroyAllEnemiesInStarsystem factionIDs:2 starsystemAlias:Nowhere");
    // A system that cannot be found holds no enemies, so the goal counts as fulfilled and the log
    // line is the one sign of the wrong alias. Two checks write it twice.
    EXPECT_TRUE(clearing->check());
    EXPECT_TRUE(clearing->check());
    EXPECT_EQ(std::vector<std::string>(
                  2, "ERROR: GoalDestroyAllEnemiesInStarsystem missing starsystem for Alias 'Nowhere'"),
              logs.lines());
}

TEST_F(StateGoals, ColonyCountOverTheScopeOrTheGalaxy)
{
    addPlanet(20, LOCAL, 1);
    addPlanet(21, LOCAL, 2);
    addPlanet(22, LOCAL, 2);
    addPlanet(23, 1, 2);
    EXPECT_TRUE(goal("ColonyCount min:3")->check());
    // System 2 has two local colonies and one of faction 1. Counting the foreign one would give 3
    // and fulfil the goal, so the result also shows that it is left out.
    EXPECT_FALSE(goal("ColonyCount min:3 max:-1 starsystemIDs:2")->check());
    EXPECT_TRUE(goal("ColonyCount min:1 max:1 starsystemAliases:Kelvar")->check());
    // The three local colonies across the galaxy are above the maximum of 2; without a system
    // named, the count covers both systems.
    EXPECT_FALSE(goal("ColonyCount min:1 max:2")->check());
}

TEST_F(StateGoals, PlanetDefenceAndPopulationVisitTheLocalPlanets)
{
    Planet* home = addPlanet(20, LOCAL, 1, L"Home");
    addPlanet(21, 1, 1);
    home->getDynamics()->additionalPopulation = 500;
    auto population = goal("PlanetPopulation starsystemAlias:Kelvar minPopulation:400");
    // The goal is activated before its check here, while the goals further down are checked
    // without it.
    population->activate();
    EXPECT_TRUE(population->check());
    // Giving planetID twice names both planets. Planet 20 is the local one and falls short of
    // 100000, which is enough to keep the goal open.
    auto crowded = goal("PlanetPopulation planetID:20 planetID:21 minPopulation:100000");
    EXPECT_FALSE(crowded->check());
    // With just the foreign planet named, no planet is left to fall short, so even this minimum is
    // met.
    auto foreign = goal("PlanetPopulation planetID:21 minPopulation:100000");
    EXPECT_TRUE(foreign->check()) << "another faction's planet does not count";
    auto defence = goal("PlanetDefence planetAlias:Home minDefence:1");
    EXPECT_FALSE(defence->check()) << "no troops, no defence";
    // The same planet without troops passes with a minimum of 0, so a defence equal to the bound
    // is enough.
    EXPECT_TRUE(goal("PlanetDefence planetAlias:Home minDefence:0")->check());
}

TEST_F(StateGoals, RaiseMoralAndTaxesAreInclusiveAndOwnFactionOnly)
{
    Planet* low = addPlanet(20, LOCAL, 1);
    Planet* foreign = addPlanet(21, 1, 1);
    low->getDynamics()->moral = 0.4f;
    // The foreign planet stays at 0 throughout. If it counted, the goals below would fail even
    // with the local planet at 0.5, including the one that names planet 21 by its id.
    foreign->getDynamics()->moral = 0.0f;
    EXPECT_FALSE(goal("RaiseMoral minMoral:0.5 maxMoral:1.0")->check());
    // Exactly the lower bound: 0.4 failed and 0.5 passes.
    low->getDynamics()->moral = 0.5f;
    EXPECT_TRUE(goal("RaiseMoral minMoral:0.5 maxMoral:1.0")->check());
    EXPECT_TRUE(goal("RaiseMoral minMoral:0.5 maxMoral:1.0 planetIDs:20,21")->check());
    low->getDynamics()->taxrateShift = 0.0f;
    EXPECT_TRUE(goal("RaiseTaxes")->check()) << "the default bounds pass only 0";
    low->getDynamics()->taxrateShift = 0.1f;
    EXPECT_FALSE(goal("RaiseTaxes")->check());
}

TEST_F(StateGoals, TechnologyAsksTheLocalFactionAndValidatesTheName)
{
    auto technology = std::make_unique<Technology>("laser_1", 1);
    // Registers the technology under its name, which is what validation looks up. The unique_ptr
    // above keeps owning it, so the entry must be released before this test ends and the object is
    // deleted.
    ResourceMananger::getSingleton()->addResource<Technology>("Technologies", "laser_1", technology.get());
    auto known = goal("Technology technologyID:laser_1");
    EXPECT_FALSE(known->check());
    // The technology is given to the faction in the client's copy alone, and the check turns true,
    // so that copy is the one it reads.
    client->getFaction(LOCAL)->addTechnology(technology.get());
    EXPECT_TRUE(known->check());
    EXPECT_TRUE(known->validate(server.get()));
    logs.clear();
    // No technology of this name was registered, so validation fails with one line, whatever the
    // faction knows.
    EXPECT_FALSE(goal("Technology technologyID:warp_9")->validate(server.get()));
    EXPECT_EQ(std::vector<std::string>{"ERROR: GoalTechnology has unknown TechID: warp_9"}, logs.lines());
    ResourceMananger::getSingleton()->releaseCategory("Technologies", false);
}

} // namespace
