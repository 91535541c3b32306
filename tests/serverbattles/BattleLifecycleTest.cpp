// A battle's life on the server: the new-battle events, the ready handshake, initialisation, the paused start,
// pause and resume, the end by the players or by the physics world, answers given inside the server's own
// sends, leaving players and the battle ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "BattleServerSupport.h"
#include "core/SequenceNumber.h"
#include "core/xml/TempProfile.h"
#include "gamedata/SpaceUnitType.h"
#include "network/GamePhase.h"
#include "ships/BulletDatas.h"

using BattleLifecycleTest = BattleServerTest;

// Two battles are planned, one for factions 0 and 2 and one for 2 and 3. Each faction hears of its
// own battles on channel 0, and then a single channel 1 event with battle -1 closes the list.
// Faction 1 is in neither battle but still gets the closing event, so it too learns that nothing
// more is coming.
TEST_F(BattleLifecycleTest, TheNewBattleGoesToItsFactionsAndTheEndOfNewBattlesToEveryone)
{
    // Each entry is a star system id followed by the ids of the factions that meet there.
    server->planned = {{SYSTEM, {0, 2}}, {2, {2, 3}}};
    server->beginBattlePhase();
    const std::vector<int> ids = server->battleIds();
    ASSERT_EQ(ids.size(), 2u);
    const BattleEvent noMore = fromServer(1, -1);
    EXPECT_EQ(first.events, (std::vector<BattleEvent>{fromServer(0, ids[0]), noMore}));
    EXPECT_EQ(remote.events, (std::vector<BattleEvent>{fromServer(0, ids[0]), fromServer(0, ids[1]), noMore}));
    EXPECT_EQ(computer.events, (std::vector<BattleEvent>{fromServer(0, ids[1]), noMore}));
    EXPECT_EQ(bystander.events, std::vector<BattleEvent>{noMore});
    EXPECT_EQ(record(ids[0]).factions, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(record(ids[0]).starsystemId, SYSTEM);
    EXPECT_EQ(record(ids[0]).state, BattleRecord::STATE_CREATED);
}

// The values match what the mission manager reports without a mission: a delay of 0 and a limit of
// -1. The battle gets a log all the same.
TEST_F(BattleLifecycleTest, WithoutAMissionABattleHasNoEndTestDelayAndNoTimeLimit)
{
    const BattleRecord& battle = record(openBattle());
    EXPECT_FALSE(battle.isMission);
    EXPECT_EQ(battle.endTestDelay, 0.0f);
    EXPECT_EQ(battle.timeLimit, -1.0f);
    EXPECT_NE(battle.log, nullptr);
}

TEST_F(BattleLifecycleTest, AMissionsBattleSettingsGoIntoTheRecord)
{
    startMission("skirmish", PHASE_STRATEGY_PRE_REFRESH);
    // Both times are set before the battle is opened, so that they are in place when its record is
    // created.
    MissionManager::getSingleton()->getMission()->battleFightTimeMin = 4.0f;
    MissionManager::getSingleton()->getMission()->battleFightTimeMax = 90.0f;
    const BattleRecord& battle = record(openBattle());
    EXPECT_TRUE(battle.isMission);
    EXPECT_EQ(battle.endTestDelay, 4.0f);
    EXPECT_EQ(battle.timeLimit, 90.0f);
}

// One request has three effects: the client joins, its faction is marked ready, and the battle's
// players are told on channel 3.
TEST_F(BattleLifecycleTest, ReadyToRumbleJoinsTheClientsAndTellsTheBattlesPlayers)
{
    const int id = openBattle();
    first.request(2, id);
    EXPECT_EQ(record(id).clients, std::vector<int32_t>{0});
    EXPECT_TRUE(record(id).isReady(0));
    EXPECT_FALSE(record(id).isReady(2));
    const BattleEvent told = fromServer(3, id, 0, 0);
    EXPECT_EQ(first.events, std::vector<BattleEvent>{told});
    // Faction 2 has not joined as a client yet but is told anyway, so the audience here is the
    // battle's factions, not its joined clients.
    EXPECT_EQ(remote.events, std::vector<BattleEvent>{told});
    EXPECT_TRUE(bystander.events.empty());
    EXPECT_TRUE(logged("SERVER: READY_TO_RUMBLE event received from client: 0 for battle " + std::to_string(id)));

    // The same request by way of the network, given as client, faction, battle and channel.
    // Clients are listed in the order they join, and the membership list holds the same link seen
    // from the client.
    server->fromNetwork(2, 2, id, 2);
    EXPECT_EQ(record(id).clients, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(server->membershipsOf(2), std::vector<int>{id});
    EXPECT_TRUE(record(id).allFactionsReady());
}

// Walks a battle through its states: created, initialised, paused, running, then paused again.
// Each of the first two steps needs a ready mark from every faction of the battle and takes one
// tick. The marks are wiped after a step, so a single report cannot carry the battle through two
// of them.
TEST_F(BattleLifecycleTest, TheHandshakeInitialisesThenStartsPausedAndAResumeRunsIt)
{
    const int id = openBattle();
    announce(id);
    clearEvents();

    // Both factions are marked by now, so this tick creates the physics world and sends channel 4.
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_INITIALISED);
    ASSERT_NE(record(id).physics, nullptr);
    EXPECT_FALSE(record(id).allFactionsReady()) << "the marks start again for the next step";
    EXPECT_EQ(first.events, std::vector<BattleEvent>{fromServer(4, id)});
    EXPECT_EQ(remote.events, std::vector<BattleEvent>{fromServer(4, id)});
    EXPECT_TRUE(bystander.events.empty());

    // Without new marks a further tick must leave the state alone.
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_INITIALISED) << "nobody reported ready again";

    reportReady(id);
    clearEvents();
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_PAUSED);
    EXPECT_TRUE(record(id).physics->started);
    // The start on channel 5 is followed by a pause on channel 7 in the same tick. The order
    // matters to a client, which has to see the battle begin before it is halted.
    EXPECT_EQ(first.events, (std::vector<BattleEvent>{fromServer(5, id), fromServer(7, id)}));
    EXPECT_EQ(remote.events, (std::vector<BattleEvent>{fromServer(5, id), fromServer(7, id)}));
    EXPECT_TRUE(logged("BATTLE START id " + std::to_string(id)));
    EXPECT_TRUE(logged("SERVER: START_BATTLE event fired for battle " + std::to_string(id)));

    // A paused battle is not advanced by the marks.
    reportReady(id);
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_PAUSED);
    EXPECT_TRUE(server->ended.empty());

    // Resuming is accepted only in the main battle phase, so the phase is set before the request.
    server->forcePhase(PHASE_BATTLE_MAIN);
    clearEvents();
    server->fromNetwork(2, 2, id, 8);
    EXPECT_EQ(record(id).state, BattleRecord::STATE_RUNNING);
    for (BattlePlayer* player : {&first, &bystander, &remote, &computer})
        EXPECT_EQ(player->events, std::vector<BattleEvent>{fromServer(8, id)}) << "resume goes to every player";
    EXPECT_TRUE(logged("Server::BattleListenerResumeBattle() battle id " + std::to_string(id)));

    // A pause works from the local player as well, and like the resume it also reaches the player
    // who is not in the battle.
    first.request(7, id);
    EXPECT_EQ(record(id).state, BattleRecord::STATE_PAUSED);
    EXPECT_EQ(bystander.onChannel(7), std::vector<BattleEvent>{fromServer(7, id)});
    EXPECT_TRUE(logged("Server::BattleListenerPauseBattle() battle id " + std::to_string(id)));
}

