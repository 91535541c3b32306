// The campaign episodes written from tools/missionassets/episodes.xml, each as the campaign screen starts it,
// on the shipped content, played the way a player plays it: past the opening dialog and the briefing, then
// every step of the description in turn through the client's connection (jumps through the named gate, the
// patrol's waypoints one by one, the escort beside its target for its countdown, a factory ordered on the
// planet and finished at a round end, rounds ended, a system's enemies destroyed, the cut-scene's dialog
// read); the win once the last system is cleared: only the victory step runs, the campaign progress moves to
// the episode the victory opens (the fourth of a race completing its campaign), and the game returns to the
// main menu eight seconds later. The losses: the flagship destroyed after the briefing, and, where a step
// has a timer, the timer running out while that step runs; either leaves only the defeat step, the progress
// where it was. Battles on the way are fought as the battle view fights them. Frames are counted and the
// clock stepped, never timed.
#include <gtest/gtest.h>

#include "e2e/MissionClockMatchTest.h"
#include "e2e/support/BattleScript.h"
#include "e2e/support/StarsystemViewHost.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "core/PlayerProfile.h"
#include "core/HighResTimer.h"
#include "core/Utilities.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/ConstructionQueueElement.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/ProductionOrder.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "missions/goals/GoalMoveOnWaypoints.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/UnitCommandListener.h"

