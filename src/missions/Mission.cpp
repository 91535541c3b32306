#include "missions/Mission.h"

#include <cmath>

#include <tinyxml.h>

#include "core/Logging.h"
#include "core/SceneType.h"
#include "core/XmlExchange.h"
#include "missions/Goal.h"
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

void Mission::finishVideoGoal()
{
    Goal* goal = videoGoal;
    if (!goal)
        return;
    // Forgotten first: a later video (a cut-scene of an instruction) must not finish the goal a second time
    // and run its step's successors again.
    videoGoal = nullptr;
    goal->completed = true;
    goal->secondFlag = true;
    goal->finish();
}

void Mission::exchange(TiXmlElement* element, bool writing)
{
    if (!element)
        return;
    MissionFlow::exchange(element, writing);
    // A file without the entry (or with an empty one) keeps the galaxy map open, as a new mission has it.
    std::string allowed = writing ? (galaxyMapAllowed ? "true" : "false") : std::string();
    xmlExchangeString(element, "galaxyMapAllowed", allowed, writing, "");
    if (!writing)
        galaxyMapAllowed = allowed.empty() || allowed == "true";
    std::string scene = writing ? sceneTypeToString(sceneType) : std::string();
    if (xmlExchangeString(element, "sceneType", scene, writing, "") && !writing)
        sceneType = sceneTypeFromString(scene);
    else if (!writing)
        sceneType = -1;
    xmlExchangeBool(element, "pauseEnabled", pauseEnabled, writing, true);
    xmlExchangeBool(element, "fixedCamera", fixedCamera, writing, false);
    xmlExchangeBool(element, "skipBattleInitMenu", skipBattleInitMenu, writing, false);
    float minTime = battleFightTimeMin;
    float maxTime = battleFightTimeMax;
    xmlExchangeFloat(element, "battleFightTimeMin", minTime, writing, 0.0f);
    xmlExchangeFloat(element, "battleFightTimeMax", maxTime, writing, -1.0f);
    if (!writing) {
        // A broken number would reach every battle's timing: such a value takes its default.
        battleFightTimeMin = std::isfinite(minTime) && minTime >= 0.0f ? minTime : 0.0f;
        battleFightTimeMax = std::isfinite(maxTime) ? maxTime : -1.0f;
    }
}
