#pragma once
// The kinds of unit command (0 idle ... 26 sublightfield; no 27; 28 means none) and their names.
// Stateless.
#include <string>

enum UnitCommandType {
    UNITCOMMAND_IDLE = 0,
    UNITCOMMAND_MOVE = 1,
    UNITCOMMAND_JUMP = 2,
    UNITCOMMAND_WARP = 3,
    UNITCOMMAND_ATTACK = 4,
    UNITCOMMAND_BUILD_MININGSTATION = 5,
    UNITCOMMAND_EMP_AREA = 6,
    UNITCOMMAND_EMP_TARGET = 7,
    UNITCOMMAND_CAPTURE_TARGET = 8,
    UNITCOMMAND_DEFEND = 9,
    UNITCOMMAND_SCAN = 10,
    UNITCOMMAND_REPAIR = 11,
    UNITCOMMAND_BUILD_STRUCTURE = 12,
    UNITCOMMAND_XENORESEARCH = 13,
    UNITCOMMAND_ENERGYTRANSFER = 14,
    UNITCOMMAND_TRACTORBEAM = 15,
    UNITCOMMAND_COLONIZE = 16,
    UNITCOMMAND_INVADE = 17,
    UNITCOMMAND_GATHER_RESOURCES = 18,
    UNITCOMMAND_ARMOR = 19,
    UNITCOMMAND_FIGHTERSTART = 20,
    UNITCOMMAND_FIGHTERRETURN = 21,
    UNITCOMMAND_WAIT = 22,
    UNITCOMMAND_MOVE_PLANET = 23,
    UNITCOMMAND_LET_REPAIR = 24,
    UNITCOMMAND_TACTICALSCAN = 25,
    UNITCOMMAND_SUBLIGHTFIELD = 26,
    UNITCOMMAND_NONE = 28
};

// "unknown" for any value outside 0..26, 28 included.
std::string unitCommandTypeToString(int type);
// Exact, case-sensitive; any other text logs "unit command '<text>' not found" to "log.txt" and gives 28.
int unitCommandTypeFromString(const std::string& text);
