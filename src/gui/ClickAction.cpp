/*
 * Keeps a manager pointer and ids as given; clone copies only the ClickAction part, so a derived
 * action must override it.
 */
#include "gui/ClickAction.h"

#include <utility>

ClickAction::ClickAction(std::string targetId) : targetId(std::move(targetId)) {}

ClickAction::ClickAction(GuiManager* manager, std::string elementId, std::string targetId)
    : manager(manager), elementId(std::move(elementId)), targetId(std::move(targetId))
{
}

ClickAction::~ClickAction() = default;

std::unique_ptr<ClickAction> ClickAction::clone() const { return std::make_unique<ClickAction>(*this); }
