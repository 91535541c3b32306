#pragma once
// The battle log, screen of the overlay "BattleLog": for every star system where the local faction fought
// since the latest battle start, a toggle button, and the selected system's panel with one column per
// faction of that battle (ships and structures destroyed and lost by class, shots by weapon type, the
// strength before and after). Built from the local faction's battle table on every activation and torn
// down on deactivation; it also tints the main bar's log button after battles. Built by the screen factory,
// owned by the screen manager; the buttons and panels it makes belong to the overlay's panels.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Button;
class FactionStatistics;
class Panel;
class TextArea;

class BattleLogControl : public GuiControl, public MatchScreen {
public:
    static const char* const SCREEN_NAME;
    static const char* const HEADLINE;
    static const char* const SYSTEMS_HEADLINE;
    static const char* const CONTENT;
    static const char* const TEMPLATE;
    static const char* const SCROLL_PANE;
    static const char* const TEMPLATE_HEADLINE;
    static const char* const BUTTON_GROUP;
    static const char* const LOG_BUTTON;
    static const char* const NO_COUNT;

    // One battle: the records of its factions by faction id.
    using BattleRecords = std::map<int32_t, std::shared_ptr<FactionStatistics>>;

    // The key sets of one battle, each ascending and without repeats.
    struct KeySets {
        std::set<int32_t> shipKills;
        std::set<int32_t> structureKills;
        std::set<int32_t> shipLosses;
        std::set<int32_t> structureLosses;
        std::set<int32_t> weaponTypes;
    };

    BattleLogControl(GuiManager* manager, ContentPane* overlay);
    ~BattleLogControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    void invalidate() override {}

    // Tints the main bar's log button: battles the player has not looked at yet.
    void showBattleLogButton() override;
    // Shows the panel of that star system and hides every other (no visibility events).
    void selectSystem(int32_t starsystemId);

    static KeySets gatherKeys(const BattleRecords& records);
    // A count as a cell shows it: "-" for none and for 0.
    static std::string countText(const std::map<int32_t, int32_t>& counts, int32_t key);

    const std::vector<Button*>& getSystemButtons() const { return mSystemButtons; }
    const std::map<int32_t, Panel*>& getSystemPanels() const { return mSystemPanels; }
    Panel* getSystemPanel(int32_t starsystemId) const;

private:
    void buildLog();
    Panel* buildSystemPanel(int32_t starsystemId, const BattleRecords& records);
    Panel* buildFactionColumn(const FactionStatistics& record, Panel* headline, int width, int height,
                              const KeySets& keys, bool highlighted);
    TextArea* createRowText(const std::string& name, const std::string& text, int width, int height,
                            bool highlighted);
    Button* logButton() const;
    std::wstring systemName(int32_t starsystemId) const;

    Panel* mSystemsHeadline = nullptr;
    Panel* mContent = nullptr;
    std::vector<Button*> mSystemButtons;
    std::map<int32_t, Panel*> mSystemPanels;
};
