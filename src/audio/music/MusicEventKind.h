#pragma once
// The kinds of music event that raise the intensity, with the names the music configuration uses; 11 is
// no kind. A free-standing table.
#include <cstdint>
#include <string>

enum MusicEventKind : int32_t {
    MUSIC_EVENT_STANDARD = 0,
    MUSIC_EVENT_POSITIONAL_LIGHT = 1,
    MUSIC_EVENT_POSITIONAL_MEDIUM = 2,
    MUSIC_EVENT_POSITIONAL_HEAVY = 3,
    MUSIC_EVENT_GUI_LIGHT = 4,
    MUSIC_EVENT_GUI_MEDIUM = 5,
    MUSIC_EVENT_GUI_HEAVY = 6,
    MUSIC_EVENT_GUI_HOVER_LIGHT = 7,
    MUSIC_EVENT_GUI_HOVER_MEDIUM = 8,
    MUSIC_EVENT_GUI_HOVER_HEAVY = 9,
    MUSIC_EVENT_FULL = 10,
    MUSIC_EVENT_NONE = 11
};

// The name of a kind ("standard" ... "full"); "none" for any other value.
const char* musicEventKindName(int32_t kind);
// The kind of a name; MUSIC_EVENT_NONE for any other text.
MusicEventKind musicEventKindFromName(const std::string& name);
