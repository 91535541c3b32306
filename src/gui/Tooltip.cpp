#include "gui/Tooltip.h"

#include "gui/GuiManager.h"

Tooltip::Tooltip() : Panel("tooltip", "tooltip") {}

Tooltip::Tooltip(const std::wstring& description, const std::wstring& name)
    : Panel("tooltip", "tooltip"), mNameText(name), mDescriptionText(description)
{
}

Tooltip::~Tooltip()
{
    // A shown tooltip is a child of the glass pane too: it must not stay there once freed.
    if (GuiManager* manager = GuiManager::getSingletonPtr())
        manager->hideTooltip(this);
}
