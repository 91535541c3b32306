#pragma once
// What the front-end screens need of the application: a local server made and taken down, a savegame
// loaded, quitting, the player profile and its saving, the application settings and their saving, the audio
// system, and the scene change of the main menu's warp. The application installs itself as ClientHost
// does; tests install a fake. Not owned.
#include <cstdint>
#include <string>

class AudioSystem;
class PlayerProfile;
struct ApplicationSettings;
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
    // The settings of the profile's "Application.xml" as this run holds them (null without), and their
    // write to that file.
    virtual ApplicationSettings* getApplicationSettings() { return nullptr; }
    virtual void saveApplicationSettings() {}
    // Null while there is none.
    virtual AudioSystem* getAudioSystem() const { return nullptr; }
    // Hands a scene-change message straight to the application's scene-change receiver.
    virtual void changeScene(const ValueMessage& message) = 0;
};
