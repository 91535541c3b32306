/*
 * Maps names to console sinks in one process-wide registry that callers search by name. A sink's
 * destructor takes it out again, so a lookup yields either a registered sink or null.
 */
#include "gamedata/ConsoleSink.h"

#include <map>

namespace {

std::map<std::string, ConsoleSink*>& registeredSinks()
{
    static std::map<std::string, ConsoleSink*> sinks;
    return sinks;
}

} // namespace

ConsoleSink::~ConsoleSink()
{
    // A console that goes away never leaves a dangling registration behind.
    unregisterSink(this);
}

void ConsoleSink::registerSink(const std::string& name, ConsoleSink* sink)
{
    // Registering under a name already in use replaces the earlier sink without deleting it.
    if (sink)
        registeredSinks()[name] = sink;
    else
        registeredSinks().erase(name);
}

void ConsoleSink::unregisterSink(ConsoleSink* sink)
{
    auto& sinks = registeredSinks();
    // The map is keyed by name, so finding a sink means a full scan, which also catches one
    // registered under several names. Erase returns the next valid iterator, hence no increment in
    // that branch.
    for (auto it = sinks.begin(); it != sinks.end();) {
        if (it->second == sink)
            it = sinks.erase(it);
        else
            ++it;
    }
}

ConsoleSink* ConsoleSink::find(const std::string& name)
{
    auto& sinks = registeredSinks();
    auto it = sinks.find(name);
    return it == sinks.end() ? nullptr : it->second;
}

ConsoleSink* getConsole()
{
    return ConsoleSink::find("Console");
}
