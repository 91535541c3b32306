#pragma once
// Paths of the per-user folder: everything the program keeps for one person lives under
// USERPROFILE + "\Documents\My Games\Halcyrex Studios\Vardane Reach\". Paths are built at each use from the
// environment; reading never creates folders, every writer calls createFoldersOnPath first.
#include <string>

// The profile folder's name: USERNAME made safe as one path component. An empty name, "." or "..", or one
// holding "/", "\" or NUL would leave the profiles folder: separators and NUL become "_", and a name that is
// still empty, "." or ".." becomes "Player". A changed name is logged once.
std::string profileFolderName();
// The rule above applied to one text; no log line.
std::string safeFolderName(const std::string& userName);

// The game's own spelling of a path below the per-user folder ("steam\UserStats.xml" gives
// USERPROFILE + "\Documents\My Games\Halcyrex Studios\Vardane Reach\steam\UserStats.xml").
std::string userFilePath(const std::string& relativePath);
// The game's own spelling of a profile file's path ("...\profiles\" + folder name + "\" + file name).
std::string profileFilePath(const std::string& fileName);
// The same path as this machine opens it.
std::string profileFilePosixPath(const std::string& fileName);
// For each backslash (or slash) of the path, creates the prefix before it as a folder when missing; the last
// component is the file and is not created. Failures are ignored.
void createFoldersOnPath(const std::string& gamePath);
