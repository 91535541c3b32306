/*
 * Runs the nodes of a mission graph. start launches the goal and the children; each update then
 * asks the goal, evaluates the fragments in active and activates what they lead to, and finish
 * announces the end once both the goal and the sub-fragments are done. The started flag blocks a
 * second activation, while finished or stopped makes update and stop return at once. A restored
 * fragment goes through exchange and then resume in place of start.
 */
#include "missions/FlowFragment.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Logging.h"
#include "missions/GoalFinishedMessage.h"
#include "missions/MissionFlow.h"

namespace {

// Depth first: a predecessor's own predecessors leave the list before it does. The visited set keeps a
// cycle of normal edges from recursing without end.
void removePredecessors(FlowFragment* fragment, std::vector<FlowFragment*>& list, FlowFragment::FragmentSet& visited)
{
    for (FlowFragment* predecessor : fragment->predecessors) {
        if (!visited.insert(predecessor).second)
            continue;
        removePredecessors(predecessor, list, visited);
        auto it = std::find(list.begin(), list.end(), predecessor);
        if (it != list.end()) {
            list.erase(it);
            predecessor->stop();
            logMission("removed FlowFragment '" + predecessor->id + "' from active FlowFragments.");
        }
    }
}

} // namespace

void activateFragmentIn(FlowFragment* fragment, std::vector<FlowFragment*>& list, MissionFlow* mission)
{
    if (!fragment || fragment->started || (mission && mission->isFinished(fragment)))
        return;
    // Seeding the set with the fragment itself keeps a cycle of edges from leading back to it and
    // stopping it.
    FlowFragment::FragmentSet visited{fragment};
    removePredecessors(fragment, list, visited);
    logMission("added FlowFragment '" + fragment->id + "' to active FlowFragments.");
    list.push_back(fragment);
    fragment->start();
}

FlowFragment::FlowFragment(const std::string& id, MissionFlow* mission) : MissionElement(id), mission(mission) {}

FlowFragment::~FlowFragment() = default;

void FlowFragment::start()
{
    // Set before anything runs: if A and B are children of each other, A's start activates B, and
    // B's attempt to activate A ends at this flag.
    started = true;
    for (const std::unique_ptr<Instruction>& instruction : startInstructions)
        instruction->execute();
    if (goal)
        goal->start();
    // A copy: a child's start may change this list through its own activations only, never this loop's.
    const std::vector<FlowFragment*> toStart = children;
    for (FlowFragment* child : toStart)
        activate(child);
}

void FlowFragment::finish()
{
    for (const std::unique_ptr<Instruction>& instruction : finishInstructions)
        instruction->execute();
    PointerMessage message = makeElementFinished(nullptr, this, nullptr);
    broadcast(message, ELEMENT_FINISHED_FRAGMENT_CHANNEL);
}

void FlowFragment::stop()
{
    if (finished || stopped)
        return;
    // Set before the recursion, so a child that refers back to this fragment returns at the check
    // above.
    stopped = true;
    if (goal)
        goal->stop();
    for (FlowFragment* child : children)
        child->stop();
}

void FlowFragment::resume()
{
    // Marks the fragment as started although start was skipped, so a later activation through an
    // edge does not run it again.
    started = true;
    if (goal)
        goal->resume();
    for (FlowFragment* fragment : active)
        fragment->resume();
}

bool FlowFragment::evaluateGoal()
{
    // No goal counts as met. A goal whose completed flag was set also gives true, but without the
    // call to finish below, so this method sends no message for it.
    if (!goal || goal->completed || goalFulfilled)
        return true;
    if (!goal->check())
        return false;
    goalFulfilled = true;
    goal->finish();
    return true;
}

