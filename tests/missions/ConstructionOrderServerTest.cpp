// A mission's orbital structure order on the real server: the goal hands it to the services the server
// installs, the server's construction manager checks it as the goal's faction's own (not the local client's
// faction, whose id the order carries) and places it on that faction's planet, and the answer completes the
// goal; the same order for a planet the faction does not own is refused and changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Starsystem.h"
#include "missions/GoalFactory.h"
#include "missions/MissionHost.h"
#include "missions/MissionManager.h"
#include "missions/MissionServerServices.h"
#include "missions/Goal.h"
#include "network/Server.h"
#include "production/ProductionWorld.h"

namespace {

// A host whose local client is client 10, a player of faction 0.
class ClientHost : public MissionHost {
public:
    explicit ClientHost(GameData* server) : server(server) {}
    GameData* getServerGameData() const override { return server; }
    GameData* getClientGameData() const override { return server; }
    Faction* getLocalFaction() const override { return server->getFaction(0); }
    int getClientId() const override { return 10; }

private:
    GameData* server;
};

// The server with its services on the production world's match, which stays the world's.
class HostingServer : public Server {
public:
    explicit HostingServer(GameData* match) : Server(false, true)
    {
        mGameData = match;
        initServices();
    }
    ~HostingServer() override
    {
        Spaceship::setImmunityGameData(nullptr);
        mGameData = nullptr;
    }
};

class ConstructionOrderServer : public ::testing::Test {
protected:
    ConstructionOrderServer()
    {
        // The planets in star system 500, faction 1 at home there.
        auto* galaxy = new GalaxyData(&world.gameData);
        world.gameData.setGalaxy(galaxy);
        auto* system = new Starsystem(&world.gameData, ProductionWorld::SYSTEM, L"S");
        galaxy->addStarsystem(system);
        system->planets = {world.home, world.free, world.enemy};
        world.faction(1).homeSystemID = ProductionWorld::SYSTEM;
        MissionHost::set(&host);
        server = std::make_unique<HostingServer>(&world.gameData);
    }
    ~ConstructionOrderServer() override
    {
        server.reset();
        MissionHost::set(nullptr);
        MissionManager::getSingleton()->mIntVars.clear();
    }

    static bool ordered(const ResultRecorder::Answer& answer)
    {
        return answer.channel == 0 && answer.command.mResultCode == PlanetConstructionManager::RESULT_STRUCTURE_ORDERED;
    }

    ProductionWorld world;
    ClientHost host{&world.gameData};
    std::unique_ptr<HostingServer> server;
};

TEST_F(ConstructionOrderServer, TheGoalsOrderIsPlacedAsItsFactionsOwnAndCompletesTheGoal)
{
    ASSERT_NE(nullptr, MissionServerServices::get()) << "the server installs its mission services";
    const float ore = world.ore(1);
    const float otherOre = world.ore(0);
    std::unique_ptr<Goal> goal(
        createGoalFromLabel("dock=BuildOrbitalStructure factionID:1 componentID:T/Shipyard layoutID:Yard"));
    ASSERT_NE(nullptr, goal);
    goal->start();

    // Faction 1's first planet, its first orbit slot, paid by faction 1; the answer names faction 1.
    ASSERT_NE(nullptr, world.enemy->getSlot(4)->getOrder()) << "the structure is ordered on faction 1's planet";
    EXPECT_EQ(1u, world.enemy->getConstructionQueue().size());
    EXPECT_EQ(nullptr, world.home->getSlot(4)->getOrder());
    ASSERT_NE(nullptr, world.recorder.last());
    EXPECT_TRUE(ordered(*world.recorder.last()));
    EXPECT_EQ(1, world.recorder.last()->command.firstId);
    EXPECT_EQ(world.enemy->id, world.recorder.last()->command.mPlanetId);
    EXPECT_EQ(ore - 40.0f, world.ore(1)) << "faction 1 pays the shipyard's ore";
    EXPECT_EQ(otherOre, world.ore(0));
    EXPECT_TRUE(goal->check()) << "the answer reached the goal";
    EXPECT_EQ(world.recorder.last()->command.mUnitId, MissionManager::getSingleton()->mIntVars["dock"]);
    goal->stop();
}

TEST_F(ConstructionOrderServer, AnOrderForAPlanetOfAnotherFactionIsRefused)
{
    MissionServerServices* services = MissionServerServices::get();
    ASSERT_NE(nullptr, services);
    struct Case {
        const char* what;
        Planet* planet;
        int32_t faction;
    };
    // Faction 1 on faction 0's home planet and on the free planet; faction 0 (the client's own) on faction 1's.
    const Case cases[] = {{"another faction's planet", world.home, 1},
                          {"a planet of no faction", world.free, 1},
                          {"the client's faction on faction 1's planet", world.enemy, 0}};
    for (const Case& c : cases) {
        const float ore0 = world.ore(0), ore1 = world.ore(1);
        NetworkCommand order = ProductionWorld::command(10, PlanetConstructionManager::KIND_STRUCTURE, c.planet, 4,
                                                        "T/Shipyard", ProductionWorld::YARD_LAYOUT);
        order.channel = 1;
        world.recorder.answers.clear();
        EXPECT_TRUE(services->orderConstruction(order, c.faction)) << c.what;
        ASSERT_EQ(1u, world.recorder.answers.size()) << c.what;
        EXPECT_EQ(-1, world.recorder.answers[0].channel) << c.what << ": refused";
        EXPECT_EQ(c.faction, world.recorder.answers[0].command.firstId) << c.what;
        EXPECT_EQ(nullptr, c.planet->getSlot(4)->getOrder()) << c.what;
        EXPECT_EQ(0u, c.planet->getConstructionQueue().size()) << c.what;
        EXPECT_EQ(ore0, world.ore(0)) << c.what;
        EXPECT_EQ(ore1, world.ore(1)) << c.what;
    }
    EXPECT_TRUE(ProductionWorld::logHas("that is not the faction's"));
}

} // namespace
