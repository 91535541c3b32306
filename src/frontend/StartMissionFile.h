#pragma once
// The file "startmission.txt": a scenario id and, optionally, a campaign folder, which start that scenario
// straight from the menu. Read word by word with a width of 255; names that could leave the missions
// folder are refused. Stateless.
#include <string>

class StartMissionFile {
public:
    static const char* const DEFAULT_SCENARIO;

    // Reads the file at the POSIX path. A missing first word gives DEFAULT_SCENARIO; folder keeps its
    // value without a second word. False (nothing changed) when the file cannot be read or names an id or
    // folder that is absolute or holds "..", "/", "\" or ":".
    static bool read(const std::string& posixPath, std::string& scenario, std::string& folder);
    // A name that stays inside the missions folder.
    static bool usableName(const std::string& word);
};
