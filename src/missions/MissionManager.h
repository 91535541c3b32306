#pragma once
// The one mission manager: the running mission, its variables and the known missions and campaigns.
// For now it knows no missions and its per-frame step does nothing.
#include <string>
#include <vector>

#include "core/LazySingleton.h"

class MissionManager : public LazySingleton<MissionManager> {
public:
    struct Campaign {
        std::string name;
        std::vector<std::string> missionFolders;
    };

    virtual ~MissionManager() = default;
    virtual void update(float dt);
    virtual void scanMissionFiles();
    const std::vector<std::string>& getSingleMissions() const { return singleMissions; }
    const std::vector<Campaign>& getCampaigns() const { return campaigns; }

protected:
    std::vector<std::string> singleMissions;
    std::vector<Campaign> campaigns;
};
