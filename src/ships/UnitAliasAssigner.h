#pragma once
// Single-ship call signs on the client: a ship's visual gets the next call sign of the list that matches the
// local faction's relation to the ship's faction (own, alliance, ceasefire, war), and is remembered there
// until the ship joins a group. One per process, created on first use; the visuals are not owned.
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class GameData;
class SpaceUnitVisual;

class UnitAliasAssigner : public SingletonBase, public LazySingleton<UnitAliasAssigner> {
public:
    UnitAliasAssigner();
    ~UnitAliasAssigner() override;

    // The client's copy of the match the relations are computed on (the client sets it when its match is
    // built and clears it when the match goes); null: no visual gets a call sign.
    void setGameData(const GameData* data) { gameData = data; }
    const GameData* getGameData() const { return gameData; }

    void resetCounters();
    void assignAlias(SpaceUnitVisual* visual);
    void releaseAlias(SpaceUnitVisual* visual);

private:
    const GameData* gameData = nullptr;
    std::vector<SpaceUnitVisual*> own, allied, ceasefire, enemy;
    int ownCounter = -1, allianceCounter = -1, ceasefireCounter = -1, warCounter = -1;
};

// The first visual of the own-ships list that shows a living spaceship other than the given one, or null.
SpaceUnitVisual* findOtherLivingShip(const SpaceUnitVisual* visual);
