#pragma once
// The kinds of 3-D view, with the names the scene-change log and the mission files use. Headless: missions
// read and write a view kind without knowing the scenes.
#include <string>

class TiXmlNode;

enum SceneType {
    IDLE = 0,
    GALAXY_MAP = 1,
    STARSYSTEM = 2,
    BATTLE = 3,
    SHIPDESIGNER = 4,
    PLANETSELECTION = 5,
    ORBITAL_MANAGEMENT = 6,
    GALAXY_MAP_EDITOR = 7,
    STARSYSTEM_EDITOR = 8,
    MENU_STARSYSTEM = 9,
    MODEL_PREVIEW = 10
};

// "IDLE" ... "MODEL_PREVIEW"; view 9 and every unknown value give "UNKNOWN".
std::string sceneTypeToString(int type);
// The exact (case-sensitive) name of one of the ten named kinds; -1 for any other text, so never 9.
int sceneTypeFromString(const std::string& name);
// The kind as the text of the child element "sceneType"; a kind without a name is written "UNKNOWN", a
// missing element reads as -1 (no view).
void serializeSceneType(TiXmlNode* node, int& type, bool write);
