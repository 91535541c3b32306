#pragma once
// The spelled characters of one alphabet of a persona, by key (alphabet id ":" sign); each character has
// its intonations at the start of a word, inside it and at its end. Owned by its persona.
#include <string>
#include <unordered_map>

#include "audio/speech/FileChoice.h"

struct AlphabetCharacter {
    std::string key;
    FileChoice in;
    FileChoice mid;
    FileChoice out;
};

struct Alphabet {
    std::string alphabetID;
    std::unordered_map<std::string, AlphabetCharacter> characters;
};
