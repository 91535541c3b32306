#include "missions/MissionPanel.h"

#include <algorithm>

#include "missions/MissionStep.h"

void MissionPanel::refresh(MissionStep* fragment)
{
    if (!fragment)
        return;
    if (!fragment->missionTextPanel) {
        background.push_back(std::make_unique<Entry>());
        fragment->missionTextPanel = background.back().get();
    }
    fragment->missionTextPanel->name = "Mission/Text/" + fragment->id;
    fragment->missionTextPanel->text = fragment->id;
    overlayVisible = true;
    layout();
}

void MissionPanel::removeEntry(MissionStep* fragment)
{
    if (!fragment || !fragment->missionTextPanel)
        return;
    Entry* entry = fragment->missionTextPanel;
    fragment->missionTextPanel = nullptr;
    auto it = std::find_if(background.begin(), background.end(),
                           [entry](const std::unique_ptr<Entry>& held) { return held.get() == entry; });
    if (it != background.end())
        background.erase(it);
    if (background.empty())
        overlayVisible = false;
    else
        layout();
}

void MissionPanel::layout()
{
    ++layoutCount;
}
