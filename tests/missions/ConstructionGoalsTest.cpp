// The goals that follow what gets built, fed by the real construction manager's channels, the deep-space
// progress source and the planet screen's orders, and the orbital structure order a goal sends itself.
#include <gtest/gtest.h>

#include <memory>

#include <tinyxml.h>

#include "core/EventSource.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/PlanetTypes.h"
#include "missions/GoalFactory.h"
#include "missions/MissionServerServices.h"
#include "missions/goals/GoalBuild.h"
#include "missions/goals/GoalBuildOrbitalStructure.h"
#include "MissionMatchFixture.h"

namespace {

// Takes ownership of the goal the factory returns. ASSERT macros need a function returning void,
// so an unknown label is recorded as a failure and null is returned. In a label such as
// "ships=BuildSpaceships count:1", the part before the equals sign names the mission variable that
// receives the goal's result.
std::unique_ptr<Goal> goal(const std::string& label)
{
    std::unique_ptr<Goal> made(createGoalFromLabel(label));
    EXPECT_NE(nullptr, made) << label;
    return made;
}

// The server side the goals reach: a progress source and the orders handed over with their faction.
class RecordingServices : public MissionServerServices {
public:
    MessageDispatcher* getUnitVisibilitySource() override { return &visibility; }
    MessageDispatcher* getStructureProgressSource() override { return &progress; }
    bool orderConstruction(NetworkCommand& order, int32_t factionId) override
    {
        // Keeps a copy, so a test can examine the order after the goal's call has ended. Returning
        // true tells the goal that the order was accepted.
        orders.push_back({order, factionId});
        return true;
    }
    struct Order {
        NetworkCommand command;
        int32_t faction;
    };
    // Two separate sources, so a test that broadcasts progress reaches only receivers registered
    // for it.
    EventSource visibility;
    EventSource progress;
    std::vector<Order> orders;
};

// The GUI access that hands out a stand-in for the planet screen's construction sender.
class ScreenSenderGui : public RecordingGuiAccess {
public:
    // Registrations land on a source that the test broadcasts from itself, which takes the place
    // of a player's click.
    void addConstructionListener(MessageReceiver* listener) override { sender.addReceiver(listener, false); }
    void removeConstructionListener(MessageReceiver* listener) override { sender.removeReceiver(listener); }
    EventSource sender;
};

// Installs the recording services around each test, since the goals reach them through the static
// access and not through a parameter.
class ConstructionGoals : public MissionMatchTest {
protected:
    // The body runs when the services member already exists, and the destructor's body runs before
    // that member is destroyed, so the installed pointer never outlives its object.
    ConstructionGoals() { MissionServerServices::install(&services); }
    ~ConstructionGoals() override { MissionServerServices::install(nullptr); }

    // Plays the construction manager's report of a finished component. A layout of -1 marks a
    // plain component; a real layout id marks a ship layout, which the Build goal does not count.
    static void finished(const std::string& component, int32_t planet, int32_t faction, int32_t layout = -1)
    {
        NetworkCommand event(planet, 0, 1);
        event.firstId = faction;
        event.mDefinitionName = component;
        event.mLayoutId = layout;
        event.mResultCode = PlanetConstructionManager::RESULT_COMPONENT_FINISHED;
        PlanetConstructionManager::getSingleton()->broadcast(event, 2);
    }
    // Uses the same channel as finished(), so the result code is what tells the two kinds of
    // report apart. Here the command's id is that of the unit, not of a planet.
    static void shipDelivered(int32_t unit, int32_t faction)
    {
        NetworkCommand event(unit);
        event.firstId = faction;
        event.mResultCode = PlanetConstructionManager::RESULT_UNIT_DELIVERED;
        PlanetConstructionManager::getSingleton()->broadcast(event, 2);
    }

