#pragma once
// The Empire screen, controller of the overlay "Empire": the faction's tax, trade duty and four budgets on six
// sliders, the finance panel against the previous round, and the register of the planets in the systems the
// faction knows, filtered by owner, sorted and shown in two forms with rows cached per planet. Dragging a
// slider changes only the screen's copy of the economy; releasing it sends the value. Built by the screen
// factory, owned by the screen manager; it owns its economy copy and its cached rows, and borrows the match.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreColourValue.h>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "gui/SliderListener.h"
#include "screens/MatchScreen.h"

class Economy;
class Faction;
class GameData;
class Planet;
class PlanetViewPanel;
class ScrollPane;
class TextArea;

class EmpireControl : public GuiControl, public SliderListener, public MatchScreen {
public:
    static const Ogre::ColourValue greyColour;
    static const Ogre::ColourValue greenColour;
    static const Ogre::ColourValue redColour;
    static const char* const OVERVIEW_PANE;
    static const char* const CHARACTERISTICS_PANE;
    static const char* const SORT_BOX;
    static const char* const SELECTION_OVERVIEW;
    static const char* const SELECTION_CHARACTERISTICS;

    EmpireControl(GuiManager* manager, ContentPane* overlay);
    ~EmpireControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override;
    void valueChanged(SliderEvent& event) override { sliderChanged(event); }

    MessageDispatcher* getSliderSender() override { return &mEventSource; }
    void refresh() override;

    // Takes the client's game data and the local faction; stays unbound while there is no local faction.
    void bind();
    bool isBound() const { return mBound; }
    void sliderChanged(SliderEvent& event);
    void updateSliders();
    void updateFinances();

    // The planet list.
    void rebuildPlanetList();
    void fillSortBox();
    void showSelectedPane();
    bool passesFilter(const Planet& planet) const;
    // Before the first planet of a strictly lower value, else at the end: equal values keep their order.
    void insertSorted(std::vector<Planet*>& sorted, std::vector<uint64_t>& values, Planet* planet) const;
    uint64_t sortValue(const Planet& planet) const;
    void updateProjections();
    void updateBuildQueues();

    // Income + trade income (none yet) - the four expenses - upkeep.
    static int64_t economyBalance(const Economy& economy);

    const Economy& getEconomy() const { return *mEconomy; }
    const std::vector<PlanetViewPanel*>& getShownRows() const { return mShownRows; }
    const std::string& getSortKey() const { return mSortKey; }
    const std::string& getSelection() const { return mSelection; }
    MessageDispatcher& getMusicDispatcher() { return mMusicDispatcher; }
    GameData* getGameData() const { return mGameData; }
    Faction* getLocalFaction() const { return mLocalFaction; }

private:
    using RowCache = std::unordered_map<int32_t, PlanetViewPanel*>;

    TextArea* textArea(const std::string& id) const;
    ScrollPane* pane(const char* id) const;
    void setText(const std::string& id, const std::string& utf8);
    void setColouredText(const std::string& id, const std::string& utf8, const Ogre::ColourValue& colour);
    void setPercentRow(const std::string& prefix, float current, float previous);
    void setDifference(const std::string& id, int64_t difference, bool riseIsGood);
    bool isChecked(const std::string& id) const;
    void sendSlider(const std::string& command);
    void emptyPanes();
    // Empties the pane without deleting its rows and lays it out again.
    static void emptyPane(ScrollPane& pane);
    void deleteRows();
    PlanetViewPanel* cachedRow(RowCache& cache, Planet* planet, int form);
    bool ownRow(const PlanetViewPanel* row) const;

    EventSource mEventSource;
    MessageDispatcher mMusicDispatcher;
    bool mBound = false;
    GameData* mGameData = nullptr;
    Faction* mLocalFaction = nullptr;
    std::unique_ptr<Economy> mEconomy;
    RowCache mOverviewRows;
    RowCache mCharacteristicsRows;
    std::vector<PlanetViewPanel*> mShownRows;
    std::string mSortKey = "unknown";
    std::string mSelection = SELECTION_OVERVIEW;
};
