#pragma once
// The "hide" click action: makes its target element invisible, without the hidden event. A target id that
// no element has is ignored. Owned by the container that declared it.
#include "gui/ClickAction.h"

class HideAction : public ClickAction {
public:
    using ClickAction::ClickAction;
    void handleAction(ActionEvent& event) override;
    std::unique_ptr<ClickAction> clone() const override;
};
