// Campaign episode 2 as the campaign screen starts it, on the shipped content, with the host's view answering
// as the star-system view would: the flagship, ordered through the client's connection, flies the patrol
// route round by round and each waypoint lights in turn; a game saved on the way and loaded by a fresh host
// goes on at the same waypoint; the patrol completes at the last one, the escort's countdown runs out beside
// the freighter, and a factory ordered on Haven Prime through the client and finished at a round end completes
// the build step. After the patrol the reinforcements and the tug stand at the dock in both copies; during the
// escort the Haven gate is locked for the player, the raiders' spawn point is active, the freighter is ignored
// and Raider3 holds the jump through Tessar's gate and the move to the dock in the server's match; the escort's
// end undoes all three, and Raider3 reaches Haven rounds later. While the escort runs, rounds end and the
// spawn point sends two raiders every second round; they follow Raider3 to Haven and fall in the battles
// there. Then the flagship jumps to Tessar; in the battle there the two raiders of the final step join the
// running fight, and once every raider in Tessar is destroyed the victory's text shows and the game returns
// to the main menu eight seconds later. Battles on the way are fought as the battle view fights them
// (BattleScript); the battle screen's being up is told to the missions by a stand-in of the HUD. Frames are
// counted and the clock stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/MissionClockMatchTest.h"
#include "e2e/support/BattleScript.h"
#include "e2e/support/StarsystemViewHost.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Globals.h"
#include "core/HighResTimer.h"
#include "core/Localization.h"
#include "core/MessageDispatcher.h"
#include "core/ResourceMananger.h"
#include "core/SceneType.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommand.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "missions/goals/GoalMoveOnWaypoints.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "platform/Paths.h"
#include "ships/FleetSpawnManager.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"
#include "statistics/StatisticsManager.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 4000;
constexpr int32_t FLAGSHIP = 10020;
constexpr int32_t HAVEN_PRIME = 20000;
constexpr int32_t HAVEN = 100;
constexpr int32_t RAIDER3 = 10032;
constexpr int32_t FREIGHTER = 10022;
constexpr int32_t TESSAR = 101;
constexpr int32_t RAIDER_FACTION = 1;
const Ogre::Vector3 HAVEN_DOCK(120.0f, 0.0f, -60.0f);

// The mission HUD as far as the final steps need it: the battle screen is up while the client's battle view
// shows a battle (after 161, in battle_main); the mission texts shown (step id, translation key), in order.
class BattleScreenStandIn : public MissionGuiAccess {
public:
    explicit BattleScreenStandIn(E2eHost& host) : host(host) {}
    void showOverlay(const std::string&) override {}
    void hideOverlay(const std::string&) override {}
    void hideScreen(const std::string&) override {}
    bool isScreenActive(const std::string& name) const override
    {
        const Client* client = host.getClient();
        return name == "Battle" && client && client->mPhase == PHASE_BATTLE_MAIN && client->getRemoteServer() &&
               client->getRemoteServer()->getCurrentBattleId() >= 0;
    }
    void showMissionText(const std::string& stepId, const std::string& text) override
    {
        texts.emplace_back(stepId, text);
    }
    void hideMissionText(const std::string&) override {}

    E2eHost& host;
    std::vector<std::pair<std::string, std::string>> texts;
};

