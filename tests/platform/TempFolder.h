#pragma once
// Test helper: a fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Writes small files and sets their last-write times exactly (utimensat).
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-plat-test-XXXXXX").string();
        root = mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return root; }
    std::string at(const std::string& relative) const { return root + "/" + relative; }

    // Writes the file (its folders are created), relative to the folder.
    std::string write(const std::string& relative, const std::string& content = "x") const
    {
        const std::string file = at(relative);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // Sets the last-write time of a file (absolute POSIX path) to seconds since the epoch plus nanoseconds.
    static bool setWriteTime(const std::string& file, time_t seconds, long nanoseconds = 0)
    {
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        return utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
    }

private:
    std::string root;
};
