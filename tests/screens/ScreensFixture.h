#pragma once
// The main bar and the in-game menu on the game's own GUI files, without a window: content/ as working
// folder, a font built in code under the shipped font's name, the GUI manager on its recording renderer with
// an input core for the key listeners, recording stand-ins for the screens the bar opens, a fake ScreenHost
// with a match (game data, local faction, a server interface with players and round time), a recording
// receiver on the bar's sender and a key configuration set in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/InputCore.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "gamedata/Economy.h"
#include "gamedata/GameData.h"
#include "gamedata/SubscriptionListener.h"
#include "network/ServerBase.h"
#include "network/SessionPlayer.h"
#include "screens/ScreenHost.h"

class Faction;
class GuiManager;
class IngameMainMenuControl;
class MainBarControl;
class Panel;
class TextArea;

// The research income of the local faction, fixed by the test.
class FixedResearchEconomy : public Economy {
public:
    explicit FixedResearchEconomy(int32_t perRound) : Economy(nullptr, nullptr), perRound(perRound) {}
    int32_t getResearchPointsPerRound() const override { return perRound; }
    int32_t perRound;
};

// The client's interface to the server: the round time and the session players.
class FakeServer : public ServerBase {
public:
    int getRoundTimeLeft() override { return timeLeft; }
    void update(float) override {}
    int timeLeft = 0;
};

struct FakeHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return true;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return const_cast<PlayerProfile*>(&profile); }
    void saveUserProfile() override { ++profileSaves; }
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return localFaction; }
    GameData* getClientGameData() const override { return gameData; }
    ServerBase* getServerInterface() const override { return server; }
    void saveGame(const std::string& path) override { savedPaths.push_back(path); }
    void startPendingMission() override { ++returnsToMenu; }

    PlayerProfile profile;
    Faction* localFaction = nullptr;
    GameData* gameData = nullptr;
    ServerBase* server = nullptr;
    std::vector<std::string> savedPaths;
    int profileSaves = 0;
    int returnsToMenu = 0;
};

// Every message a screen sends, by type and channel.
struct RecordingReceiver : MessageReceiver {
    bool handleMessage(GameMessage& message) override;
    std::vector<std::pair<int, int>> received;  // type, channel
    std::vector<int> firstIds;
};

// What a subscriber of the in-game menu hears.
struct RecordingSubscriber : SubscriptionListener {
    void onNotification3(GameMessage& message) override;
    std::vector<int> modes;
};

class ScreensFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Panel* element(const std::string& id) const;
    bool shown(const std::string& id) const;
    std::wstring text(const std::string& id) const;
    void barCommand(const std::string& command);
    void menuCommand(const std::string& command);
    // A key release as the input core delivers it to the registered listeners; true when consumed.
    bool releaseKey(int keyCode);
    bool active(const std::string& screen) const;
    void show(const std::string& screen);
    // A faction of the client's game data; the first one made is the local faction.
    Faction* addFaction(int id, const std::wstring& name, int playerType);
    // A session player of the faction on the fake server.
    SessionPlayer* addPlayer(int clientId, int factionId, bool ready);
    // The name typed into the save panel's box.
    void typeSaveName(const std::wstring& name);

    InputCore input;
    FakeHost host;
    FakeServer server;
    GameData data;
    RecordingReceiver sent;
    std::vector<std::unique_ptr<SessionPlayer>> players;
    GuiManager* gui = nullptr;
    MainBarControl* bar = nullptr;
    IngameMainMenuControl* menu = nullptr;
    std::filesystem::path previousFolder;
    std::filesystem::path scratch;
};
