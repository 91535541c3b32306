// The shipped missions' first battle on the server's physics, on the shipped content, played as the window
// road plays it: past the opening, the whole fleet sent through the start system's gate in one order, the
// rounds ended until the battle, the battle started (its ready, the battle screen's resume) and the fleet's
// armed ships ordered at the first raider. The fleet enters the battle whole (the galaxy files' component
// conditions describe whole ships), the battle is fought to its end and the mission reaches one of its
// endings; "Kelvar Picket" is won. A line per ship tells how the fight went. Frames are counted and the clock
// stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"
#include "e2e/support/StarsystemViewHost.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/HighResTimer.h"
#include "core/MessageDispatcher.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/BattleRecord.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/UnitCommandListener.h"
#include "statistics/BattleHitRecord.h"
#include "statistics/BattleLogData.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 40000;
// Longer than any battle of these fleets runs.
constexpr float BATTLE_SECONDS = 600.0f;
const int32_t CHANNEL_READY_TO_RUMBLE = 2;
double gClock = 0.0;  // microseconds
double steppedClock() { return gClock; }

struct MissionCase {
    const char* campaign;
    const char* scenario;
    const char* firstStep;  // running once the opening and the briefing are over
    std::vector<std::string> fleet;
    std::vector<std::string> raiders;
    const char* victory;
    const char* defeat;
    bool mustWin;
};

class MissionBattleMatch : public E2eMatchTest, public ::testing::WithParamInterface<MissionCase> {
protected:
    void SetUp() override
    {
        E2eMatchTest::SetUp();
        gClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
    }
    void TearDown() override
    {
        E2eMatchTest::TearDown();
        HighResTimer::setTestClock(nullptr);
    }
    static bool isActive(const std::string& id)
    {
        if (Mission* mission = MissionManager::getSingleton()->getMission())
            for (FlowFragment* fragment : mission->active)
                if (fragment->id == id)
                    return true;
        return false;
    }
    GameData& server() const { return *host->getServerGameData(); }
    Spaceship* ship(int32_t id) const { return dynamic_cast<Spaceship*>(server().getSpaceUnit(id)); }
    std::vector<int32_t> idsOf(const std::vector<std::string>& aliases) const
    {
        std::vector<int32_t> ids;
        for (const std::string& alias : aliases)
            if (const SpaceUnit* unit = server().findSpaceUnitByAlias(utf8ToWide(alias)))
                ids.push_back(unit->id);
        return ids;
    }
    BattleRecord* battle(int32_t id) const
    {
        for (const auto& entry : host->getServer()->getBattles())
            if (entry.second && entry.second->id == id)
                return entry.second;
        return nullptr;
    }
    // As the views send an order: through the client's server proxy.
    void send(MoveUnitsMessage& move)
    {
        MessageDispatcher view;
        view.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(move, view);
    }
};

