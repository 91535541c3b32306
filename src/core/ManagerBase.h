#pragma once
// Base of the manager singletons (registry, globals, input manager, key configuration, screen manager):
// a virtual destructor only, so they can be deleted through it.
class ManagerBase {
public:
    virtual ~ManagerBase() = default;
};
