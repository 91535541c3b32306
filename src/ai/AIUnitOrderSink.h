#pragma once
// Where a computer faction's unit orders go: the AI client hands them to the server's order handler with its
// own client id, so they meet the checks a player's orders meet. Implemented by the AI client; tests record.
class MoveUnitsMessage;

class AIUnitOrderSink {
public:
    virtual ~AIUnitOrderSink() = default;
    virtual void sendUnitOrder(const MoveUnitsMessage& order) = 0;
};
