#pragma once
// What the start-up scan knows of one scenario file: its id (scenarios are asked for by this id, not by
// their folder), the keys of its name and description, the graph file's game path and whether it needs
// its own galaxy file.
#include <string>

struct ScenarioInfo {
    std::string id;
    std::string nameKey;
    std::string descriptionKey;
    std::string path;
    bool needsGameData = false;
};
