// The two shipped scenarios as the menus start them, on the shipped content: each reaches strategy_main with
// its mission enabled and its briefing running, and the briefing gives way to the next steps after six
// seconds of test clock, or once mission-01's briefing dialog is over; the approach that follows sends the
// raiders in Kelvar to their orbit marker; once an escort ordered to Kelvar IV has made the approach, a save
// made a round later, loaded by a fresh host, goes on with the running steps and their turn count instead of
// starting the mission over. Frames are counted and the clock stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/MissionClockMatchTest.h"
#include "e2e/support/PlayerScript.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gamedata/Marker.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommand.h"
#include "gamedata/UnitCommandType.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"
#include "core/HighResTimer.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "missions/goals/GoalWaitForTurnBegin.h"
#include "network/GamePhase.h"
#include "platform/Paths.h"
#include "statistics/StatisticsManager.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 4000;  // frames from the round button to the next round
constexpr int32_t ESCORT = 10021;

struct ScenarioCase {
    const char* campaign;
    const char* scenario;
    const char* briefing;
    std::vector<std::string> next;
    bool briefingDialog;  // a dialog beside the briefing's delay, which outlasts it
};

class ScenarioClockTest : public MissionClockMatchTest {
protected:
    // The host and its client through the lobby into the scenario's first strategy_main.
    void startScenario(const std::string& campaign, const std::string& scenario)
    {
        host = std::make_unique<E2eHost>(environment);
        ASSERT_TRUE(host->hostScenario(campaign, scenario, "harness-secret")) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
    }
    // Mission-01 past its briefing, its approach step begun.
    void startApproach()
    {
        startScenario("", "mission-01");
        if (HasFatalFailure())
            return;
        passStep("m01_briefing");
        ASSERT_EQ(activeIds(), (std::vector<std::string>{"FF_m01_clear", "FF_m01_lost", "m01_approach"}));
    }
    // Escort1 through the gate to Kelvar and on beside Kelvar IV, as the views order it; rounds are ended until
    // the approach step is done.
    void approachKelvarIV()
    {
        const GameData& match = *host->getServerGameData();
        const Starsystem* aster = match.getGalaxy()->getStarsystem(100);
        const Stargate* gate = aster ? aster->findStargateByStarlane(1) : nullptr;
        ASSERT_NE(gate, nullptr);
        const int32_t client = host->getClient()->getClientId();
        MoveUnitsMessage jump =
            MoveUnitsMessage::createToPosition(client, false, -1, UNITCOMMAND_JUMP, gate->position, gate->id, -1, false);
        jump.unitIds = {ESCORT};
        MessageDispatcher view;
        view.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(jump, view);
        // The player's screens: the round button in each strategy_main, the battle in Kelvar fought.
        PlayerScript player(*host->getClient());
        auto endRoundsUntil = [&](const std::function<bool()>& done) {
            for (int frames = 0; frames < ROUND_BUDGET * 3; ++frames) {
                if (done())
                    return true;
                if (!host->getClient())
                    return false;
                host->frame();
                if (host->getClient())
                    player.act(E2eHost::FRAME_SECONDS);
            }
            return false;
        };
        auto escort = [&] { return host->getServerGameData()->getSpaceUnit(ESCORT); };
        ASSERT_TRUE(endRoundsUntil([&] {
            return escort() && escort()->locationType == LOCATION_STARSYSTEM && escort()->locationID == 101;
        })) << "phases: " << host->describePhases() << " escort "
            << (escort() ? std::to_string(escort()->locationType) + "/" + std::to_string(escort()->locationID)
                         : std::string("gone"))
            << " phase " << host->getClient()->mPhase << " round " << host->getServerGameData()->round;
        MoveUnitsMessage beside = MoveUnitsMessage::createToPosition(client, false, -1, UNITCOMMAND_MOVE,
                                                                     Ogre::Vector3(160, 0, -300), -1, -1, false);
        beside.unitIds = {ESCORT};
        sendMessage(beside, view);
        ASSERT_TRUE(endRoundsUntil([&] {
            const std::vector<std::string> ids = activeIds();
            return std::find(ids.begin(), ids.end(), "m01_hold") != ids.end();
        })) << "phases: " << host->describePhases() << " escort at " << escort()->position;
    }
    // A tenth of a second a frame until the step is over (its delay and a dialog beside it).
    void passStep(const std::string& step)
    {
        for (int frames = 0; frames < 400; ++frames) {
            const std::vector<std::string> ids = activeIds();
            if (std::find(ids.begin(), ids.end(), step) == ids.end())
                return;
            gMissionClock += 100'000.0;
            host->frame();
        }
    }
    static GoalWaitForTurnBegin* turnGoalOf(const std::string& fragment)
    {
        Mission* mission = MissionManager::getSingleton()->getMission();
        FlowFragment* found = mission ? mission->getFragment(fragment) : nullptr;
        return found ? dynamic_cast<GoalWaitForTurnBegin*>(found->goal.get()) : nullptr;
    }
};

