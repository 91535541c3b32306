// One process, loopback: a real server with its network front end and the local client connected to it
// over 127.0.0.1. The test plays the lobby's ready button and the main bar's round button; the client
// follows the server's phases, answers each once, and ends up with the server's units of its faction. A
// construction order as the planet screen sends it reaches the server's construction manager and comes back
// into the client's planet, and so does its abort.
#include "ClientTestSupport.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <thread>

#include "core/PhaseMessage.h"
#include "core/ResourceMananger.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/FreeUdpPort.h"

namespace {

// The real server with access to its network front end; its new game is built from the lobby's settings.
class LoopbackServer : public Server {
public:
    using Server::Server;
    RakNetServer* frontEnd() const { return dynamic_cast<RakNetServer*>(mNetwork); }
};

// The phases the client is told, in order.
struct PhaseRecorder : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (dynamic_cast<PhaseMessage*>(&message))
            phases.push_back(message.channel);
        return false;
    }
    std::vector<int> phases;
};

std::map<int32_t, Ogre::Vector3> unitsOf(const GameData* data, int32_t faction)
{
    std::map<int32_t, Ogre::Vector3> units;
    if (data)
        for (const auto& entry : data->getSpaceUnits())
            if (entry.second && entry.second->factionID == faction)
                units[entry.first] = entry.second->position;
    return units;
}

class ClientLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }
    void TearDown() override
    {
        if (HasFailure()) {
            // Where the loopback stopped: the end of the network log.
            const std::vector<std::string> lines = logFileLines("logNetwork.txt");
            for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
                std::cout << "  log: " << lines[i] << "\n";
        }
        client.reset();
        server.reset();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }
    // Runs server and client frames until the condition holds; a bounded wait for the loopback packets.
    // The budget is generous: it returns as soon as the condition holds, and a loaded two-core machine took
    // over three seconds from the lobby to the first round.
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            server->update(Server::TICK_SECONDS);
            client->update(Server::TICK_SECONDS);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Host, join and play the lobby: the client is in the first round. The recorder hears every phase.
    void startMatch(PhaseRecorder* recorder = nullptr)
    {
        server = std::make_unique<LoopbackServer>(true, true);
        GameCreationParameters* parameters = server->getGameCreationParameters();
        parameters->clearFactionDefinitions();
        auto slot =
            parameters->addFactionDefinition(0, 0, L"slot", 0, 0, 0, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        slot->slotStatus = 1;  // open
        slot->playerType = 0;  // human
        profile.serverPort = freeUdpPort();
        server->setPlayerProfile(&profile);
        ASSERT_EQ(server->start(nullptr), 0);
        ASSERT_NE(server->frontEnd(), nullptr);
        client = std::make_unique<Client>(L"Ada");
        if (recorder)
            client->getRemoteServer()->phaseSource.addReceiver(recorder, false);
        ASSERT_TRUE(client->connect("127.0.0.1", server->frontEnd()->getBoundPort(), ""));
        ASSERT_TRUE(pumpUntil([&] { return client->mPhase == PHASE_PREGAME_LOBBY; })) << "joined, in the lobby";
        pressReadyButton();  // the lobby
        ASSERT_TRUE(pumpUntil([&] { return client->mPhase == PHASE_STRATEGY_MAIN; }))
            << "stopped in " << gamePhaseName(client->mPhase);
    }
    // The planet screen's construction order on its channel, as its event source hands it to the client.
    void sendFromScreen(NetworkCommand& command, int channel)
    {
        command.secondId = 0;
        MessageDispatcher screen;
        screen.addReceiver(&client->getConstructionReceiver(), false);
        screen.broadcast(command, channel);
    }
    // A game-flow message on channel 0: the lobby's ready button, the main bar's round button.
    void pressReadyButton()
    {
        GameMessage button(0);
        MessageDispatcher screen;
        screen.addReceiver(&client->getGameFlowReceiver(), false);
        screen.broadcast(button, 0);
    }

    TempHome home;
    PlayerProfile profile;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<Client> client;
};

