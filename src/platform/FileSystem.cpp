/*
 * Wraps POSIX calls for creating, testing and listing files and folders. isKind is the shared test
 * behind the existence checks and the searches, and findEntries does the work of both searches.
 * Failures come back as false or an empty list, not as exceptions raised here for a failed system
 * call.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void createFolderIfNothingThere(const std::string& prefix)
{
    struct stat info;
    // lstat does not follow links, so a dangling link counts as something there. Errors other than
    // ENOENT, such as a denied search, also leave the path alone.
    if (lstat(prefix.c_str(), &info) == 0 || errno != ENOENT)
        return;
    mkdir(prefix.c_str(), 0777); // the umask decides the final rights; failures are ignored
}

enum class EntryKind { File, Folder };

bool isKind(const std::string& path, EntryKind kind)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
        return false;
    // Sockets, pipes and devices are neither kind and so never match.
    return kind == EntryKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

std::vector<std::string> findEntries(const std::string& folder, const std::string& pattern, EntryKind kind)
{
    std::vector<std::string> names;
    const std::string base = folder.empty() ? std::string(".") : folder;
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Without flags the match is case-sensitive, and "*" also takes names with a leading dot.
        if (fnmatch(pattern.c_str(), name.c_str(), 0) != 0)
            continue;
        if (isKind(base + "/" + name, kind))
            names.push_back(name);
    }
    closedir(dir);
    // readdir gives no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}
}

bool createDirectoriesLevelByLevel(const std::string& posixPath)
{
    size_t slash = posixPath.find('/');
    if (slash == std::string::npos)
        return true;
    size_t last = 0;
    // For "a/b/c.txt" this creates "a" and then "a/b"; last ends at 3, so the final check is on
    // "a/b".
    while (slash != std::string::npos) {
        if (slash > 0) // the empty prefix of an absolute path is the root
            createFolderIfNothingThere(posixPath.substr(0, slash));
        last = slash;
        slash = posixPath.find('/', slash + 1);
    }
    // last is 0 when the only slash is the leading one, as in "/x"; the folder is then the root.
    return last == 0 ? true : folderExists(posixPath.substr(0, last));
}

bool fileExists(const std::string& posixPath)
{
    return isKind(posixPath, EntryKind::File);
}

bool folderExists(const std::string& posixPath)
{
    return isKind(posixPath, EntryKind::Folder);
}

bool canOpenForReading(const std::string& posixPath)
{
    if (posixPath.empty())
        return false;
    const int fd = open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // Opening a folder read-only succeeds on Linux, so the type has to be checked on the open
    // descriptor.
    const bool readable = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    return readable;
}

bool getLastWriteLocalTime(const std::string& posixPath, LocalFileTime& out)
{
    struct stat info;
    if (posixPath.empty() || stat(posixPath.c_str(), &info) != 0)
        return false;
    const time_t seconds = info.st_mtim.tv_sec;
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr)
        return false;
    // struct tm counts years from 1900 and months from 0. out is written once both calls have
    // succeeded, which keeps it untouched on failure.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = static_cast<int>(info.st_mtim.tv_nsec / 1000000);
    return true;
}

std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern)
{
    return findEntries(folder, pattern, EntryKind::File);
}

std::vector<std::string> findFolders(const std::string& folder, const std::string& pattern)
{
    return findEntries(folder, pattern, EntryKind::Folder);
}
