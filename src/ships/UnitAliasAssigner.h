#pragma once
// Single-ship call signs on the client: a ship's visual gets the next call sign of the list that matches the
// local faction's relation to the ship's faction (own, alliance, ceasefire, war), and is remembered there
// until the ship joins a group. One per process, created on first use; the visuals are not owned.
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class GameData;
class SpaceUnitVisualView;

class UnitAliasAssigner : public SingletonBase, public LazySingleton<UnitAliasAssigner> {
public:
    UnitAliasAssigner();
    ~UnitAliasAssigner() override;

    // The client's copy of the match the relations are computed on (the client sets it when its match is
    // built and clears it when the match goes); null: no visual gets a call sign.
    void setGameData(const GameData* data) { gameData = data; }
    const GameData* getGameData() const { return gameData; }

    // The race of the local player's faction in the client's match; -1 without a match or a local faction
    // (then every call sign is empty).
    int localRace() const;

    void resetCounters();
    // The four relation lists emptied (a star-system view goes with its visuals).
    void clearLists();
    // A spaceship's visual whose relation is 1 to 4 enters that relation's list and gets the next call sign.
    void assignAlias(SpaceUnitVisualView* visual);
    // Out of the list of its current relation; the call sign stays until the group numbering overwrites it.
    void releaseAlias(SpaceUnitVisualView* visual);
    // Out of every list, whatever the relation is now: for a visual that is about to be deleted.
    void forgetVisual(const SpaceUnitVisualView* visual);
    const std::vector<SpaceUnitVisualView*>& getOwnShips() const { return own; }

private:
    // The list and the call-sign kind of a diplomacy status; null for a status outside 1 to 4.
    std::vector<SpaceUnitVisualView*>* listOf(int status, int*& counter, int& kind);
    // The status of the local faction towards the visual's faction; 0 when either faction is missing.
    int relationOf(const SpaceUnitVisualView* visual) const;

    const GameData* gameData = nullptr;
    std::vector<SpaceUnitVisualView*> own, allied, ceasefire, enemy;
    int ownCounter = -1, allianceCounter = -1, ceasefireCounter = -1, warCounter = -1;
};

// The first visual of the own-ships list that shows a living spaceship other than the given one, or null.
SpaceUnitVisualView* findOtherLivingShip(const SpaceUnitVisualView* visual);
