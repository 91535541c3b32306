#pragma once
// Enumerations kept in files are written by name: a value outside the table writes "unknown", a name
// outside it reads -1. Names match exactly, case-sensitively.
#include <string>
#include <vector>

inline std::string nameInTable(const std::vector<std::string>& names, int value)
{
    if (value < 0 || value >= static_cast<int>(names.size()))
        return "unknown";
    return names[static_cast<size_t>(value)];
}

inline int valueInTable(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t index = 0; index < names.size(); ++index) {
        if (names[index] == name)
            return static_cast<int>(index);
    }
    return -1;
}
