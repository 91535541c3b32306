#pragma once
// The receiving end of an AI client's unit-command event source: every unit order broadcast on it (its
// battle orders) goes on to the client's order sink, and so to the server's checked order handler. Owned by
// the AI client; connected while the client has a battle.
#include "ships/UnitCommandListener.h"

class AIUnitOrderSink;

class AIBattleOrderRoute : public UnitCommandListener {
public:
    explicit AIBattleOrderRoute(AIUnitOrderSink& sink);
    void onUnitCommand(GameMessage& message) override;

private:
    AIUnitOrderSink& sink;
};
