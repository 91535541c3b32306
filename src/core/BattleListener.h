#pragma once
// Receives battle value messages and picks the handler by channel. Implemented by the session players,
// the server and the battle screens; every handler does nothing unless overridden, and a broadcast
// always goes on past this receiver.
#include "core/MessageReceiver.h"
#include "core/ValueMessage.h"

class BattleListener : public MessageReceiver {
public:
    BattleListener();
    ~BattleListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool BattleListenerReadyToRumble(ValueMessage& message);      // channel 2
    virtual bool BattleListenerNewBattle(ValueMessage& message);          // channel 0
    virtual bool BattleListenerNoMoreBattles(ValueMessage& message);      // channel 1
    virtual bool BattleListenerSetParticipantFlag(ValueMessage& message); // channel 3
    virtual bool BattleListenerInitBattle(ValueMessage& message);         // channel 4
    virtual bool BattleListenerStartBattle(ValueMessage& message);        // channel 5
    virtual bool BattleListenerPauseBattle(ValueMessage& message);        // channel 7
    virtual bool BattleListenerResumeBattle(ValueMessage& message);       // channel 8
    virtual bool BattleListenerEndBattle(ValueMessage& message);          // channel 6
    virtual bool BattleListenerFactionRetreated(ValueMessage& message);   // channel 9
};
