#pragma once
// The loader of "data\weapontemplates.xml": bullet and beam templates into the registry category
// "WeaponTemplates", rocket templates into "RocketTemplates". Run once by the game-data loading step,
// after the explosion templates.
#include <string>

class SoundSet;
class TiXmlElement;

// True when the file was read. A missing or broken file registers nothing and writes one line to "log.txt".
bool loadWeaponTemplates(const std::string& path = "data\\weapontemplates.xml");
// Each "sound" of the first "sounds" child ("cue", "soundbank", "name") into the set.
void readTemplateSounds(const TiXmlElement& element, SoundSet& sounds);
