/*
 * Two scope guards and two fixture paths for the audio tests. Each guard changes process-wide
 * state in its constructor and undoes it in its destructor, so a test holds one of each for as
 * long as the audio code runs. Time moves only through advanceMs, and log lines are read back from
 * the file on disk.
 */
#pragma once
// Helpers of the audio tests: a clock the test steps by hand (every HighResTimer reads it while it lives),
// and the audio log in a temporary profile folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/HighResTimer.h"
#include "core/Logging.h"
#include "support/TestFiles.h"

class SteppedClock {
public:
    SteppedClock() { HighResTimer::setTestClock(&now); }
    ~SteppedClock() { HighResTimer::setTestClock(nullptr); }
    // A copy's destructor would unhook the clock while the original is still in use.
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    static void advanceMs(double ms) { microseconds() += ms * 1000.0; }

private:
    static double& microseconds()
    {
        // Static, so time carries on from one instance to the next and does not jump back for
        // timers that live longer.
        static double value = 1.0e9;
        return value;
    }
    static double now() { return microseconds(); }
};

// Logging into a temporary profile folder while it lives; also a scratch folder for files.
class AudioSandbox {
public:
    AudioSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-audio-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        // Remembers whether the variable existed at all, because unset and empty are restored
        // differently.
        if (const char* old = std::getenv("USERPROFILE")) {
            hadProfile = true;
            oldProfile = old;
        }
        // Must come before the log folder is set up, which is to land below this root.
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
    }
    ~AudioSandbox()
    {
        resetLoggingForTest();
        if (hadProfile)
            setenv("USERPROFILE", oldProfile.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        std::error_code ignored;
        // The error_code form keeps a failed cleanup from throwing out of the destructor.
        std::filesystem::remove_all(root, ignored);
    }
    AudioSandbox(const AudioSandbox&) = delete;
    AudioSandbox& operator=(const AudioSandbox&) = delete;

    std::vector<std::string> lines() const { return logFileLines("logAudio.txt"); }
    size_t count(const std::string& part) const
    {
        // Counts lines, not occurrences: a line with the text twice counts once.
        size_t found = 0;
        for (const std::string& line : lines())
            if (line.find(part) != std::string::npos)
                ++found;
        return found;
    }
    // Writes a scratch file; returns its path.
    std::string write(const std::string& relative, const std::string& content) const
    {
        const std::string file = root + "/files/" + relative;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    std::string copy(const std::string& from, const std::string& relative) const
    {
        const std::string file = root + "/files/" + relative;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::filesystem::copy_file(from, file, std::filesystem::copy_options::overwrite_existing);
        return file;
    }
    std::string files() const { return root + "/files/"; }

private:
    std::string root;
    bool hadProfile = false;
    std::string oldProfile;
};

inline std::string toneFixture() { return std::string(VR_FIXTURES_DIR) + "/audio/tone_440.ogg"; }
inline std::string musicConfigFixture() { return std::string(VR_FIXTURES_DIR) + "/audio/music_config.xml"; }
