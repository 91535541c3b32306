#pragma once
// The server's way to the computer-opponent system: forwards each operation to AISystem and makes AIClient
// participants. One instance, installed by AISystem::installServerLink.
#include "network/ComputerOpponentLink.h"

class AISystemLink : public ComputerOpponentLink {
public:
    void createSystem() override;
    void destroySystem() override;
    bool systemExists() const override;
    void setGameData(GameData* match) override;
    SessionPlayer* createClient(const std::wstring& name) override;
    // Nothing for a participant that is no AIClient.
    void registerClient(SessionPlayer* client) override;
};
