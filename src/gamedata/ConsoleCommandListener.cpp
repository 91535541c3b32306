/*
 * Keeps one process-wide list of console command listeners and offers each command to them until
 * one takes it. Listeners enter through registration and leave by unregistering or through their
 * destructor, and a handler may change the list while a command is being offered.
 */
#include "gamedata/ConsoleCommandListener.h"

#include <algorithm>

namespace {

std::vector<ConsoleCommandListener*>& registeredListeners()
{
    static std::vector<ConsoleCommandListener*> listeners;
    return listeners;
}

} // namespace

ConsoleCommandListener::~ConsoleCommandListener()
{
    // A listener that goes away never stays registered.
    unregisterListener(this);
}

void ConsoleCommandListener::registerListener(ConsoleCommandListener* listener)
{
    auto& listeners = registeredListeners();
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void ConsoleCommandListener::unregisterListener(ConsoleCommandListener* listener)
{
    auto& listeners = registeredListeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool ConsoleCommandListener::offerCommand(const std::string& word, const std::vector<std::string>& arguments)
{
    // A handler may unregister listeners: walk a copy.
    const std::vector<ConsoleCommandListener*> listeners = registeredListeners();
    for (ConsoleCommandListener* listener : listeners) {
        const auto& current = registeredListeners();
        // An earlier handler may have deleted this listener, so its pointer is only compared with
        // the live list before it is called. With A and B registered, A deleting B and returning
        // false makes the loop skip B.
        if (std::find(current.begin(), current.end(), listener) == current.end())
            continue;
        if (listener->consoleCommand(word, arguments))
            return true;
    }
    return false;
}
