#pragma once
// Receives phase messages: the hook sees every one, then the channel (the new game phase, 1 to 15) picks
// the phase's handler. Implemented by the session players; a broadcast always goes on past it.
#include "core/MessageReceiver.h"
#include "core/PhaseMessage.h"

class PhaseListener : public MessageReceiver {
public:
    PhaseListener();
    ~PhaseListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool phasePregameLobby(PhaseMessage& message);        // channel 1
    virtual bool phasePregameTechchooser(PhaseMessage& message);  // channel 2
    virtual bool phasePregameResumeGame(PhaseMessage& message);   // channel 3
    virtual bool phaseInitServer(PhaseMessage& message);          // channel 4
    virtual bool phaseInitGamedata(PhaseMessage& message);        // channel 5
    virtual bool phaseInitFinish(PhaseMessage& message);          // channel 6
    virtual bool phaseStrategyPreUpdate(PhaseMessage& message);   // channel 7
    virtual bool phaseStrategyPreRefresh(PhaseMessage& message);  // channel 8
    virtual bool phaseStrategyMain(PhaseMessage& message);        // channel 9
    virtual bool phaseStrategyPost(PhaseMessage& message);        // channel 10
    virtual bool phaseBattlePre(PhaseMessage& message);           // channel 11
    virtual bool phaseBattleMain(PhaseMessage& message);          // channel 12
    virtual bool phaseBattlePost(PhaseMessage& message);          // channel 13
    virtual bool phaseUpdate(PhaseMessage& message);              // channel 14
    virtual bool phaseEnd(PhaseMessage& message);                 // channel 15
    virtual bool phaseHook(PhaseMessage& message);                // every message, first

private:
    void callPhaseHandler(PhaseMessage& message);
};
