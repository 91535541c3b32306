#pragma once
// The one statistics manager: per-faction statistics and the Steam statistics.
// For now its set-up does nothing.
#include "core/LazySingleton.h"

class StatisticsManager : public LazySingleton<StatisticsManager> {
public:
    virtual ~StatisticsManager() = default;
    virtual void init() {}
};
