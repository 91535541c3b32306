#pragma once
// The in-game menu, screen of the overlay "IngameMainMenu": the pause menu of a running match (continue,
// save under a name, the borrowed options panel, back to the main menu, quit). Built by the screen factory,
// owned by the screen manager.
#include <string>

#include "gamedata/ChannelSubscriptions.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Panel;

class IngameMainMenuControl : public GuiControl, public MatchScreen {
public:
    IngameMainMenuControl(GuiManager* manager, ContentPane* overlay);

    void handleAction(ActionEvent& event) override;
    void setActive(bool active) override;
    // Escape closes the menu while its main panel is shown; a sub-panel is closed by the main bar's Escape.
    bool keyUp(GameMessage& message) override;

    ChannelSubscriptions* getChannelSubscriptions() override { return &subscriptions; }
    void onSaveGameAnswered(const std::string& path, bool saved) override;

    bool isSubPanelOpen() const;
    void closeSubPanel();
    // Hands the match to the application under the savegame folder of the running scenario; the path sent.
    std::string saveGameAs(const std::string& fileName);
    // "savegames\" with "missions\", the campaign and mission folders, or "skirmish\", then the file name.
    static std::string savegamePath(const std::string& fileName);
    // A name that can become a file name: not empty, at most 64 characters, no path separators, drive
    // colons, "..", or control characters.
    static bool isValidSavegameName(const std::wstring& name);

    static const size_t MAX_NAME_LENGTH = 64;

private:
    void saveFromNameBox();
    void showStatus(const std::string& text, bool success, bool playerText);
    Panel* element(const std::string& name) const;
    void showElement(const std::string& name, bool visible);
    void borrowOptionsPanel(bool borrow);

    ChannelSubscriptions subscriptions;
    // The name and path of the request still waiting for the server's answer.
    std::string pendingName;
    std::string pendingPath;
    // Where the borrowed options panel came from, while it is borrowed.
    Panel* optionsHome = nullptr;
};
