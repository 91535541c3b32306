#pragma once
// The one input manager: keyboard and mouse capture, key repeat, and the key and mouse dispatchers.
// For now it captures nothing.
#include "core/LazySingleton.h"
#include "core/ManagerBase.h"

class InputManager : public ManagerBase, public LazySingleton<InputManager> {
public:
    // Capture and key repeat, once per frame.
    virtual void update() {}
};
