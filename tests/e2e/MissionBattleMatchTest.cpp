// The shipped missions' first battle on the server's physics, on the shipped content, played as the window
// road plays it: past the opening, the whole fleet sent through the start system's gate in one order, the
// rounds ended until the battle, the battle started (its ready, the battle screen's resume) and the fleet's
// armed ships ordered at the first raider. The fleet enters the battle whole (the galaxy files' component
// conditions describe whole ships), the battle is fought to its end and the mission reaches one of its
// endings; "Kelvar Picket" and Human episode 1 are won by their whole fleets. A line per ship tells how the
// fight went. Human episode 1 is played the ways a player may try it (the whole fleet at once, the flagship
// alone, after some rounds at home, at the other raider first), and a sibling test shows what the player can
// build at Haven before leaving: nothing, so the episode is won with the ships it gives. Frames are counted and the clock stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/MissionClockMatchTest.h"
#include "e2e/support/StarsystemViewHost.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/DefinitionGroup.h"
#include "core/HighResTimer.h"
#include "core/MessageDispatcher.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/ResourceSet.h"
#include "gamedata/ResourceType.h"
#include "gamedata/ShipLayoutCategory.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/BattleRecord.h"
#include "ships/BestTechnology.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/ShipComponentInstance.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/UnitCommandListener.h"
#include "statistics/BattleHitRecord.h"
#include "statistics/BattleLogData.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 40000;
// Longer than any battle of these fleets runs.
constexpr float BATTLE_SECONDS = 600.0f;
const int32_t CHANNEL_READY_TO_RUMBLE = 2;

struct MissionCase {
    const char* name;
    const char* campaign;
    const char* scenario;
    const char* firstStep;  // running once the opening and the briefing are over
    // The ships sent through the gate, and the raiders, the first of them the one attacked.
    std::vector<std::string> fleet;
    std::vector<std::string> raiders;
    // Rounds ended at home before the jump.
    int roundsAtHome;
    const char* victory;
    const char* defeat;
    bool mustWin;
};