    RecordingServices services;
};

struct BuildCase {
    const char* label;
    std::vector<std::pair<std::string, int32_t>> finishedOn;  // component, planet
    // The goal's counter after all events of the case were sent.
    int32_t built;
};

TEST_F(ConstructionGoals, BuildCountsFinishedComponentsThroughItsFilters)
{
    // Filters decide which events count: with buildingID:Factory, the Mine between two Factories
    // is skipped and the result is 2. With buildOnAllSettledPlanets, one unit is a full round over
    // planets 5 and 6: two Mines on 5 and one on 6 make 1, while two on 5 alone make 0.
    const std::vector<BuildCase> cases = {
        {"Build buildingID:Factory count:2", {{"Factory", 5}}, 1},
        {"Build buildingID:Factory count:2", {{"Factory", 5}, {"Mine", 5}, {"Factory", 6}}, 2},
        {"Build buildingID:Factory", {{"Factory", 9}}, 0},  // planet 9 is faction 1's
        {"Build planetIDs:5 operation:NOT", {{"Factory", 5}, {"Factory", 6}}, 1},
        {"Build planetIDs:5", {{"Factory", 5}, {"Factory", 6}}, 1},
        {"Build planetAliases:A,B buildOnAllSettledPlanets:true", {{"Mine", 5}, {"Mine", 5}, {"Mine", 6}}, 1},
        {"Build planetAliases:A,B buildOnAllSettledPlanets:true", {{"Mine", 5}, {"Mine", 5}}, 0},
        {"Build starsystemIDs:2", {{"Mine", 5}, {"Mine", 7}}, 1},
        {"Build factionID:1", {{"Mine", 5}, {"Mine", 9}}, 1},
        {"Build", {{"Mine", 404}}, 0},  // an unknown planet drops the event
    };
    for (const BuildCase& c : cases) {
        // Every case adds planets with the same ids, so each needs a new server. The host holds a
        // plain pointer and must be set again, because the assignment releases the previous copy.
        server = makeCopy("Server");
        host.server = server.get();
        addPlanet(5, LOCAL, 1, L"A");
        addPlanet(6, LOCAL, 1, L"B");
        addPlanet(7, LOCAL, 2);
        addPlanet(9, 1, 1);
        auto build = goal(c.label);
        build->start();
        // All events are sent in the name of the local faction, even for planet 9. The goal goes
        // by the planet's owner: planet 9 counts under factionID:1 and is ignored without it.
        for (const auto& event : c.finishedOn)
            finished(event.first, event.second, LOCAL);
        EXPECT_EQ(c.built, dynamic_cast<GoalBuild*>(build.get())->built) << c.label;
        // Without this the goal would still be registered when the next case broadcasts.
        build->stop();
    }
}

TEST_F(ConstructionGoals, BuildIgnoresLayoutsAndEventsBeforeItRunsAndReadsNoNegativeCount)
{
    addPlanet(5, LOCAL, 1);
    auto build = goal("Build");
    // Sent before start(), when the goal is not yet registered with the manager.
    finished("Factory", 5, LOCAL);
    build->start();
    finished("Yard", 5, LOCAL, 12);
    EXPECT_FALSE(build->check()) << "ship layouts and events before the start do not count";
    finished("Factory", 5, LOCAL);
    EXPECT_TRUE(build->check());
    build->stop();
    finished("Factory", 5, LOCAL);
    EXPECT_EQ(1, dynamic_cast<GoalBuild*>(build.get())->built) << "a stopped goal hears nothing";

    TiXmlElement saved("goal");
    auto* count = new TiXmlElement("count");
    count->SetAttribute("value", -4);
    // The element takes ownership of the linked child and deletes it, which is why the child is
    // allocated with new while its parent lives on the stack.
    saved.LinkEndChild(count);
    auto loaded = goal("Build");
    // With false, exchange() reads from the element instead of writing to it. The stored -4 must
    // come out as 0, or the goal would need four extra buildings.
    loaded->exchange(&saved, false);
    EXPECT_EQ(0, dynamic_cast<GoalBuild*>(loaded.get())->built);
}

TEST_F(ConstructionGoals, BuildSpaceshipsCountsOnlyTheLocalFactionsDeliveredShips)
{
    addShip(30, LOCAL, 1);
    addShip(31, 1, 1);
    auto ships = goal("ships=BuildSpaceships count:1");
    // Runs beside the first goal and hears the same reports, so the delivery that completes one
    // shows that the other's hull group filter holds.
    auto frigates = goal("BuildSpaceships hullGroupID:Frigates");
    ships->start();
    frigates->start();
    shipDelivered(31, 1);
    shipDelivered(404, LOCAL);
    EXPECT_FALSE(ships->check()) << "another faction's ship and an unknown unit are ignored";
    shipDelivered(30, LOCAL);
    EXPECT_TRUE(ships->check());
    // The id of the delivered ship is stored under the label's name, where later parts of a
    // mission can read it.
    EXPECT_EQ(30, MissionManager::getSingleton()->mIntVars["ships"]);
    EXPECT_FALSE(frigates->check()) << "a ship of no hull group is not a frigate";
    ships->stop();
    frigates->stop();
}

TEST_F(ConstructionGoals, DeepSpaceProgressMustReachTheWantedShare)
{
    // The pointer stays in use after the unit is added, so setting its progress below changes the
    // very unit that the goal looks up by id.
    auto* structure = new DeepSpaceStructure(40, LOCAL, 1, Ogre::Vector3::ZERO, nullptr, 0.49f);
    server->addSpaceUnit(structure, false);
    auto state = goal("station=DeepSpaceStructureConstructionState progress:0.5");
    state->start();
    NetworkCommand event(40);
    event.firstId = LOCAL;
    // The command carries only the unit and the faction. The same one is sent twice, and the
    // result differs because the goal reads the share from the structure: 0.49 is too little,
    // exactly 0.5 is enough.
    services.progress.broadcast(event, 8);
    EXPECT_FALSE(state->check());
    structure->progress = 0.5f;
    services.progress.broadcast(event, 8);
    EXPECT_TRUE(state->check());
    EXPECT_EQ(40, MissionManager::getSingleton()->mIntVars["station"]);
    state->stop();
    EXPECT_FALSE(services.progress.hasReceiver(dynamic_cast<NetworkCommandListener*>(state.get())));
}

TEST_F(ConstructionGoals, CommissionBuildHearsTheScreensOrderWithoutConsumingIt)
{
    ScreenSenderGui screen;
    // Must come before start(), which is when the goal registers its listener through the GUI
    // access.
    MissionManager::setGuiAccess(&screen);
    RequestRecorder later;
    auto commission = goal("CommissionBuild buildingID:Factory");
    commission->start();
    // Added after the goal, so it stands behind it in the list of receivers.
    screen.sender.addReceiver(&later, false);
    NetworkCommand order(PlanetConstructionManager::KIND_STRUCTURE, 5, 5, 1);
    order.mDefinitionName = "Mine";
    screen.sender.broadcast(order, 1);
    EXPECT_FALSE(commission->check());
    order.mDefinitionName = "Factory";
    EXPECT_FALSE(screen.sender.broadcast(order, 1)) << "the order goes on to the other receivers";
    EXPECT_TRUE(commission->check());
    commission->stop();
    EXPECT_FALSE(screen.sender.hasReceiver(dynamic_cast<NetworkCommandListener*>(commission.get())));
    // The screen is a local object, so the fixture's own access has to be back in place before it
    // goes out of scope.
    MissionManager::setGuiAccess(&gui);
}

TEST_F(ConstructionGoals, OrbitalStructureIsOrderedAsTheFactionsAtItsFirstPlanet)
{
    auto none = goal("BuildOrbitalStructure componentID:Dock layoutID:Station");
    none->start();
    EXPECT_TRUE(services.orders.empty()) << "without a faction no order goes out";
    none->stop();

    server->getFaction(1)->homeSystemID = 2;
    // Planet 60 lies in the same system but belongs to faction 2. An order for planet 61 therefore
    // shows that the owner is taken into account.
    addPlanet(60, 2, 2);
    Planet* planet = addPlanet(61, 1, 2);
    auto* model = new PlanetModel();
    model->size = 1000;
    planet->setModel(model);
    planet->position = Ogre::Vector3(500, 0, 0);
    // The structure is ordered for a slot of type SLOT_ORBIT, so the planet needs one before the
    // goal starts.
    planet->addOrbitSlot();
    auto structure = goal("dock=BuildOrbitalStructure factionID:1 componentID:Dock layoutID:Station");
    structure->start();
    ASSERT_EQ(1u, services.orders.size());
    // A reference into the recorded orders, still used for the reply below. Another recorded order
    // could move the vector's content and leave it dangling.
    const NetworkCommand& sent = services.orders[0].command;
    EXPECT_EQ(1, services.orders[0].faction);
    EXPECT_EQ(61, sent.mPlanetId);
    EXPECT_EQ("Dock", sent.mDefinitionName);
    EXPECT_EQ(PlanetConstructionManager::KIND_STRUCTURE, sent.mConstructionType);
    EXPECT_EQ(SLOT_ORBIT, planet->getSlot(sent.mSlotId)->type);
    // Size 1000 and orbit radius 0 put the outer border (3) inside the inner one (17.33): the inner is taken.
    const Ogre::Vector3 at(sent.mPosition[0], sent.mPosition[1], sent.mPosition[2]);
    // Only the distance from the planet is checked, since the order may place the structure in any
    // direction around it.
    EXPECT_NEAR(10.0f + 4.0f + 3.3333333f, at.distance(planet->position), 1e-3f);
    EXPECT_NE(std::string::npos, logs.lines().back().find("inner orbit border beyond the outer one"));

    // The manager's answer to the order, for the same planet and slot. Its faction must match the
    // goal's, and its unit id, 70, becomes the value of "dock".
    NetworkCommand made(61, sent.mSlotId, 1);
    made.firstId = 2;
    made.mUnitId = 70;
    made.mResultCode = PlanetConstructionManager::RESULT_STRUCTURE_ORDERED;
    PlanetConstructionManager::getSingleton()->broadcast(made, 0);
    EXPECT_FALSE(structure->check()) << "another faction's structure";
    made.firstId = 1;
    PlanetConstructionManager::getSingleton()->broadcast(made, 0);
    EXPECT_TRUE(structure->check());
    EXPECT_EQ(70, MissionManager::getSingleton()->mIntVars["dock"]);
    structure->resume();
    EXPECT_EQ(1u, services.orders.size()) << "a resumed goal sends no second order";
}

TEST_F(ConstructionGoals, OrbitRadiusIsDrawnBetweenTheBordersWhenTheyDoNotCross)
{
    Planet* planet = addPlanet(61, 1, 2);
    auto* model = new PlanetModel();
    model->size = 1000;
    planet->setModel(model);
    if (!planet->getDynamics())
        GTEST_SKIP() << "a planet of this fixture has no dynamics to hold an orbit radius";
    // With size 1000, a radius of 200 moves the outer border to 108, well beyond the inner one at
    // 17.33, so the two leave a range to draw from.
    planet->getDynamics()->orbitRadius = 200;
    // The radius is random, so one draw would prove little; each of the twenty has to fall within
    // the borders.
    for (int draw = 0; draw < 20; ++draw) {
        const float radius = GoalBuildOrbitalStructure::orbitRadius(*planet);
        EXPECT_GE(radius, 17.3333f);
        EXPECT_LE(radius, 108.0f);
    }
}

} // namespace
