/*
 * Limits repeated log lines with a map from peer and kind to the time of the last written line and
 * the number held back since. write passes a copy of its line to admit, which decides, adds the
 * count and updates the entry. kindOf builds a key under which lines differing only in their
 * numbers match.
 */
#include "network/RefusalLog.h"

#include <iterator>

#include "core/Logging.h"

RefusalLog::RefusalLog(std::function<double()> now) : now(std::move(now)) {}

void RefusalLog::write(const std::string& peer, const std::string& kind, const std::string& line)
{
    std::string admitted = line;
    if (admit(peer, kind, admitted))
        logNetwork(admitted);
}

bool RefusalLog::admit(const std::string& peer, const std::string& kind, std::string& line)
{
    const double at = now ? now() : 0.0;
    auto found = entries.find({peer, kind});
    // Held lines leave the written time alone, so a steady stream still gets through: after a line
    // at 5.0e6, one at 14.9e6 is counted and one at 15.0e6 is written.
    if (found != entries.end() && at - found->second.written < INTERVAL) {
        ++found->second.held;
        return false;
    }
    if (found == entries.end() && entries.size() >= MAX_KINDS) {
        // Kinds can carry a peer's words: past the bound only those still inside their interval are kept,
        // and a line of yet another kind is left out.
        for (auto it = entries.begin(); it != entries.end();)
            it = at - it->second.written >= INTERVAL ? entries.erase(it) : std::next(it);
        if (entries.size() >= MAX_KINDS)
            return false;
    }
    Entry& entry = entries[{peer, kind}];
    if (entry.held > 0)
        line += " (and " + std::to_string(entry.held) + " more like it from " + peer + " not logged)";
    entry.written = at;
    entry.held = 0;
    return true;
}

// A run of digits becomes one "#": "unit 120 at -3" from "a.txt" gives "a.txt|unit # at -#".
std::string RefusalLog::kindOf(const std::string& line, const std::string& fileName)
{
    std::string kind = fileName + "|";
    bool inNumber = false;
    for (char c : line) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inNumber)
            kind += '#';
        else if (!digit)
            kind += c;
        inNumber = digit;
    }
    return kind;
}
