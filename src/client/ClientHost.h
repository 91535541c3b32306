#pragma once
// What the client needs of the application that runs it: the current scene and the view controllers, the
// local faction, the player profile and audio system, the GUI race switch, message boxes, the mission start
// and quitting. The application installs itself; without a host (tests of the protocol alone) the client
// skips every step that needs one. Not owned.
#include <cstdint>
#include <string>

class AudioSystem;
class Faction;
class PlayerProfile;
class Scene;
class SceneController;

class ClientHost {
public:
    virtual ~ClientHost();

    // The installed host, or null.
    static ClientHost* get();
    static void set(ClientHost* host);

    virtual Scene* getCurrentScene() const { return nullptr; }
    // The galaxy-map view while it exists (it outlives the times it is not on screen), or null.
    virtual Scene* getGalaxyMapScene() const { return nullptr; }
    // The controller of a view type (STARSYSTEM, GALAXY_MAP, BATTLE), or null.
    virtual SceneController* getSceneController(int /*view*/) const { return nullptr; }
    virtual Faction* getLocalFaction() const { return nullptr; }
    virtual PlayerProfile* getPlayerProfile() const { return nullptr; }
    // The host token of the server this process runs, 0 when it hosts none (a joining client).
    virtual int64_t getHostToken() const { return 0; }
    virtual AudioSystem* getAudioSystem() const { return nullptr; }
    // A message box with the translated text of the key.
    virtual void showMessage(const std::string& /*textKey*/) {}
    // The GUI look of the profile's race.
    virtual void changeGuiRace() {}
    // Runs the pending mission start now (phase end, leave game action 1).
    virtual void startPendingMission() {}
    // Makes the next application update run the pending mission start (the end of a connection).
    virtual void requestPendingMissionStart() {}
    virtual void quitApplication() {}
};
