#pragma once
// A click action the loader attaches to a container ("show", "hide" of a target id), run when the
// element's action reaches a screen. Owned by its container; copying a container copies its actions.
#include <memory>
#include <string>

class ClickAction {
public:
    explicit ClickAction(std::string targetId);
    virtual ~ClickAction();
    virtual std::unique_ptr<ClickAction> clone() const;

    std::string targetId;
};