namespace {

// Bound for waits that need no round to end. Waits that cross rounds go through endRoundsUntil,
// which passes four times ROUND_BUDGET, 16000.
constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_BUDGET = 4000;

// One step of an episode's description: its id (with the episode's prefix), kind and attributes.
struct PlannedStep {
    // The id is the one the mission's fragments carry: prefix "p" and the attribute id "a" give
    // "p_a", while values keeps the bare "a".
    std::string id, kind;
    std::map<std::string, std::string> values;
    // Milliseconds; 0 means the step has no timer, which is how the timed-loss test tells the
    // steps apart.
    int timerMs = 0;
    // A missing attribute comes back as an empty string, so a numeric one that play() needs makes
    // std::stoi or std::stof throw instead of quietly counting as 0.
    std::string get(const std::string& key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// A plan without steps stands for "not found"; startEpisode() refuses to go on with one.
struct EpisodePlan {
    std::string campaign, prefix, nextCampaign;
    int number = 0, nextEpisode = 0;
    std::vector<PlannedStep> steps;
    int winFaction = -1;
    std::string winSystem;
};

// Returns the default plan when the file does not load or no episode matches. The loop does not
// stop at a match, so campaign and number together must be unique: a second match would append its
// steps to the first one's.
EpisodePlan readPlan(const std::string& campaign, int number)
{
    EpisodePlan plan;
    TiXmlDocument document(std::string(VR_SOURCE_TOOLS_DIR) + "/../missionassets/episodes.xml");
    if (!document.LoadFile() || !document.RootElement())
        return plan;
    for (const TiXmlElement* episode = document.RootElement()->FirstChildElement("episode"); episode;
         episode = episode->NextSiblingElement("episode")) {
        // TinyXML leaves the value alone when the attribute is missing, so an episode without a
        // number stays 0 and matches none of the cases below, which start at 1.
        int n = 0;
        episode->QueryIntAttribute("number", &n);
        if (campaign != episode->Attribute("campaign") || n != number)
            continue;
        plan.campaign = campaign;
        plan.number = n;
        plan.prefix = episode->Attribute("prefix");
        // The form is "campaign:number": "xor:2" splits at index 3 into the campaign "xor" and the
        // episode 2.
        const std::string next = episode->Attribute("next");
        plan.nextCampaign = next.substr(0, next.find(':'));
        plan.nextEpisode = std::stoi(next.substr(next.find(':') + 1));
        for (const TiXmlElement* step = episode->FirstChildElement("step"); step;
             step = step->NextSiblingElement("step")) {
            PlannedStep planned;
            // All attributes are copied unread, since each kind of step has its own; play() picks
            // the ones its kind needs.
            for (const TiXmlAttribute* a = step->FirstAttribute(); a; a = a->Next())
                planned.values[a->Name()] = a->Value();
            planned.id = plan.prefix + "_" + planned.get("id");
            planned.kind = planned.get("kind");
            if (const TiXmlElement* timer = step->FirstChildElement("timer"))
                timer->QueryIntAttribute("ms", &planned.timerMs);
            // Document order is kept, and the tests play the steps in that order.
            plan.steps.push_back(planned);
        }
        const TiXmlElement* win = episode->FirstChildElement("win");
        win->QueryIntAttribute("faction", &plan.winFaction);
        plan.winSystem = win->Attribute("system");
    }
    return plan;
}

struct EpisodeCase {
    const char* campaign;
    int number;
};

// Orders go out through the client, as a player's would, while outcomes are read from the server's
// game data and from the mission's active fragments. The helpers use fatal assertions, which only
// leave the helper itself, so a test has to check HasFatalFailure() before it goes on.
class CampaignEpisodes : public MissionClockMatchTest, public ::testing::WithParamInterface<EpisodeCase> {
protected:
    void SetUp() override
    {
        MissionClockMatchTest::SetUp();
        plan = readPlan(GetParam().campaign, GetParam().number);
    }
    void TearDown() override
    {
        MissionClockMatchTest::TearDown();
    }
    void describeFailure() override { printTail("mission", logFileLines("logMission.txt")); }
    // The battle script is built on the host's client, so it has to go with the match and not
    // linger until the fixture is destroyed.
    void releaseMatch() override { battles.reset(); }

    static std::string joined(const std::vector<std::string>& ids)
    {
        std::string text;
        for (const std::string& id : ids)
            text += id + " ";
        return text;
    }
    GameData& server() const { return *host->getServerGameData(); }
    // Looks in the server's data. play() keeps the returned pointers while rounds run and reads
    // position and location through them afresh at each check.
    SpaceUnit* unit(const std::string& alias) const { return server().findSpaceUnitByAlias(utf8ToWide(alias)); }

    // Meant to be called once a frame, because each call in battle_main moves the script on by one
    // frame's time. inBattle remembers the previous call, so the first call after the battle
    // resets the script exactly once and the next battle starts from a clean one.
    void playBattles()
    {
        // There is no script before startEpisode() has made it, and the host can be without a
        // client.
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
    // Frames with the round ended at each new round's strategy_main, until the condition holds.
    bool endRoundsUntil(const std::function<bool()>& done, int rounds = 12)
    {
        // strategy_main lasts many frames, so the round last pressed in is remembered: in round 5
        // the first look presses, later looks do nothing, and round 6 presses again.
        int pressedInRound = -1;
        int pressed = 0;
        return host->runUntil(
                   [&] {
                       playBattles();
                       // The condition is tested before the button, so no further round is ended
                       // once it holds. Giving up also returns true here to stop the wait; the
                       // second done() after runUntil turns that into a failure. With rounds = 3
                       // the wait stops after the fourth press.
                       if (done() || pressed > rounds)
                           return true;
                       const int round = host->getServerGameData() ? host->getServerGameData()->round : -1;
                       if (host->getClient() && host->getClient()->mPhase == PHASE_STRATEGY_MAIN &&
                           round != pressedInRound) {
                           pressedInRound = round;
                           ++pressed;
                           host->pressReadyButton();
                       }
                       return false;
                   },
                   ROUND_BUDGET * 4) &&
               done();
    }
    // An order as the star-system view gives it: through the client's server proxy.
    void order(int32_t unitId, int command, const Ogre::Vector3& to, int32_t targetId)
    {
        MoveUnitsMessage move = MoveUnitsMessage::createToPosition(host->getClient()->getClientId(), false, -1,
                                                                   command, to, targetId, -1, false);
        move.unitIds = {unitId};
        // A dispatcher for this one message, with the client's server proxy as its only receiver:
        // the order takes the client's way to the server instead of changing the server's units
        // directly.
        MessageDispatcher viewSender;
        viewSender.addReceiver(static_cast<UnitCommandListener*>(host->getClient()->getRemoteServer()), false);
        sendMessage(move, viewSender);
    }
    // The opening look, its dialog and the briefing, a tenth of a second a frame.
    void startEpisode()
    {
        ASSERT_FALSE(plan.steps.empty()) << "no description of the episode";
        host = std::make_unique<StarsystemViewHost>(environment);
        // The zero is fixed, so this fits one-digit numbers: 3 gives "episode-03".
        const std::string scenario = "episode-0" + std::to_string(plan.number);
        ASSERT_TRUE(host->hostScenario(plan.campaign, scenario, "harness-secret")) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        host->frame();
        // The campaign reached so far: this episode.
        PlayerProfile* profile = host->getPlayerProfile();
        ASSERT_NE(profile, nullptr);
        // The win is checked against the next episode and the losses against this one, so the
        // profile must start from a known place and not from whatever progress it held.
        profile->actualCampaign = plan.campaign;
        profile->actualEpisode = plan.number;
        battles = std::make_unique<BattleScript>(*host->getClient());
        startRound = server().round;
        // At most 600 frames of 0.1 seconds, a minute on the mission clock. No round is ended
        // here: the opening has to pass by the clock alone.
        for (int frames = 0; frames < 600 && !isActive(plan.steps.front().id); ++frames) {
            gMissionClock += 100'000.0;
            host->frame();
        }
        ASSERT_TRUE(isActive(plan.steps.front().id)) << "after the briefing: " << joined(activeIds());
        EXPECT_FALSE(isActive(plan.prefix + "_briefing"));
    }
    // Plays the step as the description says a player does it, until the step is over.
    void play(const PlannedStep& step)
    {
        // Steps depend on the ones before them, so a step that is not running yet means the
        // previous one did not hand over.
        ASSERT_TRUE(isActive(step.id)) << "running: " << joined(activeIds());
        if (step.kind == "rounds") {
            // Two rounds of slack over the step's own count: a count of 3 passes 5, and the wait
            // gives up after the sixth press.
            ASSERT_TRUE(endRoundsUntil([&] { return !isActive(step.id); }, std::stoi(step.get("count")) + 2));
        } else if (step.kind == "jump") {
            const SpaceUnit* ship = unit(step.get("units"));
            const SpaceUnit* gate = unit(step.get("gate"));
            ASSERT_NE(ship, nullptr);
            ASSERT_NE(gate, nullptr) << step.get("gate");
            // The order carries both the gate's position and its id. Only the step's end is waited
            // for, with 16 rounds instead of the default 12.
            order(ship->id, UNITCOMMAND_JUMP, gate->position, gate->id);
            ASSERT_TRUE(endRoundsUntil([&] { return !isActive(step.id); }, 16))
                << step.get("units") << " at " << ship->locationType << "/" << ship->locationID
                << "; phases: " << host->describePhases();
        } else if (step.kind == "patrol") {
            Mission* mission = MissionManager::getSingleton()->getMission();
            // The fragment has the step's id, and its goal must really be a waypoint goal, because
            // the loop below follows its currentIndex.
            auto* goal = dynamic_cast<GoalMoveOnWaypoints*>(mission->getFragment(step.id)->goal.get());
            ASSERT_NE(goal, nullptr);
            WaypointList* list = host->getClientGameData()->getGalaxy()->getWaypointLists().findList(step.get("list"));
            ASSERT_NE(list, nullptr);
            const int32_t flagship = unit("Flagship")->id;
            for (size_t index = 0; index < list->getWaypoints().size(); ++index) {
                order(flagship, UNITCOMMAND_MOVE, list->getWaypoints()[index]->position, -1);
                // The next order waits until the goal has counted this waypoint: for index 0 until
                // currentIndex is at least 1. Ordering earlier would turn the ship away before it
                // arrives. The last waypoint may end the step instead, hence the first half of the
                // condition.
                ASSERT_TRUE(endRoundsUntil([&] {
                    return !isActive(step.id) || goal->currentIndex > static_cast<int32_t>(index);
                })) << "waypoint " << index;
            }
            ASSERT_TRUE(host->runUntil([&] { return !isActive(step.id); }, PHASE_BUDGET));
        } else if (step.kind == "escort") {
            const SpaceUnit* ship = unit(step.get("units"));
            const SpaceUnit* target = unit(step.get("target"));
            ASSERT_NE(ship, nullptr);
            ASSERT_NE(target, nullptr);
            const float radius = std::stof(step.get("radius"));
            // A third of the radius to the side leaves a margin: with a radius of 300 the ship
            // stops 100 from the target, well inside the limit.
            order(ship->id, UNITCOMMAND_MOVE, target->position + Ogre::Vector3(radius / 3.0f, 0.0f, 0.0f), -1);
            // The location is compared as well, since positions in two different systems can lie
            // close together without the ships being near each other.
            ASSERT_TRUE(endRoundsUntil([&] {
                return ship->locationID == target->locationID && ship->position.distance(target->position) < radius;
            })) << "the escort reaches its target";
            // Its countdown runs beside the target, on the stepped clock.
            host->frame();
            // The frame before this lets the goal see the ship in range and begin counting. If the
            // clock jumped first, the jump would lie before the countdown's start and not count
            // towards it.
            EXPECT_TRUE(isActive(step.id)) << "the countdown has only begun";
            // The duration is in seconds and the clock in microseconds, with one second to spare:
            // 30 becomes 31,000,000.
            gMissionClock += (std::stof(step.get("duration")) + 1.0) * 1'000'000.0;
            host->frame();
            ASSERT_TRUE(host->runUntil([&] { return !isActive(step.id); }, PHASE_BUDGET)) << "the countdown ends";
        } else if (step.kind == "build") {
            auto* planet = dynamic_cast<Planet*>(unit(step.get("planet")));
            ASSERT_NE(planet, nullptr) << step.get("planet");
            // The first free slot will do; without one there is nothing to order on, so that is
            // checked before the command is built.
            const std::vector<PlanetBuildingEvent*> free = planet->collectFreeSlots();
            ASSERT_FALSE(free.empty()) << step.get("planet") << " has a free slot";
            NetworkCommand build(planet->id, free.front()->id, 0);
            build.mDefinitionName = step.get("building");
            MessageDispatcher screen;
            screen.addReceiver(&host->getClient()->getConstructionReceiver(), false);
            screen.broadcast(build, 1);
            // This watches the server's planet, so an active element shows that the command made
            // the whole way from the client.
            ASSERT_TRUE(endRoundsUntil([&] { return planet->getConstructionQueue().firstActiveElement() != nullptr; }, 3))
                << "the server placed the order";
            // The scenario's planet has no production of its own yet: the rest of the cost is paid here, so the
            // next round end finishes it through the construction manager.
            ConstructionQueueElement* entry = planet->getConstructionQueue().firstActiveElement();
            ASSERT_NE(entry->order, nullptr);
            entry->order->setRemainingProductionPoints(0.0f);
            ASSERT_TRUE(endRoundsUntil([&] { return !isActive(step.id); }, 3)) << "the factory completes the step";
        } else if (step.kind == "destroy") {
            destroyFactionIn(std::stoi(step.get("faction")), step.get("system"));
            ASSERT_TRUE(endRoundsUntil([&] { return !isActive(step.id); }, 3));
        } else if (step.kind == "cutscene" || step.kind == "delay") {
            // Dialogs and delays run on the mission clock, so no round is ended; the limit is
            // again a minute of stepped time.
            for (int frames = 0; frames < 600 && isActive(step.id); ++frames) {
                gMissionClock += 100'000.0;
                host->frame();
            }
            ASSERT_FALSE(isActive(step.id)) << "the cut-scene's dialog ends";
        } else {
            // A new kind of step in the description needs its own branch above; until then it
            // fails here instead of being passed over.
            FAIL() << "no way to play a step of kind " << step.kind;
        }
    }
    // Every ship of the faction in the system destroyed, as the battle there destroys them.
    void destroyFactionIn(int faction, const std::string& systemAlias)
    {
        const Starsystem* system = server().getGalaxy()->findStarsystemByAlias(utf8ToWide(systemAlias));
        ASSERT_NE(system, nullptr) << systemAlias;
        // The ids are collected first and the units killed afterwards, so the unit map is not
        // being walked while killUnit works on it.
        std::vector<int32_t> ids;
        for (const auto& entry : server().getSpaceUnits())
            if (entry.second && entry.second->factionID == faction && !entry.second->destroyed &&
                entry.second->unitType == SPACEUNIT_SPACESHIP && entry.second->locationType == LOCATION_STARSYSTEM &&
                entry.second->locationID == system->id)
                ids.push_back(entry.first);
        // With no enemies there the kill loop would do nothing, and a step or win that followed
        // would prove nothing.
        ASSERT_FALSE(ids.empty()) << "enemies wait in " << systemAlias;
        for (int32_t id : ids)
            host->getServer()->killUnit(id);
    }
    // Shared by victory and defeat, which differ only in the fragment expected to be left. It must
    // come after the deciding event, as it allows only a few rounds for the end step to start.
    void expectTheEnd(const std::string& endStep)
    {
        ASSERT_TRUE(endRoundsUntil([&] { return isActive(endStep); }, 3)) << "running: " << joined(activeIds());
        EXPECT_EQ(activeIds(), std::vector<std::string>{endStep}) << "the end stops every other step";
        // Checked before the clock moves, so the request seen below is known to come from the
        // delay and not from the end step's start.
        EXPECT_FALSE(host->isReturnToMainMenuRequested());
        // Eight seconds in microseconds plus one, just past the delay.
        gMissionClock += 8'000'001.0;
        ASSERT_TRUE(host->runUntil([&] { return host->isReturnToMainMenuRequested(); }, PHASE_BUDGET))
            << "eight seconds after the end the game returns to the main menu";
    }
    // Compares with the values startEpisode() wrote into the profile.
    void expectProgressUnchanged()
    {
        EXPECT_EQ(host->getPlayerProfile()->actualCampaign, plan.campaign);
        EXPECT_EQ(host->getPlayerProfile()->actualEpisode, plan.number);
    }

    EpisodePlan plan;
    std::unique_ptr<BattleScript> battles;
    bool inBattle = false;
    // The server's round when the episode begins; the win test counts from it inclusively, so a
    // win in that same round is reported as round 1.
    int startRound = 0;
};

TEST_P(CampaignEpisodes, EachStepPlayedInTurnWinsAndOpensTheNextEpisode)
{
    startEpisode();
    if (HasFatalFailure())
        return;
    for (const PlannedStep& step : plan.steps) {
        play(step);
        if (HasFatalFailure())
            return;
    }
    // This fragment alone carries "FF_" before the prefix. It must be active before the last
    // enemies are destroyed, which shows that the steps by themselves do not win.
    ASSERT_TRUE(isActive("FF_" + plan.prefix + "_clear")) << "the win waits after the last step: "
                                                           << joined(activeIds());
    destroyFactionIn(plan.winFaction, plan.winSystem);
    if (HasFatalFailure())
        return;
    expectTheEnd(plan.prefix + "_victory");
    EXPECT_TRUE(MissionManager::getSingleton()->getBoolVar(plan.prefix + "_won"));
    EXPECT_EQ(host->getPlayerProfile()->actualCampaign, plan.nextCampaign);
    EXPECT_EQ(host->getPlayerProfile()->actualEpisode, plan.nextEpisode);
    std::cout << "[ rounds   ] " << plan.campaign << " " << plan.number << " won in round "
              << server().round - startRound + 1 << std::endl;
}

TEST_P(CampaignEpisodes, TheFlagshipLostLoses)
{
    startEpisode();
    if (HasFatalFailure())
        return;
    // No step has been played yet, so the loss comes while the first one is running.
    host->getServer()->killUnit(unit("Flagship")->id);
    expectTheEnd(plan.prefix + "_defeat");
    expectProgressUnchanged();
}

TEST_P(CampaignEpisodes, ATimedStepNotDoneInTimeLoses)
{
    const auto timed = std::find_if(plan.steps.begin(), plan.steps.end(),
                                    [](const PlannedStep& step) { return step.timerMs > 0; });
    // Decided from the plan alone, before a match is hosted, so episodes without a timer cost next
    // to nothing. Only the first timed step is tried.
    if (timed == plan.steps.end())
        GTEST_SKIP() << "no timed step in this episode";
    startEpisode();
    if (HasFatalFailure())
        return;
    // The steps before the timed one are played as usual; the timed one is reached but never
    // played, so only its timer can end it.
    for (auto step = plan.steps.begin(); step != timed; ++step) {
        play(*step);
        if (HasFatalFailure())
            return;
    }
    ASSERT_TRUE(isActive(timed->id + "_timer")) << "the timer runs beside its step: " << joined(activeIds());
    // Milliseconds times 1000 give the clock's microseconds, less one second: a timer of 60000
    // moves the clock by 59,000,000. The second move of 1,000,001 then makes 60,000,001, one
    // microsecond past the limit, so both sides of it are tested.
    gMissionClock += timed->timerMs * 1000.0 - 1'000'000.0;
    host->frame();
    EXPECT_TRUE(isActive(timed->id)) << "a second before the time is up";
    gMissionClock += 1'000'001.0;
    host->frame();
    expectTheEnd(plan.prefix + "_defeat");
    expectProgressUnchanged();
}

// Each of the ten cases runs all three tests. GoogleTest needs unique names of letters, digits and
// underscores, so campaign and number are joined as in "human_3".
INSTANTIATE_TEST_SUITE_P(
    ShippedEpisodes, CampaignEpisodes,
    ::testing::Values(EpisodeCase{"human", 3}, EpisodeCase{"human", 4}, EpisodeCase{"xor", 1}, EpisodeCase{"xor", 2},
                      EpisodeCase{"xor", 3}, EpisodeCase{"xor", 4}, EpisodeCase{"arthrox", 1},
                      EpisodeCase{"arthrox", 2}, EpisodeCase{"arthrox", 3}, EpisodeCase{"arthrox", 4}),
    [](const ::testing::TestParamInfo<EpisodeCase>& info) {
        return std::string(info.param.campaign) + "_" + std::to_string(info.param.number);
    });

} // namespace