// The client answers the start event with a ready while the server is still sending it. With a
// network set, the marks are wiped after that event and the early answer is lost. Without one, the
// mark survives.
TEST_F(BattleLifecycleTest, AReadyAnswerToTheStartIsClearedOnlyWithAFrontEnd)
{
    struct Case {
        bool frontEnd;
        bool markKept;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.frontEnd ? "with a front end" : "without a front end");
        if (!c.frontEnd) {
            // The network is not put back afterwards, so the case that needs it has to come first
            // in the list. The fixture's own pointer is cleared along with it.
            server->setNetwork(nullptr);
            network = nullptr;
        }
        const int id = openBattle();
        announce(id);
        server->tickBattles();
        reportReady(id);
        // Runs inside the server's send and reacts to channel 5 only, so the mark can come from
        // nowhere but the start event.
        first.answer = [](BattlePlayer& self, const BattleEvent& event) {
            if (event.channel == 5)
                self.request(3, event.battle);
        };
        server->tickBattles();
        first.answer = nullptr;
        EXPECT_EQ(record(id).state, BattleRecord::STATE_PAUSED);
        EXPECT_EQ(record(id).isReady(0), c.markKept);
    }
}

// In a running battle the ready mark on channel 3 means that the faction is done. One mark out of
// two changes nothing, and with the second the next tick ends the battle, sends the statistics
// once and stops the physics world.
TEST_F(BattleLifecycleTest, EveryFactionDoneEndsARunningBattleOnce)
{
    const int id = runningBattle();
    first.request(3, id);
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_RUNNING) << "faction 2 has not reported";
    server->fromNetwork(2, 2, id, 3);
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_ENDED);
    EXPECT_EQ(server->ended, std::vector<int>{id});
    EXPECT_EQ(server->statisticsSent, 1);
    EXPECT_FALSE(record(id).physics->started);
    EXPECT_EQ(first.events, std::vector<BattleEvent>{fromServer(6, id)});
    EXPECT_EQ(remote.events, std::vector<BattleEvent>{fromServer(6, id)});
    // The end goes to the battle's factions only, unlike a removal, which uses the same channel
    // but reaches everyone.
    EXPECT_TRUE(bystander.events.empty());
    EXPECT_TRUE(logged("SERVER: END_BATTLE event fired for battle " + std::to_string(id)));

    // Ended is final: new marks, a finished world and a resume change nothing.
    reportReady(id);
    record(id).physics->finished = true;
    server->fromNetwork(2, 2, id, 8);
    server->tickBattles();
    server->tickBattles();
    EXPECT_EQ(record(id).state, BattleRecord::STATE_ENDED);
    EXPECT_EQ(server->ended, std::vector<int>{id});
}

