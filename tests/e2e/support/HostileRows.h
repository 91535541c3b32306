#pragma once
// What a hostile peer sends a server in strategy_main: every row of the bad-input list as whole messages
// (the message id first, as the transport delivers them), each with what the server must do about it, built
// against the live match so that ids name real units, planets and factions. Plain functions for the tests.
#include <cstdint>
#include <string>
#include <vector>

class GameData;

struct HostileRow {
    std::string what;              // names the row in a failure: "141 cut at 3 bytes", "176 nobody offered", ...
    std::vector<uint8_t> message;  // the whole message, id first
};

// Every row but the last, in order, for a peer playing `peerFaction` in `match` (the server's).
std::vector<HostileRow> hostileRows(const GameData& match, int32_t peerFaction);
// The last row: one 40 MB message, after which the transport closes the peer's connection.
HostileRow lastHostileRow();
