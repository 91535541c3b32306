// One client without a server: joins a host, plays the player script for a number of rounds, writes each
// round's view digest to the file named on its command line and exits 0. Any failure (refused, wrong
// password, lost connection, a phase that does not change within the frame budget) exits non-zero with one
// line on standard error naming the phase.
//
//   e2e_headless_player <host> <port> <password | -> <rounds> <digest file> [phase budget in idle frames] [--talk]
//                       [--lobby-talk]
//
// With --talk it also writes the chat lines it is shown, one "chat <text>" line each, to "talk.txt" beside the
// digest file; in its first round it says its line to everyone and sets its tax rate as the screens do, and
// holds the round button until the host's line has reached it and the confirmed rate shows in its own copy
// ("tax <rate> round 1"). With --lobby-talk it writes the talk file too and says its lobby line once, as soon as
// it holds a faction in the lobby.
//
// A password of "-" is read from the first line of standard input, so it never shows in a process list.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ShipHullDirectory.h"
#include "client/Client.h"
#include "client/ClientHost.h"
#include "client/RemoteServer.h"
#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "core/PlayerProfile.h"
#include "core/TextMessage.h"
#include "core/Utilities.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/HeadlessPlayerProcess.h"
#include "e2e/support/PlayerScript.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/QuitRequestMessageBase.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "statistics/StatisticsManager.h"

namespace {

const float FRAME_SECONDS = 0.05f;
const int DEFAULT_PHASE_BUDGET = 60000;  // idle frames in one phase; an idle frame lasts at least a millisecond
const int MAX_ROUNDS = 1000;

struct Arguments {
    std::string host;
    uint16_t port = 0;
    std::string password;
    int rounds = 0;
    std::string digestFile;
    int phaseBudget = DEFAULT_PHASE_BUDGET;
    bool talk = false;
    bool lobbyTalk = false;
};

// A whole decimal number within [low, high]; false for anything else.
bool parseNumber(const std::string& text, long low, long high, long& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::stol(text);
    return value >= low && value <= high;
}

bool parseArguments(int argc, char** argv, Arguments& arguments, std::string& error)
{
    if (argc < 6 || argc > 9) {
        error = "usage: e2e_headless_player <host> <port> <password|-> <rounds> <digest file> [phase budget] "
                "[--talk] [--lobby-talk]";
        return false;
    }
    long number = 0;
    arguments.host = argv[1];
    if (!parseNumber(argv[2], 1, 65535, number)) {
        error = std::string("bad port: ") + argv[2];
        return false;
    }
    arguments.port = static_cast<uint16_t>(number);
    arguments.password = argv[3];
    if (arguments.password == "-" && !std::getline(std::cin, arguments.password)) {
        error = "no password on standard input";
        return false;
    }
    if (!parseNumber(argv[4], 1, MAX_ROUNDS, number)) {
        error = std::string("bad round count: ") + argv[4];
        return false;
    }
    arguments.rounds = static_cast<int>(number);
    arguments.digestFile = argv[5];
    bool budgetRead = false;
    for (int i = 6; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--talk" && !arguments.talk) {
            arguments.talk = true;
        } else if (option == "--lobby-talk" && !arguments.lobbyTalk) {
            arguments.lobbyTalk = true;
        } else if (!budgetRead && !arguments.talk && !arguments.lobbyTalk &&
                   parseNumber(option, 1, 100000000, number)) {
            arguments.phaseBudget = static_cast<int>(number);
            budgetRead = true;
        } else {
            error = "bad option: " + option;
            return false;
        }
    }
    // The talk happens in the first round; a child that leaves in it would never hold its round for it.
    if (arguments.talk && arguments.rounds < 2) {
        error = "--talk needs two rounds or more";
        return false;
    }
    return true;
}

// What the client needs of an application: the profile, the local faction, and the leave (the in-game
// menu's leave asks for the pending mission start, which in the application ends the client).
class HeadlessClientHost : public ClientHost {
public:
    PlayerProfile* getPlayerProfile() const override { return &profile; }
    Faction* getLocalFaction() const override
    {
        if (!client || !client->getGameData())
            return nullptr;
        return client->getGameData()->getFaction(client->getFactionId());
    }
    void startPendingMission() override { leaveRequested = true; }
    void requestPendingMissionStart() override { leaveRequested = true; }
    void quitApplication() override { leaveRequested = true; }