// A finished physics world ends the battle without any ready marks, from the running state as well
// as from the paused one.
TEST_F(BattleLifecycleTest, AFinishedWorldEndsTheBattleOnce)
{
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "paused");
        // The list still holds the battle of the previous round, which would spoil the comparison
        // with a single id.
        server->ended.clear();
        const int id = running ? runningBattle() : pausedBattle();
        record(id).physics->finished = true;
        server->tickBattles();
        // The world still reports finished on this second tick, but the end must not be announced
        // again.
        server->tickBattles();
        EXPECT_EQ(record(id).state, BattleRecord::STATE_ENDED);
        EXPECT_EQ(server->ended, std::vector<int>{id});
        EXPECT_EQ(first.onChannel(6).size(), 1u);
    }
}

// The server sends events in the middle of its own step, and a listener may remove the battle
// right there. After each such send the server has to cope with the record being gone. Channels 4,
// 5 and 6 cover the initialisation, the start and the end.
TEST_F(BattleLifecycleTest, AParticipantTakingTheBattleAwayInsideTheServersCallBreaksNothing)
{
    // Each step in which a participant answers the battle's end (or an earlier event) by taking it away.
    for (int channel : {4, 5, 6}) {
        SCOPED_TRACE("answered on channel " + std::to_string(channel));
        const int id = openBattle();
        announce(id);
        first.answer = [channel](BattlePlayer& self, const BattleEvent& event) {
            // Narrowed to the server's own step events, which carry no client. Events passed on
            // for a client's request are left alone.
            if (event.channel == channel && event.origin == ORIGIN_SERVER && event.client == -1)
                self.request(6, event.battle);
        };
        // Three ticks are enough to reach the end: initialise, start, end. The loop stops as soon
        // as the battle has been taken away, after the first tick for channel 4 and the second for
        // channel 5.
        for (int tick = 0; tick < 3 && server->battle(id); ++tick) {
            reportReady(id);
            // A paused battle is not moved on by ready marks, so the state is set to running by
            // hand. That avoids the resume request and its need for the main battle phase.
            if (BattleRecord* battle = server->battle(id))
                if (battle->state == BattleRecord::STATE_PAUSED)
                    battle->state = BattleRecord::STATE_RUNNING;
            server->tickBattles();
        }
        first.answer = nullptr;
        EXPECT_EQ(server->battle(id), nullptr);
        EXPECT_FALSE(contains(server->membershipsOf(0), id));
        EXPECT_FALSE(contains(server->membershipsOf(2), id));
        EXPECT_FALSE(remote.onChannel(6).empty()) << "everybody hears of the removal";
        clearEvents();
    }
    // Only the last round gets as far as an end. Its log line must appear even though the battle
    // vanished while the end was being announced.
    EXPECT_TRUE(logged("SERVER: END_BATTLE event fired for battle " + std::to_string(server->ended.back())));
}

