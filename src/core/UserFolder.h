#pragma once
// Paths of the per-user folder: everything the program keeps for one person lives under
// USERPROFILE + "\Documents\My Games\Halcyrex Studios\Vardane Reach\". Paths are built at each use.
#include <string>

// The game's own spelling of a profile file's path ("...\profiles\" + user name + "\" + file name).
std::string profileFilePath(const std::string& fileName);
// The same path as this machine opens it.
std::string profileFilePosixPath(const std::string& fileName);
// Creates every missing folder on the path of a file (the file itself is not created).
void createFoldersOnPath(const std::string& gamePath);
