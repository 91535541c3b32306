#include "missions/MissionPanel.h"

#include <algorithm>

#include "core/StartupOptions.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "missions/MissionStep.h"

std::string MissionPanel::textOf(const MissionStep& step)
{
    if (!step.descriptionKey.empty())
        return step.descriptionKey;
    // Fragments of goals ("FF_" + goal id) have no translated description as a rule: shown only as a hint.
    return StartupOptions::getSingleton()->forcegoalhint ? step.id : std::string();
}

void MissionPanel::refresh(MissionStep* fragment)
{
    if (!fragment)
        return;
    const std::string text = textOf(*fragment);
    if (text.empty())
        return;
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (fragment->missionTextPanel) {
        // Shown again: the old text goes first, so that the new one is not a second entry of that step.
        if (gui)
            gui->hideMissionText(fragment->id);
    } else {
        background.push_back(std::make_unique<Entry>());
        fragment->missionTextPanel = background.back().get();
    }
    fragment->missionTextPanel->name = "Mission/Text/" + fragment->id;
    fragment->missionTextPanel->text = text;
    if (gui)
        gui->showMissionText(fragment->id, text);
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
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->hideMissionText(fragment->id);
    if (background.empty())
        overlayVisible = false;
    else
        layout();
}

void MissionPanel::layout()
{
    ++layoutCount;
}
