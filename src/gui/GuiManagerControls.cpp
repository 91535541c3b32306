// GuiManager: typed look-ups of the control elements.
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Slider.h"

Button* GuiManager::getButton(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 3 ? dynamic_cast<Button*>(element) : nullptr;
}

Slider* GuiManager::getSlider(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 16 ? dynamic_cast<Slider*>(element) : nullptr;
}
