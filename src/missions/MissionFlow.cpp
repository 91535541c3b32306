/*
 * Runs a mission's graph of fragments. Each update evaluates the active fragments, ends the
 * finished ones and their kill targets, then activates the successors, and repeats this until a
 * round brings no successors. The map owns the fragments, while the other lists hold plain
 * pointers into it, so fragments must be registered before they are started or restored. A
 * savegame is read through exchange before start, which then resumes the restored list instead of
 * activating the start fragments.
 */
#include "missions/MissionFlow.h"

#include <algorithm>

#include <tinyxml.h>

#include "core/Logging.h"
#include "missions/GoalFinishedMessage.h"

namespace {

void endInList(std::vector<FlowFragment*>& list, FlowFragment* fragment)
{
    auto it = std::find(list.begin(), list.end(), fragment);
    if (it == list.end())
        return;
    // Taken out before stop runs, so the fragment is no longer listed while it stops.
    list.erase(it);
    logMission("removed FlowFragment '" + fragment->id + "' from active FlowFragments.");
    fragment->stop();
}

} // namespace

// The 8 is a minimum bucket count for the map, not a number of fragments.
MissionFlow::MissionFlow(const std::string& id) : MissionElement(id), fragments(8) {}

MissionFlow::~MissionFlow() = default;

void MissionFlow::start()
{
    if (!active.empty()) {
        // The walk uses a copy, so a resume that changes the active list cannot invalidate it.
        const std::vector<FlowFragment*> restored = active;
        for (FlowFragment* fragment : restored)
            fragment->resume();
        return;
    }
    for (FlowFragment* fragment : startFragments)
        activate(fragment);
}

void MissionFlow::finish()
{
    // This override does not call the base version, so finishing a mission sends the message
    // without calling stop.
    PointerMessage message = makeElementFinished(this, nullptr, nullptr);
    broadcast(message, ELEMENT_FINISHED_MISSION_CHANNEL);
}

bool MissionFlow::addFragment(FlowFragment* fragment)
{
    if (!fragment)
        return false;
    // Checked before the unique_ptr is made: a failed emplace could destroy the fragment that the
    // caller still owns. The map key is a copy of the id, so changing the id later does not move
    // the entry.
    if (fragments.count(fragment->id)) {
        logMission("ERROR: FlowFragment with ID '" + fragment->id + "' already exists.");
        return false;
    }
    fragments.emplace(fragment->id, std::unique_ptr<FlowFragment>(fragment));
    return true;
}

FlowFragment* MissionFlow::getFragment(const std::string& id) const
{
    auto it = fragments.find(id);
    return it == fragments.end() ? nullptr : it->second.get();
}

bool MissionFlow::evaluateList(const std::vector<FlowFragment*>& list, std::vector<FlowFragment*>& toActivate,
                               std::vector<FlowFragment*>& toEnd)
{
    // Stays true for an empty list, and a fragment skipped as stopped does not clear it.
    bool allFinished = true;
    // A copy: a fragment's evaluation may end others of this list through a kill edge.
    const std::vector<FlowFragment*> walk = list;
    for (FlowFragment* fragment : walk) {
        // Ended by a kill edge during this walk: it leads nowhere.
        if (fragment->stopped && !fragment->finished)
            continue;
        if (fragment->update()) {
            toActivate.insert(toActivate.end(), fragment->successors.begin(), fragment->successors.end());
            // Kill targets go in before the fragment itself, and this order carries over into the
            // finished list.
            toEnd.insert(toEnd.end(), fragment->killTargets.begin(), fragment->killTargets.end());
            toEnd.push_back(fragment);
        } else {
            allFinished = false;
        }
    }
    return allFinished;
}

void MissionFlow::removeFromList(std::vector<FlowFragment*>& list, const std::vector<FlowFragment*>& ended)
{
    for (FlowFragment* fragment : ended)
        endInList(list, fragment);
}

void MissionFlow::markFinished(FlowFragment* fragment)
{
    // The set answers membership quickly and the vector keeps the order of ending for the
    // savegame. Both change together here, so a fragment enters each just once.
    if (fragment && finishedSet.insert(fragment).second)
        finished.push_back(fragment);
}