class EpisodeTwoMatch : public MissionClockMatchTest {
protected:
    void SetUp() override
    {
        MissionClockMatchTest::SetUp();
        // As the application's start reads them: steps have texts only where a translation exists.
        loadTranslations("loc\\translations.xml", "en_US");
    }
    void TearDown() override
    {
        MissionManager::setGuiAccess(nullptr);
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
        MissionClockMatchTest::TearDown();
    }
    void describeFailure() override { printTail("mission", logFileLines("logMission.txt")); }
    void releaseMatch() override
    {
        MissionManager::setGuiAccess(nullptr);
        hud.reset();
        battles.reset();
    }
    // Each frame: a battle of the host's client is fought as its battle view fights it.
    void playBattles()
    {
        if (!battles || !host->getClient())
            return;
        if (host->getClient()->mPhase == PHASE_BATTLE_MAIN) {
            battles->act(E2eHost::FRAME_SECONDS);
            inBattle = true;
        } else if (inBattle) {
            battles->reset();
            inBattle = false;
        }
    }
    // The raider faction's ships in the server's match that were not there at the episode's start.
    void noteSpawnedRaiders()
    {
        GameData* server = host->getServerGameData();
        if (!server)
            return;
        for (const auto& entry : server->getSpaceUnits()) {
            const SpaceUnit* unit = entry.second;
            if (unit && unit->factionID == RAIDER_FACTION && unit->unitType == SPACEUNIT_SPACESHIP &&
                !startingUnits.count(unit->id) && spawned.insert(unit->id).second)
                spawnedInRound[server->round].push_back(unit->id);
        }
    }
    void noteStartingUnits()
    {
        for (const auto& entry : host->getServerGameData()->getSpaceUnits())
            startingUnits.insert(entry.first);
    }
    StarsystemViewHost& view() { return static_cast<StarsystemViewHost&>(*host); }
    static GoalMoveOnWaypoints* patrolGoal()
    {
        Mission* mission = MissionManager::getSingleton()->getMission();
        FlowFragment* found = mission ? mission->getFragment("e02_patrol") : nullptr;
        return found ? dynamic_cast<GoalMoveOnWaypoints*>(found->goal.get()) : nullptr;
    }
    WaypointList* route() const
    {
        GameData* client = host->getClientGameData();
        return client && client->getGalaxy() ? client->getGalaxy()->getWaypointLists().findList("e02_route") : nullptr;
    }
    std::vector<bool> lit() const
    {
        std::vector<bool> flags;
        if (WaypointList* list = route())
            for (const Waypoint* waypoint : list->getWaypoints())
                flags.push_back(waypoint->active);
        return flags;
    }
    // A move order as the star-system view gives it: through the client's server proxy (141).
    void moveFlagshipTo(const Ogre::Vector3& to)
    {
        MoveUnitsMessage move = MoveUnitsMessage::createToPosition(host->getClient()->getClientId(), false, -1,
                                                                   UNITCOMMAND_MOVE, to, -1, -1, false);
        move.unitIds = {FLAGSHIP};
        MessageDispatcher viewSender;
        viewSender.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(move, viewSender);
    }
    // Frames with the round ended at each new round's strategy_main, until the condition holds.
    bool endRoundsUntil(const std::function<bool()>& done, int rounds = 12)
    {
        int pressedInRound = -1;
        int pressed = 0;
        return host->runUntil(
            [&] {
                playBattles();
                noteSpawnedRaiders();
                if (done())
                    return true;
                if (pressed > rounds)
                    return true;
                const int round = host->getServerGameData() ? host->getServerGameData()->round : -1;
                if (host->getClient() && host->getClient()->mPhase == PHASE_STRATEGY_MAIN && round != pressedInRound) {
                    pressedInRound = round;
                    ++pressed;
                    host->pressReadyButton();
                }
                return false;
            },
            ROUND_BUDGET * 4) && done();
    }
    void startEpisode()
    {
        host = std::make_unique<StarsystemViewHost>(environment);
        ASSERT_TRUE(host->hostScenario("human", "episode-02", "harness-secret")) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        host->frame();
        noteStartingUnits();
    }
    // The flagship to the waypoint, the round ended, until the patrol's index has moved on.
    void flyToWaypoint(size_t index)
    {
        ASSERT_NE(route(), nullptr);
        const Ogre::Vector3 at = route()->getWaypoints()[index]->position;
        moveFlagshipTo(at);
        ASSERT_TRUE(endRoundsUntil(
            [&] { return patrolGoal() && patrolGoal()->currentIndex > static_cast<int32_t>(index); }))
            << "waypoint " << index << "; phases: " << host->describePhases();
    }
    // The flagship ordered through the client's connection into the gate, as the view's jump order goes.
    void jumpFlagshipThrough(const SpaceUnit& gate)
    {
        MoveUnitsMessage jump = MoveUnitsMessage::createToPosition(host->getClient()->getClientId(), false, -1,
                                                                   UNITCOMMAND_JUMP, gate.position, gate.id, -1,
                                                                   false);
        jump.unitIds = {FLAGSHIP};
        MessageDispatcher viewSender;
        viewSender.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(jump, viewSender);
    }
    // The raider faction's units in Tessar in the server's match.
    std::vector<int32_t> raidersInTessar() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : host->getServerGameData()->getSpaceUnits())
            if (entry.second && entry.second->factionID == RAIDER_FACTION && !entry.second->destroyed &&
                entry.second->locationType == LOCATION_STARSYSTEM && entry.second->locationID == TESSAR)
                ids.push_back(entry.first);
        return ids;
    }
    // The raider faction's ships anywhere but in Tessar (at Haven or on the lane).
    std::vector<int32_t> raidersOutsideTessar() const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : host->getServerGameData()->getSpaceUnits())
            if (entry.second && entry.second->factionID == RAIDER_FACTION &&
                entry.second->unitType == SPACEUNIT_SPACESHIP && !entry.second->destroyed &&
                !(entry.second->locationType == LOCATION_STARSYSTEM && entry.second->locationID == TESSAR))
                ids.push_back(entry.first);
        return ids;
    }
    BattleRecord* battleIn(int32_t starsystemId) const
    {
        for (const auto& entry : host->getServer()->getBattles())
            if (entry.second && entry.second->starsystemId == starsystemId &&
                entry.second->state != BattleRecord::STATE_ENDED)
                return entry.second;
        return nullptr;
    }

    std::unique_ptr<BattleScript> battles;
    bool inBattle = false;
    std::unique_ptr<BattleScreenStandIn> hud;
    std::set<int32_t> startingUnits;
    std::set<int32_t> spawned;
    std::map<int, std::vector<int32_t>> spawnedInRound;
};

