#include "core/UserFolder.h"

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {
const char* const kUserRoot = "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\";
}

std::string profileFilePath(const std::string& fileName)
{
    return getUserProfileDir() + kUserRoot + "profiles\\" + getUserName() + "\\" + fileName;
}

std::string profileFilePosixPath(const std::string& fileName)
{
    return toPosixPath(profileFilePath(fileName));
}

void createFoldersOnPath(const std::string& gamePath)
{
    // The last component is the file: only the folders before it are made.
    createDirectoriesLevelByLevel(toPosixPath(gamePath));
}
