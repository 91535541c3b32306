#pragma once
// The campaign screen of the overlay "MainMenu/Campaign" (its panels lie in the main menu's overlay): the
// three race campaigns and their four episodes, unlocked by the profile's campaign progress; starts the
// chosen episode through the application, opens its savegames, or leads back. Built by the screen factory,
// owned by the screen manager.
#include <string>

#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class MainMenuControl;
class Panel;
class PlayerProfile;

class CampaignControl : public GuiControl, public MatchScreen {
public:
    CampaignControl(GuiManager* manager, ContentPane* overlay);
    ~CampaignControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void reset() override {}
    void setActive(bool active) override;
    void invalidate() override {}

    // Enables the race buttons up to the race reached and shows that race's episodes up to the episode;
    // a race outside the three changes nothing.
    void applyCampaignProgress(const std::string& race, int episode);
    void showHumanEpisodes(int reached);
    void showXorEpisodes(int reached);
    void showArthroxEpisodes(int reached);

    // The globals of the chosen episode; nothing starts when either is missing.
    void startSelectedEpisode();

    // What the application reads when it creates the episode's server.
    std::string getChosenSavegame() const override { return campaignPath; }
    std::string getChosenCampaign() const override { return selectedRace; }
    std::string getChosenScenario() const override { return episodeName; }

    const std::string& getSelectedRace() const { return selectedRace; }
    const std::string& getSelectedEpisode() const { return selectedEpisode; }

private:
    void showEpisodes(int raceIndex, int reached);
    void takeOver(const std::string& name);
    void enableButton(const std::string& name, bool enabled);
    void leave(bool toOldMenu);
    Panel* element(const std::string& name) const;

    MainMenuControl* mainMenu = nullptr;
    PlayerProfile* profile = nullptr;
    Panel* episodePanels[3] = {nullptr, nullptr, nullptr};
    std::string selectedEpisode = "episode-01";
    std::string selectedRace = "human";
    std::string campaignPath;
    std::string episodeName;
};
