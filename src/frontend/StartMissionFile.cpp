/*
 * Parses up to two whitespace-separated words and writes the caller's strings only once each word
 * found has passed the name check.
 */
#include "frontend/StartMissionFile.h"

#include <cstdio>

const char* const StartMissionFile::DEFAULT_SCENARIO = "mission-01";

bool StartMissionFile::usableName(const std::string& word)
{
    if (word.empty() || word.find("..") != std::string::npos)
        return false;
    return word.find_first_of("/\\:") == std::string::npos;
}

bool StartMissionFile::read(const std::string& posixPath, std::string& scenario, std::string& folder)
{
    std::FILE* file = std::fopen(posixPath.c_str(), "r");
    if (!file)
        return false;
    // A failed read leaves the buffer as it is, so an empty file yields "mission-01"; width 255
    // leaves one byte for the terminating zero.
    char first[256] = "mission-01";
    char second[256] = "mission-01";
    const int firstRead = std::fscanf(file, "%255s", first);
    const int secondRead = firstRead == 1 ? std::fscanf(file, "%255s", second) : 0;
    std::fclose(file);
    const std::string id = first;
    const bool hasFolder = secondRead == 1;
    if (!usableName(id) || (hasFolder && !usableName(second)))
        return false;
    scenario = id;
    if (hasFolder)
        folder = second;
    return true;
}
