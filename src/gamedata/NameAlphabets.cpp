#include "gamedata/NameAlphabets.h"

void loadAlphabetsAndRaceRelations(const std::string&) {}
