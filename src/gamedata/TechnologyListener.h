#pragma once
// Receives technology messages: the hook sees every one first, then channels 0 to 7 pick the handler; other
// channels reach only the hook. Every handler does nothing here. Implemented by the technology manager, the
// server and the client; a broadcast always goes on past it.
#include "core/MessageReceiver.h"
#include "gamedata/TechnologyMessage.h"

class TechnologyListener : public MessageReceiver {
public:
    TechnologyListener();
    ~TechnologyListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual void technologyResearched(TechnologyMessage& message);  // channel 1
    virtual void selectResearch(TechnologyMessage& message);        // channel 0
    virtual void addTechTree(TechnologyMessage& message);           // channel 2
    virtual void grantTechnology(TechnologyMessage& message);       // channel 3
    virtual void grantAllTechnologies(TechnologyMessage& message);  // channel 4
    virtual void grantTreesUpToLevel(TechnologyMessage& message);   // channel 5
    virtual void grantTreeUpToLevel(TechnologyMessage& message);    // channel 6
    virtual void technologyChannel7(TechnologyMessage& message);    // channel 7
    virtual void technologyHook(TechnologyMessage& message);        // every message, first

private:
    void callChannelHandler(TechnologyMessage& message);
};
