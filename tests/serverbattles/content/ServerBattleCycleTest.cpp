// One whole battle cycle of a server on the shipped ship data: the movement finds the two fleets at war in
// one star system, the two participants go through the handshake, the battle is fought out by the physics
// world tick by tick, and the phase machine moves on to battle_post once the battle is over.
#include "scene/SceneShipTestSupport.h"
#include "FleetPlacement.h"
#include "ShippedShipData.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/PhaseMessage.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "core/xml/TempProfile.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionManager.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "network/MatchFounder.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "server/ServerTestSupport.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/FactionStatistics.h"
#include "statistics/StatisticsManager.h"

namespace {

const bool environmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment());
    return true;
}();

constexpr int32_t SYSTEM = 1;

// A server that can be put straight into the update phase.
class CycleServer : public Server {
public:
    using Server::Server;
    void forcePhase(int phase) { mPhase = phase; }
};

// A participant that answers every battle step at once: ready to rumble for a new battle, ready after the
// initialisation, a resume for the paused start, and on the end it takes the battle away. It holds its
// phase answer in battle_main until its battle is over.
class FightingPlayer : public SessionPlayer {
public:
    FightingPlayer() : SessionPlayer(L"fighter", 0) {}

    bool phaseHook(PhaseMessage& message) override
    {
        phases.push_back(message.channel);
        if (message.channel != PHASE_BATTLE_MAIN || battles.empty() || ended)
            sayReady();
        return false;
    }
    void sayReady()
    {
        PlayerReadyMessage ready(mClientId);
        gameFlowSource.broadcast(ready, 0);
    }
    bool BattleListenerNewBattle(ValueMessage& message) override
    {
        battles.insert(message.value2);
        request(2, message.value2);
        return false;
    }
    bool BattleListenerInitBattle(ValueMessage& message) override
    {
        ++initialised;
        request(3, message.value2);
        return false;
    }
    bool BattleListenerStartBattle(ValueMessage&) override
    {
        ++started;
        return false;
    }
    bool BattleListenerPauseBattle(ValueMessage& message) override
    {
        request(8, message.value2);
        return false;
    }
    bool BattleListenerEndBattle(ValueMessage& message) override
    {
        if (message.firstId != -1 || ended)
            return false;
        ended = true;
        request(6, message.value2);
        sayReady();
        return false;
    }

    // Done with the battle (channel 3), as a player who sees no enemy left reports it.
    void declareDone(int battleId) { request(3, battleId); }
    // Takes the battle away (channel 6) while it still runs.
    void takeAway(int battleId) { request(6, battleId); }

    std::vector<int> phases;
    std::set<int> battles;
    int initialised = 0;
    int started = 0;
    bool ended = false;

private:
    void request(int channel, int battleId)
    {
        ValueMessage event(MSG_BATTLE_VALUE, mClientId, 2, mFactionId, battleId);
        battleSource.sendToKey(event, channel, -1);
    }
};

class ServerBattleCycleTest : public ShippedShipDataTest {
protected:
    void SetUp() override
    {
        ShippedShipDataTest::SetUp();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        seedRandom(5);
    }
    void TearDown() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        ShippedShipDataTest::TearDown();
    }

    static void addFaction(GameData& match, int32_t id, int race)
    {
        FactionDefinition definition(id, id, L"Faction", race, 0, 1, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        ASSERT_TRUE(match.addFaction(new Faction(definition, &match)));
    }

    // The server's match: the initial ships of two factions at war, facing each other in one star system.
    static GameData* twoFleetsAtWar()
    {
        auto* match = new GameData("Server");
        match->setGalaxy(new GalaxyData());
        match->getGalaxy()->addStarsystem(new Starsystem(match, SYSTEM, L"battlefield"));
        addFaction(*match, 0, 0);
        addFaction(*match, 1, 1);
        MatchFounder(*match).loadInitialSpaceships();
        match->setDiplomacyStatus(0, 1, DIPLOMACY_WAR);
        deploy(*match, 0, -200.0f);
        deploy(*match, 1, 200.0f);
        return match;
    }
    // The front end given (the server's from here on, when not null), both participants attached, the server in
    // the update phase with their ready answers.
    static void enterUpdate(CycleServer& server, ServerNetwork* network, FightingPlayer& humans,
                            FightingPlayer& xor_)
    {
        if (network)
            server.setNetwork(network);
        attachPlayer(server, humans, 0, 0);
        attachPlayer(server, xor_, 1, 1);
        server.forcePhase(PHASE_UPDATE);
        humans.sayReady();
        xor_.sayReady();
    }

    static void deploy(GameData& match, int32_t faction, float x) { FleetPlacement::deploy(match, faction, SYSTEM, x); }
    static int shipsOf(const GameData& match, int32_t faction)
    {
        return FleetPlacement::shipsOf(match, faction, SYSTEM);
    }

    TempProfile profile{true};
};