TEST_F(ClientLoopback, TheClientFollowsTheServersPhasesAndHoldsItsUnits)
{
    PhaseRecorder recorder;
    startMatch(&recorder);
    if (HasFatalFailure())
        return;
    pressReadyButton();  // the round button: one whole round until the next strategy_main
    const std::vector<int> expected = {
        PHASE_PREGAME_LOBBY, PHASE_PREGAME_TECHCHOOSER, PHASE_INIT_SERVER, PHASE_INIT_GAMEDATA,
        PHASE_INIT_FINISH,   PHASE_STRATEGY_PRE_REFRESH, PHASE_STRATEGY_MAIN, PHASE_STRATEGY_POST,
        PHASE_UPDATE,        PHASE_BATTLE_PRE,           PHASE_BATTLE_MAIN,   PHASE_BATTLE_POST,
        PHASE_STRATEGY_PRE_UPDATE, PHASE_STRATEGY_PRE_REFRESH, PHASE_STRATEGY_MAIN};
    EXPECT_TRUE(pumpUntil([&] { return recorder.phases.size() >= expected.size(); }))
        << "stopped in " << gamePhaseName(client->mPhase);
    pumpUntil([] { return false; }, 150);  // nothing more comes: the round button is not pressed again
    EXPECT_EQ(recorder.phases, expected);
    // Exactly one ready per phase but the last (it waits for the round button).
    const std::string ready = "SERVER: client ready: " + std::to_string(client->mClientId);
    EXPECT_EQ(TempHome::countNetworkLines(ready), static_cast<int>(expected.size()) - 1);

    ASSERT_NE(client->getGameData(), nullptr);
    const auto own = unitsOf(client->getGameData(), client->mFactionId);
    EXPECT_FALSE(own.empty()) << "the new game gives the faction its start";
    EXPECT_EQ(own, unitsOf(server->getGameData(), client->mFactionId));
}

TEST_F(ClientLoopback, AConstructionOrderAndItsAbortComeBackIntoTheClientsPlanet)
{
    // The registry's definition outlives both sides' orders: the match goes first, however the test ends.
    struct Registered {
        ~Registered()
        {
            client.reset();
            server.reset();
            ResourceMananger::getSingleton()->releaseCategory("PlanetComponents", true);
        }
        std::unique_ptr<Client>& client;
        std::unique_ptr<LoopbackServer>& server;
    };
    auto* factory = new PlanetComponentDefinition("Test/LoopbackFactory");
    factory->category = COMPONENT_CLASS_INDUSTRIAL;
    factory->setCost(6, 40.0f);
    ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", factory->id, factory);
    Registered registered{client, server};
    startMatch();
    if (HasFatalFailure())
        return;
    // The faction's planet; the match built without the shipped data has no slots on it, so the server's
    // copy gets one (the client's takes it from the answer, which carries the planet's state).
    Planet* onServer = nullptr;
    for (const auto& entry : server->getGameData()->getSpaceUnits()) {
        auto* planet = dynamic_cast<Planet*>(entry.second);
        if (planet && planet->factionID == client->mFactionId && !onServer)
            onServer = planet;
    }
    ASSERT_NE(onServer, nullptr) << "the faction's home planet";
    onServer->addSurfaceSlot();
    const int32_t slotId = onServer->getSlots().rbegin()->first;
    auto* onClient = dynamic_cast<Planet*>(client->getGameData()->getSpaceUnit(onServer->id));
    ASSERT_NE(onClient, nullptr);

    NetworkCommand order(-1, onServer->id, 0, slotId);
    order.mDefinitionName = factory->id;
    sendFromScreen(order, 1);
    ASSERT_TRUE(pumpUntil([&] { return onClient->getConstructionQueue().size() == 1; })) << "the server's answer";
    ASSERT_EQ(onServer->getConstructionQueue().size(), 1u);
    const int32_t entry = onServer->getConstructionQueue().getElements()[0]->constructionID;
    EXPECT_EQ(onClient->getConstructionQueue().getElements()[0]->constructionID, entry);
    const PlanetBuildingEvent* clientSlot = onClient->getSlot(slotId);
    ASSERT_NE(clientSlot, nullptr);
    EXPECT_EQ(clientSlot->constructionQueueId, entry);
    EXPECT_EQ(clientSlot->constructionQueueId, onServer->getSlot(slotId)->constructionQueueId);
    EXPECT_FALSE(clientSlot->buildingFinished);
    const auto* ordered = dynamic_cast<const PlanetComponentOrder*>(clientSlot->getOrder());
    ASSERT_NE(ordered, nullptr);
    EXPECT_EQ(ordered->component, factory);

    NetworkCommand abort(onServer->id, slotId, 0);
    abort.mConstructionId = entry;
    sendFromScreen(abort, 4);
    ASSERT_TRUE(pumpUntil([&] { return onClient->getConstructionQueue().size() == 0; })) << "the abort's answer";
    EXPECT_EQ(onServer->getConstructionQueue().size(), 0u);
    EXPECT_EQ(onClient->getSlot(slotId)->getOrder(), nullptr);
    EXPECT_EQ(onServer->getSlot(slotId)->getOrder(), nullptr);
    EXPECT_EQ(onClient->getSlot(slotId)->constructionQueueId, -1);
}

} // namespace
