/*
 * Converts view kinds to and from their names and exchanges them with an XML node. The switch is
 * the sole list of names and the reverse lookup searches it, so a new kind needs a case there and
 * a place within the loop's bounds.
 */
#include "core/SceneType.h"

#include "core/XmlExchange.h"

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

int sceneTypeFromString(const std::string& name)
{
    // Kind 9 would give "UNKNOWN" here; skipping it makes that text read as -1 instead of 9.
    for (int type = IDLE; type <= MODEL_PREVIEW; ++type)
        if (type != MENU_STARSYSTEM && sceneTypeToString(type) == name)
            return type;
    return -1;
}

void serializeSceneType(TiXmlNode* node, int& type, bool write)
{
    std::string name = write ? sceneTypeToString(type) : std::string();
    xmlExchangeString(node, "sceneType", name, write, std::string());
    // Assigned on a read only, so writing a nameless kind leaves the caller's value alone.
    if (!write)
        type = sceneTypeFromString(name);
}