TEST_F(EpisodeTwoMatch, ThePatrolIsFlownByOrdersResumesAfterALoadThenTheEscortAndTheFactoryFollow)
{
    startEpisode();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(activeIds(), std::vector<std::string>{"e02_patrol"});
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false})) << "only the first waypoint lights";
    EXPECT_GT(view().redraws, 0) << "the view redraws its waypoint circles";

    flyToWaypoint(0);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));

    // Saved on the way; a fresh host loads it and goes on at the second waypoint.
    const std::string file = toPosixPath(saveGamePath("missions\\episode-02\\patrol.xml"));
    std::filesystem::remove(file);
    host->saveGame("savegames\\missions\\episode-02\\patrol.xml");
    ASSERT_TRUE(host->runUntil([&] { return std::filesystem::exists(file); }, PHASE_BUDGET)) << file;
    host.reset();
    MissionManager::destroySingleton();
    StatisticsManager::destroySingleton();
    // The application takes the globals and the translations with it; a new start of the game reads them again.
    ASSERT_TRUE(Globals::getSingleton()->load("data\\VardaneGlobals.xml"));
    loadTranslations("loc\\translations.xml", "en_US");
    host = std::make_unique<StarsystemViewHost>(environment);
    MissionManager::getSingleton()->scanMissionFiles();
    host->loadGame(file);
    ASSERT_NE(host->getServer(), nullptr) << "the save was not taken";
    ASSERT_TRUE(host->runUntil(
        [&] {
            const int phase = host->getClient() ? host->getClient()->mPhase : -1;
            return phase == PHASE_PREGAME_LOBBY || phase == PHASE_PREGAME_RESUME_GAME;
        },
        PHASE_BUDGET))
        << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
    host->frame();
    ASSERT_NE(patrolGoal(), nullptr);
    EXPECT_EQ(patrolGoal()->currentIndex, 1) << "the patrol resumes at the second waypoint";
    battles = std::make_unique<BattleScript>(*host->getClient());
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, false})) << "the flags came back with the galaxy";

    flyToWaypoint(1);
    if (HasFatalFailure())
        return;
    flyToWaypoint(2);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(host->runUntil([&] { return activeIds() == std::vector<std::string>{"e02_escort"}; }, PHASE_BUDGET))
        << "the patrol completes at the last waypoint";

    // The reinforcements' fleet and the tug at the dock, and the client told of each (139).
    GameData* server = host->getServerGameData();
    ASSERT_TRUE(host->runUntil(
        [&] {
            for (int32_t id : {10040, 10041, 10042, 10043})
                if (!host->getClientGameData()->getSpaceUnit(id))
                    return false;
            return true;
        },
        PHASE_BUDGET))
        << "the client learns of the spawned units";
    for (int32_t id : {10040, 10041, 10042, 10043}) {
        const SpaceUnit* spawned = server->getSpaceUnit(id);
        ASSERT_NE(spawned, nullptr) << id;
        EXPECT_EQ(spawned->factionID, 0) << id;
        EXPECT_EQ(spawned->locationID, HAVEN) << id;
        EXPECT_LT(spawned->position.distance(HAVEN_DOCK), 200.0f) << id << " stands at the dock";
    }
    EXPECT_EQ(server->getSpaceUnit(10043)->position, HAVEN_DOCK) << "the tug at the marker itself";
    EXPECT_NE(server->getSpaceUnit(10041)->position, server->getSpaceUnit(10042)->position) << "in formation";

    // The escort's start: the gate, the spawn point, the freighter and Raider3's orders.
    const auto* havenGate = dynamic_cast<const Stargate*>(server->findSpaceUnitByAlias(L"HavenGate"));
    const auto* tessarGate = dynamic_cast<const Stargate*>(server->findSpaceUnitByAlias(L"TessarGate"));
    ASSERT_NE(havenGate, nullptr);
    ASSERT_NE(tessarGate, nullptr);
    EXPECT_EQ(havenGate->lockedFactions.count(0), 1u) << "the player's jump is refused";
    EXPECT_EQ(FleetSpawnManager::getSingleton()->getActiveTable().count(1), 1u) << "the raiders' spawn point runs";
    EXPECT_TRUE(server->getSpaceUnit(FREIGHTER)->ignored);
    const SpaceUnit* raider = server->getSpaceUnit(RAIDER3);
    ASSERT_NE(raider, nullptr);
    std::vector<UnitCommand> orders(raider->getCommands().begin(), raider->getCommands().end());
    ASSERT_EQ(orders.size(), 2u) << "the jump and the move, accepted as faction 1's";
    EXPECT_EQ(orders[0].type, UNITCOMMAND_JUMP);
    EXPECT_EQ(orders[0].targetID, tessarGate->id);
    EXPECT_EQ(orders[1].type, UNITCOMMAND_MOVE);
    EXPECT_EQ(orders[1].position, HAVEN_DOCK);

    // Rounds end while the escort runs (its countdown is on the stepped clock): the spawn point sends two
    // raiders every second round, from the first round it runs in.
    const int escortRound = server->round;
    ASSERT_TRUE(endRoundsUntil(
        [&] { return server->round >= escortRound + 4 && host->getClient()->mPhase == PHASE_STRATEGY_MAIN; }, 6))
        << "round " << server->round << "; phases: " << host->describePhases();
    std::vector<int> spawnRounds;
    for (const auto& entry : spawnedInRound) {
        spawnRounds.push_back(entry.first);
        EXPECT_EQ(entry.second.size(), 2u) << "raiders spawned in round " << entry.first;
    }
    ASSERT_GE(spawnRounds.size(), 2u) << "spawns seen from round " << escortRound << " to " << server->round;
    EXPECT_LE(spawnRounds.front(), escortRound + 1) << "the first raiders come at once";
    for (size_t i = 1; i < spawnRounds.size(); ++i)
        EXPECT_EQ(spawnRounds[i] - spawnRounds[i - 1], 2) << "spawn " << i;
    EXPECT_EQ(activeIds(), std::vector<std::string>{"e02_escort"});

    // The last waypoint lies beside the freighter: thirty seconds there end the escort.
    gMissionClock += 10'000'000.0;
    host->frame();
    EXPECT_EQ(activeIds(), std::vector<std::string>{"e02_escort"});
    gMissionClock += 21'000'000.0;
    host->frame();
    ASSERT_TRUE(host->runUntil([&] { return activeIds() == std::vector<std::string>{"e02_build"}; }, PHASE_BUDGET))
        << "the countdown's end starts the build step";
    EXPECT_EQ(havenGate->lockedFactions.count(0), 0u) << "the gate opens again";
    EXPECT_EQ(FleetSpawnManager::getSingleton()->getActiveTable().count(1), 0u);
    EXPECT_FALSE(server->getSpaceUnit(FREIGHTER)->ignored);

    // A factory ordered on Haven Prime as the planet screen orders it, through the client.
    auto* prime = dynamic_cast<Planet*>(host->getServerGameData()->getSpaceUnit(HAVEN_PRIME));
    ASSERT_NE(prime, nullptr);
    const std::vector<PlanetBuildingEvent*> free = prime->collectFreeSlots();
    ASSERT_FALSE(free.empty()) << "Haven Prime has a free slot";
    NetworkCommand order(HAVEN_PRIME, free.front()->id, 0);
    order.mDefinitionName = "Humans/Industrial/Factory1";
    MessageDispatcher screen;
    screen.addReceiver(&host->getClient()->getConstructionReceiver(), false);
    screen.broadcast(order, 1);
    ASSERT_TRUE(endRoundsUntil([&] { return prime->getConstructionQueue().firstActiveElement() != nullptr; }, 3))
        << "the server placed the order; phases: " << host->describePhases();
    // The scenario's planet has no production of its own yet: the test pays the rest of the factory's
    // cost, so the next round end finishes it through the construction manager as any finished building.
    ConstructionQueueElement* entry = prime->getConstructionQueue().firstActiveElement();
    ASSERT_NE(entry->order, nullptr);
    EXPECT_EQ(activeIds(), std::vector<std::string>{"e02_build"}) << "ordered is not yet built";
    entry->order->setRemainingProductionPoints(0.0f);
    ASSERT_TRUE(endRoundsUntil([&] { return activeIds() == std::vector<std::string>{"e02_arrive"}; }, 3))
        << "the finished factory completes the build step; phases: " << host->describePhases();

    // Raider3 flies the lane to Haven: it arrives a few rounds later.
    EXPECT_TRUE(endRoundsUntil(
        [&] {
            const SpaceUnit* raider3 = server->getSpaceUnit(RAIDER3);
            return raider3 && raider3->locationType == LOCATION_STARSYSTEM && raider3->locationID == HAVEN;
        },
        12))
        << "Raider3 at " << server->getSpaceUnit(RAIDER3)->locationType << "/"
        << server->getSpaceUnit(RAIDER3)->locationID << "; phases: " << host->describePhases();

    // The spawned raiders follow Raider3 to Haven, where the battles there destroy them, pair by pair.
    EXPECT_TRUE(endRoundsUntil(
        [&] {
            return host->getClient()->mPhase == PHASE_STRATEGY_MAIN && raidersOutsideTessar().empty() &&
                   std::all_of(spawned.begin(), spawned.end(), [&](int32_t id) { return !server->getSpaceUnit(id); });
        },
        16))
        << raidersOutsideTessar().size() << " raiders outside Tessar; phases: " << host->describePhases();

    // The final fight: the flagship jumps through the Haven gate to Tessar.
    hud = std::make_unique<BattleScreenStandIn>(*host);
    MissionManager::setGuiAccess(hud.get());
    ASSERT_NE(server->getSpaceUnit(FLAGSHIP), nullptr) << "the flagship survived the raids";
    jumpFlagshipThrough(*havenGate);
    ASSERT_TRUE(endRoundsUntil([&] { return isActive("e02_final"); }, 12))
        << "flagship at " << server->getSpaceUnit(FLAGSHIP)->locationType << "/"
        << server->getSpaceUnit(FLAGSHIP)->locationID << "; phases: " << host->describePhases();

    // The battle in Tessar starts; with its screen up the final step spawns two raiders into it.
    ASSERT_TRUE(endRoundsUntil([&] { return server->getSpaceUnit(10050) && server->getSpaceUnit(10051); }, 4))
        << "phases: " << host->describePhases();
    BattleRecord* tessarBattle = battleIn(TESSAR);
    ASSERT_NE(tessarBattle, nullptr) << "a battle runs in Tessar";
    ASSERT_NE(tessarBattle->physics, nullptr);
    for (int32_t id : {10050, 10051}) {
        EXPECT_EQ(server->getSpaceUnit(id)->locationID, TESSAR) << id;
        EXPECT_EQ(tessarBattle->physics->units.count(id), 1u) << id << " joins the running battle";
    }
    EXPECT_TRUE(isActive("FF_e02_clear") && isActive("FF_e02_lost")) << "the two ends wait";

    // Every raider there destroyed as the battle destroys them: the victory, its text, and the way back.
    const std::vector<int32_t> raiders = raidersInTessar();
    EXPECT_GE(raiders.size(), 3u) << "Raider4 and the two new ones";
    for (int32_t id : raiders)
        host->getServer()->killUnit(id);
    ASSERT_TRUE(endRoundsUntil([&] { return isActive("e02_victory"); }, 2))
        << "raiders left in Tessar: " << raidersInTessar().size() << "; phases: " << host->describePhases();
    EXPECT_FALSE(isActive("FF_e02_lost"));
    EXPECT_TRUE(MissionManager::getSingleton()->getBoolVar("e02_won"));
    const auto shown = std::find_if(hud->texts.begin(), hud->texts.end(),
                                    [](const auto& text) { return text.first == "e02_victory"; });
    ASSERT_NE(shown, hud->texts.end()) << "the victory's text in the mission panel";
    EXPECT_EQ(parseLocalizationTemplate(shown->second, false), L"Victory: Tessar is clear of raiders. Haven is safe.");
    EXPECT_FALSE(host->isReturnToMainMenuRequested());
    gMissionClock += 8'000'001.0;
    ASSERT_TRUE(host->runUntil([&] { return host->isReturnToMainMenuRequested(); }, PHASE_BUDGET))
        << "eight seconds after the victory the game returns to the main menu";
}

} // namespace
