#pragma once
// The screen that closes a match, screen of the overlay "MatchStatistics": per faction the counters of its
// match record in five tabs, the military, economy, research and diplomacy values worked out from them, the
// overall value and the placement. Built from scratch on every activation from the match this process
// holds (the server's when it hosts, else the client's copy); changes no game state. Built by the screen
// factory, owned by the screen manager; the elements it generates belong to the overlay's panels.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Faction;
class GameData;
class LayoutStatistics;
class Panel;
class TextArea;

class MatchStatisticsControl : public GuiControl, public MatchScreen {
public:
    enum StatisticsTab { MILITARY = 0, DIPLOMACY = 1, ECONOMY = 2, RESEARCH = 3, GENERAL = 4, TAB_COUNT = 5 };
    // The value columns of a faction, in the order they are built.
    enum ValueColumn {
        MILITARY_VALUES = 0,
        ECONOMY_VALUES = 1,
        RESEARCH_VALUES = 2,
        GENERAL_VALUES = 3,
        DIPLOMACY_VALUES = 4,
        COLUMN_COUNT = 5
    };
    static constexpr int LABEL_SLOTS = 20;
    static constexpr int BACKDROP_ROWS = 15;
    static const char* const EMPTY_LABEL;

    struct FactionValues {
        int military = 0;
        int economy = 0;
        int research = 0;
        int diplomacy = 0;
        int overall = 0;
        int placement = 0;
    };

    MatchStatisticsControl(GuiManager* manager, ContentPane* overlay);
    ~MatchStatisticsControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override {}

    void showResult(bool won) override;

    // Played seconds as hours and two-digit minutes ("1:02" for 3725 s); below a minute "0:00".
    static std::string formatPlayedTime(int seconds);
    // Each placement starts at the count and drops by one for every other value strictly below its own.
    static std::vector<int> placements(const std::vector<int>& overall);

    int getCurrentTab() const { return mCurrentTab; }
    int getFactionCount() const { return static_cast<int>(mFactions.size()); }
    const std::vector<FactionValues>& getValues() const { return mValues; }
    const std::array<std::string, LABEL_SLOTS>& getLabels(int tab) const { return mLabels[tab]; }
    Panel* getValuePanel(int faction, int column) const;
    Panel* getCategoryColumn() const { return mCategoryColumn; }
    Panel* getRowBackdrop() const { return mRowBackdrop; }
    TextArea* getHeadline() const { return mHeadline; }
    TextArea* getSubHeadline() const { return mSubHeadline; }

private:
    void initCategoryLabels();
    void loadFactions();
    void buildFactionPanels();
    void buildMilitaryValues(int index, const LayoutStatistics& record, bool local);
    void buildEconomyValues(int index, const LayoutStatistics& record, bool local);
    void buildResearchValues(int index, const LayoutStatistics& record, bool local);
    void buildDiplomacyValues(int index, const LayoutStatistics& record, bool local);
    void buildGeneralValues(int index, const LayoutStatistics& record, bool local);
    void rankFactions();
    void hideValuePanels();
    void showTab(int column);
    void buildCategoryColumn();
    void buildRowBackdrop();
    // One cell of a value column; named after the tab and the running number.
    void addValueText(int column, int index, const char* tabName, const std::string& text, bool local);
    TextArea* createValueText(const std::string& name, const std::string& text, bool local);
    int innerWidth(const Panel& column) const;
    void traceValue(const char* tab, int index, int value) const;
    GameData* matchData() const;
    int localFactionId() const;

    TextArea* mHeadline = nullptr;
    TextArea* mSubHeadline = nullptr;
    Panel* mFactionsPanel = nullptr;
    Panel* mContentPanel = nullptr;
    Panel* mCategoryColumn = nullptr;
    Panel* mRowBackdrop = nullptr;
    int mCurrentTab = MILITARY;
    int mColumnWidth = 175;
    int mRowHeight = 50;
    int mNameCounter = 0;
    bool mLabelsDirty = true;
    std::array<std::array<std::string, LABEL_SLOTS>, TAB_COUNT> mLabels;
    std::vector<std::pair<int32_t, Faction*>> mFactions;
    // Sized from the faction count of the match: a match may hold more factions than a fixed table.
    std::vector<FactionValues> mValues;
    std::vector<std::array<Panel*, COLUMN_COUNT>> mValuePanels;
    int mPanelIndex = 0;
};
