#pragma once
// The planner's actions by index and, per world-state slot, the indices of the actions whose effects
// define it (in index order): the lists the search expands along. Owned by the AI system (tests build
// their own); it owns its actions.
#include <memory>
#include <string>
#include <vector>

#include "ai/planner/AIAction.h"

class AIActionTable {
public:
    // The eight built-in actions, registered in index order.
    static std::unique_ptr<AIActionTable> createDefault();

    AIActionTable();
    ~AIActionTable();

    // Stores the action at its index (replacing one there) and lists it for every slot it affects. An
    // index outside 0..7 is refused.
    bool registerAction(std::unique_ptr<AIAction> action);

    // Each child of the file's "actions" element named after an action is read by that action, in document
    // order (an action named twice reads both, the later winning); other names are passed over. A file that
    // does not load, or whose top element is not "actions", leaves the defaults; false then.
    bool readFile(const std::string& path);

    // None when no action has that index.
    AIAction* action(int index) const;
    // Indices, in index order, of the actions whose effects define the slot (empty outside 0..2).
    const std::vector<int>& slotList(int slot) const;

private:
    std::unique_ptr<AIAction> actions[AI_ACTION_COUNT];
    std::vector<int> slotLists[AIWorldState::SLOT_COUNT];
};
