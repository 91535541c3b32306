#pragma once
// One line of the credits: its text (empty for a blank line) and its kind, which picks the look of the line
// (1 to 5 and 7 text styles, 6 a picture whose texture id is the text). A plain value.
#include <string>

struct CreditsEntry {
    std::string text;
    int kind = 0;
};
