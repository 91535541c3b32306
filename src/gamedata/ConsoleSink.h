#pragma once
// The in-game console as game data sees it: something that prints lines of text. The screen manager
// registers its console screen here under "Console" and unregisters it before deleting it; the
// registration owns nothing.
#include <string>

class ConsoleSink {
public:
    virtual ~ConsoleSink();
    virtual void addLine(const std::wstring& text) = 0;

    // A null sink removes the name.
    static void registerSink(const std::string& name, ConsoleSink* sink);
    // Removes the sink under whatever name it was registered.
    static void unregisterSink(ConsoleSink* sink);
    static ConsoleSink* find(const std::string& name);
};

// The sink registered as "Console", or null.
ConsoleSink* getConsole();
