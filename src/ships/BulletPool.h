#pragma once
// The pool of bullet records that battles draw from; created once at the end of the application's
// start-up so it exists before any battle. For now it holds nothing.
#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class BulletPool : public SingletonBase, public LazySingleton<BulletPool> {
public:
    virtual ~BulletPool() = default;
};
