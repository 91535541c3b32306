#pragma once
// Something that takes console commands: the in-game console offers each typed line, split into its first
// word and the words after it, to the registered listeners until one handles it. Listeners register
// themselves for as long as they live; the registry owns nothing. Main thread only.
#include <string>
#include <vector>

class ConsoleCommandListener {
public:
    virtual ~ConsoleCommandListener();

    // True when the command was this listener's and it acted on it.
    virtual bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) = 0;

    // Once each; null is ignored.
    static void registerListener(ConsoleCommandListener* listener);
    static void unregisterListener(ConsoleCommandListener* listener);
    // Offers the command to the listeners in registration order; true when one handled it.
    static bool offerCommand(const std::string& word, const std::vector<std::string>& arguments);
};
