/*
 * Holds a connection to a master server, asks it for games or sends it a game's record, and turns
 * incoming packets into calls to the virtual on... hooks. setParameters has to come before
 * StartUp, which creates the peer; update then drains the peer's packets, and handlePacket routes
 * them by mState, except for pongs, which are taken in any state. connect moves mState from
 * offline to connecting, the master's acceptance moves it to online, and goOffline or ShutDown
 * moves it back. Work that has to wait for the connection is kept in flags and in mPublishStream
 * until handleConnectionAccepted carries it out. Entries from the master and pongs both end in
 * handleGameEntry and share one counter.
 */
#include "network/ServerBrowserCLI.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "core/Globals.h"
#include "core/UserFolder.h"
#include "network/GameInfoRecord.h"
#include "network/LobbyPayloads.h"
#include "network/ServerClock.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

const char* const ServerBrowserCLI::LOG_FILE = "logbrowsercli.txt";

namespace {

const size_t kMaxConnections = 4;
const uint32_t kTimeoutMs = 5000;
const uint32_t kShutdownBlockMs = 2;

// Ties a message id that ends a connection attempt to its log line and to the number handed to
// onConnectionFailed.
struct ConnectFailure {
    uint8_t id;
    const char* line;
    int reason;
};

// Searched by id, so the order of the rows does not matter. Reason 0 stands in two rows, so a hook
// cannot tell those two apart; 8 is not in the table because handleOnline reports it for a wrong
// version.
const ConnectFailure kConnectFailures[] = {
    {ID_CONNECTION_ATTEMPT_FAILED, "Connecting: ID_CONNECTION_ATTEMPT_FAILED", 0},
    {ID_ALREADY_CONNECTED, "Connecting: ID_ALREADY_CONNECTED", 2},
    {ID_NO_FREE_INCOMING_CONNECTIONS, "Connecting: ID_NO_FREE_INCOMING_CONNECTIONS", 3},
    {ID_DISCONNECTION_NOTIFICATION, "Connecting: ID_DISCONNECTION_NOTIFICATION", 6},
    {ID_CONNECTION_LOST, "Connecting: ID_CONNECTION_LOST", 7},
    {ID_CONNECTION_BANNED, "Connecting: ID_CONNECTION_BANNED", 5},
    {ID_INVALID_PASSWORD, "Connecting: ID_INVALID_PASSWORD", 1},
    {ID_INCOMPATIBLE_PROTOCOL_VERSION, "Connecting: ID_INCOMPATIBLE_PROTOCOL_VERSION", 4},
    {ID_IP_RECENTLY_CONNECTED, "Connecting: ID_IP_RECENTLY_CONNECTED", 0},
};

// Game names come from anyone on the LAN or the master: no control characters reach a log or a terminal.
std::string printable(const std::string& text)
{
    std::string result = text;
    // The cast matters where char is signed: a byte such as 0xC3 would be -61, fall below 0x20 and
    // turn into a question mark. With it, bytes from 0x80 up pass unchanged, while a newline
    // (0x0A) is replaced. The length stays the same.
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return result;
}

}  // namespace

ServerBrowserCLI::ServerBrowserCLI() = default;

// The qualified call names the version that runs: during destruction a derived class's override
// can no longer be reached.
ServerBrowserCLI::~ServerBrowserCLI() { ServerBrowserCLI::ShutDown(); }

void ServerBrowserCLI::setParameters(const std::string& host, uint16_t port)
{
    mHost = host;
    mPort = port;
    mParametersSet = true;
    mPublishAfterConnect = false;
}

// ---- start and shut-down ------------------------------------------------------------------------------------

bool ServerBrowserCLI::StartUp()
{
    // Must precede the first log call, since log writes nothing while mLogUsable is false.
    mLogUsable = prepareLog();
    log("Vardane Reach - Server Browser Client LOG file.\n");
    if (!mParametersSet) {
        log("ServerBrowserCLI.StartUp: Parameter not set\n");
        return false;
    }
    mStarted = true;
    mState = STATE_OFFLINE;
    // Requests left from an earlier run are dropped here, so publishGame and requestGameList
    // belong after StartUp.
    mListAfterConnect = mPublishAfterConnect = mListPending = false;
    mPublishStream.reset();
    mPassword = Globals::getSingleton()->lookupString("network", "connection", "remotepassword");
    // A password of the wrong length does not stop the start. It is cleared, which makes connect
    // refuse, while pingHost still works because it needs only the peer.
    if (mPassword.size() != PASSWORD_BYTES) {
        log("ServerBrowserCLI.StartUp: master-server password not set\n");
        mPassword.clear();
    }
    mPeer = std::make_unique<TransportPeer>();
    mPeer->setLogSink([](const std::string&) {});
    mPeer->setTimeout(kTimeoutMs);
    mPeer->setMaximumIncomingConnections(0);
    // The peer is started with port 0, so the log line below asks it for the port it really got.
    const int result = mPeer->start(0, kMaxConnections);
    if (result != TransportPeer::START_OK) {
        log("ServerBrowserCLI.StartUp: Client failed to start. Error=%i\n", result);
        mPeer.reset();
        return false;
    }
    log("ServerBrowserCLI.StartUp: Started client on %s\n", SystemAddress(0, mPeer->boundPort()).toString().c_str());
    return true;
}

