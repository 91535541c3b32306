#pragma once
// A hosted match with two human slots whose second slot is a raw peer: its messages enter the server's own
// packet handling on a connection of their own, as the receive loop hands them on, and it answers every new
// phase with its ready. Played to round 1's strategy_main; the hostile rows and the fuzz entry points use it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "transport/TransportPacket.h"

class BitStream;
class E2eHost;
class RakNetServer;
class RemoteServer;
class Server;

class HostileMatch {
public:
    static constexpr int PHASE_BUDGET = 400;                      // frames a phase may stay unchanged (20 simulated seconds)
    static constexpr ConnectionId PEER_CONNECTION = 0x7fff0001u;  // far above the ids the transport hands out
    static constexpr uint32_t ROWS_TIME_OUT_MS = 300000;           // the callers' own time limit

    explicit HostileMatch(E2eHost& host);

    // Hosts, lets the peer join the lobby as the second player, readies both and plays to round 1's
    // strategy_main; false with the reason in error().
    bool reachFirstStrategyMain();

    Server* server() const;
    RakNetServer* frontEnd() const;
    // The host's own client's proxy of the server; null before it joined.
    RemoteServer* clientProxy() const;
    // The peer's bytes as the receive loop hands them to the server's front end.
    void deliver(const std::vector<uint8_t>& bytes);
    void deliver(const BitStream& stream);
    // Bytes as the host's client receives them from its server.
    void deliverToClient(const std::vector<uint8_t>& bytes);
    // A frame, then the peer's ready for a phase the server has just entered, as its client answers 130.
    void frameAnswering();
    bool runAnswering(const std::function<bool()>& done);
    // The host readies as its player does and the match plays into the next strategy_main; false when it
    // does not get there.
    bool playNextRound();
    // Still round 1's or a later strategy_main, the peer in its slot and the client in its match.
    bool stillPlaying() const;

    int strategyMains() const;
    std::string where() const;
    const std::string& error() const { return failure; }
    int peerClient() const { return peer; }
    int32_t peerFaction() const { return faction; }

private:
    bool fail(const std::string& why);

    E2eHost& host;
    std::string failure;
    int peer = -1;
    int32_t faction = -1;
    int answeredPhase = -1;
    int answeredRound = -1;
};
