#pragma once
// One laid-out line of a text area: the tokens in order (spaces and mark-up tags included) and the sum
// of their measured widths in pixels. A plain record owned by its text area.
#include <string>
#include <vector>

struct TextAreaLine {
    int width = 0;
    std::vector<std::wstring> tokens;
};
