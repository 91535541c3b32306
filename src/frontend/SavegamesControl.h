#pragma once
// The savegames screen of the overlay "MainMenu/Savegames" (its panels lie in the main menu's overlay):
// lists the per-user savegame files of a campaign episode (campaign view) or of the skirmishes (normal
// view), selects, deletes and loads one, and goes back to the screen that opened it. Built by the screen
// factory, owned by the screen manager.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/GuiControl.h"

class MainMenuControl;
class Panel;
class SavegameEntryPanel;
struct SavegameListEntry;

class SavegamesControl : public GuiControl {
public:
    SavegamesControl(GuiManager* manager, ContentPane* overlay);
    ~SavegamesControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override {}

    // True: the campaign view on the first human episode; false: the normal view on the skirmish saves.
    void setCampaignView(bool campaign);
    bool isCampaignView() const { return campaignView; }

    // The episode's folder below "savegames\missions\" from the globals; empty for a code outside the twelve.
    static std::string campaignSaveFolder(const std::string& episodeCode);
    // The full folder a view lists, in the game's spelling; empty when the episode's folder would leave
    // "savegames\missions\" (logged).
    std::string campaignFolder() const;
    static std::string skirmishFolder();

    const std::string& getEpisodeCode() const { return episodeCode; }
    const std::string& getSelectedPath() const { return selectedPath; }
    // The lines of the shown list by full path.
    const std::unordered_map<std::string, SavegameEntryPanel*>& getEntryPanels() const { return entryPanels; }

private:
    void takeOver(const std::string& name);
    void showCampaignSavegames();
    void showSkirmishSavegames();
    void clearList(Panel* pane);
    void fillList(const std::string& folder, Panel* pane);
    void select(SavegameEntryPanel* panel);
    void deleteSavegame(const std::string& fullPath);
    void loadSelected();
    void close();
    void enableLoad(bool enabled);
    Panel* element(const std::string& name) const;
    Panel* currentPane() const { return campaignView ? campaignPane : normalPane; }

    MainMenuControl* mainMenu = nullptr;
    Panel* campaignPane = nullptr;
    Panel* normalPane = nullptr;
    bool campaignView = false;
    std::string episodeCode = "h1";
    std::string selectedPath;
    std::vector<std::unique_ptr<SavegameListEntry>> entries;
    std::unordered_map<std::string, SavegameEntryPanel*> entryPanels;
    std::vector<SavegameEntryPanel*> panelsToDelete;
    bool keysRegistered = false;
};