TEST_P(MissionBattleMatch, TheFleetSentThroughTheGateFightsItsBattleToAnEnd)
{
    const MissionCase& c = GetParam();
    host = std::make_unique<StarsystemViewHost>(environment);
    ASSERT_TRUE(host->hostScenario(c.campaign, c.scenario, "harness-secret")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
    for (int frames = 0; frames < 600 && !isActive(c.firstStep); ++frames) {
        gClock += 100'000.0;
        host->frame();
    }
    ASSERT_TRUE(isActive(c.firstStep));

    const std::vector<int32_t> fleet = idsOf(c.fleet);
    const std::vector<int32_t> raiders = idsOf(c.raiders);
    ASSERT_EQ(fleet.size(), c.fleet.size());
    ASSERT_EQ(raiders.size(), c.raiders.size());
    const SpaceUnit* gate = nullptr;
    for (const auto& entry : server().getSpaceUnits())
        if (entry.second && entry.second->unitType == SPACEUNIT_STARGATE &&
            entry.second->locationID == server().getSpaceUnit(fleet.front())->locationID)
            gate = entry.second;
    ASSERT_NE(gate, nullptr);
    MoveUnitsMessage jump = MoveUnitsMessage::createToPosition(host->getClient()->getClientId(), false, -1,
                                                               UNITCOMMAND_JUMP, gate->position, gate->id, -1, false);
    jump.unitIds = fleet;
    send(jump);

    int pressedInRound = -1;
    ASSERT_TRUE(host->runUntil(
        [&] {
            Client* client = host->getClient();
            if (client->mPhase == PHASE_BATTLE_MAIN && !client->mPendingBattles.empty())
                return true;
            if (client->mPhase == PHASE_STRATEGY_MAIN && server().round != pressedInRound && server().round < 20) {
                pressedInRound = server().round;
                host->pressReadyButton();
            }
            return false;
        },
        ROUND_BUDGET))
        << host->describePhases();
    Client& client = *host->getClient();
    const int32_t battleId = client.mPendingBattles.front();
    ValueMessage ready(MSG_BATTLE_VALUE, client.getClientId(), 0, client.getFactionId(), battleId);
    MessageDispatcher screen;
    screen.addReceiver(&client.getBattleReceiver(), false);
    screen.broadcast(ready, CHANNEL_READY_TO_RUMBLE);
    BattleRecord* record = nullptr;
    bool resumed = false;
    ASSERT_TRUE(host->runUntil(
        [&] {
            record = battle(battleId);
            // The battle screen's one resume of a battle that starts paused.
            if (record && record->state == BattleRecord::STATE_PAUSED && !resumed) {
                client.resumeBattle(-1);
                resumed = true;
            }
            return record && record->state == BattleRecord::STATE_RUNNING;
        },
        PHASE_BUDGET));

    // The fleet comes into the battle whole: hull, components, shields.
    for (int32_t id : fleet) {
        const Spaceship* own = ship(id);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->hitpoints, own->hitpointsmax) << id;
        for (const auto& entry : own->getInstances())
            EXPECT_EQ(entry.second->hitpoints, entry.second->maxHitpoints) << id << " component " << entry.first;
        if (const ShipShield* shield = own->getShield())
            EXPECT_EQ(shield->energy, static_cast<float>(shield->capacity)) << id;
    }
    MoveUnitsMessage attack(false, client.getClientId(), -1, UNITCOMMAND_ATTACK, raiders.front());
    attack.targetPosition = server().getSpaceUnit(raiders.front())->position;
    attack.unitIds = fleet;
    send(attack);

    std::map<int32_t, int> hitsBy;
    size_t counted = 0;
    float ended = -1.0f;
    host->runUntil(
        [&] {
            record = battle(battleId);
            if (!record || record->state == BattleRecord::STATE_ENDED || record->elapsed > BATTLE_SECONDS)
                return true;
            if (record->log)
                for (; counted < record->log->hits.size(); ++counted)
                    ++hitsBy[record->log->hits[counted].hitByUnitId];
            ended = record->elapsed;
            return false;
        },
        ROUND_BUDGET * 4);
    for (const std::vector<int32_t>* side : {&fleet, &raiders})
        for (int32_t id : *side) {
            const SpaceUnit* unit = server().getSpaceUnit(id);
            std::cout << "  " << id << (side == &fleet ? " (fleet)" : " (raider)") << ": "
                      << (unit && !unit->destroyed ? std::to_string(unit->hitpoints) + " of " +
                                                         std::to_string(unit->hitpointsmax) + " hit points"
                                                   : std::string("lost"))
                      << ", " << hitsBy[id] << " hits\n";
        }
    std::cout << "  the battle ran " << ended << " s\n";
    ASSERT_TRUE(record == nullptr || record->state == BattleRecord::STATE_ENDED)
        << "still running after " << BATTLE_SECONDS << " s";
    ASSERT_TRUE(host->runUntil([&] { return isActive(c.victory) || isActive(c.defeat); }, PHASE_BUDGET))
        << "the mission reached neither of its endings";
    if (c.mustWin)
        EXPECT_TRUE(isActive(c.victory)) << "lost";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedMissions, MissionBattleMatch,
    ::testing::Values(MissionCase{"", "mission-01", "m01_approach", {"Flagship", "Escort1", "Escort2"},
                                  {"Raider1", "Raider2"}, "m01_victory", "m01_defeat", true},
                      MissionCase{"human", "episode-01", "e01_round", {"Flagship", "Freighter"},
                                  {"Raider1", "Raider2"}, "e01_victory", "e01_defeat", false}),
    [](const ::testing::TestParamInfo<MissionCase>& info) {
        return std::string(info.param.campaign).empty() ? std::string("KelvarPicket") : std::string("HumanEpisode1");
    });

} // namespace
