#pragma once
// One key map of a language: the character each key types under one modifier ("0" none, "SHIFT"),
// by key name. Loaded from the language's key-map file into the registry category "Keymap", which owns
// the records (the translation tear-down releases them). Text fields ask it for the typed character.
#include <cstdint>
#include <string>
#include <unordered_map>

class Keymap {
public:
    // Bounds on what one file may add, so a broken file cannot fill memory.
    static const size_t MAX_MODIFIERS = 64;
    static const size_t MAX_KEYS_PER_MODIFIER = 512;

    std::unordered_map<std::string, std::wstring> characters;
};

// Reads a key-map file ("data\default\Keymap_en_US.xml") into "Keymap". A missing file prints the loader
// line on the standard output and gives false. A modifier id already in "Keymap" is refused with its keys.
bool loadKeymapFile(const std::string& gamePath);
// The character the key types with the modifier bits held (1 shift, 2 control, 4 alt): a blank for SPACE;
// with shift the "SHIFT" map, without modifiers the "0" map; nothing with control or alt alone.
std::wstring getKeyCharacter(int32_t keyCode, int32_t modifiers);
