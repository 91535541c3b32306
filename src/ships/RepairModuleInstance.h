#pragma once
// The component instance of a repair module that mends other units of its faction: at the end of every
// strategic round it picks the first damaged friend within its radius in its carrier's star system, docks it
// at the carrier hull's "dockpos" (in place when the hull has none), repairs it by the component's value each
// later round and releases it to a free position once whole. Runs on the server's own ships only, through
// RepairServices. Owned by its unit.
#include <cstdint>

#include "ships/ShipComponentInstance.h"

class RepairModuleComponent;
class SpaceUnit;

class RepairModuleInstance : public ShipComponentInstance {
public:
    // The carrier hull's pose where repaired units dock.
    static const char* const DOCK_POSE;

    RepairModuleInstance(SpaceUnit* owner, int32_t& counter, const ComponentPlacement* placement,
                         const Ogre::Vector3& position);
    RepairModuleInstance(const RepairModuleInstance& source, SpaceUnit* owner);
    ShipComponentInstance* clone(SpaceUnit* newOwner) const override;

    // The docking and repair step of a round's end; nothing off a star system or without the services.
    void onRoundEnd() override;
    // Mends the target by the component's value (172); once whole it is released to a free position near the
    // carrier (173) and the module has no target. A target gone from the match is dropped.
    void repairStep(GameData& gameData);
    // The id of the first repairable unit of the carrier's star system, in id order; -1 for none.
    int32_t findTarget(GameData& gameData) const;
    // Of the carrier's faction, of the kinds the module's type mends (other_spaceships: ships;
    // other_structures: structures and deep-space structures), within the radius, and with hit points below
    // a maximum above 0. The carrier itself is not excluded.
    bool isRepairable(const SpaceUnit& unit) const;

    int32_t targetUnitId = -1;
    // Set once the target is docked; a copy starts undocked.
    bool docked = false;

private:
    const RepairModuleComponent* repairComponent() const;
    void dock(SpaceUnit& target);
    void release(GameData& gameData, SpaceUnit& target);
};
