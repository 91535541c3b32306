#pragma once
// Small file helpers the tests share: a whole file as text, the lines of one log file.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Logging.h"

inline std::string readTextFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of one log file of the current log folder.
inline std::vector<std::string> logFileLines(const std::string& fileName)
{
    std::istringstream in(readTextFile(getLogFolder() + fileName));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
