/*
 * The target is looked up by id at each event; without a manager or element nothing happens.
 */
#include "gui/HideAction.h"

#include "gui/GuiManager.h"
#include "gui/Panel.h"

void HideAction::handleAction(ActionEvent&)
{
    if (Panel* target = manager ? manager->getElement(targetId) : nullptr)
        target->setVisible(false, false);
}

std::unique_ptr<ClickAction> HideAction::clone() const { return std::make_unique<HideAction>(*this); }
