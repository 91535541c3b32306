#pragma once
// How a layout holds a module: the module's own sub-layout, the module mount of the parent's hull it sits
// on (may be null when the mount was not found on reading) and the parent layout. Owned by the parent
// layout; the binding owns the sub-layout, the mount belongs to the parent's hull.
#include <cstdint>
#include <memory>

class ModuleMount;
class SpaceshipLayout;

class LayoutHullBinding {
public:
    LayoutHullBinding(SpaceshipLayout* subLayout, ModuleMount* mount, SpaceshipLayout* parentLayout);
    // A deep copy of the source's sub-layout with a fresh id, on the same mount, under the new parent.
    LayoutHullBinding(const LayoutHullBinding& source, SpaceshipLayout* newParent);
    ~LayoutHullBinding();
    LayoutHullBinding(const LayoutHullBinding&) = delete;
    LayoutHullBinding& operator=(const LayoutHullBinding&) = delete;

    LayoutHullBinding* clone(SpaceshipLayout* newParent) const;

    // The sub-layout hull's modulesize and moduletype; 5 and 3 (none, any) without a hull.
    int32_t getModuleSize() const;
    int32_t getModulePurpose() const;
    // The mount's side; 4 (none) without a mount.
    int32_t getMountSide() const;
    // The sub-layout hull's own module mount, or null.
    ModuleMount* getOwnModuleMount() const;
    // The mount's id, -1 without a mount.
    int32_t getMountId() const;

    SpaceshipLayout* getSubLayout() const { return subLayout.get(); }

    std::unique_ptr<SpaceshipLayout> subLayout;
    ModuleMount* mount;
    SpaceshipLayout* parentLayout;
};
