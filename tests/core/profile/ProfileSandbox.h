/*
 * Gives a test its own user folder and clean process-wide state, and lets it run from another
 * working directory. Construction has a fixed order: the folder is made, the environment points to
 * it, and then logging is set up, since the log folder is found through those variables. The path
 * helpers bridge the backslash paths used by the game code and the POSIX paths that the standard
 * streams need.
 */
#pragma once
// Test helper: a temporary USERPROFILE with a chosen USERNAME, logging into its logs folder, and a fresh
// registry, globals and Steam stand-in; everything is put back when the object goes.
#include "support/TestFiles.h"
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "core/LocalStatisticsRecord.h"
#include "core/UserFolder.h"
#include "platform/ScopedEnvironment.h"
#include "platform/SteamLayer.h"

// Environment, logging and singletons belong to the process, so two sandboxes alive at once would
// wipe each other's state.
class ProfileSandbox {
public:
    explicit ProfileSandbox(const std::string& userName = "tester")
    {
        // mkdtemp needs the six X at the end and overwrites them in place, hence the modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-profile-test-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        environment.set("USERPROFILE", root);
        environment.set("HOME", root);
        environment.set("USERNAME", userName);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
        freshState();
    }
    ~ProfileSandbox()
    {
        // Runs while the sandbox variables are still set; the environment member is destroyed
        // after this body.
        freshState();
        resetLoggingForTest();
        // The overload with an error code keeps a failed delete from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    ScopedEnvironment environment;

    const std::string& path() const { return root; }
    std::string profileFile(const std::string& name) const { return profileFilePosixPath(name); }

    void writeProfileFile(const std::string& name, const std::string& content) const
    {
        // An output stream does not create missing folders, so they are made first.
        createFoldersOnPath(profileFilePath(name));
        std::ofstream(profileFile(name), std::ios::binary) << content;
    }

    static std::string readFile(const std::string& file) { return readTextFile(file); }
    static std::vector<std::string> logLines(const std::string& fileName) { return logFileLines(fileName); }

private:
    // Called on both construction and destruction, so it has to work when nothing was loaded. The
    // categories are released while the registry still exists, then the registry itself goes.
    static void freshState()
    {
        ResourceMananger::getSingleton()->releaseCategory("Localization", true);
        ResourceMananger::getSingleton()->releaseCategory("Ancestries", true);
        ResourceMananger::destroySingleton();
        Globals::destroySingleton();
        SteamLayer::resetForTest();
        LocalStatisticsRecord::registerInstance(nullptr);
    }

    std::string root;
};

// Runs the test body with the working directory moved to one fixture folder (for the game's relative
// "data\..." paths) and moves back afterwards.
class ScopedWorkingDirectory {
public:
    // The old directory is stored before the change. If the folder does not exist, current_path
    // throws and the working directory stays as it was.
    explicit ScopedWorkingDirectory(const std::string& folder) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous;
};
