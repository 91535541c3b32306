#pragma once
// The keyboard as the input manager sees it: held keys in press order, modifier bits and the key being
// repeated. Owned by the input manager; key and mouse messages point at it.
#include <cstdint>
#include <vector>

struct KeyboardState {
    static const int32_t MODIFIER_SHIFT = 1;
    static const int32_t MODIFIER_CONTROL = 2;
    static const int32_t MODIFIER_ALT = 4;

    std::vector<int32_t> pressedKeys;  // program key codes; a key may occur more than once
    int32_t modifiers = 0;
    int32_t repeatKey = -1;  // -1 when none
};
