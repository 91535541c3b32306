#pragma once
// The mission being played: its flow of steps, its id ("null" for a free game), the phase the server enters
// after init_finish and the battle fight times handed to each new battle. Owned by the mission manager.
#include <string>

#include "missions/MissionFlow.h"

class GameData;
class Goal;

class Mission : public MissionFlow {
public:
    static constexpr int DEFAULT_INIT_PHASE = 8;  // strategy_pre_refresh

    Mission() : MissionFlow("null") {}
    // The steps go while this is still a mission: a Video goal's destructor looks at its mission's video goal,
    // which the flow's own destructor could no longer reach.
    ~Mission() override
    {
        videoGoal = nullptr;
        active.clear();
        startFragments.clear();
        fragments.clear();
    }

    int initPhase = DEFAULT_INIT_PHASE;
    float battleFightTimeMin = 0.0f;
    float battleFightTimeMax = -1.0f;
    // The view recorded with the mission (a scene type); savegames only.
    int sceneType = 1;
    // Whether the player may pause the game while the mission runs.
    bool pauseEnabled = true;
    // The star-system view ignores the player's camera input and follows no selected unit.
    bool fixedCamera = false;
    // Set by its instruction; nothing reads it yet.
    bool skipBattleInitMenu = false;
    // Whether the player may go to the galaxy map: when clear, zooming out of a star system stops at
    // "sceneVariables"/"starsystem"/"backToGalaxyMapDistance".
    bool galaxyMapAllowed = true;
    // The cut-scene letterbox is shown: the views refuse selection changes meanwhile.
    bool cinemaMood = false;
    // The folder of the graph file with its closing backslash (empty without one), the galaxy file the
    // match starts from (under the folder's "galaxies\") and whether the scenario needs that file.
    std::string directory;
    std::string gameData;
    bool needsGameData = true;
    // The Video goal waiting for the running video; not owned (its step owns it).
    Goal* videoGoal = nullptr;

    // The savegame form: the running flow, then the switches and the fight times (cinemaMood is not kept:
    // a restored Dialog sets it again at its first check). Older files without an entry read its default.
    void exchange(TiXmlElement* element, bool writing) override;

    // The video has ended: the waiting Video goal is fulfilled and finished, once.
    void finishVideoGoal();
};

// A new match for the scenario: the galaxy file named by its "gameData" under its folder's "galaxies\" (none:
// a new game), then every fragment validated against it, all logged. The caller owns the result. Names that
// could leave the scenario folder are refused with a log line. The campaign id only goes into the log.
GameData* checkCampaignScenario(Mission* mission, const std::string& campaign);
// False for a name from a mission file that must not go into a path: empty, absolute, with "..", "/", ":",
// a backslash or NUL.
bool isUsableMissionFileName(const std::string& name);
