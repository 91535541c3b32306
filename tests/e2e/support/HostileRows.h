#pragma once
// What a hostile peer sends a server in strategy_main: every row of the bad-input list as whole messages
// (the message id first, as the transport delivers them), each with what the server must do about it, built
// against the live match so that ids name real units, planets and factions. Plain functions for the tests.
#include <cstdint>
#include <string>
#include <vector>

class GameData;

// The server's answer a row asks for, one per group of the list.
enum class HostileAnswer {
    DropsWithLog,             // a handled message cut short: dropped, a log line says so
    RefusesBeforeAllocating,  // a count or length far beyond any bound: refused, a log line names it
    GivesNoSecondSlot,        // a second 133 on the same connection
    ChangesNothing,           // another faction's units, planets, layouts or names; grants; the kill component
    RefusesWithLog,           // a battle that does not exist, a host's or lobby's message from elsewhere
    Ignores                   // ids the server does not handle, an empty packet: no log line either
};

struct HostileRow {
    std::string what;              // names the row in a failure: "141 cut at 3 bytes", "176 nobody offered", ...
    std::vector<uint8_t> message;  // the whole message, id first
    HostileAnswer answer = HostileAnswer::DropsWithLog;
    // A text the server's network log ("logNetwork.txt") shows after the row; empty: any new line does
    // (or, for Ignores and ChangesNothing, none is asked for).
    std::string logged;
};

// Every row but the last, in order, for a peer playing `peerFaction` in `match` (the server's).
std::vector<HostileRow> hostileRows(const GameData& match, int32_t peerFaction);
// Not a hostile row: the peer's constructor layout saved anew, its component carrying the faction's own
// structure layout as the designer resolves it; the server stores it. Empty when the peer has no constructor.
std::vector<uint8_t> honestConstructorLayout(const GameData& match, int32_t peerFaction);
// The last row: one 40 MB message, after which the transport closes the peer's connection.
HostileRow lastHostileRow();
// The rows of one group, in order.
std::vector<HostileRow> hostileRowsAnswered(const std::vector<HostileRow>& rows, HostileAnswer answer);