    mutable PlayerProfile profile;
    Client* client = nullptr;
    bool leaveRequested = false;
};

// The in-game menu's leave: a quit request whose mode starts the pending mission (back to the main menu).
class LeaveRequest : public QuitRequestMessageBase {
public:
    int32_t getMode() const override { return 1; }
};

// The proxy's connection states: refusals, a wrong password, the end of the connection.
struct ConnectionWatch : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (message.channel == RemoteServer::CONNECTION_GAMEDATA_RECEIVED ||
            message.channel == RemoteServer::CONNECTION_DOWNLOAD_PROGRESS || message.channel < 3)
            return false;
        if (failure.empty()) {
            auto* state = dynamic_cast<PlayerReadyMessage*>(&message);
            failure = describe(message.channel, state ? state->floatValue : 0.0f);
        }
        return false;
    }
    static std::string describe(int channel, float value)
    {
        switch (channel) {
        case RemoteServer::CONNECTION_LOST: return "the connection was lost";
        case RemoteServer::CONNECTION_ENDED_BY_SERVER: return "the server ended the connection";
        case RemoteServer::CONNECTION_KICKED: return "kicked by the server";
        case RemoteServer::CONNECTION_REFUSED:
            return "connection refused (reason " + std::to_string(static_cast<int>(value)) + ")";
        case RemoteServer::CONNECTION_INVALID_PASSWORD: return "wrong password (24)";
        default: return "connection state " + std::to_string(channel);
        }
    }
    std::string failure;
};

// "@round N <bytes>\n", the digest's bytes, "\n@end\n" per round, flushed at once; "@phases ..." last.
class DigestFile {
public:
    bool open(const std::string& path)
    {
        out.open(path, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(out);
    }
    bool writeRound(int round, const std::string& digest)
    {
        out << "@round " << round << ' ' << digest.size() << '\n' << digest << "\n@end\n";
        out.flush();
        return static_cast<bool>(out);
    }
    void writePhases(const std::vector<int>& phases)
    {
        out << "@phases";
        for (int phase : phases)
            out << ' ' << phase;
        out << '\n';
        out.flush();
    }

private:
    std::ofstream out;
};

// The chat lines the client is shown (confirmed by the server), each written to the talk file at once.
class ChatWatch : public MessageReceiver {
public:
    bool open(const std::string& path)
    {
        out.open(path, std::ios::binary | std::ios::trunc);
        return static_cast<bool>(out);
    }
    bool handleMessage(GameMessage& message) override
    {
        auto* line = dynamic_cast<TextMessage*>(&message);
        if (!line || line->secondId != CONFIRMED)
            return false;
        heard.push_back(line->text);
        note("chat " + wideToUtf8(line->text));
        return false;
    }
    bool hasHeard(const std::wstring& text) const
    {
        for (const std::wstring& line : heard)
            if (line == text)
                return true;
        return false;
    }
    void note(const std::string& line)
    {
        out << line << '\n';
        out.flush();
    }

private:
    static const int32_t CONFIRMED = 3;
    std::ofstream out;
    std::vector<std::wstring> heard;
};

std::string describePhases(const std::vector<int>& phases)
{
    std::string text;
    for (int phase : phases)
        text += (text.empty() ? "" : " ") + gamePhaseName(phase);
    return text.empty() ? "(none)" : text;
}

class HeadlessPlayer {
public:
    HeadlessPlayer(const Arguments& arguments, const std::string& talkFile)
        : arguments(arguments), talkFile(talkFile)
    {
    }