// Removal drops the record, clears the link from both clients and tells all four players,
// including the one who had no part in the battle.
TEST_F(BattleLifecycleTest, RemovingABattleTellsEveryoneAndForgetsItsMemberships)
{
    const int id = openBattle();
    announce(id);
    first.request(6, id);
    EXPECT_EQ(server->battle(id), nullptr);
    EXPECT_TRUE(server->membershipsOf(0).empty());
    EXPECT_TRUE(server->membershipsOf(2).empty());
    for (BattlePlayer* player : {&first, &bystander, &remote, &computer})
        EXPECT_EQ(player->onChannel(6), std::vector<BattleEvent>{fromServer(6, id)});
    first.request(6, id);
    EXPECT_EQ(bystander.onChannel(6).size(), 1u) << "a second removal finds nothing";
}

// A pause needs the main battle phase and a running battle, a resume needs the same phase and a
// paused one. Each row breaks one of these conditions and keeps the other, so neither check can
// hide a gap in the other.
TEST_F(BattleLifecycleTest, PauseAndResumeOutsideTheMainBattlePhaseOrInAnotherStateChangeNothing)
{
    struct Case {
        int phase;
        int state;
        int channel;
    };
    const Case cases[] = {
        {PHASE_BATTLE_PRE, BattleRecord::STATE_RUNNING, 7},  {PHASE_BATTLE_POST, BattleRecord::STATE_RUNNING, 7},
        {PHASE_UPDATE, BattleRecord::STATE_PAUSED, 8},       {PHASE_BATTLE_PRE, BattleRecord::STATE_PAUSED, 8},
        {PHASE_BATTLE_MAIN, BattleRecord::STATE_PAUSED, 7},  {PHASE_BATTLE_MAIN, BattleRecord::STATE_INITIALISED, 8},
        {PHASE_BATTLE_MAIN, BattleRecord::STATE_ENDED, 8},   {PHASE_BATTLE_MAIN, BattleRecord::STATE_CREATED, 7},
    };
    const int id = openBattle();
    announce(id);
    clearEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " state " + std::to_string(c.state) + " channel " +
                     std::to_string(c.channel));
        server->forcePhase(c.phase);
        // The state is written straight into the record, which skips the handshake. One battle can
        // serve all rows because no request is supposed to change it.
        record(id).state = c.state;
        first.request(c.channel, id);
        // The same request again from the network. Faction 2 belongs to the battle, so it is the
        // phase or the state that stops it, not the sender.
        server->fromNetwork(2, 2, id, c.channel);
        EXPECT_EQ(record(id).state, c.state);
        EXPECT_TRUE(bystander.events.empty());
    }
    EXPECT_FALSE(logged("Server::BattleListenerPauseBattle() battle id " + std::to_string(id)));
    EXPECT_FALSE(logged("Server::BattleListenerResumeBattle() battle id " + std::to_string(id)));
}

