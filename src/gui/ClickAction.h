#pragma once
// A click action the loader attaches to a container ("show", "hide" of a target id), run by the screen
// bound to the overlay when the action of the declaring element reaches it (never as a listener of the
// element's action source). Holds the declaring element's id and the target's id; the plain action does
// nothing. Owned by its container; copying a container copies its actions.
#include <memory>
#include <string>

#include "gui/ActionListener.h"

class GuiManager;

class ClickAction : public ActionListener {
public:
    explicit ClickAction(std::string targetId);
    ClickAction(GuiManager* manager, std::string elementId, std::string targetId);
    ~ClickAction() override;
    virtual std::unique_ptr<ClickAction> clone() const;

    GuiManager* manager = nullptr;
    std::string elementId;
    std::string targetId;
};