void MissionFlow::removeBelow(std::vector<FlowFragment*>& list, std::unordered_set<const FlowFragment*>& pending)
{
    if (pending.empty())
        return;
    // Deepest lists first, so an ended fragment's own ended sub-fragments are stopped before it.
    for (FlowFragment* fragment : std::vector<FlowFragment*>(list))
        removeBelow(fragment->active, pending);
    // An ended fragment leaves pending as soon as it is found, so it is stopped once, and the walk
    // ends when none are left. The position is held across stop, which therefore must not change
    // this list.
    for (auto it = list.begin(); it != list.end() && !pending.empty();) {
        FlowFragment* fragment = *it;
        if (pending.erase(fragment)) {
            it = list.erase(it);
            logMission("removed FlowFragment '" + fragment->id + "' from active FlowFragments.");
            fragment->stop();
        } else {
            ++it;
        }
    }
}

void MissionFlow::removeFinished(const std::vector<FlowFragment*>& ended)
{
    // Folds duplicates, such as a fragment that finished and was also another's kill target. A
    // kill target that is not running is still marked as finished, although no active list holds
    // it.
    std::unordered_set<const FlowFragment*> pending;
    for (FlowFragment* fragment : ended) {
        markFinished(fragment);
        if (fragment)
            pending.insert(fragment);
    }
    removeBelow(active, pending);
}

bool MissionFlow::update()
{
    // Only a flow that ends in this call reports; one found empty has reported before (or never ran).
    bool endedHere = false;
    // Successors are evaluated in the same call. If A finishes and leads to B, round one ends A
    // and activates B, and round two updates B; if B is not done, there is nothing to activate and
    // the call answers false. Fragments still running are updated again in each round.
    while (true) {
        if (active.empty()) {
            // The successors of the last fragments had all run or been ended: nothing started, so it ends.
            if (endedHere)
                finish();
            return true;
        }
        endedHere = true;
        std::vector<FlowFragment*> toActivate;
        std::vector<FlowFragment*> toEnd;
        evaluateList(active, toActivate, toEnd);
        // Ending comes before activating; the other way round, a fragment activated in this round
        // could be removed at once.
        removeFinished(toEnd);
        if (toActivate.empty()) {
            if (active.empty())
                finish();
            return active.empty();
        }
        for (FlowFragment* fragment : toActivate)
            activate(fragment);
    }
}

void MissionFlow::activate(FlowFragment* fragment)
{
    activateFragmentIn(fragment, active, this);
}

bool MissionFlow::validate(GameData* gameData)
{
    bool result = true;
    // validate stands left of the &&, so an earlier failure does not skip later fragments and
    // their log lines. The map has no fixed order, so neither do those lines.
    for (auto& entry : fragments)
        result = entry.second->validate(gameData) && result;
    return result;
}

void MissionFlow::exchange(TiXmlElement* element, bool writing)
{
    if (!element)
        return;
    if (writing) {
        for (FlowFragment* fragment : active) {
            TiXmlElement child("flowFragment");
            fragment->exchange(&child, true);
            // InsertEndChild stores a copy, so the local element may go out of scope.
            element->InsertEndChild(child);
        }
        for (FlowFragment* fragment : finished) {
            TiXmlElement child("dontStartFF");
            child.SetAttribute("id", fragment->id);
            element->InsertEndChild(child);
        }
        return;
    }
    // Empties the list without stopping the fragments that were in it.
    active.clear();
    FlowFragment::FragmentSet restored;
    for (TiXmlElement* child = element->FirstChildElement("flowFragment"); child;
         child = child->NextSiblingElement("flowFragment")) {
        const char* childId = child->Attribute("id");
        FlowFragment* fragment = childId ? getFragment(childId) : nullptr;
        if (!fragment)
            continue;
        // The pointer is entered before the fragment reads its own data, and the same set is
        // passed down with it, so a repeat of this id at this level is recognised.
        if (!restored.insert(fragment).second) {
            logMission("ERROR: FlowFragment '" + fragment->id + "' restored twice");
            continue;
        }
        logMission("added FlowFragment '" + fragment->id + "' to active FlowFragments.");
        fragment->exchange(child, false, &restored);
        active.push_back(fragment);
    }
    // Both containers are cleared together and refilled through markFinished, which keeps them in
    // step and drops repeated ids.
    finished.clear();
    finishedSet.clear();
    for (TiXmlElement* child = element->FirstChildElement("dontStartFF"); child;
         child = child->NextSiblingElement("dontStartFF")) {
        const char* childId = child->Attribute("id");
        if (FlowFragment* fragment = childId ? getFragment(childId) : nullptr)
            markFinished(fragment);
    }
}
