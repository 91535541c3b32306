#pragma once
// The planner's world state as the search record uses it: three (kind, value) slots and a mask of the
// defined ones. Owned by whoever creates it (the planner search record, the planner's nodes).
#include <cstdint>

class AIWorldState {
public:
    static const int SLOT_COUNT = 3;

    struct Slot {
        int32_t kind = -1;
        int32_t value = 0;
    };

    AIWorldState() = default;

    // Leaves everything as it is when the slot already holds the pair and is defined; else stores the pair,
    // marks the slot defined and sets changed. Slots outside 0-2 are ignored.
    void setSlot(int slot, int32_t kind, int32_t value);

    uint32_t mask = 0;
    bool changed = false;
    Slot slots[SLOT_COUNT];
};
