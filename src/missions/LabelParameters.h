#pragma once
// The parameter syntax of goal and instruction labels: tokens cut at spaces, each split at its first ":"
// into key and value. The goal factory, the instruction factory and the mission loader share it.
#include <string>
#include <vector>

struct LabelParameter {
    std::string key;
    std::string value;
};
using LabelParameters = std::vector<LabelParameter>;

// Only the space separates; tabs and line breaks stay inside tokens. Empty tokens are dropped.
LabelParameters parseLabelParameters(const std::string& text);
// Space, tab, CR and LF off both ends; a text made only of those is returned unchanged.
std::string trimLabelText(const std::string& text);
