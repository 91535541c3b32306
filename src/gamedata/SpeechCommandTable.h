#pragma once
// The table of speech phrase keys by unit command ("media//audio//speech//commands.xml").
// For now nothing is read.
#include <string>

class SpeechCommandTable {
public:
    static void load(const std::string& path);
};
