#pragma once
// The client's game-flow receiver: the GUI commands of the menus and the main bar, the view commands of
// the scene controllers, the connection-error handler and the ready handler. Owned by the client; until
// the client's protocol side lands it acts on nothing but the ready handler's log line.
#include "core/MessageReceiver.h"

class ClientGameFlow : public MessageReceiver {
public:
    ClientGameFlow() = default;
    ~ClientGameFlow() override = default;

    bool handleMessage(GameMessage& message) override;
    // The player is ready: logs the phase the client is in.
    virtual void ready();
    virtual void connectionError();

    void setPhase(int value) { phase = value; }
    int getPhase() const { return phase; }
    int getReadyCount() const { return readyCount; }

private:
    int phase = 0;
    int readyCount = 0;
};
