#pragma once
// Receives diplomacy messages: the hook sees every one, then channels 0 to 8 pick the action's handler.
// Implemented by the diplomacy manager, the session players and the server; a broadcast always goes on.
#include "core/DiplomacyMessage.h"
#include "core/MessageReceiver.h"

class DiplomacyListener : public MessageReceiver {
public:
    DiplomacyListener();
    ~DiplomacyListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool requestCeasefire(DiplomacyMessage& message);  // channel 0
    virtual bool acceptCeasefire(DiplomacyMessage& message);   // channel 1
    virtual bool refuseCeasefire(DiplomacyMessage& message);   // channel 2
    virtual bool requestAlliance(DiplomacyMessage& message);   // channel 3
    virtual bool acceptAlliance(DiplomacyMessage& message);    // channel 4
    virtual bool refuseAlliance(DiplomacyMessage& message);    // channel 5
    virtual bool declareWar(DiplomacyMessage& message);        // channel 6
    virtual bool giveToGuild(DiplomacyMessage& message);       // channel 7
    virtual bool useGuildBonus(DiplomacyMessage& message);     // channel 8
    virtual bool diplomacyHook(DiplomacyMessage& message);     // every message, first

private:
    void callChannelHandler(DiplomacyMessage& message);
};
