#pragma once
// One row of the diplomacy screen's faction list: another faction's name and emblem, an icon of the current
// relation and the alliance, cease-fire and war buttons, whose looks tell what either side asked for. Built
// once from the client's game data and thrown away at the screen's next rebuild; its clicks go out again
// with the faction's id and a hint whether to confirm first. Owned by the list's fill panel.
#include <string>

#include "gui/ActionListener.h"
#include "gui/ActionSource.h"
#include "gui/Panel.h"

class Button;
class Faction;
class GameData;

class DiplomacyFactionPanel : public Panel, public ActionListener, public ActionSource {
public:
    DiplomacyFactionPanel(Faction* localFaction, Faction* faction, GameData* gameData);

    void build();
    // The three buttons' clicks, fired again with the faction id as value and the parameter rules.
    void handleAction(ActionEvent& event) override;
    ActionSource* getActionSource() override { return this; }

    int getFactionId() const { return mFactionId; }
    int getStatus() const { return mStatus; }
    int getOwnRequest() const { return mOwnRequest; }
    int getTheirRequest() const { return mTheirRequest; }

    static const char* const TEMPLATE;
    static const char* const ALLIANCE_BUTTON;
    static const char* const CEASEFIRE_BUTTON;
    static const char* const WAR_BUTTON;

private:
    Panel* part(const std::string& id);
    Button* button(int which);
    void showStatusIcon();
    void applyOwnRequest();
    void applyTheirRequest();
    void setTooltip(int which, const char* key);

    Faction* mFaction;
    Faction* mLocalFaction;
    GameData* mGameData;
    int mFactionId = -1;
    int mLocalFactionId = -1;
    int mStatus = 0;
    int mOwnRequest = 0;
    int mTheirRequest = 0;
};
