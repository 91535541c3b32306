#pragma once
// The campaign and scenario state of the mission manager: the known campaigns and single missions, the
// current campaign and the current mission (owned), and a pending change of scenario. The first base of the
// mission manager; built first and destroyed last of its parts.
#include <memory>
#include <string>
#include <vector>

#include "missions/Campaign.h"
#include "missions/ScenarioInfo.h"

class Mission;

class ScenarioState {
public:
    using Campaign = ::Campaign;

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
    const std::vector<ScenarioInfo>& getSingleMissions() const { return singleMissions; }
    // In the order of their folder names.
    const std::vector<std::unique_ptr<Campaign>>& getCampaigns() const { return campaigns; }
    const Campaign* findCampaign(const std::string& id) const;

    // Replaces the mission by the scenario of that id (a single mission when the campaign is empty); an
    // empty mission "null" when none loads. Started at once while enabled.
    void setScenario(const std::string& scenario, const std::string& campaign);
    // While enabled: a pending change of scenario, then one evaluation of the mission; true once its flow
    // has ended.
    bool updateScenario();

    bool enabled = false;
    const Campaign* currentCampaign = nullptr;
    std::string pendingCampaign;
    std::string pendingScenario;

protected:
    std::vector<std::unique_ptr<Campaign>> campaigns;
    std::vector<ScenarioInfo> singleMissions;
    std::unique_ptr<Mission> mission;
};
