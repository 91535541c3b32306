#pragma once
// What the screens need of the application: a local server made and taken down, a savegame loaded,
// quitting, the player profile and its saving, the application settings and their saving, the audio system,
// the scene change of the main menu's warp, and the match the in-game screens show (local faction, game
// data, the server interface, scene and frame listeners, saving and the return to the menus). The
// application installs itself as ClientHost does; tests install a fake. Not owned.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AppFrameListener;
class AudioSystem;
class Faction;
class GameData;
class GameCreationParameters;
class GameStartParameters;
class KeyEventListener;
class MessageReceiver;
class MouseEventListener;
class PlanetManagementControl;
class PlanetManagementView;
class PlayerProfile;
class RaceData;
class Scene;
class SceneController;
class ServerBase;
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
    // The GUI's race looks switched to the profile's race (nothing without an application).
    virtual void changeGuiRace() {}
    // The application's race data list (the base skill bonuses of each race); null without one.
    virtual const std::vector<RaceData*>* getRaceDataList() const { return nullptr; }
    // The settings of the profile's "Application.xml" as this run holds them (null without), and their
    // write to that file.
    virtual ApplicationSettings* getApplicationSettings() { return nullptr; }
    virtual void saveApplicationSettings() {}
    // Null while there is none.
    virtual AudioSystem* getAudioSystem() const { return nullptr; }
    // Hands a scene-change message straight to the application's scene-change receiver.
    virtual void changeScene(const ValueMessage& message) = 0;
    // The application's scene-request receiver (channel 0), for senders of their own such as the editor's
    // and the empire screen's planet rows (null: none).
    virtual MessageReceiver* getSceneRequestReceiver() { return nullptr; }

    // The match. Each is null (or does nothing) while no match runs.
    virtual Faction* getLocalFaction() const { return nullptr; }
    virtual GameData* getClientGameData() const { return nullptr; }
    virtual GameData* getServerGameData() const { return nullptr; }
    // The client's interface to the server (its proxy), through which screens read round time and players.
    virtual ServerBase* getServerInterface() const { return nullptr; }
    // Width and height of the render window in pixels.
    virtual std::pair<int, int> getWindowSize() const { return {0, 0}; }
    virtual Scene* getCurrentScene() const { return nullptr; }
    virtual SceneController* getCurrentController() const { return nullptr; }
    // The current controller's key and mouse listeners taken off the input manager (false) or given back.
    virtual void setControllerListeners(bool /*attached*/) {}
    virtual void addFrameListener(AppFrameListener* /*listener*/) {}
    virtual void removeFrameListener(AppFrameListener* /*listener*/) {}
    // Writes the match as a savegame under the per-user folder (a path such as "savegames\skirmish\a.xml");
    // the outcome comes back later through MatchScreen::onSaveGameAnswered.
    virtual void saveGame(const std::string& /*path*/) {}
    // Back to the main menu: the in-game screens hidden, the match taken down.
    virtual void startPendingMission() {}
    // A campaign episode starts over the next two frames from the campaign screen's choice.
    virtual void requestMissionStart() {}
    // The start record of the last start attempt, kept for a retry (a password asked for); null: none.
    virtual const GameStartParameters* getStartParameters() const { return nullptr; }
    // The match settings of the server this process hosts (its announced name among them); null: none.
    virtual GameCreationParameters* getServerGameCreationParameters() const { return nullptr; }

    // The planet management screen's 3-D close-up for the scene (null: the screen runs without one).
    virtual std::unique_ptr<PlanetManagementView> createPlanetManagementView(Scene* /*scene*/,
                                                                             PlanetManagementControl* /*screen*/);
    // A view's mouse and key listeners put on the input manager (true) or taken off it.
    virtual void attachViewInput(MouseEventListener* /*mouse*/, KeyEventListener* /*keys*/, bool /*attached*/) {}
    // The battle the client fights now (its last initialised battle), -1 without one.
    virtual int32_t getCurrentBattleId() const { return -1; }
    // Asks the server to let that battle (-1: the current one) run on; nothing without a client.
    virtual void resumeBattle(int32_t /*battleId*/) {}
    // Editor mode: the edited galaxy written at once at the path under the working folder; false when not.
    virtual bool writeEditorSavegame(const std::string& /*path*/) { return false; }
};
