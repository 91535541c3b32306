/*
 * Checks how the log folder and its files are created, emptied and written. The logging state
 * belongs to the whole process: setting up the folder enables writing, clearing then empties the
 * nine standard files, and each write appends one line to the named file. A temporary profile
 * stands in for the user's folder; built with true it has logging ready, built with false it
 * leaves the setup to the test.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "core/Logging.h"
#include "core/xml/TempProfile.h"

namespace fs = std::filesystem;

namespace {

const char* const NINE_LOG_FILES[] = {"log.txt",    "logTechnology.txt", "logNetwork.txt", "logLoca.txt",
                                      "logGui.txt", "logMission.txt",    "logAudio.txt",   "logAI.txt",
                                      "logResources.txt"};

std::string expectedFolder(const TempProfile& profile)
{
    // The closing slash matters because file names are appended directly to the folder.
    return profile.path() + "/Documents/My Games/Halcyrex Studios/Vardane Reach/logs/";
}

} // namespace

TEST(Logging, SetupCreatesTheFolderLevelByLevelAndTheNineEmptyFiles)
{
    TempProfile profile(false);
    // The backslash separates two folder levels and comes out as a forward slash in the resulting
    // path.
    setupLogFolder("Halcyrex Studios\\Vardane Reach");
    clearLogFiles();

    ASSERT_TRUE(isLoggingEnabled());
    EXPECT_EQ(getLogFolder(), expectedFolder(profile));
    for (const char* name : NINE_LOG_FILES) {
        const fs::path file = getLogFolder() + name;
        ASSERT_TRUE(fs::is_regular_file(file)) << name;
        EXPECT_EQ(fs::file_size(file), 0u) << name;
    }
    // The battle statistics are the application's to clear, only with "battlelog".
    EXPECT_FALSE(fs::exists(getLogFolder() + "logBattle_weapons_all.csv"));
}

TEST(Logging, ASecondRunEmptiesWhatThePreviousRunWrote)
{
    TempProfile profile(true);
    writeLog("from the last run", "log.txt");
    logNetwork("from the last run");
    writeLog("battle", "logBattle_ships_kills.csv");

    // Forgets the logging state but leaves the files on disk, which imitates a new start of the
    // program.
    resetLoggingForTest();
    setupLogFolder("Halcyrex Studios\\Vardane Reach");
    clearLogFiles();

    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
    EXPECT_TRUE(TempProfile::logLines("logNetwork.txt").empty());
    // This file is not among the nine, so its line survives the general clearing and goes only
    // when the file is cleared by name.
    EXPECT_EQ(TempProfile::logLines("logBattle_ships_kills.csv").size(), 1u);
    clearLogFile("logBattle_ships_kills.csv");
    EXPECT_TRUE(TempProfile::logLines("logBattle_ships_kills.csv").empty());
}

TEST(Logging, WithoutSetupNothingIsCreatedAndWritesAreDropped)
{
    TempProfile profile(false);
    writeLog("a", "log.txt");
    logResources("a");
    clearLogFiles();

    EXPECT_FALSE(isLoggingEnabled());
    EXPECT_TRUE(getLogFolder().empty());
    // Even the clearing call must not create files while no folder is set.
    EXPECT_TRUE(fs::is_empty(profile.path()));
}

TEST(Logging, EachWriteAppendsOneLine)
{
    TempProfile profile(true);
    writeLog("a", "log.txt");
    writeLog("b", "log.txt");
    EXPECT_EQ(TempProfile::readFile(getLogFolder() + "log.txt"), "a\nb\n");
}

TEST(Logging, AFileRemovedClearedOrReplacedBetweenLinesTakesTheNextLine)
{
    TempProfile profile(true);
    const std::string file = getLogFolder() + "log.txt";
    writeLog("a", "log.txt");
    // After a removal or rename the next line must go to the file now found under that name. A
    // handle kept open from the earlier write could still lead to the old file on POSIX systems,
    // so "d" would end up in the renamed one.
    fs::remove(file);
    writeLog("b", "log.txt");
    EXPECT_EQ(TempProfile::readFile(file), "b\n");
    clearLogFile("log.txt");
    writeLog("c", "log.txt");
    EXPECT_EQ(TempProfile::readFile(file), "c\n");
    fs::rename(file, file + ".old");
    writeLog("d", "log.txt");
    EXPECT_EQ(TempProfile::readFile(file), "d\n");
    EXPECT_EQ(TempProfile::readFile(file + ".old"), "c\n");
}

TEST(Logging, EachWrapperWritesItsOwnFile)
{
    const std::pair<std::function<void(const std::string&)>, const char*> cases[] = {
        {logTechnology, "logTechnology.txt"}, {logNetwork, "logNetwork.txt"},     {logLoca, "logLoca.txt"},
        {logResources, "logResources.txt"},   {logGui, "logGui.txt"},             {logMission, "logMission.txt"},
        {logAudio, "logAudio.txt"},          {logAI, "logAI.txt"},
    };
    TempProfile profile(true);
    // All wrappers write before anything is checked, so a line sent to another wrapper's file
    // would show up there as a second entry.
    for (const auto& c : cases)
        c.first(std::string("line for ") + c.second);
    for (const auto& c : cases)
        EXPECT_EQ(TempProfile::logLines(c.second), std::vector<std::string>{std::string("line for ") + c.second});
    // The wrappers do not copy their lines into the general log.
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
}
