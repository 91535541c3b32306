#pragma once
// The research screen, screen of the overlay "Research": the local faction's researchable technologies as
// cards sorted into six ship and six empire class panels, its research points per round, the choice of the
// research project (sent as a technology message and shown on the main bar at once), the follow-up window
// of what a technology leads to, and the console command "give" for technologies. Built by the screen
// factory, owned by the screen manager; it owns the follow-up cards waiting for deletion.
#include <memory>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "gamedata/ConsoleCommandListener.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Faction;
class Panel;
class Technology;
class TechnologyPanel;
class VardaneContainer;

class ResearchControl : public GuiControl, public MatchScreen, public ConsoleCommandListener {
public:
    static const char* const SCREEN;            // "Research"
    static const char* const POINTS_CAPTION;    // "Research/Caption/Points"
    static const char* const FOLLOWUP_WINDOW;   // "Research/FollowupWindow"
    static const char* const FOLLOWUP_PANE;     // "FollowupWindow/Center/ScrollPane"

    ResearchControl(GuiManager* manager, ContentPane* overlay);
    ~ResearchControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override { mDirty = true; }

    MessageDispatcher* getTechnologySender() override { return &mEventSource; }
    void markForRefresh() override { invalidate(); }

    bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;

    void refreshHeader();
    void buildShipTechnologies();
    void buildEmpireTechnologies();
    void addTechnologyPanel(Technology* technology, Panel* classPanel);
    void showFollowups(Technology* technology, bool replace);
    void updateMainBar();
    void clearTechClassPanels();

    // The class panel's name for a technology class, null for "core" and unknown classes.
    static const char* classPanelName(const std::string& techClass);
    // The class icon's texture, null for a class without one.
    static const char* classIconTexture(const std::string& techClass);
    static void setTechClassIcon(Panel* icon, const std::string& techClass);

    TechnologyPanel* getSelectedPanel() const { return mSelectedPanel; }
    Technology* getResearchTechnology() const { return mResearchTechnology; }
    const std::vector<Technology*>& getResearchableTechnologies() const { return mResearchableTechnologies; }
    int getResearchPoints() const { return mResearchPoints; }
    size_t getPendingDeleteCount() const { return mPendingDeletes.size(); }

private:
    Panel* element(const std::string& name) const;
    // The class panel packed to its cards, its background to the panel.
    void packClassPanel(const std::string& name);
    void showTab(int which);
    void print(const std::wstring& text) const;
    void sendTechnology(int channel, int value, int techCore);
    bool giveCommand(const std::vector<std::string>& arguments);
    Panel* followupInner() const;

    Faction* mFaction = nullptr;
    Technology* mResearchTechnology = nullptr;
    TechnologyPanel* mSelectedPanel = nullptr;
    Panel* mTabs[4] = {nullptr, nullptr, nullptr, nullptr};
    Panel* mFollowupWindow = nullptr;
    std::vector<Technology*> mResearchableTechnologies;
    int mResearchPoints = 0;
    std::vector<std::unique_ptr<VardaneContainer>> mPendingDeletes;
    bool mDeletesPending = false;
    EventSource mEventSource;
    MessageDispatcher mMusicDispatcher;
};