// The battle reports (200) the server sends, as (client, star system, faction, copy of the record).
class ReportingNetwork : public RecordingNetwork {
public:
    struct Report {
        int32_t clientId;
        int32_t starsystemId;
        int32_t factionId;
        FactionStatistics record;
    };
    void sendStatisticsReport(int32_t clientId, int32_t firstKey, int32_t secondKey,
                              const FactionStatistics& record) override
    {
        reports.push_back({clientId, firstKey, secondKey, record});
    }
    std::vector<Report> reports;
};

int32_t totalOf(const FactionStatistics::CountMap& counts)
{
    int32_t total = 0;
    for (const auto& entry : counts)
        total += entry.second;
    return total;
}

float strengthOf(const GameData& match, int32_t faction)
{
    GameData::UnitMap ships;
    match.getFactionShipsInStarsystem(ships, faction, SYSTEM);
    float sum = 0.0f;
    for (const auto& entry : ships)
        sum += static_cast<const Spaceship*>(entry.second)->getLayout()->getBattleStrength();
    return sum;
}

std::vector<int> withoutRepeats(const std::vector<int>& values)
{
    std::vector<int> kept;
    for (int value : values)
        if (kept.empty() || kept.back() != value)
            kept.push_back(value);
    return kept;
}

} // namespace

TEST_F(ServerBattleCycleTest, TwoFleetsAtWarFightOutTheirBattleThroughTheBattlePhases)
{
    GameData* match = twoFleetsAtWar();
    ASSERT_GE(shipsOf(*match, 0), 2);
    ASSERT_GE(shipsOf(*match, 1), 2);

    CycleServer server(match, true);
    FightingPlayer humans;
    FightingPlayer xor_;
    enterUpdate(server, nullptr, humans, xor_);

    std::vector<int> phases{server.getPhase()};
    size_t mostBattles = 0;
    constexpr int LIMIT = 4000;
    for (int tick = 0; tick < LIMIT && server.getPhase() != PHASE_BATTLE_POST; ++tick) {
        server.update(0.1f);
        phases.push_back(server.getPhase());
        mostBattles = std::max(mostBattles, server.getBattles().size());
    }

    const auto fought = std::count(phases.begin(), phases.end(), PHASE_BATTLE_MAIN);
    EXPECT_GT(fought, 10) << "the fight takes many ticks of battle_main";
    EXPECT_EQ(withoutRepeats(phases),
              (std::vector<int>{PHASE_UPDATE, PHASE_BATTLE_PRE, PHASE_BATTLE_MAIN, PHASE_BATTLE_POST}));
    EXPECT_EQ(mostBattles, 1u);
    EXPECT_EQ(humans.battles, xor_.battles);
    EXPECT_EQ(humans.battles.size(), 1u);
    EXPECT_EQ(humans.initialised, 1);
    EXPECT_EQ(humans.started, 1);
    EXPECT_TRUE(humans.ended && xor_.ended) << "the physics world ended the battle";
    EXPECT_TRUE(shipsOf(*match, 0) == 0 || shipsOf(*match, 1) == 0)
        << shipsOf(*match, 0) << " against " << shipsOf(*match, 1) << " after " << fought << " ticks";
    EXPECT_GT(shipsOf(*match, 0) + shipsOf(*match, 1), 0);
    EXPECT_TRUE(server.getBattles().empty());
}

