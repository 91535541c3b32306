/*
 * Converts between event kinds and their configuration names through one table indexed by the enum
 * value.
 */
#include "audio/music/MusicEventKind.h"

namespace {

// The order must follow MusicEventKind, with one name for each value below MUSIC_EVENT_NONE,
// because both functions use the position as the kind.
const char* const kNames[] = {"standard",         "positional_light", "positional_medium", "positional_heavy",
                              "gui_light",        "gui_medium",       "gui_heavy",         "gui_hover_light",
                              "gui_hover_medium", "gui_hover_heavy",  "full"};

} // namespace

const char* musicEventKindName(int32_t kind)
{
    return kind >= 0 && kind < MUSIC_EVENT_NONE ? kNames[kind] : "none";
}

MusicEventKind musicEventKindFromName(const std::string& name)
{
    for (int32_t kind = 0; kind < MUSIC_EVENT_NONE; ++kind)
        if (name == kNames[kind])
            return static_cast<MusicEventKind>(kind);
    return MUSIC_EVENT_NONE;
}
