#pragma once
// What the user interface needs of one unit command kind: shown name and description, icon, button,
// cursor, whether it waits for a target and whether ship creation offers it. Owned by the registry
// category "UnitCommands", filed under the command's id.
#include <cstdint>
#include <string>

#include "gamedata/UnitCommandType.h"

struct UnitCommandDefinition {
    int32_t type = UNITCOMMAND_NONE;
    std::wstring name;
    std::wstring description;
    std::string icon;
    std::string button;
    std::string cursor;
    bool needsTarget = false;
    bool forShipCreationDialog = false;
};
