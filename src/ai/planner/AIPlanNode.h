#pragma once
// One node of the backward search: the action that leads here (the root has none), what must hold just
// before it (requirement), what is assumed to hold there (state), and the A* costs. Lives in the
// planner's fixed pool.
#include <cstdint>

#include "ai/planner/AIWorldState.h"

struct AIPlanNode {
    // The action index; ROOT for the root.
    static constexpr int ROOT = 8;

    int actionIndex = ROOT;
    AIPlanNode* parent = nullptr;
    AIWorldState state;
    AIWorldState requirement;
    int32_t g = 0;
    int32_t h = 0;
    // g + h, compared unsigned.
    uint32_t f = 0xffffffffu;
};
