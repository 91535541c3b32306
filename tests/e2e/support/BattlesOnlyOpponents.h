#pragma once
// The computer opponents of a scripted mission for the whole-match tests that need an opponent which stays
// home and only fights: the server gets AI clients (they answer every phase and fight their battles) but no
// AI system, so no agent thinks, orders or researches. install() replaces the link the host put in place;
// the next host puts the real one back. One instance for the process.
#include "network/ComputerOpponentLink.h"

class BattlesOnlyOpponents : public ComputerOpponentLink {
public:
    void createSystem() override {}
    void destroySystem() override {}
    bool systemExists() const override { return false; }
    void setGameData(GameData*) override {}
    SessionPlayer* createClient(const std::wstring& name) override;
    void registerClient(SessionPlayer*) override {}

    static void install();
};
