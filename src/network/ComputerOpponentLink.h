#pragma once
// How the server reaches the computer-opponent system without linking it: the system's create, destroy and
// exists, handing it the match, and making and registering a computer participant. The computer-opponent
// library implements it and the application installs it at start-up; without one the server runs no
// computer opponents. The installed link is not owned.
#include <string>

class GameData;
class SessionPlayer;

class ComputerOpponentLink {
public:
    virtual ~ComputerOpponentLink() = default;

    virtual void createSystem() = 0;
    virtual void destroySystem() = 0;
    virtual bool systemExists() const = 0;
    virtual void setGameData(GameData* match) = 0;
    // A new computer participant with the name; the caller owns it.
    virtual SessionPlayer* createClient(const std::wstring& name) = 0;
    virtual void registerClient(SessionPlayer* client) = 0;

    // Null removes the link.
    static void install(ComputerOpponentLink* link);
    static ComputerOpponentLink* get();
};
