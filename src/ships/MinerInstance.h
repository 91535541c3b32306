#pragma once
// The component instance of a miner: each round's end it takes its rates of boronium and choxid from the
// asteroids of the field in range, in the field's order, into its faction's stock. Owned by its unit.
#include <map>

#include "gamedata/ResourceType.h"
#include "ships/ShipComponentInstance.h"

class MinerInstance : public ShipComponentInstance {
public:
    MinerInstance(const Ogre::Vector3& position, int32_t& counter, const ComponentPlacement* placement,
                  SpaceUnit* owner);
    MinerInstance(const MinerInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;
    // Runs only where the server's match is (through MiningServices).
    void onRoundEnd() override;

    // Resource type -> amount per round.
    std::map<ResourceType, float> rates;

private:
    void fillRates();
    void mine(ResourceType type, float rate);
};
