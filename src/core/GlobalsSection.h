#pragma once
// One section of the global parameters: the numbers and the strings of its entries by key. Owned by its
// group inside Globals; callers that take one through Globals::getSection read its tables directly.
#include <string>
#include <unordered_map>

struct GlobalsSection {
    std::unordered_map<std::string, float> numbers;
    std::unordered_map<std::string, std::string> strings;
};
