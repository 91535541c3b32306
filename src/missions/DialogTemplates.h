#pragma once
// The campaign dialogs: numbered lists of sentences read once at start-up from
// "data\missions\CampaignDialogs.xml" into the registry category "Dialogs", which owns them. The key is
// the dialog's id read as a decimal number and written back ("007" is stored as "7"), so a Dialog goal
// finds it by its own id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "missions/DialogSentence.h"

using DialogSentences = std::vector<DialogSentence>;

class DialogTemplates {
public:
    static const char* const CATEGORY;
    static const char* const DEFAULT_PATH;
    // Bounds of what the file may hold: sentences a dialog keeps, and the file's size.
    static constexpr std::size_t MAX_SENTENCES = 256;
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

    // Registers every dialog of the file; the number registered. A file that cannot be read writes its path
    // to standard output and registers nothing; a taken key keeps the first dialog.
    static int load(const std::string& path = DEFAULT_PATH);
    // The dialog registered under the key, or null (a miss in an existing category is logged).
    static DialogSentences* find(const std::string& key);
    // The registry key of an id: its decimal value written back; false when the id is not a number.
    static bool keyFromId(const std::string& id, std::string& key);
    static void release();
};
