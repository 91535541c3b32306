#pragma once
// The battle HUD, controller of the overlay "Battle" over the battle view: the headline with the battle's
// star system and its clock (time left with a limit, fighting time without), the button into the in-game
// menu, and the player's side of a battle's start, which lets a battle that starts paused run. Built by
// the screen factory, owned by the screen manager.
#include <cstdint>
#include <string>

#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

class GameData;
class Starsystem;

class BattleControl : public GuiControl, public MatchScreen {
public:
    BattleControl(GuiManager* manager, ContentPane* overlay);

    void init() override;
    void handleAction(ActionEvent& event) override;
    // Writes the headline's activation form; nothing without a record of the current battle.
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    void resetScreen() override { reset(); }

    // The whole seconds the clock shows: with a limit the time left (0 once passed), without one (a negative
    // or non-finite limit) the fighting time so far; a non-finite elapsed time counts as 0; 0 … INT32_MAX.
    static int32_t countSeconds(const BattleRecord& battle);
    // " (mm:ss)": minutes and seconds of the count, each below 10 with a leading "0".
    static std::wstring formatTimePart(int32_t seconds);

    // A value no count takes: the next update writes whatever the count is.
    static constexpr int32_t NO_COUNT_SHOWN = -1;

private:
    // The game data, mBattle and mStarsystem for the current battle id, looked up again each time so none is
    // kept past its life.
    void bindBattle();
    std::wstring headlinePrefix() const;
    void writeHeadline(const std::wstring& timePart);

    GameData* mGameData = nullptr;
    BattleRecord* mBattle = nullptr;
    int32_t mBattleId = -1;
    int32_t mShownSeconds = NO_COUNT_SHOWN;
    Starsystem* mStarsystem = nullptr;
    // This activation has asked for its battle to run on.
    bool mResumeRequested = false;
};