// May run more than once, as the destructor calls it again: the peer is tested first and the
// closing line is logged only while mStarted is set. Host and parameters are cleared too, so
// another StartUp needs setParameters again.
void ServerBrowserCLI::ShutDown()
{
    if (mPeer) {
        mPeer->shutdown(kShutdownBlockMs);
        mPeer.reset();
    }
    mState = STATE_OFFLINE;
    mMaster = UNASSIGNED_CONNECTION_ID;
    if (mStarted)
        log("ServerBrowserCLI.ShutDown: Normal shutdown.\n");
    mStarted = false;
    mHost.clear();
    mParametersSet = false;
    mPublishStream.reset();
    mPort = 0;
}

// ---- requests -----------------------------------------------------------------------------------------------

bool ServerBrowserCLI::connect(bool publishAfterConnect, bool listAfterConnect)
{
    // Only one attempt runs at a time, and none starts without the peer that StartUp creates.
    if (mState != STATE_OFFLINE || !mPeer)
        return false;
    mPublishAfterConnect = publishAfterConnect;
    mListAfterConnect = listAfterConnect;
    if (mPassword.size() != PASSWORD_BYTES)
        return false;
    if (!mPeer->connect(mHost, mPort, mPassword, mConnectAttempts, mConnectIntervalMs))
        return false;
    // Set only after the peer has taken the attempt; a refused one leaves the client offline, so
    // it can be tried again.
    mState = STATE_CONNECTING;
    return true;
}

void ServerBrowserCLI::requestGameList(bool connectIfOffline)
{
    switch (mState) {
    case STATE_OFFLINE:
        if (connectIfOffline)
            connect(false, true);
        break;
    case STATE_CONNECTING:
        // Nothing can be sent yet, so the wish is kept and handleConnectionAccepted repeats the
        // request.
        mListAfterConnect = true;
        break;
    default: {
        // A repeated request while online restarts both the time-out and the count of games, even
        // if the previous answer is still arriving.
        mListTimeout = LIST_TIMEOUT_SECONDS;
        mListRequestTime = now();
        mListPending = true;
        mListedGames = 0;
        BitStream message;
        message.writeUInt8(ID_REQUEST_GAME_LIST);
        sendToMaster(message);
        break;
    }
    }
}

// The record is taken by value, so stamping the id and addresses leaves the caller's copy alone.
// They must be set before write, which serialises them. The host address goes out with ip 0 and
// the bound port.
void ServerBrowserCLI::publishGame(const SystemAddress& boundAddress, GameInfoRecord record)
{
    record.mPacketId = GameInfoRecord::ID_PUBLISH;
    record.mBoundAddress = boundAddress;
    record.mHostAddress = SystemAddress(0, boundAddress.port);
    mPublishStream = std::make_unique<BitStream>();
    record.write(*mPublishStream);
    if (mState == STATE_ONLINE)
        sendToMaster(*mPublishStream);
    else
        connect(true, false);
}

bool ServerBrowserCLI::pingHost(const std::string& host, uint16_t port)
{
    // Pongs run through the same cap as listed games, so a ping begins a new count just as a list
    // request does.
    mListedGames = 0;
    return mPeer && mPeer->ping(host, port);
}

void ServerBrowserCLI::sendToMaster(const BitStream& message)
{
    // Without an accepted connection the message is silently dropped, not queued.
    if (mPeer && mMaster != UNASSIGNED_CONNECTION_ID)
        mPeer->send(message, mMaster);
}

// ---- the message loop ---------------------------------------------------------------------------------------

void ServerBrowserCLI::update()
{
    if (mPeer)
        ClientMessageLoop();
    // Checked after the packets, so a completion message already waiting ends the list before the
    // time-out can. Time counts in whole seconds: a request stamped 100 is ended once the clock
    // reads 110.
    if (mListPending && now() - mListRequestTime >= mListTimeout)
        finishGameList();
}

