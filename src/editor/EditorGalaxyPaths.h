#pragma once
// Where an edited galaxy lives: the galaxy file, its ships file and the folder the file lists search, by
// campaign, scenario and file name (game spelling, relative to the working folder), and the check that a
// name typed or listed may become a part of such a path. Stateless.
#include <string>

class EditorGalaxyPaths {
public:
    static constexpr size_t MAX_NAME_BYTES = 64;

    // Mission folders and the folder of the plain galaxies.
    static const char* const MISSIONS_FOLDER;      // "data\missions\"
    static const char* const SINGLE_MISSIONS;      // "single_missions"
    static const char* const GALAXIES_FOLDER;      // "data\galaxies\"

    // An empty name is safe (it means "none"); otherwise refused when absolute or holding "\", "/", ":",
    // "..", a control character, or when longer than MAX_NAME_BYTES.
    static bool isSafeName(const std::string& name);

    // The folder the file lists search: "data\galaxies\" without campaign and scenario, a single mission's
    // "galaxies\" without campaign, else the campaign's scenario's.
    static std::string galaxyFolder(const std::string& campaign, const std::string& scenario);
    // Empty when scenario and file are both empty (nothing to load or save).
    static std::string galaxyFile(const std::string& campaign, const std::string& scenario, const std::string& file);
    // The ships file written beside the galaxy. A mission folder has one "spaceships.xml"; a galaxy directly
    // under "data\galaxies\" has its own in "data\galaxies\spaceships\", so two galaxies never share one.
    static std::string shipsFile(const std::string& campaign, const std::string& scenario, const std::string& file);
    // The shared ships file of "data\galaxies\" that older saves wrote, read when a galaxy has no own one;
    // empty for mission galaxies.
    static std::string legacyShipsFile(const std::string& campaign, const std::string& scenario);
};
