#pragma once
// What the front-end screens need of the application: a local server made and taken down, a savegame
// loaded, quitting, the player profile and its saving, and the scene change of the main menu's warp. The
// application installs itself as ClientHost does; tests install a fake. Not owned.
#include <cstdint>
#include <string>

class GameCreationParameters;
class GameStartParameters;
class PlayerProfile;
class ValueMessage;

class ScreenHost {
public:
    virtual ~ScreenHost();

    // The installed host, or null.
    static ScreenHost* get();
    static void set(ScreenHost* host);

    // A game server from the savegame (empty: a new game); false when it cannot be made.
    virtual bool createServer(const std::string& savegame, bool multiplayer, uint16_t port, bool lan,
                              const std::string& campaign, const std::string& scenario,
                              const std::string& password) = 0;
    // The client with its connection and, when this process hosts it, the server.
    virtual void destroyServer() = 0;
    virtual void loadGame(const std::string& savegame) = 0;
    virtual void quit() = 0;
    virtual PlayerProfile* getPlayerProfile() const = 0;
    virtual void saveUserProfile() = 0;
    // Hands a scene-change message straight to the application's scene-change receiver.
    virtual void changeScene(const ValueMessage& message) = 0;
    // The start record of the last start attempt, kept for a retry (a password asked for); null: none.
    virtual const GameStartParameters* getStartParameters() const { return nullptr; }
    // The match settings of the server this process hosts (its announced name among them); null: none.
    virtual GameCreationParameters* getServerGameCreationParameters() const { return nullptr; }
};
