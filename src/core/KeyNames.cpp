/*
 * Maps key codes and key actions to fixed names and back: number to name by indexing a constant
 * array, name to number by scanning it from the front. The position of a name is what gives it its
 * number, so inserting or moving an entry renumbers those behind it. Names match exactly,
 * including case. A miss in the key table stays silent, while a miss in the action table is
 * logged.
 */
#include "core/KeyNames.h"

#include <iterator>

#include "core/Logging.h"

namespace {

// Index + FIRST_KEY_CODE is the code. Z comes before Y: the program names those two keys after the
// German layout.
const int32_t FIRST_KEY_CODE = -3;
// "SPACE" stands at index 51, and 51 - 3 = 48 is KEY_SPACE; the enum in the header has to keep
// agreeing with these positions.
const char* const KEY_NAMES[] = {
    "ANY", "UNKNOWN", "NONE",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Z", "Y",
    "NUMBER_1", "NUMBER_2", "NUMBER_3", "NUMBER_4", "NUMBER_5", "NUMBER_6", "NUMBER_7", "NUMBER_8",
    "NUMBER_9", "NUMBER_0",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "SPACE", "ESC", "RETURN", "TAB", "SHIFT_LEFT", "SHIFT_RIGHT", "CONTROL_LEFT", "CONTROL_RIGHT", "ALT",
    "ALT_GR", "BACK", "APPS", "BACKSLASH", "RBRACKET", "LBRACKET", "EQUALS", "MINUS", "GRAVE", "OEM_102",
    "SLASH", "PERIOD", "COMMA", "SEMICOLON", "APOSTROPHE", "CAPITAL", "SYSRQ", "ROLL", "PAUSE", "INSERT",
    "HOME", "END", "DEL", "PAGE_UP", "PAGE_DOWN", "CURSOR_LEFT", "CURSOR_UP", "CURSOR_RIGHT", "CURSOR_DOWN",
    "NUMPAD_NUM", "NUMPAD_DIV", "NUMPAD_MUL", "NUMPAD_MINUS", "NUMPAD_ADD", "NUMPAD_ENTER", "DECIMAL",
    "NUMPAD_1", "NUMPAD_2", "NUMPAD_3", "NUMPAD_4", "NUMPAD_5", "NUMPAD_6", "NUMPAD_7", "NUMPAD_8",
    "NUMPAD_9", "NUMPAD_0",
    "WINDOWS_LEFT", "WINDOWS_RIGHT"};
const int32_t KEY_NAME_COUNT = static_cast<int32_t>(std::size(KEY_NAMES));
// Catches an added or lost name, but not two swapped ones. With 108 names starting at -3 the last
// code is 104.
static_assert(std::size(KEY_NAMES) == 108, "the key name table has 108 names");

const char* const KEY_ACTION_NAMES[] = {
    "keyaction_open_empire_screen",
    "keyaction_open_research_screen",
    "keyaction_open_shipdesigner_screen",
    "keyaction_open_diplomacy_screen",
    "keyaction_open_fleetmanager_screen",
    "keyaction_open_chat_window",
    "keyaction_camera_move_up",
    "keyaction_camera_move_down",
    "keyaction_camera_move_left",
    "keyaction_camera_move_right",
    "keyaction_next_turn",
    "keyaction_toggle_tactic_view",
    "keyaction_toggle_tactic_view_freemode",
    "keyaction_toggle_height_lines",
    "keyaction_toggle_gui",
    "keyaction_camera_center",
    "keyaction_camera_exit_starsystem",
    "keyaction_camera_center_over_homesystem",
    "keyaction_ships_destroy_own_ships"};
// Ties the table to the bound that both action lookups use, so neither can index past the end.
static_assert(std::size(KEY_ACTION_NAMES) == KEY_ACTION_COUNT, "one name per key action");

std::string keyActionMissLine(const std::string& what)
{
    return "## ERROR - KeyActions ## KeyAction '" + what + "' not found.";
}

}  // namespace

std::string keyBindingName(int32_t code)
{
    const int32_t index = code - FIRST_KEY_CODE;
    // Both ends are refused before indexing: -4 lies below the table, and 105 gives index 108,
    // which equals the count.
    if (code < FIRST_KEY_CODE || index >= KEY_NAME_COUNT)
        return "UNKNOWN";
    return KEY_NAMES[index];
}

int32_t keyCodeFromName(const std::string& name)
{
    for (int32_t i = 0; i < KEY_NAME_COUNT; ++i) {
        if (name == KEY_NAMES[i])
            return i + FIRST_KEY_CODE;
    }
    // The text "UNKNOWN" finds this same value, so a caller cannot tell it from a name that is not
    // in the table.
    return KEY_UNKNOWN;
}

std::string keyActionName(int32_t action)
{
    // The -1 that keyActionFromName gives for a miss ends up here too and is logged like any other
    // bad number.
    if (action < 0 || action >= KEY_ACTION_COUNT) {
        writeLog(keyActionMissLine(std::to_string(action)), "log.txt");
        return "unknown";
    }
    return KEY_ACTION_NAMES[action];
}

int32_t keyActionFromName(const std::string& name)
{
    for (int32_t i = 0; i < KEY_ACTION_COUNT; ++i) {
        if (name == KEY_ACTION_NAMES[i])
            return i;
    }
    // "unknown" is what keyActionName gives for an invalid action, so reading such a name back is
    // not reported a second time.
    if (name != "unknown")
        logTechnology(keyActionMissLine(name));
    return -1;
}
