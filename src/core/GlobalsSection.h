#pragma once
// One section of the global parameters: the numbers and the strings of its entries by key. Owned by its
// group inside Globals; callers that take one through Globals::getSection read its tables directly.
#include <string>
#include <unordered_map>
#include <vector>

struct GlobalsSection {
    std::unordered_map<std::string, float> numbers;
    std::unordered_map<std::string, std::string> strings;
    // Every text entry in the file's order, whatever its key (a list section repeats one key).
    std::vector<std::string> orderedStrings;
};
