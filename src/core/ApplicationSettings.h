#pragma once
// The settings that must be known before the window exists ("Application.xml"): renderer, resolution,
// language, key-map files. Owned by whoever reads it; the application keeps one copy for the run.
#include <map>
#include <set>
#include <string>

struct ApplicationSettings {
    std::string usingOgreCfg;
    std::string fsaa;
    std::string sourceFile;
    std::string language;
    std::string fullScreen;
    std::string renderSystem;
    std::string profile;
    int width = 0;
    int height = 0;
    std::set<std::string> languageFiles;
    std::map<std::string, std::string> keymapFiles;
};

// Fills the record from the file; an unreadable file writes one console line and changes nothing.
void readApplicationSettings(const std::string& path, ApplicationSettings& settings);
// Writes the record to the profile's "Application.xml" (folders created first); `profile` is always the
// profile folder's name.
void saveApplicationSettings(const ApplicationSettings& settings);
