#pragma once
// One-slot base of the lazily created singletons (options, managers): a virtual destructor only,
// so a destroy routine can delete any of them through this base.
class SingletonBase {
public:
    virtual ~SingletonBase() = default;
};
