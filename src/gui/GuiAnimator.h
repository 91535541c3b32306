#pragma once
// The one GUI animator: runs the GUI animations read from "data//Animations.xml".
// For now it knows no animations.
#include "core/LazySingleton.h"

class GuiAnimator : public LazySingleton<GuiAnimator> {
public:
    virtual ~GuiAnimator() = default;
    virtual void loadAnimations() {}
    virtual void update(float dt);
};
