#pragma once
// The signal type word of a dialog sentence as the number its speech message carries.
#include <cstdint>
#include <string>

// "single" 0, "end" 1, "begin" 2, "hold" 3; any other word (the empty one too) -1, without a message.
int32_t speechSignalTypeFromString(const std::string& word);
