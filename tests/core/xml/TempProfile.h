#pragma once
// Test helper: a temporary folder that stands in for the user's profile (USERPROFILE points at it while the
// object lives), with logging set up there on request. Restores the variable and removes the folder after.
#include "support/TestFiles.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Logging.h"

class TempProfile {
public:
    explicit TempProfile(bool withLogging)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-xml-test-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
        const char* old = std::getenv("USERPROFILE");
        hadProfile = old != nullptr;
        if (old)
            oldProfile = old;
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        if (withLogging) {
            setupLogFolder("Halcyrex Studios\\Vardane Reach");
            clearLogFiles();
        }
    }
    ~TempProfile()
    {
        resetLoggingForTest();
        if (hadProfile)
            setenv("USERPROFILE", oldProfile.c_str(), 1);
        else
            unsetenv("USERPROFILE");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::string& path() const { return root; }

    std::string writeFile(const std::string& name, const std::string& content) const
    {
        const std::string file = root + "/" + name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    static std::string readFile(const std::string& file) { return readTextFile(file); }
    static std::vector<std::string> logLines(const std::string& fileName) { return logFileLines(fileName); }

private:
    std::string root;
    std::string oldProfile;
    bool hadProfile = false;
};
