#include "gamedata/SpeechCommandTable.h"

void SpeechCommandTable::load(const std::string&) {}
