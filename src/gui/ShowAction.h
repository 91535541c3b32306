#pragma once
// The "show" click action: makes its target element visible, without the shown event. A target id that
// no element has is ignored. Owned by the container that declared it.
#include "gui/ClickAction.h"

class ShowAction : public ClickAction {
public:
    using ClickAction::ClickAction;
    void handleAction(ActionEvent& event) override;
    std::unique_ptr<ClickAction> clone() const override;
};
