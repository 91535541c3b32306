#pragma once
// The fragment the mission loader builds for every step group and for goals that need a fragment of their
// own: a flow fragment that shows its description in the mission text panel while it runs. The panel owns
// the entry; the step only points at its own.
#include "missions/FlowFragment.h"
#include "missions/MissionPanel.h"

class MissionStep : public FlowFragment {
public:
    MissionStep(const std::string& id, MissionFlow* mission);
    // Hides the text first.
    ~MissionStep() override;

    // Show the text, then run the fragment's own start or resume.
    void start() override;
    void resume() override;
    // Run the fragment's own finish or stop, then hide the text when it is shown.
    void finish() override;
    void stop() override;

    MissionPanel::Entry* missionTextPanel = nullptr;

private:
    void hideText();
};
