/*
 * Plays the second player of a hosted match by hand: packets are built in memory and pushed into
 * the server's packet handler under a connection id of their own, while E2eHost runs the frames.
 * reachFirstStrategyMain has to succeed before the rest is used, because it brings up the server
 * and fills in the peer's client id and faction; deliver and frameAnswering dereference the front
 * end and the server unchecked. After the lobby, waiting goes through runAnswering, which sends
 * the peer's ready whenever phase or round has changed.
 */
#include "e2e/support/HostileMatch.h"

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "e2e/support/E2eHost.h"
#include "gamedata/GameData.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/RemoteClient.h"
#include "network/Server.h"
#include "transport/BitStream.h"
#include "transport/TransportPeer.h"

HostileMatch::HostileMatch(E2eHost& host) : host(host) {}

Server* HostileMatch::server() const { return host.getServer(); }

RakNetServer* HostileMatch::frontEnd() const
{
    // Null both without a server and when its network is of another type, so one null check covers
    // the two.
    return server() ? dynamic_cast<RakNetServer*>(server()->getNetwork()) : nullptr;
}

RemoteServer* HostileMatch::clientProxy() const { return host.getClient() ? host.getClient()->getRemoteServer() : nullptr; }

int HostileMatch::strategyMains() const { return host.timesSeen(PHASE_STRATEGY_MAIN); }

std::string HostileMatch::where() const
{
    const GameData* match = server() ? server()->getGameData() : nullptr;
    return "server phase " + gamePhaseName(server() ? server()->getPhase() : -1) + ", round " +
           std::to_string(match ? match->round : -1) + "; host phases: " + host.describePhases();
}

void HostileMatch::deliver(const std::vector<uint8_t>& bytes)
{
    TransportPacket packet;
    packet.data = bytes;
    packet.connection = PEER_CONNECTION;
    frontEnd()->handlePacket(packet);
}

void HostileMatch::deliver(const BitStream& stream)
{
    deliver(std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed()));
}

void HostileMatch::deliverToClient(const std::vector<uint8_t>& bytes)
{
    TransportPacket packet;
    packet.data = bytes;
    if (RemoteServer* proxy = clientProxy())
        proxy->handlePacket(packet);
}

void HostileMatch::frameAnswering()
{
    host.frame();
    const int phase = server()->getPhase();
    const int round = server()->getGameData() ? server()->getGameData()->round : -1;
    // Phase and round are compared together, so a phase met again in a later round is answered
    // again even if no other phase was seen in between.
    if (phase == answeredPhase && round == answeredRound)
        return;
    answeredPhase = phase;
    answeredRound = round;
    BitStream ready;
    GameFlowPayloads::writeGameflowReady(ready, peer);
    deliver(ready);
}

bool HostileMatch::runAnswering(const std::function<bool()>& done)
{
    int unchanged = 0;
    size_t known = host.phasesSeen().size();
    while (!done()) {
        if (unchanged >= PHASE_BUDGET)
            return false;
        frameAnswering();
        // The budget counts frames since the host last saw a new phase, not the whole wait: after
        // 399 quiet frames a new phase starts the count again from 0.
        unchanged = host.phasesSeen().size() == known ? unchanged + 1 : 0;
        known = host.phasesSeen().size();
    }
    return true;
}

bool HostileMatch::playNextRound()
{
    // Taken before the button is pressed, since the wait needs one more than this: with 1 seen so
    // far, it ends at 2.
    const int before = strategyMains();
    host.pressReadyButton();
    return runAnswering([&] { return strategyMains() > before; });
}

bool HostileMatch::fail(const std::string& why)
{
    failure = why + "; " + where();
    return false;
}

bool HostileMatch::reachFirstStrategyMain()
{
    if (!host.host("rows-secret", 2))
        return fail("no host: " + host.error());
    if (!host.runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET))
        return fail("no lobby");
    if (!frontEnd())
        return fail("no front end");
    BitStream init;
    ConnectionPayloads::writeClientInit(init, L"hostile", 0);
    deliver(init);
    // The packet is handled within deliver, so the slot can be looked up at once, with no frame in
    // between.
    const RemoteClient* joined = frontEnd()->findPlayer(PEER_CONNECTION);
    if (!joined)
        return fail("the peer joined no slot");
    peer = joined->mClientId;
    faction = server()->getFactionOfClient(peer);
    host.pressReadyButton();
    if (!runAnswering([&] { return host.getClient()->mPhase == PHASE_STRATEGY_MAIN; }))
        return fail("the host's client reached no strategy_main");
    if (server()->getPhase() != PHASE_STRATEGY_MAIN)
        return fail("the server is not in strategy_main");
    if (faction == server()->getFactionOfClient(host.getClient()->mClientId))
        return fail("the peer plays the host's faction");
    // Messages go in between two frames, and the transport is serviced only in frames: under a sanitizer on
    // a loaded machine they can outlast the connections' time-out, and the next frame would drop the host's
    // own client, its acknowledgements still unread. Nobody here can be gone for real.
    TransportPeer* serverPeer = frontEnd()->getPeer();
    TransportPeer* clientPeer = clientProxy() ? clientProxy()->getPeer() : nullptr;
    if (!serverPeer || !clientPeer)
        return fail("no transport peers");
    serverPeer->setTimeout(ROWS_TIME_OUT_MS);
    clientPeer->setTimeout(ROWS_TIME_OUT_MS);
    return true;
}

bool HostileMatch::stillPlaying() const
{
    // Without a server frontEnd() is null as well, so the result is false whatever this holds. The
    // range below excludes its upper end: PHASE_END itself no longer counts as playing.
    const int phase = server() ? server()->getPhase() : -1;
    return frontEnd() && frontEnd()->findPlayer(PEER_CONNECTION) && clientProxy() && clientProxy()->getGameData() &&
           phase >= PHASE_STRATEGY_PRE_UPDATE && phase < PHASE_END;
}
