/*
 * Pairs a module's layout binding with its owner unit. Reads go through one plain pointer whether
 * the binding is borrowed or owned, and ownBinding is filled only when this object has to free it.
 */
#include "starsystem/ModuleDescription.h"

#include "ships/LayoutHullBinding.h"
#include "ships/SpaceshipLayout.h"

ModuleDescription::ModuleDescription(const LayoutHullBinding* binding, SpaceUnit* owner) : binding(binding), owner(owner)
{
}

ModuleDescription::ModuleDescription(std::unique_ptr<LayoutHullBinding> owned, SpaceUnit* owner)
    : ownBinding(std::move(owned)), binding(ownBinding.get()), owner(owner)
{
}

// The clone is owned here even if the source only borrowed its binding; a source without one gives
// a description without one.
ModuleDescription::ModuleDescription(const ModuleDescription& source, SpaceshipLayout* newParent)
    : ownBinding(source.binding ? source.binding->clone(newParent) : nullptr), binding(ownBinding.get()),
      owner(source.owner)
{
}

ModuleDescription::~ModuleDescription() = default;

ShipHull* ModuleDescription::getHull() const
{
    const SpaceshipLayout* layout = binding ? binding->getSubLayout() : nullptr;
    return layout ? layout->getHull() : nullptr;
}

const ModuleMount* ModuleDescription::getSlot() const { return binding ? binding->mount : nullptr; }