class ScenarioMissionMatch : public ScenarioClockTest, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(ScenarioMissionMatch, TheScenarioRunsItsBriefingThenTheNextSteps)
{
    const ScenarioCase& c = GetParam();
    startScenario(c.campaign, c.scenario);
    if (HasFatalFailure())
        return;
    MissionManager* missions = MissionManager::getSingleton();
    EXPECT_TRUE(missions->enabled);
    EXPECT_EQ(missions->getCurrentMissionName(), c.scenario);
    // The campaign episode opens with its look at the flagship (half a second), then its dialog over it: three
    // sentences, each counted finished once it could be read (no speech here), with their pauses; the
    // briefing's clock starts when it ends.
    double briefingStart = 0.0;
    if (std::string(c.campaign) == "human") {
        EXPECT_EQ(activeIds(), std::vector<std::string>{"e01_intro"});
        gMissionClock = 500'001.0;
        host->frame();
        EXPECT_EQ(activeIds(), std::vector<std::string>{"e01_cinema"});
        for (int step = 0; step < 400 && activeIds() == std::vector<std::string>{"e01_cinema"}; ++step) {
            gMissionClock += 100'000.0;
            host->frame();
        }
        EXPECT_GT(gMissionClock, 6'000'000.0) << "three sentences take longer than the old look";
        briefingStart = gMissionClock;
    } else {
        // The intro video comes first; this host plays none, so its step is over at once.
        const std::vector<std::string> lines = logFileLines("logMission.txt");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("added FlowFragment 'm01_intro'") != std::string::npos;
        }));
    }
    EXPECT_EQ(activeIds(), std::vector<std::string>{c.briefing});
    ASSERT_NE(host->getServerGameData(), nullptr);
    EXPECT_NE(host->getServerGameData()->getSpaceUnit(10020), nullptr) << "the scenario's own galaxy";

    gMissionClock = briefingStart + 5'900'000.0;
    host->frame();
    EXPECT_EQ(activeIds(), std::vector<std::string>{c.briefing}) << "5.9 s: still the briefing";
    gMissionClock = briefingStart + 6'000'001.0;
    host->frame();
    if (c.briefingDialog) {
        // Two sentences, each read in 2 s and 50 ms a character, outlast the delay.
        EXPECT_EQ(activeIds(), std::vector<std::string>{c.briefing}) << "6 s: the briefing's dialog goes on";
        passStep(c.briefing);
        EXPECT_GT(gMissionClock - briefingStart, 7'000'000.0);
        EXPECT_LT(gMissionClock - briefingStart, 12'000'000.0);
    }
    EXPECT_EQ(activeIds(), c.next);
}

