#pragma once
// Which planet components a planet slot takes as a drop: surface slots (mode 1) take drag class 1, orbit
// slots (mode 2) class 2, each by what stands on the slot (free, a xeno site, a finished shipyard). An
// accepted element is placed onto the slot. Owned by the slot's panel; panel and slot record are borrowed.
#include <cstdint>
#include <memory>

#include "gui/DropFilter.h"

class PlanetBuildingEvent;
class PlanetComponentDefinition;
class PlanetSlotPanel;

class PlanetSlotDropRule : public DropFilter {
public:
    static constexpr int32_t SURFACE_SLOT = 1;
    static constexpr int32_t ORBIT_SLOT = 2;

    // The slot panel may be null (then nothing is moved); the slot record is the panel's slot.
    PlanetSlotDropRule(int32_t mode, Panel* slotPanel, PlanetBuildingEvent* slot);
    // The slot panel's rule: the slot record is asked of the panel at each test, so a record the client
    // replaced is never read.
    PlanetSlotDropRule(int32_t mode, PlanetSlotPanel* slotPanel);

    bool accepts(int dragClass) const override { return dragClass == mode; }
    // Only a PlanetComponentControl with a definition can be accepted.
    bool acceptDrop(Panel* dragged, GameMessage& event, IntPair grabOffset) override;
    // The rule itself, on a definition of the given drag class.
    bool acceptsDefinition(const PlanetComponentDefinition* definition, int dragClass) const;
    // The slot holds a xeno site whose level the definition's level reaches.
    bool acceptsXenoResearcher(const PlanetComponentDefinition* definition) const;
    // Keeps the slot link.
    std::unique_ptr<DropFilter> clone() const override;

    int32_t getMode() const { return mode; }

private:
    bool slotIsFree() const;
    const PlanetComponentDefinition* slotDefinition() const;
    PlanetBuildingEvent* currentSlot() const;

    int32_t mode;
    Panel* slotPanel;
    PlanetBuildingEvent* fixedSlot;
    const PlanetSlotPanel* owner = nullptr;
};
