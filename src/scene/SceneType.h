#pragma once
// The kinds of 3-D view, with the names the scene-change log uses.
#include <string>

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
