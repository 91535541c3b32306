#pragma once
// The planner's tiny world state: three (kind, value) slots — the ship a plan uses, the structure it builds,
// the place the ship is — and a mask of the defined ones. Owned by whoever holds it (a task, a plan step, a
// search node). Kind 2 means "slot c of another state" only to the actions' matching; here pairs are integers.
#include <cstdint>

class AIWorldState {
public:
    static constexpr int SLOT_COUNT = 3;

    struct Slot {
        int32_t kind = -1;
        int32_t value = 0;

        bool operator==(const Slot& other) const { return kind == other.kind && value == other.value; }
        bool operator!=(const Slot& other) const { return !(*this == other); }
    };

    AIWorldState() = default;

    // Leaves everything as it is when the slot already holds the pair and is defined; else stores the pair,
    // marks the slot defined and sets changed. Slots outside 0-2 are ignored.
    void setSlot(int slot, int32_t kind, int32_t value);
    // setSlot with the given pair; a missing pair does nothing.
    void setSlotFrom(int slot, const Slot* pair);
    // Undefines every slot (the pairs stay as stale contents); changed is set only when something was defined.
    void clear();
    // clear, then the other state's defined pairs, then its mask.
    void assign(const AIWorldState& other);

    bool defines(int slot) const { return slot >= 0 && slot < SLOT_COUNT && (mask & (1u << slot)) != 0; }

    // The search's estimate, 0..3: a slot counts when exactly one state defines it, or both do with other pairs.
    static int countDifferences(const AIWorldState& a, const AIWorldState& b);
    // 0..6, 0 when the state satisfies the requirement: per slot the requirement defines, 1 when the state
    // leaves it undefined and 1 more when the stored pairs differ (stale pairs of undefined slots included).
    static int distanceTo(const AIWorldState& state, const AIWorldState& requirement);

    uint32_t mask = 0;
    // Set by every change; its readers clear it themselves.
    bool changed = false;
    Slot slots[SLOT_COUNT];
};
