#pragma once
// The names of the technology cores (trees) and their ids, as written in technology files, tree files,
// missions and the console. A free-standing table with no owner; ids 3 and 12 have no name.
#include <cstdint>
#include <string>

class TechCores {
public:
    static const int32_t XOR = 0;
    static const int32_t ARTHROX = 1;
    static const int32_t HUMANS = 2;

    // Exact, case-sensitive match; any other name writes one line to "logTechnology.txt" and gives -1.
    static int32_t fromName(const std::string& name);
};

// The core's name by the same table; ids without one (3, 12, anything else) give "unknown".
std::string techCoreToString(int32_t core);
