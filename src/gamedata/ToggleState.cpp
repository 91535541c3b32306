/*
 * Steps a toggle in a cycle, and lets the first usable state of a group decide for all.
 */
#include "gamedata/ToggleState.h"

int nextToggleState(int state)
{
    if (state == 0)
        return 1;
    if (state == 1)
        return 2;
    return 0;
}

int firstToggleState(const std::map<int, int>& states)
{
    for (const auto& entry : states) {
        if (entry.second < 3)
            return nextToggleState(entry.second);
    }
    return 0;
}
