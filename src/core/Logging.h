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

// A line saying that outside input (a peer's message, a file) was refused. While a gate is set on this thread
// it sees the line first and may change it; false keeps it out of the file. The server sets one while it
// handles a guest's message, so that a peer repeating a refused message writes one line of a kind per
// interval. Lines written with writeLog never pass a gate. Null: every refusal line is written. Not owned.
using LogLineGate = std::function<bool(std::string& message, const std::string& fileName)>;
void setLogLineGate(const LogLineGate* gate);
const LogLineGate* getLogLineGate();
void writeRefusal(const std::string& message, const std::string& fileName);
void logNetworkRefusal(const std::string& message);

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
