#pragma once
// Savegame files of the per-user "savegames\" folder: writing a whole match (head, mission state, game data,
// fleet spawning) and reading one back. Stateless; the caller owns the match it gets.
#include <string>

class GameData;

// What the writer is given: the match, a name relative to the savegames folder ("skirmish\autosave.xml",
// with or without ".xml") and the two texts handed to the mission manager's exchange.
struct SaveGameRequest {
    GameData* gameData = nullptr;
    std::string name;
    std::string missionArgument1;
    std::string missionArgument2;
};

// Writes the savegame; false (logged) when nothing was written: an empty name, no match, a name that would
// leave the savegames folder (absolute, a drive letter, an empty or ".." part) or a failed write. The file is
// written beside the old one and replaces it only when complete.
bool writeSaveGame(const SaveGameRequest& request);
// The same with two empty mission texts (the autosave's and the server's save on request).
bool writeSaveGame(GameData* match, const std::string& name);
// The editor's galaxy written at a path relative to the working folder (game spelling, ".xml" rule), with an
// empty head name; folders are created level by level and the file replaced only when complete. False (logged)
// for an empty or unsafe path, no match or a failed write.
bool writeSaveGameAt(const SaveGameRequest& request);
// The text written beside the file and renamed over it only when complete; false when it could not be.
bool writeFileReplacing(const std::string& posixPath, const std::string& text);
// A new match read from the file, with the mission state when asked; null (logged) for an empty path, a
// file that cannot be read or is above the size cap, or one without a "savegame" element holding "gamedata".
// The path is used as given, after the ".xml" rule.
GameData* loadSaveGameFile(const std::string& path, bool withMission);

// The game's spelling of the savegame path of a name (the per-user folder, "savegames\", the name, the
// ".xml" rule).
std::string saveGamePath(const std::string& name);
// The per-user savegames folder in the game's spelling, ending in a backslash (the base of every name above).
std::string saveGamesFolder();
// The ".xml" rule: unchanged when at least 5 characters long and ending in ".xml", else ".xml" appended.
std::string saveGameFileName(const std::string& path);
// False for a name that is empty, absolute, carries a drive letter or has an empty or ".." part between its
// "\" and "/" separators.
bool isSafeSaveGameName(const std::string& name);
