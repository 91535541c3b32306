/*
 * Looks its target up by id at each click, so an element created after the action is found too.
 */
#include "gui/ShowAction.h"

#include "gui/GuiManager.h"
#include "gui/Panel.h"

void ShowAction::handleAction(ActionEvent&)
{
    if (Panel* target = manager ? manager->getElement(targetId) : nullptr)
        target->setVisible(true, false);
}

std::unique_ptr<ClickAction> ShowAction::clone() const { return std::make_unique<ShowAction>(*this); }
