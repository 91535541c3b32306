#pragma once
// One entry of a persona's phrase list: the variants said alone (simple), before a name (pre) and after a
// name (post), and which parts hold any. Owned by its persona.
#include <string>
#include <vector>

#include "audio/speech/FileChoice.h"

struct Phrase {
    enum Part { SIMPLE = 1, PRE = 2, POST = 4 };

    std::string phraseID;
    std::vector<FileChoice> simple;
    std::vector<FileChoice> pre;
    std::vector<FileChoice> post;
    int lastSimple = 0;
    int lastPre = 0;
    int lastPost = 0;
    // Bits of Part.
    int parts = 0;
};
