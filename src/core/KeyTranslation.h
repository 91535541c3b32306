#pragma once
// Turns the key codes the input library reports (OIS numbers them by the keyboard scan codes, 1..221)
// into the program's own key codes. Stateless; used by the input manager.
#include <cstdint>

// -2 (UNKNOWN) for a code outside 1..221 or one without a program key.
int32_t translateKeyCode(int32_t oisKeyCode);
