#pragma once
// Receives unit orders: every order reaches the catch-all handler, and no order is ever consumed. A stand-in
// until the move-order message lands with its per-kind handlers. Implemented by the server and the client's
// server proxy.
#include "core/MessageReceiver.h"

class UnitCommandListener : public MessageReceiver {
public:
    UnitCommandListener();
    ~UnitCommandListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual void onUnitCommand(GameMessage& message);
};