// The approach step's start sends the raiders waiting in Kelvar to the orbit marker: each ship of theirs there
// holds moves only, the last to the marker with the ship's place in the pair kept.
TEST_F(ScenarioClockTest, TheApproachSendsTheRaidersInKelvarToTheOrbitMarker)
{
    startApproach();
    if (HasFatalFailure())
        return;
    const GameData& match = *host->getServerGameData();
    const Marker* marker = match.getGalaxy()->findMarkerByAlias(L"KelvarOrbit");
    ASSERT_NE(marker, nullptr);
    const Ogre::Vector3 orbit(marker->x, marker->y, marker->z);
    const Starsystem* kelvar = match.getGalaxy()->getStarsystem(marker->starsystemID);
    ASSERT_NE(kelvar, nullptr);
    EXPECT_EQ(kelvar->aliasName, L"Kelvar");
    GameData::UnitMap inKelvar;
    match.getFactionShipsInStarsystem(inKelvar, 1, kelvar->id);
    ASSERT_EQ(inKelvar.size(), 2u) << "Raider1 and Raider2";
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    for (const auto& entry : inKelvar)
        centre += entry.second->position / static_cast<float>(inKelvar.size());
    for (const auto& entry : inKelvar) {
        const SpaceUnit& raider = *entry.second;
        const std::deque<UnitCommand>& commands = raider.getCommands();
        ASSERT_FALSE(commands.empty()) << raider.id << " has no order";
        for (const UnitCommand& command : commands)
            EXPECT_EQ(command.type, UNITCOMMAND_MOVE) << raider.id << ": a move in the marker's own system";
        const Ogre::Vector3 place = orbit + (raider.position - centre);
        EXPECT_LT(commands.back().position.distance(place), 0.5f)
            << raider.id << " ends at " << commands.back().position << ", its place at the marker " << place;
    }
}

TEST_F(ScenarioClockTest, ASecondRoundSaveLoadedByAFreshHostGoesOnWithItsStepsAndTurnCount)
{
    startApproach();
    if (HasFatalFailure())
        return;
    // The approach first: an escort ordered through the gate to Kelvar and on to Kelvar IV's far side.
    approachKelvarIV();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> running = {"FF_m01_clear", "FF_m01_lost", "m01_engaged", "m01_hold"};
    ASSERT_EQ(activeIds(), running);
    GoalWaitForTurnBegin* hold = turnGoalOf("m01_hold");
    ASSERT_NE(hold, nullptr);
    ASSERT_EQ(hold->count, 2);

    // The round button; the hold step counts the next round's beginning.
    const int approachRound = host->getServerGameData()->round;
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntil([&] { return hold->reached == 1; }, ROUND_BUDGET))
        << "phases: " << host->describePhases();
    const int savedRound = host->getServerGameData()->round;
    ASSERT_EQ(savedRound, approachRound + 1);
    // As the in-game menu names it; the client writes the server's file there.
    const std::string file = toPosixPath(saveGamePath("missions\\mission-01\\round-2.xml"));
    std::filesystem::remove(file);
    host->saveGame("savegames\\missions\\mission-01\\round-2.xml");
    ASSERT_TRUE(host->runUntil([&] { return std::filesystem::exists(file); }, PHASE_BUDGET)) << file;
    EXPECT_EQ(activeIds(), running);

    // A fresh host, as after a new start of the game: the mission files scanned, then the save loaded.
    host.reset();
    MissionManager::destroySingleton();
    StatisticsManager::destroySingleton();
    host = std::make_unique<E2eHost>(environment);
    MissionManager::getSingleton()->scanMissionFiles();
    const size_t linesBefore = logFileLines("logMission.txt").size();
    host->loadGame(file);
    ASSERT_NE(host->getServer(), nullptr) << "the save was not taken";
    MissionManager* missions = MissionManager::getSingleton();
    EXPECT_EQ(missions->getCurrentMissionName(), "mission-01");
    EXPECT_EQ(activeIds(), running) << "the running steps come back";
    GoalWaitForTurnBegin* restored = turnGoalOf("m01_hold");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->reached, 1) << "the turn count comes back";

    ASSERT_TRUE(host->runUntil(
        [&] {
            const int phase = host->getClient() ? host->getClient()->mPhase : -1;
            return phase == PHASE_PREGAME_LOBBY || phase == PHASE_PREGAME_RESUME_GAME;
        },
        PHASE_BUDGET))
        << "phases: " << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << "phases: " << host->describePhases();
    host->frame();
    EXPECT_TRUE(missions->enabled);
    EXPECT_EQ(host->getServerGameData()->round, savedRound);
    // The mission resumed: its start list did not run again, so the briefing never came back.
    const std::vector<std::string> lines = logFileLines("logMission.txt");
    for (size_t i = linesBefore; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("added FlowFragment 'm01_briefing'"), std::string::npos) << lines[i];
    // The loaded round's beginning is the hold step's second: with the restored count it ends, and its red
    // edge ends the engaged step.
    EXPECT_EQ(activeIds(), (std::vector<std::string>{"FF_m01_clear", "FF_m01_lost", "m01_report"}));
}

