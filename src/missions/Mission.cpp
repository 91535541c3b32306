#include "missions/Mission.h"

#include "core/Logging.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"

bool isUsableMissionFileName(const std::string& name)
{
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

GameData* checkCampaignScenario(Mission* mission, const std::string& campaign)
{
    if (!mission)
        return nullptr;
    GameData* data = nullptr;
    if (!mission->gameData.empty()) {
        if (!isUsableMissionFileName(mission->gameData)) {
            logMission("ERROR: unusable file name '" + mission->gameData + "' in Mission-XML-File '" +
                       mission->directory + "'");
        } else {
            std::string file = mission->directory + "galaxies\\" + mission->gameData;
            if (file.size() < 4 || file.compare(file.size() - 4, 4, ".xml") != 0)
                file += ".xml";
            // The galaxy file holds a savegame's layout; its mission state is not read here.
            data = loadSaveGameFile(file, false);
        }
    }
    logMission("");
    logMission("");
    logMission(campaign.empty() ? "checking Scenario '" + mission->id + "'"
                                : "checking Campaign '" + campaign + "' Scenario '" + mission->id + "'");
    logMission("");
    mission->validate(data);
    logMission("");
    return data;
}