    // 0 once the rounds are played and the client has left; 1 with the reason in error() otherwise.
    int run(DigestFile& digests)
    {
        loadUserProfile(host.profile);
        // As the application's start installs it: the wrecks the server announces find their hulls.
        installShipHullDirectory();
        ClientHost::set(&host);
        client = std::make_unique<Client>(HeadlessPlayerProcess::PLAYER_NAME);
        host.client = client.get();
        // The client's own listener takes every state it sees: the watch hears them first.
        EventSource& states = client->getRemoteServer()->connectionStateSource;
        states.removeReceiver(&client->getGameFlowReceiver());
        states.addReceiver(&watch, false);
        states.addReceiver(&client->getGameFlowReceiver(), false);
        if (arguments.talk || arguments.lobbyTalk) {
            if (!chat.open(talkFile)) {
                failure = "cannot write " + talkFile;
                return finish(digests, 1);
            }
            client->getChatSender().addReceiver(&chat, false);
        }
        if (!client->connect(arguments.host, arguments.port, arguments.password)) {
            failure = "cannot start connecting to " + arguments.host + ":" + std::to_string(arguments.port);
            return finish(digests, 1);
        }
        script = std::make_unique<PlayerScript>(*client);
        script->strategyMain = [this, &digests](int round) { return playRound(digests, round); };
        return finish(digests, loop() ? 0 : 1);
    }
    const std::string& error() const { return failure; }

private:
    // The round's digest, once; the last round is left instead of played. A talking player's first round waits
    // for its talk.
    bool playRound(DigestFile& digests, int round)
    {
        if (leaving)
            return false;
        GameData* data = client->getGameData();
        if (!data) {
            failure = "strategy_main of round " + std::to_string(round) + " without game data";
            return false;
        }
        if (digestRound != round) {
            digestRound = round;
            if (!digests.writeRound(round, viewDigest(*data, client->getFactionId())))
                failure = "the digest file cannot be written";
            leaving = round >= arguments.rounds;
        }
        if (leaving)
            return false;
        return !arguments.talk || round != 1 || talked(*data);
    }

    // The line to everyone and the tax rate, as the chat box and the empire screen send them; true once the
    // host's line has come and the rate shows confirmed in the client's copy of its faction.
    bool talked(GameData& data)
    {
        if (!greeted) {
            greeted = true;
            MessageDispatcher chatBox;
            chatBox.addReceiver(&client->getChatReceiver(), false);
            TextMessage line(0, ALL_PLAYERS, -1, -1, HeadlessPlayerProcess::REMOTE_LINE);
            chatBox.broadcast(line, ALL_PLAYERS);
            MessageDispatcher empireScreen;
            empireScreen.addReceiver(&client->getPlanetSliderReceiver(), false);
            PlanetSliderChangeMessage tax(0, HeadlessPlayerProcess::REMOTE_TAX_RATE, -1);
            empireScreen.broadcast(tax, TAX_SLIDER);
        }
        const Faction* own = data.getFaction(client->getFactionId());
        if (!taxConfirmed && own && own->resources &&
            own->resources->globalTaxRate == HeadlessPlayerProcess::REMOTE_TAX_RATE) {
            taxConfirmed = true;
            chat.note("tax " + std::to_string(own->resources->globalTaxRate) + " round 1");
        }
        return taxConfirmed && chat.hasHeard(HeadlessPlayerProcess::HOST_LINE);
    }

