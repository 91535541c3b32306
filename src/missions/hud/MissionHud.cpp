#include "missions/hud/MissionHud.h"

#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"

void MissionHud::showOverlay(const std::string& name)
{
    if (gui)
        gui->show(name);
}

void MissionHud::hideOverlay(const std::string& name)
{
    if (gui)
        gui->hide(name);
}

bool MissionHud::isScreenActive(const std::string& name) const
{
    // At shut-down the screens may be gone before the missions: nothing is active then.
    ScreenManager* screens = ScreenManager::getSingletonPtr();
    return screens && screens->isScreenActive(name);
}

void MissionHud::hideScreen(const std::string& name)
{
    if (ScreenManager* screens = ScreenManager::getSingletonPtr())
        screens->hideScreen(name);
}

void MissionHud::showMissionText(const std::string& stepId, const std::string& text)
{
    textPanel.showText(stepId, text);
}

void MissionHud::hideMissionText(const std::string& stepId)
{
    textPanel.hideText(stepId);
}
