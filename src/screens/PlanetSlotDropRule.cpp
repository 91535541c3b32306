/*
 * Decides whether a dragged planet component may land on a slot and, if it may, moves the dragged
 * panel to where the slot is drawn. acceptDrop takes the definition and drag class from the
 * dragged control and passes them to acceptsDefinition, which picks a test by slot mode and
 * component type. Those tests look up the slot's record and its current order but change neither;
 * placing the order is left to the panel that receives the drop.
 */
#include "screens/PlanetSlotDropRule.h"

#include "gamedata/OrbitComponentDefinition.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentOrder.h"
#include "gamedata/SpecialComponentDefinition.h"
#include "gui/Panel.h"
#include "screens/PlanetComponentControl.h"
#include "screens/PlanetSlotPanel.h"

namespace {

// A definition that is not a SpecialComponentDefinition counts as level 0, so it reaches only
// sites of level 0 or below.
int32_t levelOf(const PlanetComponentDefinition* definition)
{
    const auto* special = dynamic_cast<const SpecialComponentDefinition*>(definition);
    return special ? special->level : 0;
}

} // namespace

PlanetSlotDropRule::PlanetSlotDropRule(int32_t mode, Panel* slotPanel, PlanetBuildingEvent* slot)
    : mode(mode), slotPanel(slotPanel), fixedSlot(slot)
{
}

PlanetSlotDropRule::PlanetSlotDropRule(int32_t mode, PlanetSlotPanel* slotPanel)
    : mode(mode), slotPanel(slotPanel), fixedSlot(nullptr), owner(slotPanel)
{
}

PlanetBuildingEvent* PlanetSlotDropRule::currentSlot() const { return owner ? owner->getSlot() : fixedSlot; }

std::unique_ptr<DropFilter> PlanetSlotDropRule::clone() const
{
    return std::make_unique<PlanetSlotDropRule>(*this);
}

bool PlanetSlotDropRule::slotIsFree() const
{
    const PlanetBuildingEvent* slot = currentSlot();
    return slot && !slot->getOrder();
}

const PlanetComponentDefinition* PlanetSlotDropRule::slotDefinition() const
{
    const PlanetBuildingEvent* slot = currentSlot();
    // The cast gives null for an empty slot as well as for an order of another kind, so callers
    // need to test only the returned definition.
    const auto* order = slot ? dynamic_cast<const PlanetComponentOrder*>(slot->getOrder()) : nullptr;
    return order ? order->component : nullptr;
}

// The component on the slot must be finished and its level must not exceed the new one: a level 2
// researcher fits a level 1 or level 2 site, while a level 1 researcher is refused on a level 2
// site.
bool PlanetSlotDropRule::acceptsXenoResearcher(const PlanetComponentDefinition* definition) const
{
    const PlanetComponentDefinition* site = slotDefinition();
    const PlanetBuildingEvent* slot = currentSlot();
    return definition && site && slot && slot->isFinishedState() && levelOf(definition) >= levelOf(site);
}

bool PlanetSlotDropRule::acceptsDefinition(const PlanetComponentDefinition* definition, int dragClass) const
{
    const PlanetBuildingEvent* slot = currentSlot();
    if (!definition || !slot || dragClass != mode)
        return false;
    const int32_t type = definition->componentType;
    if (mode == SURFACE_SLOT) {
        if (type == STRUCTURE_ORBITAL_MODULE) {
            // A module a ship carries stands for the planet component it builds; without one it builds nothing.
            const auto* module = dynamic_cast<const OrbitComponentDefinition*>(definition);
            const PlanetComponentDefinition* base = module ? module->source : nullptr;
            if (!base)
                return false;
            if (base->componentType == STRUCTURE_XENORESEARCHER)
                return acceptsXenoResearcher(base);
            // An invasion module is taken whatever stands on the slot, so this test has to come
            // before the one for a free slot.
            if (base->specialComponentType == STRUCTURE_INVASIONMODULE)
                return true;
            if (base->componentType != STRUCTURE_PLANETCOMPONENT)
                return false;
            return slotIsFree();
        }
        if (type == STRUCTURE_XENORESEARCHER)
            return acceptsXenoResearcher(definition);
        return slotIsFree();
    }
    if (mode == ORBIT_SLOT) {
        if (type == STRUCTURE_LAYOUT_CONSTRUCTION) {
            const PlanetComponentDefinition* yard = slotDefinition();
            // The slot was tested for null at the top of the method. A shipyard still under
            // construction takes no layout.
            return yard && slot->buildingFinished && yard->componentType == STRUCTURE_ORBITAL_STRUCTURE &&
                   yard->specialComponentType == STRUCTURE_SHIPYARD;
        }
        return slotIsFree();
    }
    return false;
}

bool PlanetSlotDropRule::acceptDrop(Panel* dragged, GameMessage&, IntPair)
{
    auto* control = dynamic_cast<PlanetComponentControl*>(dragged);
    if (!control || !acceptsDefinition(control->getDefinition(), control->dragClass))
        return false;
    // The dragged element lies on the drag overlay, in screen pixels: it goes where the slot is drawn.
    if (slotPanel) {
        const IntPair at = slotPanel->getScreenPixelPosition();
        control->setPosition(at.first, at.second);
    }
    return true;
}
