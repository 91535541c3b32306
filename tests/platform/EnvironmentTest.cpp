/*
 * Checks how the user's folder and name are taken from environment variables, and how the command
 * line is stored and replaced.
 */
#include "platform/CommandLine.h"
#include "platform/Environment.h"

#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

TEST(Environment, WindowsNamesFirstThenPosixNames)
{
    const struct {
        const char* windowsValue; // nullptr: unset
        const char* posixValue;
        const char* expected;
    } cases[] = {
        {"/tmp/profile", "/home/ilsa", "/tmp/profile"},
        {nullptr, "/home/ilsa", "/home/ilsa"},
        {"", "/home/ilsa", "/home/ilsa"},
        {nullptr, nullptr, ""},
    };
    // An empty Windows variable counts as unset and falls through to the POSIX one. Both variable
    // pairs get the same values, so one expected column serves both getters.
    for (const auto& c : cases) {
        ScopedEnvironment env;
        for (auto [name, value] : {std::pair{"USERPROFILE", c.windowsValue}, std::pair{"HOME", c.posixValue}})
            value ? env.set(name, value) : env.unset(name);
        for (auto [name, value] : {std::pair{"USERNAME", c.windowsValue}, std::pair{"USER", c.posixValue}})
            value ? env.set(name, value) : env.unset(name);
        EXPECT_EQ(getUserProfileDir(), c.expected);
        EXPECT_EQ(getUserName(), c.expected);
    }
}

TEST(CommandLine, KeepsTheArgumentsProgramNameFirst)
{
    char program[] = "vardane";
    char first[] = "-log";
    char second[] = "Sav\xC3\xA9 1";
    char* argv[] = {program, first, second, nullptr};
    setCommandLine(3, argv);
    EXPECT_EQ(getCommandLineArguments(), (std::vector<std::string>{"vardane", "-log", "Sav\xC3\xA9 1"}));

    // A count of 0 with a null array must clear the arguments stored before, not keep them.
    setCommandLine(0, nullptr);
    EXPECT_TRUE(getCommandLineArguments().empty());
}