bool FlowFragment::update()
{
    while (true) {
        if (finished || stopped)
            return true;
        finished = evaluateGoal();
        std::vector<FlowFragment*> toActivate;
        std::vector<FlowFragment*> toEnd;
        // Evaluated even while the goal is unmet, so sub-fragments keep running beside it; a false
        // result holds this fragment open.
        if (!MissionFlow::evaluateList(active, toActivate, toEnd))
            finished = false;
        if (mission)
            mission->removeFinished(toEnd);
        else
            MissionFlow::removeFromList(active, toEnd);
        if (toActivate.empty()) {
            if (finished)
                finish();
            return finished;
        }
        // New fragments are evaluated in this same call. Say the goal is met and toActivate holds
        // S: S starts, the loop runs again, the goal is answered from goalFulfilled, and S, if
        // still busy, keeps the result false.
        for (FlowFragment* fragment : toActivate)
            activate(fragment);
        // Left true, the test at the top of the loop would return before finish had run.
        finished = false;
    }
}

void FlowFragment::activate(FlowFragment* fragment)
{
    activateFragmentIn(fragment, active, mission);
}

void FlowFragment::exchange(TiXmlElement* element, bool writing, FragmentSet* restored)
{
    if (!element)
        return;
    if (goal)
        goal->exchange(element, writing);
    if (writing) {
        element->SetAttribute("id", id);
        for (FlowFragment* fragment : active) {
            TiXmlElement child("flowFragment");
            fragment->exchange(&child, true);
            // InsertEndChild stores a copy, so the child has to be filled before it is inserted.
            element->InsertEndChild(child);
        }
        return;
    }
    // The outermost call owns the set and nested calls share it. It starts with this fragment, so
    // one listed inside itself is refused.
    FragmentSet ownSet;
    if (!restored) {
        ownSet.insert(this);
        restored = &ownSet;
    }
    active.clear();
    for (TiXmlElement* child = element->FirstChildElement("flowFragment"); child;
         child = child->NextSiblingElement("flowFragment")) {
        const char* childId = child->Attribute("id");
        // An unknown id, or no mission to ask, drops the element together with everything nested
        // in it.
        FlowFragment* fragment = (mission && childId) ? mission->getFragment(childId) : nullptr;
        if (!fragment)
            continue;
        if (!restored->insert(fragment).second) {
            logMission("ERROR: FlowFragment '" + fragment->id + "' restored twice");
            continue;
        }
        logMission("added FlowFragment '" + fragment->id + "' to active FlowFragments.");
        fragment->exchange(child, false, restored);
        active.push_back(fragment);
    }
}

bool FlowFragment::validate(GameData* gameData)
{
    // Each validate call stands left of the && so that it runs even after an earlier failure.
    bool result = true;
    for (const std::unique_ptr<Instruction>& instruction : startInstructions)
        result = instruction->validate(gameData) && result;
    if (goal)
        result = goal->validate(gameData) && result;
    for (const std::unique_ptr<Instruction>& instruction : finishInstructions)
        result = instruction->validate(gameData) && result;
    return result;
}

void FlowFragment::addChild(FlowFragment* child)
{
    // Duplicates are kept; the second activation ends at the started flag.
    if (child && child != this)
        children.push_back(child);
}

void FlowFragment::addSuccessor(FlowFragment* successor)
{
    if (!successor)
        return;
    // Both ends are recorded: activateFragmentIn follows predecessors to find what the successor's
    // start must end.
    successors.push_back(successor);
    successor->predecessors.push_back(this);
}

void FlowFragment::addKillTarget(FlowFragment* target)
{
    if (target)
        killTargets.push_back(target);
}

void FlowFragment::setGoal(Goal* value)
{
    // Takes ownership and deletes a goal set earlier; null leaves the fragment without one.
    goal.reset(value);
}

void FlowFragment::addStartInstruction(Instruction* instruction)
{
    if (instruction)
        startInstructions.emplace_back(instruction);
}

void FlowFragment::addFinishInstruction(Instruction* instruction)
{
    if (instruction)
        finishInstructions.emplace_back(instruction);
}
