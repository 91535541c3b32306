#pragma once
// The one screen manager: every GUI screen by name (owned), shown and hidden together with the overlay of
// the same name, and the per-frame update of the active ones. Created on first use; the application
// gives it the GUI manager in its overlay step and deletes it before the GUI manager.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LazySingleton.h"
#include "core/ManagerBase.h"
#include "gui/ScreenRequestHandler.h"

class GuiControl;
class GuiManager;

class ScreenManager : public ScreenRequestHandler, public ManagerBase, public LazySingleton<ScreenManager> {
public:
    using ScreenMap = std::unordered_map<std::string, GuiControl*>;

    ScreenManager();
    ~ScreenManager() override;

    void setGuiManager(GuiManager* manager) { mGuiManager = manager; }
    GuiManager* getGuiManager() const { return mGuiManager; }

    // A later screen under a name already used takes the entry; the earlier one stays owned until the
    // manager goes.
    void registerScreen(const std::string& name, GuiControl* screen);
    void showScreen(const std::string& name);
    // Only an active screen hides its overlay.
    void hideScreen(const std::string& name);
    void toggleScreen(const std::string& name);
    bool isScreenActive(const std::string& name) const;
    GuiControl* getScreen(const std::string& name) const;
    // Releases and deletes the screen.
    void removeScreen(const std::string& name);
    // The active screens, over a snapshot of the names: an update may add or remove screens.
    virtual void updateScreens(float dt);
    const ScreenMap& getScreens() const { return mScreens; }
    // The overlay shown behind the screens that cover the whole window; empty: none.
    void setBackgroundOverlay(const std::string& name) { mBackgroundOverlay = name; }
    const std::string& getBackgroundOverlay() const { return mBackgroundOverlay; }

    void hideScreenRequest(const Request& request) override;
    void showScreenRequest(const Request& request) override;
    void toggleScreenRequest(const Request& request) override;

private:
    ScreenMap mScreens;
    GuiManager* mGuiManager = nullptr;
    std::string mBackgroundOverlay;
    std::vector<GuiControl*> replacedScreens;
};
