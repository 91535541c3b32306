#pragma once
// The front-end screens on the game's own GUI files, without a window: content/ as working folder, a font
// built in code under the shipped font's name, the GUI manager on a recording renderer, the three screens
// built and initialised as the loading steps do (main menu first), and a recording ScreenHost.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ApplicationSettings.h"
#include "core/GameStartParameters.h"
#include "core/PlayerProfile.h"
#include "frontend/GameStartReceiver.h"
#include "frontend/LobbyControl.h"
#include "screens/ScreenHost.h"

class AudioSystem;
class GuiManager;
class LoadingScreenControl;
class LobbyControl;
class MainMenuControl;
class Panel;
class TextArea;

// Records what the screens ask of the application.
struct RecordingHost : ScreenHost, GameStartReceiver {
    struct ServerRequest {
        std::string savegame;
        bool multiplayer = false;
        uint16_t port = 0;
        bool lan = false;
        std::string campaign;
        std::string scenario;
        std::string password;
    };
    bool createServer(const std::string& savegame, bool multiplayer, uint16_t port, bool lan,
                      const std::string& campaign, const std::string& scenario, const std::string& password) override
    {
        servers.push_back({savegame, multiplayer, port, lan, campaign, scenario, password});
        return serverStarts;
    }
    void destroyServer() override { ++destroyed; }
    void loadGame(const std::string& savegame) override { loaded.push_back(savegame); }
    void quit() override { ++quits; }
    PlayerProfile* getPlayerProfile() const override { return const_cast<PlayerProfile*>(&profile); }
    // Written for real into the test's per-user folder, so a reread shows what a restart would see.
    void saveUserProfile() override
    {
        ++profileSaves;
        writes.push_back("User.xml");
        ::saveUserProfile(profile);
    }
    ApplicationSettings* getApplicationSettings() override { return &settings; }
    void saveApplicationSettings() override
    {
        writes.push_back("Application.xml");
        ::saveApplicationSettings(settings);
    }
    AudioSystem* getAudioSystem() const override { return audio; }
    void changeScene(const ValueMessage&) override { ++sceneChanges; }
    void startGame(const GameStartParameters& parameters) override { starts.push_back(parameters); }
    void requestMissionStart() override { ++missionStarts; }
    const std::vector<RaceData*>* getRaceDataList() const override { return &raceData; }

    bool serverStarts = true;
    std::vector<ServerRequest> servers;
    std::vector<GameStartParameters> starts;
    std::vector<std::string> loaded;
    int destroyed = 0;
    int quits = 0;
    int missionStarts = 0;
    int sceneChanges = 0;
    PlayerProfile profile;
    ApplicationSettings settings;
    AudioSystem* audio = nullptr;
    std::vector<RaceData*> raceData;  // not owned
    int profileSaves = 0;
    // The files written, in order (the display source adds the engine's configuration).
    std::vector<std::string> writes;
};

// The lobby with the proxy's client table replaced: a sender's client id gives the faction set here.
class TestLobby : public LobbyControl {
public:
    using LobbyControl::LobbyControl;
    std::map<int, int> factionOf;

protected:
    int factionOfClient(int clientId) const override
    {
        auto found = factionOf.find(clientId);
        return found == factionOf.end() ? -1 : found->second;
    }
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Panel* element(const std::string& id) const;
    bool shown(const std::string& id) const;
    std::wstring text(const std::string& id) const;
    // A command as its element would fire it (the source name is the event's text).
    void command(const std::string& name, const std::string& sourceName = std::string(), int id = -1);
    void lobbyCommand(const std::string& name, const std::string& item = std::string(), int id = -1);

    RecordingHost host;
    GuiManager* gui = nullptr;
    MainMenuControl* menu = nullptr;
    TestLobby* lobby = nullptr;
    LoadingScreenControl* loading = nullptr;
    std::filesystem::path previousFolder;
    std::filesystem::path scratch;
};
