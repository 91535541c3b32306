#pragma once
// The one screen manager: every GUI screen registered by name, updated every frame.
// For now it holds no screens.
#include "core/LazySingleton.h"
#include "core/ManagerBase.h"

class GuiManager;

class ScreenManager : public ManagerBase, public LazySingleton<ScreenManager> {
public:
    void setGuiManager(GuiManager* manager) { guiManager = manager; }
    GuiManager* getGuiManager() const { return guiManager; }
    virtual void updateScreens(float dt);

private:
    GuiManager* guiManager = nullptr;
};
