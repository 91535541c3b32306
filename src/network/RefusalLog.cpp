#include "network/RefusalLog.h"

#include "core/Logging.h"

RefusalLog::RefusalLog(std::function<double()> now) : now(std::move(now)) {}

void RefusalLog::write(const std::string& peer, const std::string& kind, const std::string& line)
{
    const double at = now ? now() : 0.0;
    auto found = entries.find({peer, kind});
    if (found != entries.end() && at - found->second.written < INTERVAL) {
        ++found->second.held;
        return;
    }
    Entry& entry = entries[{peer, kind}];
    if (entry.held > 0)
        logNetwork(line + " (and " + std::to_string(entry.held) + " more like it from " + peer + " not logged)");
    else
        logNetwork(line);
    entry.written = at;
    entry.held = 0;
}