// The battle's end evaluates its log: each participant's client receives one report per faction of the battle,
// whose losses are exactly the ships that faction lost and whose start strength is that of its fleet.
TEST_F(ServerBattleCycleTest, TheBattleReportsCountTheShipsDestroyedAndTheStartStrength)
{
    GameData* match = twoFleetsAtWar();
    for (int32_t faction : {0, 1})
        StatisticsManager::getSingleton()->createFactionStatistics(faction, L"Faction", faction);
    const int shipsBefore[] = {shipsOf(*match, 0), shipsOf(*match, 1)};
    const float strengthBefore[] = {strengthOf(*match, 0), strengthOf(*match, 1)};
    ASSERT_GT(strengthBefore[0], 0.0f);

    CycleServer server(match, true);
    auto* network = new ReportingNetwork();
    FightingPlayer humans;
    FightingPlayer xor_;
    enterUpdate(server, network, humans, xor_);
    for (int tick = 0; tick < 4000 && server.getPhase() != PHASE_BATTLE_POST; ++tick)
        server.update(0.1f);
    ASSERT_TRUE(humans.ended && xor_.ended);

    const int lost[] = {shipsBefore[0] - shipsOf(*match, 0), shipsBefore[1] - shipsOf(*match, 1)};
    ASSERT_GT(lost[0] + lost[1], 0) << "nobody lost a ship";
    for (int32_t client : {0, 1}) {
        SCOPED_TRACE(client);
        std::map<int32_t, const FactionStatistics*> received;
        for (const ReportingNetwork::Report& report : network->reports)
            if (report.clientId == client && report.starsystemId == SYSTEM)
                received[report.factionId] = &report.record;
        ASSERT_EQ(2u, received.size()) << "one report per faction of the battle";
        int32_t kills = 0;
        for (int32_t faction : {0, 1}) {
            const FactionStatistics& record = *received.at(faction);
            EXPECT_EQ(lost[faction], totalOf(record.shipLosses)) << faction;
            EXPECT_FLOAT_EQ(strengthBefore[faction], record.lastBattleStrengthStart) << faction;
            EXPECT_EQ(2, record.maxFactionsPerBattle);
            kills += totalOf(record.shipKills);
        }
        EXPECT_GT(kills, 0);
        EXPECT_LE(kills, lost[0] + lost[1]) << "a kill is always some faction's loss";
    }
}

// A battle that ends or goes right after a step in which a ship was destroyed, before the step that would take
// the hulk out: the players report it done, a player takes it away, or both say ready so that the battle phase
// closes on the running battle. Each way the hulk leaves the match, the clients told (140), and nothing
// destroyed stays behind.
TEST_F(ServerBattleCycleTest, AShipDestroyedInTheLastStepLeavesTheMatchHoweverTheBattleGoes)
{
    enum class Way { BothDone, TakenAway, PhaseCloses };
    for (Way way : {Way::BothDone, Way::TakenAway, Way::PhaseCloses}) {
        SCOPED_TRACE(static_cast<int>(way));
        GameData* match = twoFleetsAtWar();
        CycleServer server(match, true);
        auto* network = new RecordingNetwork();
        FightingPlayer humans;
        FightingPlayer xor_;
        enterUpdate(server, network, humans, xor_);

        auto destroyedShip = [&] {
            for (const auto& entry : match->getSpaceUnits())
                if (entry.second->unitType == SPACEUNIT_SPACESHIP && entry.second->destroyed)
                    return entry.first;
            return -1;
        };
        int32_t hulk = -1;
        for (int tick = 0; tick < 4000 && hulk == -1 && server.getPhase() != PHASE_BATTLE_POST; ++tick) {
            server.update(0.1f);
            hulk = destroyedShip();
        }
        ASSERT_NE(hulk, -1) << "no ship was destroyed";
        ASSERT_EQ(server.getBattles().size(), 1u);
        const int battleId = server.getBattles().begin()->first;
        ASSERT_EQ(server.getBattles().begin()->second->state, BattleRecord::STATE_RUNNING);
        network->takeSends();
        switch (way) {
        case Way::BothDone:
            humans.declareDone(battleId);
            xor_.declareDone(battleId);
            break;
        case Way::TakenAway: humans.takeAway(battleId); break;
        case Way::PhaseCloses:
            humans.sayReady();
            xor_.sayReady();
            break;
        }
        for (int tick = 0; tick < 100 && server.getPhase() != PHASE_BATTLE_POST && !server.getBattles().empty();
             ++tick)
            server.update(0.1f);
        ASSERT_TRUE(server.getBattles().empty() || server.getBattles().begin()->second->state != BattleRecord::STATE_RUNNING)
            << "the battle still runs";

        EXPECT_EQ(match->getSpaceUnit(hulk), nullptr) << "ship " << hulk << " kept after the battle";
        EXPECT_EQ(destroyedShip(), -1);
        const std::vector<std::string> sends = network->takeSends();
        EXPECT_TRUE(std::find(sends.begin(), sends.end(), "140 u" + std::to_string(hulk) + " 1") != sends.end())
            << "the clients were not told";
    }
}
