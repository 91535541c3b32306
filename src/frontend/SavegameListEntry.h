#pragma once
// One savegame file the savegames screen lists: its name and the folder it lies in, in the game's spelling
// ("\" separators). Owned by the screen; the entry panel showing it borrows it.
#include <string>

struct SavegameListEntry {
    std::wstring fileName;
    std::wstring folder;
    // The name shown on the line; the same as the file name.
    std::wstring displayName;
};
