#pragma once
// The stargate at one end of a starlane: the space unit ships enter to travel the lane, locked for everybody
// or for single factions and hidden from single factions, with its XML and network forms. Held by its star
// system and registered by id in the game data, which owns it.
#include <cstdint>
#include <set>
#include <string>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/SpaceUnit.h"

class Stargate : public SpaceUnit {
public:
    // A lock or hidden set longer than this in a file or stream is refused: factions are far fewer.
    static constexpr int32_t MAX_FACTION_IDS = 64;

    // A gate made in play from its base unit: unlocked, no faction sets.
    Stargate(const SpaceUnit& base, int32_t starlaneID, const std::string& modelID);
    // A gate about to be read: no lane, no model, locked.
    Stargate();

    std::wstring getDisplayName() const override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // Locking inserts the faction into the lock set; unlocking erases it and opens the gate for everybody.
    // An invisible gate is hidden from the faction.
    void setLockedForFaction(int32_t factionID, bool lockIt, bool visible);

    // The gate's model of "StarsystemModels" (a miss is logged by the registry).
    template <class Model>
    Model* getStargateModel() const;

    int32_t starlaneID = -1;
    std::string modelID;
    bool locked = false;
    std::set<int32_t> lockedFactions;
    std::set<int32_t> hiddenFactions;

private:
    void writeFactionChildren(TiXmlElement* element) const;
    void readFactionChildren(TiXmlElement* element);
};

template <class Model>
Model* Stargate::getStargateModel() const
{
    return ResourceMananger::getSingleton()->getResource<Model>("StarsystemModels", modelID);
}
