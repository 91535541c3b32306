#include "missions/MissionManager.h"

#include "missions/GoalIds.h"
#include "missions/Mission.h"
#include "missions/MissionGraphLoader.h"
#include "missions/MissionGuiAccess.h"

namespace {
MissionGuiAccess*& guiAccessSlot()
{
    static MissionGuiAccess* access = nullptr;
    return access;
}
} // namespace

MissionManager::MissionManager() : mIntVars(8) {}

MissionManager::~MissionManager()
{
    MissionGuiAccess* gui = getGuiAccess();
    if (!gui)
        return;
    gui->hideOverlay("Mission");
    if (gui->isScreenActive("Tutorial"))
        gui->hideScreen("Tutorial");
}

Mission* MissionManager::loadMission(const std::string& path)
{
    resetGoalIdCounter();
    return MissionGraphLoader(missionRoot).loadMissionGraph(path);
}

Mission* MissionManager::createEmptyMission() { return new Mission(); }

void MissionManager::update(float) { updateScenario(); }

void MissionManager::scanMissionFiles()
{
    singleMissions.clear();
    currentCampaign = nullptr;
    campaigns.clear();
    MissionGraphLoader(missionRoot).scan(singleMissions, campaigns);
}

void MissionManager::exchange(TiXmlElement*, bool, const std::string&, const std::string&) {}

bool MissionManager::isMissionActive() const { return mission && mission->id != "null"; }

std::string MissionManager::getCurrentMissionName() const { return mission ? mission->id : "null"; }

int MissionManager::getInitialPhase() const { return mission ? mission->initPhase : Mission::DEFAULT_INIT_PHASE; }

float MissionManager::getBattleEndTestDelay() const { return mission ? mission->battleFightTimeMin : 0.0f; }

float MissionManager::getBattleTimeLimit() const { return mission ? mission->battleFightTimeMax : -1.0f; }

void MissionManager::setGuiAccess(MissionGuiAccess* access) { guiAccessSlot() = access; }

MissionGuiAccess* MissionManager::getGuiAccess() { return guiAccessSlot(); }
