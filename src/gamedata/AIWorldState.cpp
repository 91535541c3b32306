/*
 * Stores one slot of a world state and notes whether that changed anything.
 */
#include "gamedata/AIWorldState.h"

void AIWorldState::setSlot(int slot, int32_t kind, int32_t value)
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return;
    const uint32_t bit = 1u << slot;
    Slot& target = slots[slot];
    // The mask counts too: an undefined slot already holds (-1, 0), and setting that pair must
    // still define it.
    if ((mask & bit) && target.kind == kind && target.value == value)
        return;
    target.kind = kind;
    target.value = value;
    changed = true;
    mask |= bit;
}
