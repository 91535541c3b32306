/*
 * Stores the slots and compares two states in two different ways. The mask alone says which pairs
 * count as defined; clearing leaves the pairs in place. Changes to slots go through setSlot, which
 * keeps pair, mask and changed flag in step.
 */
#include "ai/planner/AIWorldState.h"

void AIWorldState::setSlot(int slot, int32_t kind, int32_t value)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    const uint32_t bit = 1u << slot;
    Slot& target = slots[slot];
    // Equal contents are not enough to return early: a stale pair of a cleared slot may match by
    // chance, and the slot must still become defined.
    if ((mask & bit) && target.kind == kind && target.value == value)
        return;
    target.kind = kind;
    target.value = value;
    changed = true;
    mask |= bit;
}

void AIWorldState::setSlotFrom(int slot, const Slot* pair)
{
    if (pair)
        setSlot(slot, pair->kind, pair->value);
}

void AIWorldState::clear()
{
    if (mask == 0)
        return;
    changed = true;
    mask = 0;
}

void AIWorldState::assign(const AIWorldState& other)
{
    // Copy first: assigning a state to itself must keep its pairs.
    const AIWorldState source = other;
    // Undefining everything first makes each setSlot below count as a change, so assigning equal
    // contents to a non-empty state still sets changed.
    clear();
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (source.defines(i))
            setSlotFrom(i, &source.slots[i]);
    mask = source.mask;
}

int AIWorldState::countDifferences(const AIWorldState& a, const AIWorldState& b)
{
    int count = 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const bool inA = a.defines(i);
        const bool inB = b.defines(i);
        if (inA != inB || (inA && a.slots[i] != b.slots[i]))
            ++count;
    }
    return count;
}

int AIWorldState::distanceTo(const AIWorldState& state, const AIWorldState& requirement)
{
    int distance = 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        if (!requirement.defines(i))
            continue;
        if (!state.defines(i))
            ++distance;
        // Deliberately no else: an undefined slot holding (-1, 0) against a required (4, 9) adds
        // 2, where countDifferences would add 1.
        if (state.slots[i] != requirement.slots[i])
            ++distance;
    }
    return distance;
}
