/*
 * Builds the relative paths of an edited galaxy by joining strings, without touching the disk.
 * Mission paths all start from scenarioFolder, while an empty scenario leads to the plain galaxies
 * folder. None of the builders calls isSafeName, so a caller has to check each name before passing
 * it in.
 */
#include "editor/EditorGalaxyPaths.h"

const char* const EditorGalaxyPaths::MISSIONS_FOLDER = "data\\missions\\";
const char* const EditorGalaxyPaths::SINGLE_MISSIONS = "single_missions";
const char* const EditorGalaxyPaths::GALAXIES_FOLDER = "data\\galaxies\\";

namespace {
std::string scenarioFolder(const std::string& campaign, const std::string& scenario)
{
    // An empty campaign with scenario "m1" gives "data\missions\single_missions\m1\".
    const std::string owner = campaign.empty() ? std::string(EditorGalaxyPaths::SINGLE_MISSIONS) : campaign;
    return std::string(EditorGalaxyPaths::MISSIONS_FOLDER) + owner + "\\" + scenario + "\\";
}
} // namespace

bool EditorGalaxyPaths::isSafeName(const std::string& name)
{
    if (name.size() > MAX_NAME_BYTES)
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    // The bytes are read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and be refused as control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == '/' || c == ':')
            return false;
    return true;
}

std::string EditorGalaxyPaths::galaxyFolder(const std::string& campaign, const std::string& scenario)
{
    if (campaign.empty() && scenario.empty())
        return GALAXIES_FOLDER;
    return scenarioFolder(campaign, scenario) + "galaxies\\";
}

std::string EditorGalaxyPaths::galaxyFile(const std::string& campaign, const std::string& scenario,
                                          const std::string& file)
{
    if (scenario.empty() && file.empty())
        return std::string();
    if (scenario.empty())
        return std::string(GALAXIES_FOLDER) + file + ".xml";
    return scenarioFolder(campaign, scenario) + "galaxies\\" + file + ".xml";
}

std::string EditorGalaxyPaths::shipsFile(const std::string& campaign, const std::string& scenario,
                                         const std::string& file)
{
    if (scenario.empty() && file.empty())
        return std::string();
    // The ships file takes the galaxy's name: file "alpha" gives
    // "data\galaxies\spaceships\alpha.xml".
    if (scenario.empty())
        return std::string(GALAXIES_FOLDER) + "spaceships\\" + file + ".xml";
    return scenarioFolder(campaign, scenario) + "spaceships.xml";
}

std::string EditorGalaxyPaths::legacyShipsFile(const std::string&, const std::string& scenario)
{
    return scenario.empty() ? std::string(GALAXIES_FOLDER) + "spaceships.xml" : std::string();
}
