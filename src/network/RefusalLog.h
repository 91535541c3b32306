#pragma once
// The log lines a peer causes (its refused messages, and every line written while the front end handles a
// guest's packet), kept from filling the host's disk: the first line of a kind from a peer is written; the
// others within INTERVAL are only counted, and the first after it says how many were left out. Owned by
// the server; its front end writes through it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class RefusalLog {
public:
    // Microseconds of the server clock between two lines of one kind from one peer.
    static constexpr double INTERVAL = 10.0e6;
    // The most kinds remembered at once over all peers.
    static constexpr size_t MAX_KINDS = 4096;

    // `now` gives microseconds that never go back (the server clock).
    explicit RefusalLog(std::function<double()> now);

    // The line to "logNetwork.txt" unless one of the kind from the peer went out less than INTERVAL ago.
    void write(const std::string& peer, const std::string& kind, const std::string& line);
    // The same decision for a line about to be written: false when it is left out; otherwise true, the
    // count of those left out since the last one appended to the line.
    bool admit(const std::string& peer, const std::string& kind, std::string& line);
    // The kind of any log line: its file and its text with every number as "#".
    static std::string kindOf(const std::string& line, const std::string& fileName);
    void setClock(std::function<double()> clock) { now = std::move(clock); }

private:
    struct Entry {
        double written = 0.0;
        int64_t held = 0;
    };
    std::function<double()> now;
    // At most MAX_KINDS entries.
    std::map<std::pair<std::string, std::string>, Entry> entries;
};