// A retreat sets the same mark as a ready report, so it counts towards all factions being done.
// The event names the faction and leaves the client at -1.
TEST_F(BattleLifecycleTest, ARetreatMarksTheFactionAndTellsTheBattlesPlayers)
{
    const int id = runningBattle();
    first.request(9, id);
    EXPECT_TRUE(record(id).isReady(0));
    EXPECT_EQ(remote.events, std::vector<BattleEvent>{fromServer(9, id, -1, 0)});
    EXPECT_EQ(first.events, std::vector<BattleEvent>{fromServer(9, id, -1, 0)});
    EXPECT_TRUE(bystander.events.empty());
    EXPECT_TRUE(logged("SERVER: FACTION_RETEATED event received from faction: 0 for battle " + std::to_string(id)));
}

// The mission pauses and resumes all battles in one call, but a battle still in the handshake
// keeps its state. Otherwise a resume could set a battle running before it was initialised.
TEST_F(BattleLifecycleTest, TheMissionsPauseAndResumeReachOnlyRunningAndPausedBattles)
{
    const int running = runningBattle();
    const int fresh = openBattle();
    server->pauseAllBattles(true);
    EXPECT_EQ(record(running).state, BattleRecord::STATE_PAUSED);
    EXPECT_EQ(record(fresh).state, BattleRecord::STATE_CREATED) << "the handshake is not the mission's";
    EXPECT_EQ(first.events, std::vector<BattleEvent>{fromServer(7, running)});
    EXPECT_TRUE(bystander.events.empty()) << "only the battle's clients are told";
    server->pauseAllBattles(false);
    EXPECT_EQ(record(running).state, BattleRecord::STATE_RUNNING);
    // Resuming again reaches the remote player on channel 8, with the battle's id and no client or
    // faction.
    EXPECT_EQ(remote.onChannel(8), std::vector<BattleEvent>{fromServer(8, running)});
}

// Unit 10 belongs to faction 0 and is unknown to faction 2, so it is the one unit to send. Unit 11
// is known to both factions, 12 is in another system, and 13 and 14 are not ships.
TEST_F(BattleLifecycleTest, TheStartSendsEachShipOfTheBattleToTheFactionsThatDoNotKnowIt)
{
    GameData* match = server->getGameData();
    const Ogre::Vector3 at(0, 0, 0);
    match->addSpaceUnit(new SpaceUnit(10, SPACEUNIT_SPACESHIP, 0, SYSTEM, LOCATION_STARSYSTEM, at), false);
    match->addSpaceUnit(new SpaceUnit(11, SPACEUNIT_SPACESHIP, 2, SYSTEM, LOCATION_STARSYSTEM, at), false);
    match->addSpaceUnit(new SpaceUnit(12, SPACEUNIT_SPACESHIP, 0, SYSTEM + 1, LOCATION_STARSYSTEM, at), false);
    // Every client has the system's asteroids and planets from the match data.
    match->addSpaceUnit(new SpaceUnit(13, SPACEUNIT_ASTEROID, -1, SYSTEM, LOCATION_STARSYSTEM, at), false);
    match->addSpaceUnit(new SpaceUnit(14, SPACEUNIT_PLANET, -1, SYSTEM, LOCATION_STARSYSTEM, at), false);
    // Marks which faction already knows which unit. Leaving out faction 2 for unit 10 creates the
    // single gap the start has to fill.
    match->getFaction(0)->setSpaceUnitMembership(10, 1);
    match->getFaction(2)->setSpaceUnitMembership(11, 1);
    match->getFaction(0)->setSpaceUnitMembership(11, 1);
    const int id = openBattle();
    announce(id);
    server->tickBattles();
    reportReady(id);
    // Empties the recorder, so that only what the starting tick sends is compared.
    network->takeSends();
    std::vector<std::string> sentBeforeStart;
    // Copies the list at the moment the start event arrives. It already equals the final list, so
    // the ship goes out before the start and nothing follows after it.
    first.answer = [&](BattlePlayer&, const BattleEvent& event) {
        if (event.channel == 5)
            sentBeforeStart = network->sends;
    };
    server->tickBattles();
    EXPECT_EQ(sentBeforeStart, std::vector<std::string>{"139 f2 u10"});
    EXPECT_EQ(network->sends, std::vector<std::string>{"139 f2 u10"});
    EXPECT_TRUE(match->getFaction(2)->knowsSpaceUnit(10)) << "what was sent is known";
    EXPECT_FALSE(match->getFaction(2)->knowsSpaceUnit(13));
}

