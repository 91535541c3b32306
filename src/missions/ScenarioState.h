#pragma once
// The campaign and scenario state of the mission manager: the known campaigns and single missions, the
// current campaign and the current mission (owned), and a pending change of scenario. The first base of the
// mission manager; built first and destroyed last of its parts.
#include <memory>
#include <string>
#include <vector>

class Mission;

class ScenarioState {
public:
    struct Campaign {
        std::string name;
        std::vector<std::string> missionFolders;
    };

    ScenarioState();
    virtual ~ScenarioState();
    ScenarioState(const ScenarioState&) = delete;
    ScenarioState& operator=(const ScenarioState&) = delete;

    // None here; the mission manager loads and creates missions.
    virtual Mission* loadMission(const std::string& path);
    virtual Mission* createEmptyMission();

    // Takes ownership, deleting the mission held before; null leaves no mission.
    void setMission(Mission* value);
    Mission* getMission() const { return mission.get(); }
    const std::vector<std::string>& getSingleMissions() const { return singleMissions; }
    const std::vector<Campaign>& getCampaigns() const { return campaigns; }

    bool enabled = false;
    const Campaign* currentCampaign = nullptr;
    std::string pendingCampaign;
    std::string pendingScenario;

protected:
    std::vector<Campaign> campaigns;
    std::vector<std::string> singleMissions;
    std::unique_ptr<Mission> mission;
};
