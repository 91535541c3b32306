#include "ai/AISystem.h"

#include <algorithm>
#include <memory>

#include "ai/AISystemLink.h"
#include "ai/planner/AITask.h"

namespace {
std::unique_ptr<AISystem>& systemSlot()
{
    static std::unique_ptr<AISystem> system;
    return system;
}
} // namespace

void AISystem::create()
{
    if (!systemSlot())
        systemSlot().reset(new AISystem());
}

void AISystem::destroy()
{
    systemSlot().reset();
    // Task ids start again from 0 for the next system.
    resetPlannerSearchSerial();
}

bool AISystem::exists() { return systemSlot() != nullptr; }

AISystem* AISystem::getInstance() { return systemSlot().get(); }

void AISystem::setGameData(GameData* match)
{
    if (exists())
        getInstance()->gameData = match;
}

void AISystem::installServerLink()
{
    static AISystemLink link;
    ComputerOpponentLink::install(&link);
}

void AISystem::registerClient(AIClient* client)
{
    if (client && std::find(clients.begin(), clients.end(), client) == clients.end())
        clients.push_back(client);
}

void AISystem::unregisterClient(AIClient* client)
{
    auto it = std::find(clients.begin(), clients.end(), client);
    if (it != clients.end())
        clients.erase(it);
}
