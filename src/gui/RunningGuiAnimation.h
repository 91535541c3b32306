#pragma once
// One animation playing on one element: its template and element (neither owned), direction, ping-pong and
// time. Owned by the GuiAnimator from its start until it finishes or is stopped.
#include "gui/GuiAnimation.h"

class VardaneContainer;

class RunningGuiAnimation {
public:
    RunningGuiAnimation(GuiAnimation* animation, VardaneContainer* element, bool reverse, bool pingPong);

    // Moves the time by dt in the current direction (bouncing with ping-pong) and applies the template;
    // true when it reached its end. A template of no length ends at the first step that moves it.
    bool advance(float dt);
    // Folds the time back into [0, duration], turning round at each end.
    void bounce();
    // Puts the time at the end it runs towards and applies it.
    void applyEnd();
    float duration() const;

    GuiAnimation* animation;
    VardaneContainer* element;
    bool reverse;
    bool pingPong;
    float time = 0.0f;
    // Set while the animator walks its list: stopped (or ended) runs are removed after the walk.
    bool done = false;
};
