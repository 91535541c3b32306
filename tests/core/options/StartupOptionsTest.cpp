/*
 * Checks how command line arguments become startup options. Most tests are tables: each case lists
 * the arguments after the program name and a function that changes a default StartupOptions into
 * the expected one, and runCases compares both field by field. That way a switch that sets too
 * much fails as well as one that does nothing. The switches that take the next argument have their
 * own tests for odd numbers, long names and a missing argument. The last tests cover the process
 * command line and the single shared instance.
 */
#include "core/StartupOptions.h"

#include "platform/CommandLine.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The switch fields only; the cache flags depend on the working folder.
void expectSameSwitches(const StartupOptions& got, const StartupOptions& want, const std::string& label)
{
    // A switch field added to StartupOptions needs a line here too, or the table tests will not
    // notice when it is wrong.
    EXPECT_EQ(got.memleaksFlag, want.memleaksFlag) << label;
    EXPECT_EQ(got.memleaksCount, want.memleaksCount) << label;
    EXPECT_EQ(got.editor, want.editor) << label;
    EXPECT_EQ(got.console, want.console) << label;
    EXPECT_EQ(got.debugoverlay, want.debugoverlay) << label;
    EXPECT_EQ(got.guitextreport, want.guitextreport) << label;
    EXPECT_EQ(got.writebinary, want.writebinary) << label;
    EXPECT_EQ(got.loadFile, want.loadFile) << label;
    EXPECT_EQ(got.writeguibinary, want.writeguibinary) << label;
    EXPECT_EQ(got.readguibinary, want.readguibinary) << label;
    EXPECT_EQ(got.forcegoalhint, want.forcegoalhint) << label;
    EXPECT_EQ(got.battlelog, want.battlelog) << label;
    EXPECT_EQ(got.battlelogcomplete, want.battlelogcomplete) << label;
    EXPECT_EQ(got.battlelogusecomma, want.battlelogusecomma) << label;
    EXPECT_EQ(got.log, want.log) << label;
}

// Brackets keep the arguments apart in failure messages, so an empty one still shows as [].
std::string joined(const std::vector<std::string>& args)
{
    std::string out;
    for (const std::string& arg : args)
        out += "[" + arg + "]";
    return out;
}

struct SwitchCase {
    std::vector<std::string> args; // after the program name
    // Changes a default object to the expected result; fields it does not touch must keep their
    // defaults.
    std::function<void(StartupOptions&)> expect;
};

void runCases(const std::vector<SwitchCase>& cases)
{
    for (const SwitchCase& c : cases) {
        std::vector<std::string> args{"vardane"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        StartupOptions got;
        parseCommandLine(got, args);
        StartupOptions want;
        c.expect(want);
        expectSameSwitches(got, want, joined(c.args));
    }
}

// For cases whose arguments must leave every compared switch at its default.
void nothing(StartupOptions&) {}
}

TEST(StartupOptions, FlagSwitchesWithDashOrSlashInAnyCase)
{
    // Names must match as a whole: -editors and --editor do nothing. The switch -battlelogcomplete
    // turns on battlelog as well, but -battlelogusecomma does not. Unknown or empty arguments are
    // skipped without stopping the ones after them.
    runCases({
        {{"-editor"}, [](StartupOptions& o) { o.editor = true; }},
        {{"/editor"}, [](StartupOptions& o) { o.editor = true; }},
        {{"-EDITOR"}, [](StartupOptions& o) { o.editor = true; }},
        {{"/EdItOr"}, [](StartupOptions& o) { o.editor = true; }},
        {{"editor"}, nothing},
        {{"--editor"}, nothing},
        {{"-editors"}, nothing},
        {{"-writebinary"}, [](StartupOptions& o) { o.writebinary = true; }},
        {{"-battlelog"}, [](StartupOptions& o) { o.battlelog = true; }},
        {{"-battlelogcomplete"}, [](StartupOptions& o) { o.battlelog = o.battlelogcomplete = true; }},
        {{"-battlelogusecomma"}, [](StartupOptions& o) { o.battlelogusecomma = true; }},
        {{"/LOG"}, [](StartupOptions& o) { o.log = true; }},
        {{"-writeguibinary"}, [](StartupOptions& o) { o.writeguibinary = true; }},
        {{"-readguibinary"}, [](StartupOptions& o) { o.readguibinary = true; }},
        {{"-console"}, [](StartupOptions& o) { o.console = true; }},
        {{"-forcegoalhint"}, [](StartupOptions& o) { o.forcegoalhint = true; }},
        {{"-DebugOverlay"}, [](StartupOptions& o) { o.debugoverlay = true; }},
        {{"-guitextreport"}, [](StartupOptions& o) { o.guitextreport = true; }},
        {{"-log", "editor", "/console"}, [](StartupOptions& o) { o.log = o.console = true; }},
        {{"-unknown", "", "-", "/", "x-log"}, nothing},
    });
}

