/*
 * Translates between the number of a unit command and its text name, in both directions through
 * one table. The number is the index into that table, so a kind from 0 to 26 turned into text and
 * back gives the same number.
 */
#include "gamedata/UnitCommandType.h"

#include "core/Logging.h"

namespace {

// Each name must stand at the index of its enum value: "wait" is at index 22, as UNITCOMMAND_WAIT
// is. A name inserted in the middle would shift the meaning of every later one.
const char* const COMMAND_NAMES[] = {
    "idle",           "move",         "jump",        "warp",           "attack",       "build_miningstation",
    "emp_area",       "emp_target",   "capture_target", "defend",      "scan",         "repair",
    "build_structure", "xenoresearch", "energytransfer", "tractorbeam", "colonize",    "invade",
    "gather_resources", "armor",      "fighterstart", "fighterreturn", "wait",         "move_planet",
    "let_repair",     "tacticalscan", "sublightfield"};

const int COMMAND_COUNT = static_cast<int>(sizeof(COMMAND_NAMES) / sizeof(COMMAND_NAMES[0]));

} // namespace

std::string unitCommandTypeToString(int type)
{
    if (type < 0 || type >= COMMAND_COUNT)
        return "unknown";
    return COMMAND_NAMES[type];
}

int unitCommandTypeFromString(const std::string& text)
{
    for (int type = 0; type < COMMAND_COUNT; ++type) {
        if (text == COMMAND_NAMES[type])
            return type;
    }
    writeLog("unit command '" + text + "' not found", "log.txt");
    return UNITCOMMAND_NONE;
}