// Three cycles of two battles give six ids, each one higher than the last. Clearing the battles
// does not reset the numbering, so an id from an earlier cycle cannot be mistaken for a new
// battle.
TEST_F(BattleLifecycleTest, BattleIdsKeepGrowingAcrossCycles)
{
    std::vector<int> ids;
    for (int cycle = 0; cycle < 3; ++cycle) {
        server->planned = {{SYSTEM, {0, 2}}, {SYSTEM + 1, {2, 3}}};
        server->beginBattlePhase();
        for (int id : server->battleIds())
            ids.push_back(id);
        server->clearBattles();
        EXPECT_TRUE(server->getBattles().empty());
    }
    ASSERT_EQ(ids.size(), 6u);
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], ids[i - 1] + 1);
    // This call takes a number itself. It holds only as long as nothing else has drawn from the
    // sequence since the last battle was made.
    EXPECT_EQ(nextSequenceNumber(), ids.back() + 1) << "one process-wide sequence";
}

// Opening another battle begins a new phase, which empties the membership lists of all clients
// before anyone has joined again.
TEST_F(BattleLifecycleTest, ANewBattlePhaseForgetsTheMemberships)
{
    const int id = openBattle();
    announce(id);
    openBattle();
    EXPECT_TRUE(server->membershipsOf(0).empty());
    EXPECT_TRUE(server->membershipsOf(2).empty());
}

TEST_F(BattleLifecycleTest, ALeavingClientIsInNoBattlesClients)
{
    server->planned = {{SYSTEM, {0, 2, 3}}, {SYSTEM + 1, {2, 3}}};
    server->beginBattlePhase();
    const std::vector<int> ids = server->battleIds();
    // The computer player joins both battles and comes first in each, because clients are kept in
    // the order they arrive.
    for (int id : ids)
        computer.request(2, id);
    server->fromNetwork(2, 2, ids[1], 2);
    first.request(2, ids[0]);
    EXPECT_EQ(record(ids[0]).clients, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(record(ids[1]).clients, (std::vector<int32_t>{3, 2}));

    server->removeClient(3);
    server->removeClient(2);
    for (int id : ids)
        EXPECT_EQ(record(id).clients, id == ids[0] ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    // Counts the map's keys, so an entry left behind with an empty list would fail too.
    EXPECT_EQ(server->getBattleMemberships().count(3), 0u);
    EXPECT_EQ(server->getBattleMemberships().count(2), 0u);
    // Nothing more reaches them.
    clearEvents();
    // A tick after the removal must not send anything to the two clients that left.
    server->tickBattles();
    EXPECT_TRUE(remote.events.empty());
    EXPECT_TRUE(computer.events.empty());
}
