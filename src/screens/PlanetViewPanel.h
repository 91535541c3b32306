#pragma once
// One planet's row in the Empire screen's register, in one of two forms: the overview (owner, balance,
// industry, morale, research, free slots, defence and the first queued builds) or the characteristics (xeno
// ruins and planet properties). Built from a template of "Gui/Templates" and cached by the screen per planet,
// so that sorting and filtering reuse it; its goto button opens the planet in the planet management screen.
// Owned by the screen's cache; the planet and the game data are borrowed.
#include <cstdint>

#include "core/EventSource.h"
#include "gui/ActionListener.h"
#include "gui/Panel.h"

class Economy;
class Faction;
class GameData;
class Planet;

class PlanetViewPanel : public Panel, public ActionListener {
public:
    static constexpr int FORM_OVERVIEW = 0;
    static constexpr int FORM_CHARACTERISTICS = 1;
    static constexpr int QUEUE_ICONS = 3;

    // The local faction decides which planets count as own; both may be null (the row then shows a stranger).
    PlanetViewPanel(Planet* planet, int form, GameData* gameData, Faction* localFaction);
    ~PlanetViewPanel() override;

    void handleAction(ActionEvent& event) override;
    // The overview only: the figures computed for that economy.
    void updateWithEconomy(const Economy* economy);
    // The overview's icons of the first queued builds, or the empty-queue background.
    void updateBuildQueue();
    // The morale trend icon: 1 up, 0 hold, -1 down; other values change nothing.
    void setTrendIcon(int trend);

    Planet* getPlanet() const { return mPlanet; }
    int getForm() const { return mForm; }
    int getLastTrend() const { return mLastTrend; }
    EventSource& getEventSource() { return mEventSource; }
    // Finds an element of the row by its id.
    Panel* part(const std::string& id);

private:
    void buildOverview();
    void buildCharacteristics();
    void fillOverview(const Economy* economy);
    void addCharacteristic(Panel* lines, const std::string& name, const wchar_t* text);
    void setPlainText(const std::string& id, const std::wstring& text);
    void setShown(const std::string& id, bool shown);
    void showOwner(const Faction& owner);

    EventSource mEventSource;
    Planet* mPlanet;
    int mForm;
    GameData* mGameData;
    Faction* mLocalFaction;
    int mLastTrend = -2;
};
