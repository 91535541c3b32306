#pragma once
// The one GUI animator: runs the GUI animations read from "data//Animations.xml".
// For now it knows no animations: only the names a test hands it can be started.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"

class VardaneContainer;

class GuiAnimator : public LazySingleton<GuiAnimator> {
public:
    virtual ~GuiAnimator() = default;
    virtual void loadAnimations() {}
    virtual void update(float dt);

    // False when no template has that name.
    virtual bool startAnimation(const std::string& name, VardaneContainer* element, bool reverse, bool pingPong)
    {
        (void)reverse;
        (void)pingPong;
        if (!startableNames.count(name))
            return false;
        running.emplace_back(name, element);
        return true;
    }
    // Drops every running animation of an element that goes away, applying nothing more.
    virtual void stopAnimations(VardaneContainer* element)
    {
        std::vector<std::pair<std::string, VardaneContainer*>> kept;
        for (const auto& entry : running) {
            if (entry.second != element)
                kept.push_back(entry);
        }
        running.swap(kept);
    }

    // Test hook until the templates are read: the names startAnimation starts, and what runs.
    std::set<std::string> startableNames;
    std::vector<std::pair<std::string, VardaneContainer*>> running;
};
