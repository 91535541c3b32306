/*
 * Looks the word up in a fixed list; its position there is the number returned.
 */
#include "missions/SpeechSignalType.h"

int32_t speechSignalTypeFromString(const std::string& word)
{
    static const char* const WORDS[] = {"single", "end", "begin", "hold"};
    for (int32_t value = 0; value < 4; ++value)
        if (word == WORDS[value])
            return value;
    return -1;
}
