/*
 * Turns a view number into its log name. It takes a plain int, so values outside the enum, such as
 * -1 or 11, are accepted and reach the default branch.
 */
#include "scene/SceneType.h"

std::string sceneTypeToString(int type)
{
    switch (type) {
    case IDLE: return "IDLE";
    case GALAXY_MAP: return "GALAXY_MAP";
    case STARSYSTEM: return "STARSYSTEM";
    case BATTLE: return "BATTLE";
    case SHIPDESIGNER: return "SHIPDESIGNER";
    case PLANETSELECTION: return "PLANETSELECTION";
    case ORBITAL_MANAGEMENT: return "ORBITAL_MANAGEMENT";
    case GALAXY_MAP_EDITOR: return "GALAXY_MAP_EDITOR";
    case STARSYSTEM_EDITOR: return "STARSYSTEM_EDITOR";
    case MODEL_PREVIEW: return "MODEL_PREVIEW";
    default: return "UNKNOWN";
    }
}
