/*
 * Sends a message box's text to the test sink if one is set, otherwise as one line to standard
 * error and then to the log hook. The hook and the sink are function-local statics, so they can be
 * set at any point of the start-up.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace {
std::function<void(const std::string&)>& logHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void(const std::string&, const std::string&)>& testSink()
{
    static std::function<void(const std::string&, const std::string&)> sink;
    return sink;
}

// A box may carry an engine exception's multi-line description; the line format needs it on one line.
std::string oneLine(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        // Replaced one for one, so "\r\n" leaves two spaces.
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}
}

void showMessageBox(const std::string& text, const std::string& caption)
{
    if (testSink()) {
        testSink()(text, caption);
        return;
    }
    const std::string line = oneLine(caption + ": " + text);
    std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed before the hook runs, so the line is out even if the hook fails.
    std::fflush(stderr);
    if (logHook())
        logHook()(line);
}

void setMessageBoxLogHook(std::function<void(const std::string&)> hook)
{
    logHook() = std::move(hook);
}

void setMessageBoxSinkForTest(std::function<void(const std::string& text, const std::string& caption)> sink)
{
    testSink() = std::move(sink);
}
