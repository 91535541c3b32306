/*
 * Ties a module's sub-layout to a mount and a parent layout, and answers questions about them with
 * fixed "none" values when a hull or mount is absent.
 */
#include "ships/LayoutHullBinding.h"

#include "ships/ModuleMount.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

LayoutHullBinding::LayoutHullBinding(SpaceshipLayout* subLayout, ModuleMount* mount, SpaceshipLayout* parentLayout)
    : subLayout(subLayout), mount(mount), parentLayout(parentLayout)
{
}

// The mount pointer is shared, not copied, so it suits a new parent that uses the same hull as the
// old one.
LayoutHullBinding::LayoutHullBinding(const LayoutHullBinding& source, SpaceshipLayout* newParent)
    : subLayout(source.subLayout ? new SpaceshipLayout(*source.subLayout, nextSpaceshipLayoutId()) : nullptr),
      mount(source.mount), parentLayout(newParent)
{
}

// Defined here because the header only forward-declares SpaceshipLayout, and the unique_ptr needs
// the full type to delete it.
LayoutHullBinding::~LayoutHullBinding() = default;

LayoutHullBinding* LayoutHullBinding::clone(SpaceshipLayout* newParent) const
{
    return new LayoutHullBinding(*this, newParent);
}

int32_t LayoutHullBinding::getModuleSize() const
{
    return subLayout && subLayout->hull ? subLayout->hull->modulesize : 5;
}

int32_t LayoutHullBinding::getModulePurpose() const
{
    return subLayout && subLayout->hull ? subLayout->hull->moduletype : 3;
}

int32_t LayoutHullBinding::getMountSide() const { return mount ? mount->side : 4; }

ModuleMount* LayoutHullBinding::getOwnModuleMount() const
{
    return subLayout && subLayout->hull ? subLayout->hull->getOwnModuleMount() : nullptr;
}

int32_t LayoutHullBinding::getMountId() const { return mount ? mount->mountId : -1; }
