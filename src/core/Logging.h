#pragma once
// The game's plain-text log files in the per-user "logs" folder. Off until setupLogFolder runs
// (only with the "log" switch); each line is appended to its file, which stays open between lines and is
// opened again when it was removed or replaced.
#include <functional>
#include <string>

void setupLogFolder(const std::string& title);
void clearLogFiles();
void clearLogFile(const std::string& fileName);
void writeLog(const std::string& message, const std::string& fileName);

// While set on this thread, sees each line before it is written and may change it; false keeps it out of
// the file. The server sets one while it handles a guest's message, so that what a peer causes is logged once
// per interval and kind. Null: every line is written. Not owned.
using LogLineGate = std::function<bool(std::string& message, const std::string& fileName)>;
void setLogLineGate(const LogLineGate* gate);
const LogLineGate* getLogLineGate();

void logTechnology(const std::string& message);
void logNetwork(const std::string& message);
void logLoca(const std::string& message);
void logResources(const std::string& message);
void logGui(const std::string& message);
void logMission(const std::string& message);
void logAudio(const std::string& message);
void logAI(const std::string& message);

bool isLoggingEnabled();
const std::string& getLogFolder();
// Tests only: forget the folder and switch logging off again.
void resetLoggingForTest();