void ServerBrowserCLI::ClientMessageLoop()
{
    TransportPacket packet;
    // A handler may shut the peer down; stop then.
    while (mPeer && mPeer->receive(packet))
        handlePacket(packet);
}

void ServerBrowserCLI::handlePacket(const TransportPacket& packet)
{
    // An empty packet has no id byte, and reading data[0] would run past its end.
    if (packet.data.empty())
        return;
    const uint8_t id = packet.data[0];
    // Pongs come from hosts without a connection, so they are handled before the state is looked
    // at; a LAN search works offline too.
    if (id == ID_UNCONNECTED_PONG) {
        handleGameEntry(packet);
        return;
    }
    switch (mState) {
    case STATE_OFFLINE:
        log("ServerBrowserCLI.ClientMessageLoop: Offline: Unsupported Message ID: %ld\n", static_cast<long>(id));
        break;
    case STATE_CONNECTING:
        // The connection id has to be stored first, because handleConnecting goes on to send
        // messages and sendToMaster drops them while mMaster is unassigned.
        if (id == ID_CONNECTION_REQUEST_ACCEPTED)
            mMaster = packet.connection;
        handleConnecting(id);
        break;
    default:
        handleOnline(id, packet);
        break;
    }
}

void ServerBrowserCLI::handleConnecting(uint8_t id)
{
    if (id == ID_CONNECTION_REQUEST_ACCEPTED) {
        handleConnectionAccepted();
        return;
    }
    for (const ConnectFailure& failure : kConnectFailures) {
        if (failure.id == id) {
            log("%s\n", failure.line);
            // Going offline comes before the hook, so an override of onConnectionFailed may call
            // connect again at once; in the connecting state connect would refuse.
            goOffline();
            onConnectionFailed(failure.reason);
            return;
        }
    }
    log("Connecting: Unsupported Message ID: %ld\n", static_cast<long>(id));
}

void ServerBrowserCLI::handleConnectionAccepted()
{
    log("Connect accepted\n");
    // The state must change before requestGameList runs below; still connecting, it would only set
    // mListAfterConnect again and send nothing.
    mState = STATE_ONLINE;
    BitStream version;
    version.writeUInt8(ID_CLIENT_VERSION);
    version.writeInt32(CLIENT_VERSION);
    // The version is the first message the master gets, ahead of anything onConnected or the
    // waiting requests send.
    sendToMaster(version);
    onConnected();
    if (mListAfterConnect) {
        mListAfterConnect = false;
        requestGameList(true);
    }
    if (mPublishAfterConnect) {
        mPublishAfterConnect = false;
        // connect can be called with publishing wanted but no record stored, hence the test. The
        // stream is kept after sending and can be sent again on a later connection.
        if (mPublishStream)
            sendToMaster(*mPublishStream);
    }
}

void ServerBrowserCLI::handleOnline(uint8_t id, const TransportPacket& packet)
{
    switch (id) {
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        log(id == ID_CONNECTION_LOST ? "ServerBrowserCLI.ClientMessageLoop: Online: ID_CONNECTION_LOST\n"
                                     : "ServerBrowserCLI.ClientMessageLoop: Online: ID_DISCONNECTION_NOTIFICATION\n");
        log("Disconnected\n");
        goOffline();
        onDisconnected();
        break;
    case ID_GAME_ENTRY:
        handleGameEntry(packet);
        break;
    case ID_GAME_LIST_COMPLETE:
        finishGameList();
        break;
    // Here onConnected has already run, yet the refusal is reported through onConnectionFailed
    // with 8, not through onDisconnected.
    case ID_WRONG_VERSION:
        log("Online: Wrong Version\n");
        goOffline();
        onConnectionFailed(8);
        break;
    default:
        log("ServerBrowserCLI.ClientMessageLoop: Online: Unsupported Message ID: %ld\n", static_cast<long>(id));
        break;
    }
}

void ServerBrowserCLI::goOffline()
{
    // The master's connection, if any is left, is of no use once this side counts itself offline.
    if (mPeer && mMaster != UNASSIGNED_CONNECTION_ID)
        mPeer->closeConnection(mMaster);
    mMaster = UNASSIGNED_CONNECTION_ID;
    mState = STATE_OFFLINE;
}

void ServerBrowserCLI::finishGameList()
{
    log("Gamelist complete\n");
    // Cleared before the hook, so an override may request a new list without its pending flag
    // being wiped afterwards.
    mListPending = false;
    onGameListComplete();
}

