#pragma once
// A flow fragment that shows its text in the mission panel while it runs and takes it away when it ends.
// Built and owned by the mission loader's mission; its panel entry belongs to the panel.
#include "missions/FlowFragment.h"
#include "missions/MissionPanel.h"

class MissionTextFragment : public FlowFragment {
public:
    MissionTextFragment(const std::string& id, Mission* owner);
    ~MissionTextFragment() override;

    void start() override;
    void finish() override;
    void stop() override;
    void resume() override;

    MissionPanel::Entry* missionTextPanel = nullptr;

private:
    void removeEntry();
};
