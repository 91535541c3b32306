#pragma once
// One campaign found under the mission folder: its id is the folder's name (so its name key is "[folder]")
// and its scenarios are listed in the folder's order. Owned by the mission manager.
#include <string>
#include <vector>

#include "missions/MissionElement.h"
#include "missions/ScenarioInfo.h"

class Campaign : public MissionElement {
public:
    explicit Campaign(const std::string& id);
    ~Campaign() override;

    std::vector<ScenarioInfo> scenarios;
};
