#include "core/Logging.h"

#include <cstdio>
#include <iostream>

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

// The log files emptied at start, in this order.
const char* const LOG_FILES[] = {"log.txt",    "logTechnology.txt", "logNetwork.txt", "logLoca.txt",
                                 "logGui.txt", "logMission.txt",    "logAudio.txt",   "logAI.txt",
                                 "logResources.txt"};

struct LogState {
    std::string logFolder; // POSIX path with a trailing "/"; empty until set up
    bool loggingEnabled = false;
};

LogState& state()
{
    static LogState instance;
    return instance;
}

} // namespace

void setupLogFolder(const std::string& title)
{
    LogState& s = state();
    if (!s.logFolder.empty())
        return;
    const std::string profile = getUserProfileDir();
    if (profile.empty()) {
        // Without a profile the path would start at the file system's root.
        std::cerr << "Logging stays off: neither USERPROFILE nor HOME is set" << std::endl;
        return;
    }
    std::string folder = toPosixPath(profile + "\\Documents\\My Games\\" + title + "\\logs\\");
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    createDirectoriesLevelByLevel(folder); // a failure shows later as files that cannot be opened
    s.logFolder = folder;
    s.loggingEnabled = true;
}

void clearLogFiles()
{
    for (const char* name : LOG_FILES)
        clearLogFile(name);
}

void clearLogFile(const std::string& fileName)
{
    if (!state().loggingEnabled)
        return;
    if (std::FILE* file = std::fopen((state().logFolder + fileName).c_str(), "wb"))
        std::fclose(file);
}

void writeLog(const std::string& message, const std::string& fileName)
{
    if (!state().loggingEnabled)
        return;
    std::FILE* file = std::fopen((state().logFolder + fileName).c_str(), "ab");
    if (!file)
        return;
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fclose(file);
}

void logTechnology(const std::string& message) { writeLog(message, "logTechnology.txt"); }
void logNetwork(const std::string& message) { writeLog(message, "logNetwork.txt"); }
void logLoca(const std::string& message) { writeLog(message, "logLoca.txt"); }
void logResources(const std::string& message) { writeLog(message, "logResources.txt"); }
void logGui(const std::string& message) { writeLog(message, "logGui.txt"); }
void logMission(const std::string& message) { writeLog(message, "logMission.txt"); }
void logAudio(const std::string& message) { writeLog(message, "logAudio.txt"); }
void logAI(const std::string& message) { writeLog(message, "logAI.txt"); }

bool isLoggingEnabled() { return state().loggingEnabled; }

const std::string& getLogFolder() { return state().logFolder; }

void resetLoggingForTest()
{
    state().logFolder.clear();
    state().loggingEnabled = false;
}
