#pragma once
// The server's economy manager, so far its part in construction: charging and refunding the costs of
// construction orders on the faction's current economy. One instance, created on first use; it refers to
// the server's game data, which it does not own.
#include <cstdint>

#include "core/LazySingleton.h"

class Economy;
class GameData;
class ResourceSet;

class EconomyManager : public LazySingleton<EconomyManager> {
public:
    EconomyManager() = default;
    virtual ~EconomyManager() = default;

    void setGameData(GameData* data) { gameData = data; }
    GameData* getGameData() const { return gameData; }

    // Subtracts the amounts (only the types the stock holds) and records the payment. False, changing
    // nothing, when the faction or its economy is unknown.
    bool payConstructionCosts(int32_t factionId, const ResourceSet& amounts);
    // Adds the amounts back (only the types the stock holds); false as above.
    bool refundConstructionCosts(int32_t factionId, const ResourceSet& amounts);

private:
    Economy* findEconomy(int32_t factionId, const char* what) const;

    GameData* gameData = nullptr;
};