// Every shipped mission leaves its player's home planet empty in its galaxy; the start founds the race's colony
// there, so the player has people and research from the first round: the project chosen on the research screen
// gains the round's output at the round's end.
struct MissionCase {
    const char* campaign;
    const char* scenario;
};

class MissionResearch : public ScenarioClockTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(MissionResearch, ThePlayersHomeHasPeopleAndTheChosenResearchAdvancesAtTheRoundsEnd)
{
    startScenario(GetParam().campaign, GetParam().scenario);
    if (HasFatalFailure())
        return;
    GameData& match = *host->getServerGameData();
    Faction* player = match.getFaction(host->getClient()->getFactionId());
    ASSERT_NE(player, nullptr);
    const auto* home = dynamic_cast<const Planet*>(match.getSpaceUnit(player->homePlanetID));
    ASSERT_NE(home, nullptr) << "home planet " << player->homePlanetID;
    EXPECT_EQ(home->factionID, player->id);
    ASSERT_NE(home->getDynamics(), nullptr);
    EXPECT_GT(home->getDynamics()->getPopulation(), 0u) << "nobody lives on the home planet";
    ASSERT_NE(player->resources, nullptr);
    const int32_t output = player->resources->getResearchPointsPerRound();
    EXPECT_GT(output, 0) << "research points per round";

    std::vector<Technology*> open;
    player->getResearchableTechnologies(open);
    ASSERT_FALSE(open.empty()) << "something to research";
    Technology* technology = open.front();
    MessageDispatcher researchScreen;
    researchScreen.addReceiver(&host->getClient()->getTechnologyReceiver(), false);
    TechnologyMessage choice(TechnologyMessage::FROM_SCREEN, technology->numberId);
    researchScreen.broadcast(choice, 0);
    ASSERT_TRUE(host->runUntil([&] { return player->actualResearch == technology; }, PHASE_BUDGET));
    const int32_t before = player->researchProgress[technology];

    const int rounds = host->timesSeen(PHASE_STRATEGY_MAIN);
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntil([&] { return host->timesSeen(PHASE_STRATEGY_MAIN) > rounds; }, ROUND_BUDGET))
        << "phases: " << host->describePhases();
    // The round's output is figured again at its end (the colony's people grow), so it is not compared exactly.
    EXPECT_TRUE(player->hasTechnology(technology) || player->researchProgress[technology] > before)
        << technology->id << " stays at " << before << " of " << technology->researchPoints;
}

INSTANTIATE_TEST_SUITE_P(ShippedMissions, MissionResearch,
                         ::testing::Values(MissionCase{"", "tutorial"}, MissionCase{"", "mission-01"},
                                           MissionCase{"human", "episode-01"}, MissionCase{"human", "episode-02"}),
                         [](const ::testing::TestParamInfo<MissionCase>& info) {
                             std::string name = info.param.scenario;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(
    ShippedScenarios, ScenarioMissionMatch,
    ::testing::Values(
        ScenarioCase{"", "mission-01", "m01_briefing", {"FF_m01_clear", "FF_m01_lost", "m01_approach"}, true},
        ScenarioCase{"human", "episode-01", "e01_briefing", {"FF_e01_clear", "FF_e01_lost", "e01_round"}, false}),
    [](const ::testing::TestParamInfo<ScenarioCase>& info) {
        std::string name = info.param.scenario;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
