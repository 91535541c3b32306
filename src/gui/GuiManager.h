#pragma once
// The one GUI manager: loads GUI files, shows overlays and runs the tooltips and element updates each frame.
// For now it loads nothing and shows nothing.
#include <string>

#include "core/LazySingleton.h"

class GuiManager : public LazySingleton<GuiManager> {
public:
    virtual ~GuiManager() = default;
    virtual void init() {}
    virtual void update(float dt);
    virtual void showOverlay(const std::string& name);
};
