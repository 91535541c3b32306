#pragma once
// Savegame files of the per-user "savegames\" folder: writing a match and reading one back. A stand-in until
// the match persistence lands: it writes the "savegame" root with its "head" and an empty "gamedata", and
// reads back a match without factions or galaxy content. Stateless; the caller owns the match it gets.
#include <string>

class GameData;

// Writes the match under the per-user savegame folder ("savegames\" + name, ".xml" appended when missing),
// creating the folders on the way. False for an empty name, no match or a file that cannot be written.
bool writeSaveGame(GameData* match, const std::string& name);
// A new match read from the file (a path as the game writes it), or null when it is no savegame.
GameData* loadSaveGameFile(const std::string& path, bool withMission);
// The game's spelling of the savegame path of a name (the per-user folder, "savegames\", the name).
std::string saveGamePath(const std::string& name);
