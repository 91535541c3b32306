#pragma once
// The diplomacy screen, screen of the overlay "Diplomacy": one row per other visible faction with the
// relation and the alliance, cease-fire and war buttons (with their confirmation dialogs), and the four
// guild panels with experience bars, choxid gifts and bonus buttons. It keeps no relation state: every
// rebuild reads the client's copy of the match again, and every decision leaves as a diplomacy message.
// Built by the screen factory, owned by the screen manager; it owns its three dialogs while they are open.
#include <array>
#include <string>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class DiplomacyFactionPanel;
class Faction;
class GuildsProgressBar;
class MessageDialog;
class Panel;

class DiplomacyControl : public GuiControl, public MatchScreen {
public:
    DiplomacyControl(GuiManager* manager, ContentPane* overlay);
    ~DiplomacyControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void invalidate() override { mDirty = true; }

    MessageDispatcher* getDiplomacySender() override { return &mEventSource; }
    void markForRefresh() override { invalidate(); }

    void clearFactionList();
    void buildFactionList();
    DiplomacyFactionPanel* createFactionPanel(Faction* faction);
    void showAllianceDialog(int factionId);
    void showCeasefireDialog(int factionId);
    void showDeclareWarDialog(int factionId);
    // Hides the dialog, takes it off the glass pane and leaves its deletion to the end of the frame; the
    // member forgets it, so a second close does nothing.
    void closeDialog(MessageDialog*& dialog);

    // The guild half.
    void buildGuildPanels();
    void updateGuildBars();
    void updateBonusButtons();
    void updateGuildHeadline(int guild);
    void disableBonusButtons(int guild);
    void updateBonusButton(int level, int guild);
    void activateGuildBonus(int guild, int bonus);
    // Bonus n shows n - 1 stars in the corners, enabled or not.
    static void fillGuildBonusOverlay(Panel* overlay, int bonus, bool enabled);

    MessageDialog* getWarDialog() const { return mWarDialog; }
    MessageDialog* getAllianceDialog() const { return mAllianceDialog; }
    MessageDialog* getCeasefireDialog() const { return mCeasefireDialog; }
    GuildsProgressBar* getGuildBar(int guild) const;
    int getGuildLevel(int guild) const;

    static const char* const FILL_PANEL;
    static const char* const WAR_DIALOG;
    static const char* const ALLIANCE_DIALOG;
    static const char* const CEASEFIRE_DIALOG;

private:
    int localFactionId() const;
    void sendRelation(int channel, int target);
    void sendGuild(int channel, int guild, int amount);
    MessageDialog* showDialog(const char* name, const char* title, const std::wstring& message, int factionId);
    std::wstring factionName(int factionId) const;
    // The relation rules that close open dialogs after a panel of that faction was added.
    void closeStaleDialogs(const DiplomacyFactionPanel& panel);
    bool handleGuildCommand(const std::string& command);
    void sendGift(int guild);
    void setBonusButton(int guild, int bonus, bool pressable);

    EventSource mEventSource;
    MessageDispatcher mMusicDispatcher;
    MessageDialog* mWarDialog = nullptr;
    MessageDialog* mAllianceDialog = nullptr;
    MessageDialog* mCeasefireDialog = nullptr;
    std::array<GuildsProgressBar*, 4> mGuildBars{};
    std::array<int, 4> mGuildLevels{};
};
