#pragma once
// Keeps a copy of every move order a galaxy map controller sends on its unit-command sender.
#include <vector>

#include "core/MessageReceiver.h"
#include "ships/MoveUnitsMessage.h"

class OrderRecorder : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back(*order);
        return false;
    }
    std::vector<MoveUnitsMessage> orders;
};
