/*
 * Owns one shared instance of each planner action and finds them by index or by the world-state
 * slot they affect. createDefault fills the table, and registerAction rebuilds the slot lists with
 * every entry. readFile then passes XML settings to actions already present, so it has to run
 * after registration.
 */
#include "ai/planner/AIActionTable.h"

#include "ai/planner/AIActionBuildShip.h"
#include "ai/planner/AIActionBuildSpaceStructure.h"
#include "ai/planner/AIActionBuildStructure.h"
#include "ai/planner/AIActionBuildStructureFromShipComponent.h"
#include "ai/planner/AIActionEmpty.h"
#include "ai/planner/AIActionMoveTo.h"
#include "ai/planner/AIActionSelectShip.h"
#include "ai/planner/AIActionSelectStructure.h"

#include <tinyxml.h>

#include "core/XmlDocumentLoader.h"

std::unique_ptr<AIActionTable> AIActionTable::createDefault()
{
    // The order of registration does not matter, since each action is stored under its own index.
    std::unique_ptr<AIActionTable> table(new AIActionTable());
    table->registerAction(std::unique_ptr<AIAction>(new AIActionEmpty()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionMoveTo()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionSelectShip()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionBuildShip()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionSelectStructure()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionBuildStructure()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionBuildStructureFromShipComponent()));
    table->registerAction(std::unique_ptr<AIAction>(new AIActionBuildSpaceStructure()));
    return table;
}

AIActionTable::AIActionTable() = default;

AIActionTable::~AIActionTable()
{
    // The highest index goes first.
    for (int i = AI_ACTION_COUNT - 1; i >= 0; --i)
        actions[i].reset();
}

bool AIActionTable::registerAction(std::unique_ptr<AIAction> action)
{
    // The table takes ownership even on refusal: a rejected action is destroyed when the parameter
    // goes out of scope.
    if (!action || action->getIndex() < 0 || action->getIndex() >= AI_ACTION_COUNT)
        return false;
    // std::move is only a cast, so getIndex still reads a valid pointer before the assignment
    // empties it.
    actions[action->getIndex()] = std::move(action);
    // Rebuilt from the table, so a replaced action leaves no stale entry and the lists stay in index order.
    for (int slot = 0; slot < AIWorldState::SLOT_COUNT; ++slot) {
        slotLists[slot].clear();
        for (int i = 0; i < AI_ACTION_COUNT; ++i)
            if (actions[i] && actions[i]->affectsSlot(slot))
                slotLists[slot].push_back(i);
    }
    return true;
}

AIAction* AIActionTable::action(int index) const
{
    return index >= 0 && index < AI_ACTION_COUNT ? actions[index].get() : nullptr;
}

const std::vector<int>& AIActionTable::slotList(int slot) const
{
    // An empty static list lets an invalid slot return a valid reference.
    static const std::vector<int> none;
    return slot >= 0 && slot < AIWorldState::SLOT_COUNT ? slotLists[slot] : none;
}

bool AIActionTable::readFile(const std::string& path)
{
    TiXmlDocument document;
    if (!loadXmlDocument(document, path))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "actions")
        return false;
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const int index = aiActionIndex(child->ValueStr());
        // Elements that match no registered action are skipped and do not make the read fail.
        if (AIAction* each = action(index))
            each->readConfig(child);
    }
    return true;
}
