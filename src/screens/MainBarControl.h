#pragma once
// The main bar, screen of the overlay "MainBarAndButtons": the strategic head-up display of a running match
// (resources, round and time left, research bar, human players with their ready signs, the buttons of the
// main screens, the menu and the end of the round) and the keyboard hub of the strategic screens. Built by
// the screen factory, owned by the screen manager.
#include <string>

#include "core/EventSource.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Faction;
class Panel;
class Technology;
class TextArea;

class MainBarControl : public GuiControl, public MatchScreen {
public:
    MainBarControl(GuiManager* manager, ContentPane* overlay);

    void handleAction(ActionEvent& event) override;
    void init() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override;
    // The key release: the bound screen actions and the end of the round, else Escape's steps.
    bool keyUp(GameMessage& message) override;

    // What the client and the application call.
    MessageDispatcher* getActionSender() override { return &actionSender; }
    void setPlayers() override;
    void buildPlayerInfo() override;
    void updateResearchBar() override;
    void updateResources() override;
    void markForRefresh() override { invalidate(); }

    void setResearchTechnology(Technology* technology);
    void applyRaceResourceTooltips();
    // Closes the planet management screen and the other main screens, then toggles the named one.
    void toggleMainScreen(const std::string& name);
    // True when every session player of the faction has reported ready (also when it has none).
    bool isFactionReady(int factionId) const;
    // Rounds the research of the technology takes in all at the local faction's rate, a started round
    // counting as one; -1 when the faction earns no research points.
    int researchRoundsTotal(const Technology* technology) const;
    Technology* getResearchTechnology() const { return mResearchTechnology; }

    // Minutes and seconds, each below 10 with a leading "0"; a negative time reads 00:00.
    static std::string formatRemainingTime(int seconds);
    // An amount from the server as a whole number: not finite gives 0, beyond the int range is clamped.
    static int truncateAmount(float amount);

    static const int ESCAPE_KEY = 49;

private:
    // The research bar for mResearchTechnology.
    void drawResearchBar();
    void sendReady();
    bool handleEscape();
    Panel* element(const std::string& name) const;
    TextArea* textArea(const std::string& name) const;
    void setTooltip(const std::string& icon, const std::string& nameKey, const std::string& descriptionKey);
    void updateRemainingTime();

    EventSource actionSender;
    Technology* mResearchTechnology = nullptr;
    int mLastRemainingSeconds = 0;
};
