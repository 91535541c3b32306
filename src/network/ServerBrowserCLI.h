#pragma once
// The client of the master server that lists open internet games, on a network peer of its own (never the
// game connection). The server browser lists games with it, a multiplayer server publishes its record
// through it; LAN answers to its pings arrive here too. It writes "logbrowsercli.txt" in the per-user logs folder.
// Owned by whoever created it (the server's announcer, the browser screen).
#include <cstdint>
#include <memory>
#include <string>

#include "transport/SystemAddress.h"
#include "transport/TransportPacket.h"

class BitStream;
class GameInfoRecord;
class ServerClock;
class TransportPeer;

class ServerBrowserCLI {
public:
    enum State { STATE_OFFLINE = 0, STATE_CONNECTING = 1, STATE_ONLINE = 2 };
    enum MasterMessageId : uint8_t {
        ID_PUBLISH_GAME = 129,
        ID_REQUEST_GAME_LIST = 131,
        ID_GAME_ENTRY = 132,
        ID_GAME_LIST_COMPLETE = 133,
        ID_CLIENT_VERSION = 134,
        ID_WRONG_VERSION = 135,
    };
    static constexpr int32_t CLIENT_VERSION = 1;
    static constexpr int LIST_TIMEOUT_SECONDS = 10;
    static constexpr size_t PASSWORD_BYTES = 16;
    // Games kept from one list request; more are a misbehaving master and are ignored.
    static constexpr int MAX_LISTED_GAMES = 256;
    static constexpr size_t MAX_LOG_TEXT = 512;
    // A game's version number beyond this is no game's: the record is dropped.
    static constexpr int32_t MAX_RECORD_VERSION = 65535;
    // A record the browser may list: a join port of 1-65535, open slots of 0 to the lobby's player bound and
    // a version of 0 to MAX_RECORD_VERSION; otherwise false and what is wrong.
    static bool isJoinable(const GameInfoRecord& record, std::string& wrong);
    static const char* const LOG_FILE;
    // Where the log is written, as this machine opens it: LOG_FILE beside the game's logs in the per-user
    // folder. Empty without a user folder (neither USERPROFILE nor HOME set): no log then.
    static std::string logPath();

    ServerBrowserCLI();
    // Runs ShutDown.
    virtual ~ServerBrowserCLI();
    ServerBrowserCLI(const ServerBrowserCLI&) = delete;
    ServerBrowserCLI& operator=(const ServerBrowserCLI&) = delete;

    virtual bool StartUp();
    virtual void ShutDown();
    // Handles every waiting packet and ends a list request whose answer is overdue. Call every frame.
    virtual void update();
    virtual void requestGameList(bool connectIfOffline);

    virtual void onConnected() {}
    virtual void onConnectionFailed(int) {}
    virtual void onDisconnected() {}
    virtual void onGameFound(const GameInfoRecord&) {}
    virtual void onGameListComplete() {}

    void setParameters(const std::string& host, uint16_t port);
    bool connect(bool publishAfterConnect, bool listAfterConnect);
    // Stores the record (as 129, with these addresses) and sends it, now when online, else after connecting.
    void publishGame(const SystemAddress& boundAddress, GameInfoRecord record);
    // An unconnected ping to host on port through this client's peer; the answers arrive as game entries.
    bool pingHost(const std::string& host, uint16_t port);

    // The clock the list time-out reads (not owned; null: the wall clock). For tests.
    void setClock(ServerClock* clock) { mClock = clock; }
    // Connection attempts and their spacing (default 12 x 500 ms); tests shorten them.
    void setConnectTiming(unsigned attempts, unsigned intervalMs)
    {
        mConnectAttempts = attempts;
        mConnectIntervalMs = intervalMs;
    }

    int getState() const { return mState; }
    bool isStarted() const { return mStarted; }
    bool isListPending() const { return mListPending; }
    TransportPeer* getPeer() const { return mPeer.get(); }

protected:
    // printf-style; the line goes to the log file behind a time stamp.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void ClientMessageLoop();
    void handlePacket(const TransportPacket& packet);
    void handleConnecting(uint8_t id);
    void handleOnline(uint8_t id, const TransportPacket& packet);
    void handleGameEntry(const TransportPacket& packet);
    void handleConnectionAccepted();
    void goOffline();
    void finishGameList();
    bool prepareLog();
    void sendToMaster(const BitStream& message);
    int64_t now() const;

    bool mStarted = false;
    std::string mHost;
    uint16_t mPort = 0;
    bool mParametersSet = false;
    bool mListAfterConnect = false;
    bool mPublishAfterConnect = false;
    std::unique_ptr<BitStream> mPublishStream;
    int64_t mListRequestTime = 0;
    int mListTimeout = 0;
    bool mListPending = false;
    std::unique_ptr<TransportPeer> mPeer;
    int mState = STATE_OFFLINE;

    // network/connection/remotepassword, read by StartUp; never logged.
    std::string mPassword;
    ConnectionId mMaster = UNASSIGNED_CONNECTION_ID;
    ServerClock* mClock = nullptr;
    unsigned mConnectAttempts = 12;
    unsigned mConnectIntervalMs = 500;
    bool mLogUsable = false;
    int mListedGames = 0;
};
