#pragma once
// An object that starts a game from a start record: the main menu and the server browser hand each record
// to every receiver in their list. The application is one; tests add recording ones. Not owned.
class GameStartParameters;

class GameStartReceiver {
public:
    virtual ~GameStartReceiver();
    virtual void startGame(const GameStartParameters& parameters) = 0;
};
