/*
 * Passes the server's calls on to AISystem's static functions and builds AIClient participants;
 * registering a participant is a call of its own, separate from createClient, and acts on AIClient
 * objects only.
 */
#include "ai/AISystemLink.h"

#include "ai/AIClient.h"
#include "ai/AISystem.h"

void AISystemLink::createSystem() { AISystem::create(); }

void AISystemLink::destroySystem() { AISystem::destroy(); }

bool AISystemLink::systemExists() const { return AISystem::exists(); }

void AISystemLink::setGameData(GameData* match) { AISystem::setGameData(match); }

SessionPlayer* AISystemLink::createClient(const std::wstring& name) { return new AIClient(name); }

void AISystemLink::registerClient(SessionPlayer* client)
{
    if (auto* opponent = dynamic_cast<AIClient*>(client))
        opponent->registerWithAISystem();
}
