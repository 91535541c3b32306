#pragma once
// The fixture of the whole-match tests that play a mission on a stepped clock: the engine's timer reads
// gMissionClock (microseconds), which each test advances by hand, never real time; and the mission's
// active flow fragments, looked up by id.
#include <algorithm>
#include <string>
#include <vector>

#include "core/HighResTimer.h"
#include "e2e/E2eMatchTest.h"
#include "missions/FlowFragment.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"

inline double gMissionClock = 0.0;

class MissionClockMatchTest : public E2eMatchTest {
protected:
    void SetUp() override
    {
        E2eMatchTest::SetUp();
        gMissionClock = 0.0;
        HighResTimer::setTestClock(&steppedClock);
    }
    void TearDown() override
    {
        E2eMatchTest::TearDown();
        HighResTimer::setTestClock(nullptr);
    }
    // The ids of the running mission's active fragments, sorted.
    static std::vector<std::string> activeIds()
    {
        std::vector<std::string> ids;
        if (Mission* mission = MissionManager::getSingleton()->getMission())
            for (const FlowFragment* fragment : mission->active)
                ids.push_back(fragment->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool isActive(const std::string& id)
    {
        const std::vector<std::string> ids = activeIds();
        return std::binary_search(ids.begin(), ids.end(), id);
    }

private:
    static double steppedClock() { return gMissionClock; }
};