TEST(StartupOptions, TheProgramNameIsNeverASwitch)
{
    StartupOptions got;
    // The switch stands in the place of the program name, so it must be ignored.
    parseCommandLine(got, {"-editor"});
    EXPECT_FALSE(got.editor);
}

// A nonzero number sets the count and leaves the flag alone; zero, a word or no argument sets the
// flag instead.
TEST(StartupOptions, MemleaksTakesTheNextArgumentAsItsCount)
{
    // The next argument is used up whatever it is: after -memleaks, -log gives the flag but no
    // logging. Numbers are read from the front, so 12abc gives 12, leading space and a plus sign
    // are accepted, and values too big for 32 bits stop at the nearest limit.
    runCases({
        {{"-memleaks", "5"}, [](StartupOptions& o) { o.memleaksCount = 5; }},
        {{"-memleaks", "0"}, [](StartupOptions& o) { o.memleaksFlag = true; }},
        {{"-memleaks", "word", "-editor"}, [](StartupOptions& o) { o.memleaksFlag = true; o.editor = true; }},
        {{"-memleaks", "-log"}, [](StartupOptions& o) { o.memleaksFlag = true; }},
        {{"-memleaks"}, [](StartupOptions& o) { o.memleaksFlag = true; }},
        {{"-memleaks", "12abc"}, [](StartupOptions& o) { o.memleaksCount = 12; }},
        {{"-memleaks", " +7"}, [](StartupOptions& o) { o.memleaksCount = 7; }},
        {{"-memleaks", "-3"}, [](StartupOptions& o) { o.memleaksCount = -3; }},
        {{"-memleaks", "99999999999"}, [](StartupOptions& o) { o.memleaksCount = INT32_MAX; }},
        {{"-memleaks", "-99999999999"}, [](StartupOptions& o) { o.memleaksCount = INT32_MIN; }},
    });
}

TEST(StartupOptions, LoadTakesTheNextArgumentAsItIs)
{
    // The next argument is taken even if it looks like a switch, so -load -log loads a file called
    // -log and leaves logging off. As the last argument, -load has no effect.
    runCases({
        {{"-load", "skirmish\\mine.xml", "-editor"},
         [](StartupOptions& o) { o.loadFile = "skirmish\\mine.xml"; o.editor = true; }},
        {{"-load", "-log"}, [](StartupOptions& o) { o.loadFile = "-log"; }},
        {{"-log", "-load"}, [](StartupOptions& o) { o.log = true; }},
    });
}

// The limit counts bytes, and a UTF-8 character that would cross it is dropped whole. With 254
// letters and a two-byte character the name has 256 bytes; cutting at 255 would split the
// character, so 254 remain. With 253 letters it ends exactly at 255 and is kept. In the last case
// the first four-byte character ends at 254 and the second is dropped.
TEST(StartupOptions, LoadKeepsAtMost255BytesAndNeverHalfACharacter)
{
    const std::string e = "\xC3\xA9"; // two bytes
    const struct {
        std::string name;
        std::string kept;
    } cases[] = {
        {std::string(300, 'a'), std::string(255, 'a')},
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(253, 'a') + e, std::string(253, 'a') + e},
        {std::string(254, 'a') + e + "b", std::string(254, 'a')},
        {std::string(250, 'a') + "\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80", std::string(250, 'a') + "\xF0\x9F\x9A\x80"},
    };
    for (const auto& c : cases) {
        StartupOptions got;
        parseCommandLine(got, {"vardane", "-load", c.name});
        EXPECT_EQ(got.loadFile, c.kept) << c.name.size() << " bytes";
    }
}

TEST(StartupOptions, ReadsTheProcessCommandLine)
{
    char program[] = "vardane";
    char editor[] = "/editor";
    char load[] = "-load";
    char file[] = "save";
    // Writable arrays, because argv has the type char** and string literals are const.
    char* argv[] = {program, editor, load, file};
    setCommandLine(4, argv);
    StartupOptions got;
    parseCommandLine(got);
    // The command line is state of the whole process, so it is emptied before the checks to keep
    // it from reaching other tests.
    setCommandLine(0, nullptr);
    EXPECT_TRUE(got.editor);
    EXPECT_EQ(got.loadFile, "save");
}

TEST(StartupOptions, OneInstance)
{
    EXPECT_NE(StartupOptions::getSingleton(), nullptr);
    EXPECT_EQ(StartupOptions::getSingleton(), StartupOptions::getSingleton());
}
