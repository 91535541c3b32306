#pragma once
// The view benchmarks' headless engine, made once per benchmark program.
#include "support/HeadlessEngine.h"

namespace benchengine {

using Engine = HeadlessEngine;

inline Engine& engine()
{
    static Engine made;
    return made;
}

} // namespace benchengine
