#pragma once
// The receivers a screen hands its start records to (the main menu, the server browser): each added once,
// handed every record in the order added. Not owning.
#include <vector>

class GameStartParameters;
class GameStartReceiver;

class GameStartReceiverList {
public:
    void add(GameStartReceiver* receiver);
    void remove(GameStartReceiver* receiver);
    // A receiver may change the list (a start that returns to the menu): a copy is walked.
    void handOn(const GameStartParameters& parameters) const;

private:
    std::vector<GameStartReceiver*> receivers;
};
