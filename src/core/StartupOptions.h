#pragma once
// The command-line switches, read once by the entry point into the one StartupOptions object, and the
// three binary-cache flags set right after them. Created on first getSingleton() and never destroyed;
// every part of the program reads it through getSingleton().
#include "core/SingletonBase.h"

#include <cstdint>
#include <string>
#include <vector>

class StartupOptions : public SingletonBase {
public:
    static StartupOptions* getSingleton();

    bool memleaksFlag = false;
    int32_t memleaksCount = 0;
    bool editor = false;
    bool console = false;
    bool debugoverlay = false;
    bool writebinary = false;
    std::string loadFile;
    // Unknown until parseCommandLine has looked at the files: assume a rebuild is needed.
    bool hullCacheStale = true;
    bool modelCacheStale = true;
    bool techCacheStale = true;
    bool writeguibinary = false;
    bool readguibinary = false;
    bool forcegoalhint = false;
    bool battlelog = false;
    bool battlelogcomplete = false;
    bool battlelogusecomma = false;
    bool log = false;
    // Window tests read what the GUI shows through a request and report file in the per-user folder.
    bool guitextreport = false;
};

// Reads the process's command line (getCommandLineArguments) into the options, then sets the cache flags.
void parseCommandLine(StartupOptions& options);
// The same with the given arguments, program name first.
void parseCommandLine(StartupOptions& options, const std::vector<std::string>& args);

// The longest file name (in bytes) that the "load" switch keeps; longer ones are cut at a UTF-8 boundary.
constexpr size_t maxLoadFileLength = 255;
