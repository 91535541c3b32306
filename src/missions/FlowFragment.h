#pragma once
// One node of a running mission graph: at most one goal with its start and finish instructions, the edges to
// the fragments it activates or ends when it finishes, and the sub-fragments that run inside it. The mission
// flow owns every fragment; all lists but the goal and the instructions only refer to fragments.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "missions/Goal.h"
#include "missions/Instruction.h"
#include "missions/MissionElement.h"

class GameData;
class MissionFlow;
class TiXmlElement;

class FlowFragment : public MissionElement {
public:
    using FragmentSet = std::unordered_set<const FlowFragment*>;

    FlowFragment(const std::string& id, MissionFlow* mission);
    ~FlowFragment() override;

    // Runs the start instructions, starts the goal, then activates the children inside this fragment.
    void start() override;
    // Runs the finish instructions, then sends type 203 on channel 1 with this fragment as the fragment word.
    void finish() override;
    // Nothing once finished or stopped; else stops the goal and the children (not edge-activated ones).
    void stop() override;
    // After a restore: resumes the goal and the restored sub-fragments; start instructions do not run again.
    virtual void resume();

    // One evaluation; true once the fragment has finished or was stopped.
    bool update();
    // Starts the fragment inside this one unless it is absent, was started before or has been ended.
    void activate(FlowFragment* fragment);
    // The goal's state, then the id and the running sub-fragments. A fragment already restored in this read
    // (listed twice, or inside itself) is skipped with a log line.
    void exchange(TiXmlElement* element, bool writing, FragmentSet* restored = nullptr);
    // The AND of every start instruction, the goal and every finish instruction; all are asked.
    bool validate(GameData* gameData);

    // Graph building: a child starts with this fragment; a successor is activated when it finishes (and
    // names this one as its predecessor); a kill target is ended when it finishes.
    void addChild(FlowFragment* child);
    void addSuccessor(FlowFragment* successor);
    void addKillTarget(FlowFragment* target);
    void setGoal(Goal* value);
    void addStartInstruction(Instruction* instruction);
    void addFinishInstruction(Instruction* instruction);

    MissionFlow* const mission;
    std::vector<std::unique_ptr<Instruction>> startInstructions;
    std::unique_ptr<Goal> goal;
    std::vector<std::unique_ptr<Instruction>> finishInstructions;
    std::vector<FlowFragment*> children;
    std::vector<FlowFragment*> successors;
    std::vector<FlowFragment*> predecessors;
    std::vector<FlowFragment*> active;
    std::vector<FlowFragment*> killTargets;
    bool finished = false;
    bool stopped = false;
    bool started = false;

private:
    friend class MissionFlow;
    // The goal answered check once; it is not asked again.
    bool goalFulfilled = false;

    bool evaluateGoal();
};

// Activation shared by fragments and the mission: takes the fragment's predecessors out of the list (depth
// first, each at most once), appends the fragment and starts it.
void activateFragmentIn(FlowFragment* fragment, std::vector<FlowFragment*>& list, MissionFlow* mission);
