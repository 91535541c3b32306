#pragma once
// Receives construction commands: the hook sees every one, then the command's channel picks one of eight
// handlers (1, 4, 6, 9, 0, -1, 2, 8). Implemented by the construction manager, the session players, the
// client and the server; every part is empty here, and a broadcast always goes on past it.
#include "core/MessageReceiver.h"
#include "gamedata/NetworkCommand.h"

class NetworkCommandListener : public MessageReceiver {
public:
    NetworkCommandListener();
    ~NetworkCommandListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool startConstruction(NetworkCommand& command);        // channel 1
    virtual bool abortConstruction(NetworkCommand& command);        // channel 4: abort or move
    virtual bool removeConstruction(NetworkCommand& command);       // channel 6
    virtual bool renamePlanet(NetworkCommand& command);             // channel 9
    virtual bool constructionEvent(NetworkCommand& command);        // channel 0
    virtual bool unassignedConstructionEvent(NetworkCommand& command);  // channel -1
    virtual bool constructionResult(NetworkCommand& command);       // channel 2
    virtual bool structureProgress(NetworkCommand& command);        // channel 8
    virtual bool networkCommandHook(NetworkCommand& command);       // every command, first

private:
    void callChannelHandler(NetworkCommand& command);
};
