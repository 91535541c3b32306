/*
 * Registers a control's mouse listener as an exclusive receiver; null arguments do nothing.
 */
#include "missions/hud/TutorialHighlight.h"

#include "gui/GuiManager.h"
#include "gui/Panel.h"

void TutorialHighlight::add(Panel* element, GuiManager* gui)
{
    if (element && gui)
        gui->addExclusiveMouseReceiver(element->getMouseListener());
}
