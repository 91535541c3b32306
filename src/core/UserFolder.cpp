/*
 * Joins the user profile directory, a fixed root and a relative part into paths spelled with
 * backslashes; profileFilePosixPath and createFoldersOnPath convert that spelling with
 * toPosixPath. No path is cached: the user name is fetched and made safe again for each profile
 * path.
 */
#include "core/UserFolder.h"

#include "core/Logging.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {
const char* const kUserRoot = "\\Documents\\My Games\\Halcyrex Studios\\Vardane Reach\\";

void reportReplacedName(const std::string& raw, const std::string& safe)
{
    // Only the latest rejected name is remembered, so building many paths logs it once. The
    // separate flag is needed because an empty user name is itself rejected and would match a
    // fresh lastReported.
    static std::string lastReported;
    static bool reported = false;
    if (reported && lastReported == raw)
        return;
    reported = true;
    lastReported = raw;
    writeLog("USERNAME is not usable as a folder name, the profile folder is \"" + safe + "\"", "log.txt");
}
} // namespace

std::string safeFolderName(const std::string& userName)
{
    std::string safe = userName;
    for (char& c : safe) {
        // Replacement is one for one: "a/b" becomes "a_b".
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        return "Player";
    return safe;
}

std::string profileFolderName()
{
    const std::string raw = getUserName();
    const std::string safe = safeFolderName(raw);
    if (safe != raw)
        reportReplacedName(raw, safe);
    return safe;
}

std::string userFilePath(const std::string& relativePath)
{
    return getUserProfileDir() + kUserRoot + relativePath;
}

std::string profileFilePath(const std::string& fileName)
{
    return getUserProfileDir() + kUserRoot + "profiles\\" + profileFolderName() + "\\" + fileName;
}

std::string profileFilePosixPath(const std::string& fileName)
{
    return toPosixPath(profileFilePath(fileName));
}

void createFoldersOnPath(const std::string& gamePath)
{
    createDirectoriesLevelByLevel(toPosixPath(gamePath));
}
