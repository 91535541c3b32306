// The engine host's pieces that need no window: the title, the start-up seed, the frame cap and where the
// engine keeps its files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/StartupOptions.h"
#include "core/UserFolder.h"
#include "core/Utilities.h"
#include "app/Tarvik.h"
#include "platform/ScopedEnvironment.h"

namespace {

TEST(Tarvik, WindowTitleCarriesTheBuildOutsideTheEditor)
{
    EXPECT_EQ(Tarvik::windowTitle(false), "VaR 1.0.0.3960 2012/08/10 19:09:10");
    EXPECT_EQ(Tarvik::windowTitle(true), "VaR Editor");
}

TEST(Tarvik, MemoryLeakHuntingSeedsAFixedValue)
{
    struct Case {
        bool flag;
        int count;
    };
    for (const Case c : {Case{true, 0}, Case{false, 5}}) {
        StartupOptions options;
        options.memleaksFlag = c.flag;
        options.memleaksCount = c.count;
        EXPECT_EQ(Tarvik::startupSeed(options), 0xDEADBEEFu);
    }

    StartupOptions hunting;
    hunting.memleaksFlag = true;
    std::vector<int> first, second;
    seedRandom(Tarvik::startupSeed(hunting));
    for (int i = 0; i < 8; ++i)
        first.push_back(randomInt(0, 1000000));
    seedRandom(Tarvik::startupSeed(hunting));
    for (int i = 0; i < 8; ++i)
        second.push_back(randomInt(0, 1000000));
    EXPECT_EQ(first, second);
}

TEST(Tarvik, TheFrameCapIsReadOnlyWhenItIsAFrameRate)
{
    struct Case {
        const char* value;  // nullptr: unset
        unsigned long floorMs;
    };
    for (const Case c : {Case{nullptr, 0}, Case{"", 0}, Case{"30", 33}, Case{"1000", 1}, Case{"1", 1000},
                         Case{"0", 0}, Case{"-5", 0}, Case{"1001", 0}, Case{"30fps", 0}, Case{"abc", 0}}) {
        if (c.value)
            setenv("VARDANE_FRAME_CAP", c.value, 1);
        else
            unsetenv("VARDANE_FRAME_CAP");
        EXPECT_EQ(Tarvik::frameFloorFromEnvironment(), c.floorMs) << (c.value ? c.value : "(unset)");
    }
    unsetenv("VARDANE_FRAME_CAP");
}

// The engine's configuration and log lie in the user folder, never in the working folder (the install
// root): the configuration beside the profile's Application.xml, the log beside the game's logs.
TEST(Tarvik, TheEngineKeepsItsFilesInTheUserFolder)
{
    ScopedEnvironment env;
    env.set("USERPROFILE", "/tmp/vr-tarvik-home");
    env.set("USERNAME", "tester");
    const std::string user = "/tmp/vr-tarvik-home/Documents/My Games/Halcyrex Studios/Vardane Reach/";
    EXPECT_EQ(Tarvik::engineConfigFile(), user + "profiles/tester/ogre.cfg");
    EXPECT_EQ(std::filesystem::path(Tarvik::engineConfigFile()).parent_path(),
              std::filesystem::path(profileFilePosixPath("Application.xml")).parent_path());
    EXPECT_EQ(Tarvik::engineLogFile(), user + "logs/Ogre.log");

    // Without a user folder the engine keeps neither, rather than writing below the file system's root.
    env.unset("USERPROFILE");
    env.unset("HOME");
    EXPECT_EQ(Tarvik::engineConfigFile(), "");
    EXPECT_EQ(Tarvik::engineLogFile(), "");
}

} // namespace
