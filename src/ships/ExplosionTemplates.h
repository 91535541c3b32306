#pragma once
// The loader of "data\explosiontemplates.xml" into the registry category "ExplosionTemplates"; run once by
// the game-data loading step, before the weapon templates and the hulls that refer to the templates.
#include <string>

// True when the file was read. A missing or broken file registers nothing and writes one line to "log.txt".
bool loadExplosionTemplates(const std::string& path = "data\\explosiontemplates.xml");