// The || binds tighter than the ?:, so either flag selects the bound address. Only the port of
// that address is tested. The text in wrong is written only when the result is false.
bool ServerBrowserCLI::isJoinable(const GameInfoRecord& record, std::string& wrong)
{
    // The address the browser joins: on the LAN or with the flag the bound one, else the one the master saw.
    const SystemAddress& join = record.mFlag || record.mFromLan ? record.mBoundAddress : record.mHostAddress;
    if (join.port == 0) {
        wrong = "join port 0";
        return false;
    }
    // The count is optional: a record without it passes. A value of -1 is refused with a text
    // beginning "open slots -1 outside 0-".
    if (record.hasIntegerValue("PCNT") &&
        (record.getInt("PCNT") < 0 || record.getInt("PCNT") > LobbyPayloads::MAX_PLAYERS)) {
        wrong = "open slots " + std::to_string(record.getInt("PCNT")) + " outside 0-" +
                std::to_string(LobbyPayloads::MAX_PLAYERS);
        return false;
    }
    if (record.hasIntegerValue("VRSN") && (record.getInt("VRSN") < 0 || record.getInt("VRSN") > MAX_RECORD_VERSION)) {
        wrong = "version " + std::to_string(record.getInt("VRSN")) + " outside 0-" + std::to_string(MAX_RECORD_VERSION);
        return false;
    }
    return true;
}

void ServerBrowserCLI::handleGameEntry(const TransportPacket& packet)
{
    GameInfoRecord record;
    BitStream stream(packet.data.data(), packet.data.size());
    if (!record.read(stream)) {
        log("ServerBrowserCLI: dropped an incomplete game record from %s\n", packet.address.toString().c_str());
        return;
    }
    // Counts accepted games only; unreadable or unjoinable records use up no place. With 256
    // already accepted, the next one is ignored without a log line.
    if (mListedGames >= MAX_LISTED_GAMES)
        return;
    std::string wrong;
    if (!isJoinable(record, wrong)) {
        log("ServerBrowserCLI: dropped a game record from %s: %s\n", packet.address.toString().c_str(), wrong.c_str());
        return;
    }
    ++mListedGames;
    // For a LAN game the ip the packet came from replaces the one in the record, while the
    // advertised port stays. This happens after isJoinable, which looks at the port alone.
    if (record.mFromLan)
        record.mBoundAddress = SystemAddress(packet.address.ip, record.mBoundAddress.port);
    if (record.hasGameName())
        log("Name - %s\n", printable(record.getText("GNME")).c_str());
    if (record.hasIntegerValue("VRSN"))
        log("Version - %d\n", record.getInt("VRSN"));
    if (record.hasIntegerValue("PCNT"))
        log("Player count - %d\n", record.getInt("PCNT"));
    // Printing adds what is missing, so the screen always finds the three values.
    std::cout << "Name - " << printable(record.mStringValues["GNME"]) << "\n";
    std::cout << "Version - " << record.mIntegerValues["VRSN"] << "\n";
    std::cout << "Player count - " << record.mIntegerValues["PCNT"] << "\n";
    onGameFound(record);
}

// ---- clock and log ------------------------------------------------------------------------------------------

int64_t ServerBrowserCLI::now() const
{
    // Both sources are used as seconds, the unit of LIST_TIMEOUT_SECONDS.
    return mClock ? mClock->getSeconds() : static_cast<int64_t>(std::time(nullptr));
}

std::string ServerBrowserCLI::logPath()
{
    if (getUserProfileDir().empty())
        return std::string();
    return toPosixPath(userFilePath(std::string("logs\\") + LOG_FILE));
}

// Opening in append mode creates a missing file and proves it writable without erasing earlier
// runs.
bool ServerBrowserCLI::prepareLog()
{
    const std::string path = logPath();
    if (path.empty())
        return false;
    createDirectoriesLevelByLevel(path);
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

// Opens and closes the file for every line, so each is handed to the system before the call
// returns. If opening fails, logging stays off until StartUp calls prepareLog again.
void ServerBrowserCLI::log(const char* format, ...)
{
    if (!mLogUsable)
        return;
    std::FILE* file = std::fopen(logPath().c_str(), "a");
    if (!file) {
        mLogUsable = false;
        return;
    }
    char text[MAX_LOG_TEXT + 1];
    va_list arguments;
    va_start(arguments, format);
    // The buffer holds 512 characters and the terminator; longer text is cut, including its final
    // newline.
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-1. Numbers are not
    // padded: five past nine shows as 9:5. The finished text goes through %s, so a percent sign in
    // a game name is not read as a conversion.
    std::fprintf(file, "%d-%d-%d %d:%d:%d - %s", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                 local.tm_min, local.tm_sec, text);
    std::fclose(file);
}
