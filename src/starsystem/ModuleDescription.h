#pragma once
// What module a module visual shows and on which ship: the layout's binding of the module (its own
// sub-layout and the mount it sits on) and the owner unit. A description of a real module borrows the
// binding from the ship's layout; a designer placeholder owns its binding (and through it its layout).
#include <cstdint>
#include <memory>

class LayoutHullBinding;
class ModuleMount;
class ShipHull;
class SpaceUnit;
class SpaceshipLayout;

class ModuleDescription {
public:
    ModuleDescription(const LayoutHullBinding* binding, SpaceUnit* owner);
    // Takes the binding.
    ModuleDescription(std::unique_ptr<LayoutHullBinding> binding, SpaceUnit* owner);
    // The same module bound to the copied layout: a binding of its own under the new parent.
    ModuleDescription(const ModuleDescription& source, SpaceshipLayout* newParent);
    ~ModuleDescription();
    ModuleDescription(const ModuleDescription&) = delete;
    ModuleDescription& operator=(const ModuleDescription&) = delete;

    const LayoutHullBinding* getBinding() const { return binding; }
    SpaceUnit* getOwner() const { return owner; }
    // The module's hull record (of its sub-layout); null without.
    ShipHull* getHull() const;
    // The mount of the parent's hull the module sits on; null when unknown.
    const ModuleMount* getSlot() const;

private:
    std::unique_ptr<LayoutHullBinding> ownBinding;
    const LayoutHullBinding* binding;
    SpaceUnit* owner;
};