    bool loop()
    {
        int unchanged = 0;
        int phase = client->mPhase;
        while (failure.empty()) {
            const uint64_t before = client->getRemoteServer()->getPacketsHandled();
            client->update(FRAME_SECONDS);
            script->act(FRAME_SECONDS);
            sayLobbyLine();
            if (!watch.failure.empty()) {
                failure = watch.failure + " in phase " + gamePhaseName(client->mPhase);
                break;
            }
            if (leaving) {
                leave();
                return failure.empty();
            }
            // Only frames that bring nothing count: a busy phase (a battle's feed) is not a stuck one, and how
            // many frames the child runs per host frame depends on the machine.
            const bool idle = client->getRemoteServer()->getPacketsHandled() == before;
            unchanged = client->mPhase != phase ? 0 : unchanged + (idle ? 1 : 0);
            phase = client->mPhase;
            if (unchanged >= arguments.phaseBudget) {
                failure = "no phase change within " + std::to_string(arguments.phaseBudget) + " idle frames in phase " +
                          gamePhaseName(phase) + " (round " + std::to_string(script->round()) + ")";
                if (!client->getRemoteServer()->isConnected())
                    failure += ", not connected to " + arguments.host + ":" + std::to_string(arguments.port);
                break;
            }
            // The host plays in real time: a frame that brought nothing yields the processor a moment.
            if (idle)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The lobby's chat box: one line to everyone once the client holds a faction in the lobby.
    void sayLobbyLine()
    {
        if (!arguments.lobbyTalk || lobbyGreeted || client->mPhase != PHASE_PREGAME_LOBBY ||
            client->getFactionId() < 0)
            return;
        lobbyGreeted = true;
        MessageDispatcher chatBox;
        chatBox.addReceiver(&client->getChatReceiver(), false);
        TextMessage line(0, ALL_PLAYERS, -1, -1, HeadlessPlayerProcess::LOBBY_LINE);
        chatBox.broadcast(line, ALL_PLAYERS);
    }

    // As the in-game menu's leave: the quit request, then the application ends the client (its proxy says
    // goodbye to the server as it shuts its peer down).
    void leave()
    {
        LeaveRequest request;
        client->getIngameMenuReceiver().onNotification3(request);
        if (!host.leaveRequested)
            failure = "the leave request was not taken";
    }

    int finish(DigestFile& digests, int code)
    {
        if (script)
            digests.writePhases(script->phasesSeen());
        if (code != 0 && script)
            failure += "; phases: " + describePhases(script->phasesSeen());
        script.reset();
        if (client) {
            client->getRemoteServer()->connectionStateSource.removeReceiver(&watch);
            client->getChatSender().removeReceiver(&chat);
        }
        host.client = nullptr;
        client.reset();
        ClientHost::set(nullptr);
        return code;
    }

    static const int32_t ALL_PLAYERS = 2;
    static const int32_t TAX_SLIDER = 0;

    const Arguments& arguments;
    const std::string talkFile;
    HeadlessClientHost host;
    ConnectionWatch watch;
    ChatWatch chat;
    std::unique_ptr<Client> client;
    std::unique_ptr<PlayerScript> script;
    std::string failure;
    bool leaving = false;
    int digestRound = 0;
    bool greeted = false;
    bool lobbyGreeted = false;
    bool taxConfirmed = false;
};

// The logs live in the environment's profile folder, which goes at its tear-down: a copy next to the digests.
void keepLogs(const E2eEnvironment& environment, const std::filesystem::path& folder)
{
    std::error_code ignored;
    const std::filesystem::path logs =
        std::filesystem::path(environment.profileFolder()) / "Documents" / "My Games" / "E2E" / "logs";
    std::filesystem::create_directories(folder / "logs", ignored);
    std::filesystem::copy(logs, folder / "logs",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ignored);
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    std::string error;
    if (!parseArguments(argc, argv, arguments, error)) {
        std::cerr << "e2e_headless_player: " << error << std::endl;
        return 2;
    }
    // The environment enters content/: the digest file is named from where the program started.
    std::error_code ignored;
    const std::filesystem::path digestPath = std::filesystem::absolute(arguments.digestFile, ignored);
    DigestFile digests;
    if (digestPath.empty() || !digests.open(digestPath.string())) {
        std::cerr << "e2e_headless_player: cannot write " << arguments.digestFile << std::endl;
        return 2;
    }

    E2eEnvironment environment;
    if (!environment.setUp()) {
        std::cerr << "e2e_headless_player: " << environment.error() << std::endl;
        return 1;
    }
    int code = 0;
    {
        HeadlessPlayer player(arguments, (digestPath.parent_path() / HeadlessPlayerProcess::TALK_FILE).string());
        code = player.run(digests);
        if (code != 0)
            std::cerr << "e2e_headless_player: " << player.error() << std::endl;
    }
    MissionManager::destroySingleton();
    StatisticsManager::destroySingleton();
    keepLogs(environment, digestPath.parent_path());
    environment.tearDown();
    return code;
}
