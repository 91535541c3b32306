#pragma once
// The pre-battle screen, controller of the overlay "PreBattle": one panel per battle of the round with its
// star system, both sides' factions with their ships there and ready signs, and a ready button that tells
// the server this player is ready for that battle. Built by the screen factory, owned by the screen manager.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/BattleListener.h"
#include "core/KeyedMessageDispatcher.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class Panel;
class ScrollPane;

class PreBattleControl : public GuiControl, public MatchScreen {
public:
    PreBattleControl(GuiManager* manager, ContentPane* overlay);

    void init() override;
    void setActive(bool active) override;
    // Removes every battle panel.
    void reset() override;
    void handleAction(ActionEvent& event) override;
    bool update(float dt) override;

    // Adds the panel of one battle the client learned of; null, a battle with a panel or one past the limit
    // adds nothing (logged).
    void buildBattlePanels(BattleRecord* record) override;
    void resetScreen() override { reset(); }
    KeyedMessageDispatcher* getBattleSender() override { return &mBattleDispatcher; }
    MessageReceiver* getBattleReceiver() override { return &mBattleListener; }

    // The panel of that battle, or null.
    Panel* getBattlePanel(int32_t battleId) const;
    size_t getBattlePanelCount() const { return mBattlePanels.size(); }

    // One battle per star system with the player's ships: far more than a round can bring.
    static constexpr size_t MAX_BATTLE_PANELS = 256;
    // Names from players and the host are shown cut to this many characters.
    static constexpr size_t MAX_NAME_LENGTH = 64;

private:
    Panel* buildFactionRow(Panel* pattern, int32_t factionId, const BattleRecord& record) const;

    KeyedMessageDispatcher mBattleDispatcher;
    // Receives the client's battle events; every handler is the default, which does nothing.
    BattleListener mBattleListener;
    std::unordered_map<int32_t, Panel*> mBattlePanels;
    ScrollPane* mScrollPane = nullptr;
    bool mLimitReported = false;
};
