#pragma once
// The optional goal parameters of one planner search: a presence bit per parameter and the values the goals
// write and read. Owned by its PlannerSearchRecord.
#include <cstdint>
#include <string>

struct SearchParameters {
    static const int BLOCK_WORDS = 8;
    static const int FLOAT_COUNT = 6;

    // Goals test these bits before they read a parameter.
    uint32_t presentFields = 0;
    // Values whose meaning belongs to the goals; zeroed so that no read ever sees uninitialised memory.
    int32_t block[BLOCK_WORDS] = {};
    int32_t intValues[2] = {-1, -1};
    float floatValues[FLOAT_COUNT] = {};
    std::string text;
};
