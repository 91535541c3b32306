// GuiManager: typed look-ups of the control elements.
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/Slider.h"
#include "gui/TabbedPanel.h"
#include "gui/TextBox.h"

// The type number is tested before the cast, so an element whose number is not 3 gives null even
// if its class derives from Button. An id for which getElement finds nothing gives null too, so
// callers must test the result.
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

TabbedPanel* GuiManager::getTabbedPanel(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 5 ? dynamic_cast<TabbedPanel*>(element) : nullptr;
}

List* GuiManager::getList(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 6 ? dynamic_cast<List*>(element) : nullptr;
}

// Elements are told apart by number: one of type 6, which getList accepts, gives null here.
ComboBox* GuiManager::getComboBox(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 12 ? dynamic_cast<ComboBox*>(element) : nullptr;
}

// The number comes from TextBox itself, so a change to ELEMENT_TYPE reaches this look-up without
// an edit.
TextBox* GuiManager::getTextBox(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == TextBox::ELEMENT_TYPE ? dynamic_cast<TextBox*>(element) : nullptr;
}
