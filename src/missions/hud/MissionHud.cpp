#include "missions/hud/MissionHud.h"

#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/TextArea.h"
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

void MissionHud::showScreen(const std::string& name)
{
    if (ScreenManager* screens = ScreenManager::getSingletonPtr())
        screens->showScreen(name);
}

void MissionHud::setElementVisible(const std::string& name, bool visible, bool notify)
{
    if (Panel* element = gui ? gui->getElement(name) : nullptr)
        element->setVisible(visible, notify);
}

void MissionHud::setMouseCursorVisible(bool visible)
{
    if (MouseCursor* cursor = gui ? gui->getCursor() : nullptr)
        cursor->setVisible(visible, false);
}

void MissionHud::setElementText(const std::string& name, const std::string& text)
{
    if (TextArea* area = gui ? gui->getTextArea(name) : nullptr)
        area->setTextUtf8(text);
}

void MissionHud::showMissionText(const std::string& stepId, const std::string& text)
{
    textPanel.showText(stepId, text);
}

void MissionHud::hideMissionText(const std::string& stepId)
{
    textPanel.hideText(stepId);
}
