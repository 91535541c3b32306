#pragma once
// The report log, screen of the overlay "ReportLog": the news of the running round, one line for every
// finished research and every diplomatic event the client hears, written whether the screen is shown or not;
// each round's refresh empties it of the lines that came before that round's end. Built by the screen
// factory, owned by the screen manager; the lines belong to the overlay's panel "ReportLog/Main".
#include <string>

#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Panel;

class ReportLogControl : public GuiControl, public MatchScreen {
public:
    static const char* const SCREEN;      // "ReportLog"
    static const char* const MAIN_PANEL;  // "ReportLog/Main"
    static const char* const ENTRY_MODEL; // "Default/Text"
    // A server that sends events without end must not grow the round's log without end.
    static const int MAX_ENTRIES = 1000;

    ReportLogControl(GuiManager* manager, ContentPane* overlay);

    void init() override;
    void handleAction(ActionEvent& event) override;
    // A new match or a load: every entry goes.
    void reset() override;
    // Lays the list out again when entries came since the last frame.
    bool update(float dt) override;
    // Removes every entry that came before the round closed (every entry when it did not close).
    void invalidate() override;
    // The entries from now on are the next round's.
    void closeRound() override;

    // Channel 1 (research finished) only.
    void onResearchFinished(GameMessage& message) override;
    // Channels 0 to 6 (requests, answers and declarations of war).
    void onDiplomacyEvent(GameMessage& message) override;

    Panel* getMainPanel() const { return mMainPanel; }

    // The name and text of a diplomacy event's entry; false for a channel that has none.
    static bool diplomacyEntry(int channel, int sender, int target, std::string& name, std::string& text);

private:
    void addEntry(const std::string& name, const std::string& text);

    Panel* mMainPanel = nullptr;
    // Entries added since the last invalidate; also makes the names of equal entries unique.
    int mAddedThisRound = 0;
    bool mCapLogged = false;
    // The entries the panel held when the round closed; -1 while the round is open.
    int mEntriesBeforeClose = -1;
    bool mLayoutPending = false;
    bool mScrollToTop = false;
};
