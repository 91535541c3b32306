#include "core/Logging.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

// The log files emptied at start, in this order.
const char* const LOG_FILES[] = {"log.txt",    "logTechnology.txt", "logNetwork.txt", "logLoca.txt",
                                 "logGui.txt", "logMission.txt",    "logAudio.txt",   "logAI.txt",
                                 "logResources.txt"};

// A log file held open for appending, with the identity of the file it was opened on.
struct OpenLog {
    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

struct LogState {
    std::string logFolder; // POSIX path with a trailing "/"; empty until set up
    bool loggingEnabled = false;
    // Opening and closing a file for every line cost more than the line itself in long loads.
    std::mutex openLogsMutex;
    std::map<std::string, OpenLog> openLogs;
};

LogState& state()
{
    static LogState instance;
    return instance;
}

void closeOpenLogs()
{
    LogState& s = state();
    const std::lock_guard<std::mutex> lock(s.openLogsMutex);
    for (const auto& entry : s.openLogs)
        ::close(entry.second.descriptor);
    s.openLogs.clear();
}

// The open descriptor for the path; opened again when the file there was removed or replaced since.
int openLogFor(LogState& s, const std::string& path)
{
    struct stat onDisk {};
    const bool exists = ::stat(path.c_str(), &onDisk) == 0;
    const auto found = s.openLogs.find(path);
    if (found != s.openLogs.end()) {
        if (exists && onDisk.st_dev == found->second.device && onDisk.st_ino == found->second.inode)
            return found->second.descriptor;
        ::close(found->second.descriptor);
        s.openLogs.erase(found);
    }
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0) {
        ::close(descriptor);
        return -1;
    }
    s.openLogs[path] = {descriptor, opened.st_dev, opened.st_ino};
    return descriptor;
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

namespace {
thread_local const LogLineGate* lineGate = nullptr;
}

void setLogLineGate(const LogLineGate* gate) { lineGate = gate; }

const LogLineGate* getLogLineGate() { return lineGate; }

void writeLog(const std::string& message, const std::string& fileName)
{
    if (!state().loggingEnabled)
        return;
    LogState& s = state();
    std::string line;
    line.reserve(message.size() + 1);
    line += message;
    line += '\n';
    const std::lock_guard<std::mutex> lock(s.openLogsMutex);
    const int descriptor = openLogFor(s, s.logFolder + fileName);
    if (descriptor < 0)
        return;
    // One write per line: the line is on disk at once, whole, even when the game ends right after.
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(descriptor, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

void writeRefusal(const std::string& message, const std::string& fileName)
{
    if (!state().loggingEnabled)
        return;
    std::string line = message;
    if (lineGate && *lineGate && !(*lineGate)(line, fileName))
        return;
    writeLog(line, fileName);
}

void logNetworkRefusal(const std::string& message) { writeRefusal(message, "logNetwork.txt"); }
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
    closeOpenLogs();
    state().logFolder.clear();
    state().loggingEnabled = false;
}
