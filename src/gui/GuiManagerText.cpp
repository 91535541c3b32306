// GuiManager: the text-area look-up and the re-application of text models after a race change.
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"

TextArea* GuiManager::getTextArea(const std::string& id) const
{
    Panel* element = getElement(id);
    return element && element->getElementType() == 14 ? static_cast<TextArea*>(element) : nullptr;
}

void GuiManager::reapplyAllTextModels()
{
    for (const auto& entry : mOverlays)
        TextArea::reapplyTextModels(entry.second);
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (!templates)
        return;
    for (Panel* element = templates->first(); element; element = templates->next()) {
        // A template may itself be a text area, not only hold some.
        if (element->getElementType() == 14)
            static_cast<TextArea*>(element)->reapplyModel();
        else
            TextArea::reapplyTextModels(element);
    }
}
