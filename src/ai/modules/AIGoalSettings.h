#pragma once
// What an agent definition says of each of the nine goals: a weight and a reference limit, read from its
// "goals" section. Kept by the agent for its lifetime; nothing decides by them yet.
#include <cstdint>

#include "ai/planner/AIGoal.h"

class TiXmlElement;

class AIGoalSettings {
public:
    struct Entry {
        float weight = 1.0f;
        // Read as unsigned; -1 when not given.
        int32_t maxReferences = -1;
    };

    // The entry of a goal index; the defaults for an index outside 0..8.
    const Entry& get(int goalIndex) const;

    Entry entries[AI_GOAL_COUNT];
};

// The first "goals" child of the agent element: one child per goal name (others passed over), each with
// "weight" ("%f", 1.0 when missing or unreadable) and "maxReferences" ("%u", -1 likewise); a goal named
// twice keeps its last element.
AIGoalSettings readGoalSettings(const TiXmlElement* agent);
