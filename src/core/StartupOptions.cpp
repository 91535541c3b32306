/*
 * Parses the command line into a StartupOptions object in one pass. parseSwitches walks the
 * arguments, applySwitch handles one switch and reports how many following arguments it used, and
 * setFlagSwitch covers the switches that just turn on a bool. Switch names match in any letter
 * case, while their values are used as typed. CacheStaleness::update runs last, so the options it
 * gets already hold the switches.
 */
#include "core/StartupOptions.h"

#include "core/CacheStaleness.h"
#include "platform/CommandLine.h"

#include <cctype>
#include <climits>

namespace {
StartupOptions* instance = nullptr;

std::string lowerAscii(const std::string& text)
{
    std::string out = text;
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // and bytes above 127 are negative where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Like _wtoi: leading blanks, an optional sign, then the leading digits; 0 without digits.
// Out-of-range values are clamped instead of overflowing.
int32_t leadingInteger(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // The negative limit is 2147483648, one more than the positive one, so that INT32_MIN itself
    // can be reached.
    const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Tested after every digit, so value never grows far enough to overflow long long;
        // "99999999999" stops at 2147483647.
        if (value > limit) {
            value = limit;
            break;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// At most maxLoadFileLength bytes, never ending inside a multi-byte UTF-8 sequence.
std::string cutLoadFileName(const std::string& name)
{
    if (name.size() <= maxLoadFileLength)
        return name;
    size_t end = maxLoadFileLength;
    // name[end] is the first byte to be dropped. If it is a continuation byte, the cut moves back
    // to the lead byte, which is then dropped too: a two-byte character at 254 and 255 moves the
    // cut from 255 to 254.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

bool setFlagSwitch(StartupOptions& options, const std::string& name)
{
    struct FlagSwitch {
        const char* name;
        bool StartupOptions::*flag;
    };
    static const FlagSwitch flags[] = {
        {"editor", &StartupOptions::editor},
        {"writebinary", &StartupOptions::writebinary},
        {"battlelog", &StartupOptions::battlelog},
        {"battlelogcomplete", &StartupOptions::battlelogcomplete},
        {"battlelogusecomma", &StartupOptions::battlelogusecomma},
        {"log", &StartupOptions::log},
        {"writeguibinary", &StartupOptions::writeguibinary},
        {"readguibinary", &StartupOptions::readguibinary},
        {"console", &StartupOptions::console},
        {"forcegoalhint", &StartupOptions::forcegoalhint},
        {"debugoverlay", &StartupOptions::debugoverlay},
        {"guitextreport", &StartupOptions::guitextreport},
    };
    for (const FlagSwitch& entry : flags) {
        if (name == entry.name) {
            options.*entry.flag = true;
            // The complete log turns on the plain one as well, so a single switch is enough.
            if (entry.flag == &StartupOptions::battlelogcomplete)
                options.battlelog = true;
            return true;
        }
    }
    return false;
}

// Handles the switch at args[index]; returns how many following arguments it consumed.
size_t applySwitch(StartupOptions& options, const std::vector<std::string>& args, size_t index)
{
    const std::string name = lowerAscii(args[index].substr(1));
    const bool hasNext = index + 1 < args.size();
    if (setFlagSwitch(options, name))
        return 0;
    if (name == "memleaks") {
        if (hasNext)
            options.memleaksCount = leadingInteger(args[index + 1]);
        // "-memleaks abc" reads as 0 and sets the flag, just as a missing argument does;
        // "-memleaks 5" sets only the count.
        if (!hasNext || options.memleaksCount == 0)
            options.memleaksFlag = true;
        return hasNext ? 1 : 0;
    }
    // As the last argument, "load" has no value to take and leaves loadFile unchanged.
    if (name == "load" && hasNext) {
        options.loadFile = cutLoadFileName(args[index + 1]);
        return 1;
    }
    return 0; // unknown switches are ignored without a message
}

void parseSwitches(StartupOptions& options, const std::vector<std::string>& args)
{
    // Starts at 1 because args[0] is the program name.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || (arg[0] != '-' && arg[0] != '/'))
            continue;
        // Adds to the loop's own step: "-load a.sav" returns 1, so "a.sav" is not examined as a
        // switch.
        i += applySwitch(options, args, i);
    }
}
}

StartupOptions* StartupOptions::getSingleton()
{
    if (instance == nullptr)
        instance = new StartupOptions();
    return instance;
}

void parseCommandLine(StartupOptions& options)
{
    parseCommandLine(options, getCommandLineArguments());
}

void parseCommandLine(StartupOptions& options, const std::vector<std::string>& args)
{
    parseSwitches(options, args);
    CacheStaleness::update(options);
}
