#pragma once
// File-system calls the game makes on Windows (folder creation, existence and open checks, last-write
// times for the binary caches, folder search), done with POSIX calls. Every path here is a POSIX path:
// callers map game paths through toPosixPath first.
#include <string>
#include <vector>

// A last-write time in the local time zone, as the calendar shows it (month 1-12, day 1-31).
struct LocalFileTime {
    int year, month, day, hour, minute, second;
    int millisecond;
};

// For each "/" in the path, the prefix before it is created as a folder when nothing of that name exists
// (failures are ignored, as for the game's per-user folders). The part after the last "/" is not created,
// so a file path creates the folders it lives in. Returns whether everything before the last "/" is a
// folder at the end (for a path ending in "/" that is the whole path; a path without "/" gives true).
bool createDirectoriesLevelByLevel(const std::string& posixPath);

// A regular file of that name exists (symbolic links followed).
bool fileExists(const std::string& posixPath);
// A folder of that name exists (symbolic links followed).
bool folderExists(const std::string& posixPath);
// The file exists, is no folder and can be opened for reading now.
bool canOpenForReading(const std::string& posixPath);

// The file's last-write time converted to local time; false (out untouched) when it cannot be read.
bool getLastWriteLocalTime(const std::string& posixPath, LocalFileTime& out);

// Names (no folder part) of the regular files, or of the folders ("." and ".." left out), in the folder
// whose names match the fnmatch pattern ("*.xml"); sorted. A missing folder gives an empty list.
std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern);
std::vector<std::string> findFolders(const std::string& folder, const std::string& pattern);
