#pragma once
// The nine goals by index, one shared instance each, and their settings read from the goal file (top element
// "goals", one child per goal name). Owned by the AI system (tests build their own); it owns its goals.
#include <memory>
#include <string>

#include "ai/planner/AIGoal.h"

class AIGoalTable {
public:
    // The nine goals in index order, each with its own rules, relevance 0 until configured.
    AIGoalTable();
    // The highest index goes first.
    ~AIGoalTable();
    AIGoalTable(const AIGoalTable&) = delete;
    AIGoalTable& operator=(const AIGoalTable&) = delete;

    // Each child of the file's "goals" element named after a goal is read by that goal, in document order
    // (a goal named twice reads both, the later winning); other names are passed over. A file that does not
    // load, or whose top element is not "goals", leaves the defaults; false then.
    bool readFile(const std::string& path);

    // Replaces the goal at its index (tests and specialised goals); an index outside 0..8 is refused.
    bool setGoal(std::unique_ptr<AIGoal> goal);
    // None outside 0..8.
    AIGoal* goal(int index) const;

private:
    std::unique_ptr<AIGoal> goals[AI_GOAL_COUNT];
};
