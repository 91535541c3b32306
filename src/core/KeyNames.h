#pragma once
// The two name tables of the key bindings: key codes (the program's own key numbering, -3..104) and key
// actions (0..18). Used by the key configuration reader and writer and by the options screen. Stateless.
#include <cstdint>
#include <string>

// Program key codes the input code refers to by name; the full table is in KeyNames.cpp.
enum KeyCodeValue : int32_t {
    KEY_ANY = -3,
    KEY_UNKNOWN = -2,
    KEY_NONE = -1,
    KEY_SPACE = 48,
    KEY_ESC = 49,
    KEY_SHIFT_LEFT = 52,
    KEY_SHIFT_RIGHT = 53,
    KEY_CONTROL_LEFT = 54,
    KEY_CONTROL_RIGHT = 55,
    KEY_ALT = 56,
    KEY_ALT_GR = 57
};

const int32_t KEY_ACTION_COUNT = 19;

// The fixed name of a key code; "UNKNOWN" for a code outside the table.
std::string keyBindingName(int32_t code);
// The code of an exactly matching name; -2 ("UNKNOWN") for any other text, silently.
int32_t keyCodeFromName(const std::string& name);

// The name of a key action; any other number (-1 too) is logged to "log.txt" and gives "unknown".
std::string keyActionName(int32_t action);
// The number of a key action name; "unknown" gives -1 silently, any other text is logged to
// "logTechnology.txt" and gives -1.
int32_t keyActionFromName(const std::string& name);