// A shipped mission hosted as the menus start it, on the stepped clock.
class MissionMatch : public MissionClockMatchTest {
protected:
    GameData& server() const { return *host->getServerGameData(); }
    // From the lobby's ready to the first step after the opening and the briefing.
    void playToFirstStep(const char* campaign, const char* scenario, const char* firstStep)
    {
        host = std::make_unique<StarsystemViewHost>(environment);
        ASSERT_TRUE(host->hostScenario(campaign, scenario, "harness-secret")) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        for (int frames = 0; frames < 600 && !isActive(firstStep); ++frames) {
            gMissionClock += 100'000.0;
            host->frame();
        }
        ASSERT_TRUE(isActive(firstStep));
    }
    // The round button pressed once a round until the server's round has grown by the count.
    void endRounds(int count)
    {
        const int until = server().round + count;
        int pressedInRound = -1;
        ASSERT_TRUE(host->runUntil(
            [&] {
                if (host->getClient()->mPhase != PHASE_STRATEGY_MAIN || server().round == pressedInRound)
                    return false;
                if (server().round >= until)
                    return true;
                pressedInRound = server().round;
                host->pressReadyButton();
                return false;
            },
            ROUND_BUDGET))
            << host->describePhases();
    }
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

class MissionBattleMatch : public MissionMatch, public ::testing::WithParamInterface<MissionCase> {};
class HumanEpisodeOneAtHome : public MissionMatch {};

TEST_P(MissionBattleMatch, TheFleetSentThroughTheGateFightsItsBattleToAnEnd)
{
    const MissionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(playToFirstStep(c.campaign, c.scenario, c.firstStep));
    ASSERT_NO_FATAL_FAILURE(endRounds(c.roundsAtHome));
    // No step of the mission is timed: the rounds at home lose nothing.
    ASSERT_FALSE(isActive(c.defeat));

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
            if (client->mPhase == PHASE_STRATEGY_MAIN && server().round != pressedInRound &&
                server().round < 20 + c.roundsAtHome) {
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
    std::cout << "  the mission: " << (isActive(c.victory) ? c.victory : c.defeat) << "\n";
    if (c.mustWin)
        EXPECT_TRUE(isActive(c.victory)) << "lost";
}

// What a player can do at Haven before the jump, on the episode's content: the opening's stock (the
// briefing's AddResource adds its 200 to race1, the human credits that pay for buildings and ships), the
// planet management's build list and the places to build. A ship is built from a layout of the build list's
// spaceship tab (the faction's own designs) at a shipyard, which stands on a free planet slot; Haven's only
// slot holds the colony its start gave it, the galaxy has no other planet for the Freighter's colony module,
// and the faction has no layout. So nothing but the two ships can go to Tessar. A line per figure tells
// what there is; should the content give Haven a slot, a planet or a layout, this fails and the episode's
// roads should build a warship first.
TEST_F(HumanEpisodeOneAtHome, HavenBuildsNoWarshipBeforeTheJump)
{
    ASSERT_NO_FATAL_FAILURE(playToFirstStep("human", "episode-01", "e01_round"));
    Faction* faction = server().getFaction(host->getClient()->getFactionId());
    ASSERT_NE(faction, nullptr);
    ASSERT_NE(faction->resources, nullptr);
    EXPECT_EQ(resourceTypeFromString("race1"), resourceTypeFromString("credits"));
    for (ResourceType type : {0, 1, 2, 3, 4})
        std::cout << "  stock " << resourceTypeToString(type) << ": " << faction->resources->resources.get(type) << "\n";
    // The briefing's 200 on the galaxy's 2000.
    EXPECT_EQ(faction->resources->resources.get(resourceTypeFromString("race1")), 2200.0f);

    auto* groups =
        ResourceMananger::getSingleton()->getTable<DefinitionGroup<PlanetComponentDefinition>>("PlanetComponentGroups");
    ASSERT_NE(groups, nullptr);
    const PlanetComponentDefinition* shipyard = nullptr;
    for (auto* group = groups->first(); group; group = groups->next())
        if (PlanetComponentDefinition* best = findBestTechnologyUpToMaxLevel(*group, *faction))
            if (best->specialComponentType == STRUCTURE_SHIPYARD && best->ingame)
                shipyard = best;
    ASSERT_NE(shipyard, nullptr) << "the build list offers no shipyard";
    std::cout << "  the build list's shipyard " << shipyard->id << " costs";
    for (ResourceType type : allResourceTypes())
        if (shipyard->getCost(type) != 0.0f)
            std::cout << " " << shipyard->getCost(type) << " " << resourceTypeToString(type);
    std::cout << "\n";
    // The stock would pay for it (the planet's production points do the work): only the place is missing.
    ResourceSet materials = shipyard->getCosts();
    materials.set(resourceTypeFromString("productionpoints"), 0.0f);
    EXPECT_TRUE(faction->resources->resources.covers(materials));

    // Over several rounds nothing changes that: the stock grows, the slots and the layouts stay.
    ASSERT_NO_FATAL_FAILURE(endRounds(4));
    ASSERT_FALSE(isActive("e01_defeat"));
    const Planet* haven = dynamic_cast<const Planet*>(server().getSpaceUnit(faction->homePlanetID));
    ASSERT_NE(haven, nullptr);
    int planets = 0;
    for (const auto& entry : server().getSpaceUnits())
        planets += entry.second && entry.second->unitType == SPACEUNIT_PLANET ? 1 : 0;
    std::cout << "  after round " << server().round << ": " << planets << " planet(s), Haven's slots:";
    for (const auto& slot : haven->getSlots()) {
        const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.second->getOrder());
        std::cout << " " << slot.first << " (" << (order && order->component ? order->component->id : "free") << ")";
    }
    std::cout << ", race1 " << faction->resources->resources.get(resourceTypeFromString("race1")) << "\n";
    EXPECT_EQ(planets, 1) << "another planet: the Freighter's colony module could found a second colony";
    EXPECT_TRUE(haven->collectFreeSlots().empty()) << "Haven has a free slot for a shipyard";
    bool shipyardStands = false;
    for (const auto& slot : haven->getSlots())
        if (const auto* order = dynamic_cast<const PlanetComponentOrder*>(slot.second->getOrder()))
            shipyardStands = shipyardStands || (order->component && order->component->specialComponentType == STRUCTURE_SHIPYARD);
    EXPECT_FALSE(shipyardStands) << "Haven has a shipyard";
    // The build list's spaceship tab shows the client's copy of the faction's own layouts.
    const Faction* mine = host->getClient()->getGameData()->getFaction(faction->id);
    ASSERT_NE(mine, nullptr);
    const ShipLayoutCategory* own = mine->layoutCategories.findCategory("_user_spaceships");
    EXPECT_TRUE(own == nullptr || own->layouts.empty()) << "the build list offers a layout";
    EXPECT_EQ(faction->layoutCategories.countLayouts(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedMissions, MissionBattleMatch,
    ::testing::Values(MissionCase{"KelvarPicket", "", "mission-01", "m01_approach", {"Flagship", "Escort1", "Escort2"},
                                  {"Raider1", "Raider2"}, 0, "m01_victory", "m01_defeat", true},
                      // Human episode 1 is won by its whole fleet, the escort's guns beside the flagship's,
                      // whichever raider it goes at first and however long it waits at home; the flagship
                      // alone, one warship against two of the raiders' class, loses.
                      MissionCase{"HumanEpisode1", "human", "episode-01", "e01_round", {"Flagship", "Escort1", "Freighter"},
                                  {"Raider1", "Raider2"}, 0, "e01_victory", "e01_defeat", true},
                      MissionCase{"HumanEpisode1FlagshipAlone", "human", "episode-01", "e01_round", {"Flagship"},
                                  {"Raider1", "Raider2"}, 0, "e01_victory", "e01_defeat", false},
                      MissionCase{"HumanEpisode1AfterSixRoundsAtHome", "human", "episode-01", "e01_round",
                                  {"Flagship", "Escort1", "Freighter"}, {"Raider1", "Raider2"}, 6, "e01_victory",
                                  "e01_defeat", true},
                      MissionCase{"HumanEpisode1AtTheSecondRaider", "human", "episode-01", "e01_round",
                                  {"Flagship", "Escort1", "Freighter"}, {"Raider2", "Raider1"}, 0, "e01_victory",
                                  "e01_defeat", true}),
    [](const ::testing::TestParamInfo<MissionCase>& info) { return std::string(info.param.name); });

} // namespace
