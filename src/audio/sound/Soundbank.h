#pragma once
// One soundbank file: its id, the race GUI name it answers for (empty for an ordinary bank) and its cues
// by id. Owned by the sound manager.
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/sound/CueDefinition.h"

class Soundbank {
public:
    std::string raceGuiBank;
    std::string id;
    std::unordered_map<std::string, std::unique_ptr<CueDefinition>> cues;
};
