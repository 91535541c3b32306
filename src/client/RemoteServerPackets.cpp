// The client's packet loop: every packet from the server is logged and offered to the handler blocks in
// turn. This file holds the transport's notices (they become connection events) and the connection, lobby
// and phase messages. Each message is read whole through its payload reader before anything changes.
#include "client/RemoteServer.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "client/Client.h"
#include "client/ClientHost.h"
#include "client/ClientScreens.h"
#include "core/Logging.h"
#include "core/PhaseMessage.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "ships/BattleRecord.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/LobbyPayloads.h"
#include "network/SessionPlayer.h"
#include "screens/MatchScreen.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

using PacketResult = RemoteServer::PacketResult;

// First argument of the TechSelectionMessage announcements built in this file, which tells the
// lobby's listeners that the change came from the server.
const int32_t ORIGIN_FROM_SERVER = 3;
const size_t TIMESTAMP_BYTES = 9;  // ID_TIMESTAMP and the eight-byte time stamp before the id


// Gives the size both raw and in units of 1024 bytes, so 1536 becomes "1536 bytes (1.50 kB)".
std::string describeSize(size_t bytes)
{
    // Room enough for the largest size_t: divided by 1024 it has 17 digits, plus the point, two
    // decimals and the terminator.
    char kilobytes[32];
    std::snprintf(kilobytes, sizeof(kilobytes), "%.2f", static_cast<double>(bytes) / 1024.0);
    return std::to_string(bytes) + " bytes (" + kilobytes + " kB)";
}

} // namespace

// Empties the receive queue first and moves the battle clock afterwards, so a packet that starts
// or stops the current battle counts for this same frame.
void RemoteServer::update(float dt)
{
    TransportPacket packet;
    // peer is tested before each receive, so a null peer ends the loop instead of being
    // dereferenced, even if a handler let go of it.
    while (peer && peer->receive(packet))
        handlePacket(packet);
    // The server sends no battle time: the client's record of its running battle counts its own frames, so
    // the battle clock moves.
    BattleRecord* battle = findBattle(currentBattleId);
    // A NaN added once would stay in elapsed for good, and a negative dt would turn the clock
    // back, so both are left out.
    if (battle && battle->state == BattleRecord::STATE_RUNNING && std::isfinite(dt) && dt > 0.0f)
        battle->elapsed += dt;
}

// Offers the packet to the four handler blocks in a fixed order. The first answer other than
// NotHandled ends the chain, so an id claimed by an earlier block never reaches a later one.
void RemoteServer::handlePacket(const TransportPacket& packet)
{
    // Counts empty packets and those dropped below as well, since it runs before the checks.
    ++packetsHandled;
    const uint8_t id = getMessageId(&packet);
    logNetwork("Client: incoming packet [" + std::to_string(id) + "] size " + describeSize(packet.data.size()));
    if (packet.data.empty())
        return;
    BitStream in(packet.data.data(), packet.data.size());
    // Offsets are in bits: behind a time stamp the id sits in byte 9, so reading starts at bit 72.
    // A packet too short for that is dropped.
    if (packet.data[0] == ID_TIMESTAMP && !in.setReadOffset(TIMESTAMP_BYTES * 8))
        return;
    // The id is already known; this read only moves the stream past its byte.
    uint8_t skipped = 0;
    if (!in.readUInt8(skipped))
        return;
    // Bit 8 for a plain packet, bit 80 for one with a time stamp (72 plus the id's 8).
    const size_t payloadStart = in.getReadOffset();
    PacketResult outcome = handleConnectionMessage(id, in, packet);
    if (outcome == PacketResult::NotHandled) {
        // The block before may have stepped back onto the id byte through rewindToFrame and then
        // declined. Without this reset the next block would start one byte early.
        in.setReadOffset(payloadStart);
        outcome = handleMatchMessage(id, in);
    }
    if (outcome == PacketResult::NotHandled) {
        in.setReadOffset(payloadStart);
        outcome = handleEventMessage(id, in);
    }
    if (outcome == PacketResult::NotHandled) {
        in.setReadOffset(payloadStart);
        outcome = handleBattleMessage(id, in);
    }
    // A malformed message costs a log line only; the connection stays up and the next packet is
    // handled as usual.
    if (outcome == PacketResult::Malformed)
        logNetwork("Client(RemoteServer):: malformed message " + std::to_string(id));
}

// ---- transport notices ----------------------------------------------------------------------------------

namespace {

// Notices that only become a connection event (channel, value) and perhaps a log line.
struct NoticeEvent {
    uint8_t id;
    int channel;
    // For CONNECTION_REFUSED this is the reason for the refusal; the other channels in the table
    // carry 0.
    float value;
    const char* logLine;  // null for none
};

// A notice that needs nothing more than an event is added as a row here. One that also has to
// change connected needs a line in handleConnectionMessage too.
const NoticeEvent NOTICE_EVENTS[] = {
    {ID_CONNECTION_ATTEMPT_FAILED, RemoteServer::CONNECTION_REFUSED, RemoteServer::REFUSED_ATTEMPT_FAILED,
     "Client(RemoteServer):: connection failed"},
    {ID_NO_FREE_INCOMING_CONNECTIONS, RemoteServer::CONNECTION_REFUSED, RemoteServer::REFUSED_NO_FREE_SLOT, nullptr},
    {ID_DISCONNECTION_NOTIFICATION, RemoteServer::CONNECTION_ENDED_BY_SERVER, 0.0f,
     "Client(RemoteServer):: got disconnect"},
    {ID_CONNECTION_LOST, RemoteServer::CONNECTION_LOST, 0.0f, "Client(RemoteServer):: connection lost"},
    {ID_CONNECTION_BANNED, RemoteServer::CONNECTION_REFUSED, RemoteServer::REFUSED_BANNED, nullptr},
    {ID_INVALID_PASSWORD, RemoteServer::CONNECTION_INVALID_PASSWORD, 0.0f, nullptr},
    {ID_INCOMPATIBLE_PROTOCOL_VERSION, RemoteServer::CONNECTION_REFUSED, RemoteServer::REFUSED_INCOMPATIBLE, nullptr},
    {ID_KICKED_MSG, RemoteServer::CONNECTION_KICKED, 0.0f, "Client(RemoteServer):: we are being kicked"},
    {ID_SERVER_FULL_MSG, RemoteServer::CONNECTION_REFUSED, RemoteServer::REFUSED_NO_FREE_SLOT,
     "Client(RemoteServer):: server is full"},
};

// Null means the id is no plain notice, and the caller goes on to its switch.
const NoticeEvent* findNoticeEvent(uint8_t id)
{
    for (const NoticeEvent& notice : NOTICE_EVENTS)
        if (notice.id == id)
            return &notice;
    return nullptr;
}

} // namespace

// Takes the transport's own ids in two steps, first the table of plain notices and then the ones
// that need work. Whatever is left goes on to handleLobbyMessage, whose answer becomes this
// block's answer.
RemoteServer::PacketResult RemoteServer::handleConnectionMessage(uint8_t id, BitStream& in,
                                                                 const TransportPacket& packet)
{
    if (const NoticeEvent* notice = findNoticeEvent(id)) {
        if (notice->logLine)
            logNetwork(notice->logLine);
        // Cleared before the report below, so a listener that asks during the event already finds
        // the connection down.
        if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
            connected = false;
        reportConnectionState(notice->channel, notice->value);
        return PacketResult::Handled;
    }
    switch (id) {
    case ID_CONNECTION_REQUEST_ACCEPTED: {
        logNetwork("Client(RemoteServer):: connection accepted");
        // The sender of this packet is the server from now on. handleGameData closes this same
        // connection when the match does not read.
        serverConnection = packet.connection;
        connected = true;
        ClientHost* host = ClientHost::get();
        BitStream init;
        // The server learns the name and the host token from this first message. Without a local
        // client the name is empty, and without a ClientHost the token is 0.
        ConnectionPayloads::writeClientInit(init, localClient ? localClient->mName : std::wstring(),
                                            host ? host->getHostToken() : 0);
        sendToServer(init);
        return PacketResult::Handled;
    }
    case ID_ALREADY_CONNECTED:
        // Only logged: the connection state and serverConnection stay as they are.
        logNetwork("Client(RemoteServer):: got already connected");
        return PacketResult::Handled;
    case ID_UNCONNECTED_PONG:
        // Anyone can send an unconnected answer; it must never choose the server this client joins.
        logNetwork("Client(RemoteServer):: ignored unconnected pong");
        return PacketResult::Handled;
    case ID_DOWNLOAD_PROGRESS: {
        // Progress counts only between handleGameDataBegin and handleGameData, which set and clear
        // this flag; split messages at other times must not move the download bar.
        if (!downloading)
            return PacketResult::Handled;
        uint32_t partsSoFar = 0;
        uint32_t partsTotal = 0;
        // A total of zero would divide by zero below, so it counts as malformed.
        if (!in.readUInt32(partsSoFar) || !in.readUInt32(partsTotal) || partsTotal == 0)
            return PacketResult::Malformed;
        char line[200];
        std::snprintf(line, sizeof(line), "Client(RemoteServer):: progress report %u %u", partsSoFar, partsTotal);
        logNetwork(line);
        // Part 4 of 10 reports (4 + 1) / 10 = 0.5. The sum is done in double, so adding one cannot
        // wrap a large 32-bit count.
        reportConnectionState(CONNECTION_DOWNLOAD_PROGRESS,
                              static_cast<float>((static_cast<double>(partsSoFar) + 1.0) / partsTotal));
        return PacketResult::Handled;
    }
    default:
        break;
    }
    // The payload readers of the lobby messages take the stream from the id byte on, not from
    // behind it.
    rewindToFrame(in, id);
    return handleLobbyMessage(id, in);
}

// ---- connection, lobby and phase messages ---------------------------------------------------------------

RemoteServer::PacketResult RemoteServer::handleLobbyMessage(uint8_t id, BitStream& in)
{
    // Small messages are dealt with in place and larger ones in their own members. NotHandled at
    // the end is what lets the packet travel on to the match block.
    switch (id) {
    case ID_PHASE_MSG:
        return onPhase(in);
    case ID_CLIENT_ID_MSG:
        return onClientId(in);
    case ID_CLIENTS_MSG:
        return onClientList(in);
    case ID_GAMECREATIONPARAMETERS_MSG: {
        logNetwork("Client(RemoteServer):: got gamecreation params");
        GameCreationParameters* parameters = getGameCreationParameters();
        // Missing parameters give the same answer as a failed read, so either way nothing is
        // announced.
        if (!parameters || !LobbyPayloads::readGameCreationParameters(in, *parameters))
            return PacketResult::Malformed;
        // The -1 names no single faction definition, and channel 0 keeps this apart from the
        // announcements on channel 1, which carry a faction's id.
        TechSelectionMessage announcement(ORIGIN_FROM_SERVER, -1);
        lobbySource.broadcast(announcement, 0);
        return PacketResult::Handled;
    }
    case ID_CLIENT_READY_MSG: {
        int32_t clientId = -1;
        bool ready = false;
        if (!GameFlowPayloads::readClientReady(in, clientId, ready))
            return PacketResult::Malformed;
        logNetwork(std::string("Client(RemoteServer):: (NOT IMPLEMENTED) got client ready message. Client now: ") +
                   (ready ? "true" : "false"));
        return PacketResult::Handled;
    }
    case ID_READY_STATE_MSG:
        return onReadyState(in);
    case ID_CLIENT_INFO_MSG: {
        int32_t factionId = -1;
        if (!ConnectionPayloads::readClientInfo(in, factionId))
            return PacketResult::Malformed;
        // Without a local client the message still counts as handled, because it did read
        // correctly.
        if (localClient)
            localClient->mFactionId = factionId;
        return PacketResult::Handled;
    }
    case ID_FACTION_LOST_MSG:
    case ID_FACTION_WON_MSG: {
        int32_t factionId = -1;
        // Both messages carry one faction id, but each has its own reader, chosen by the message
        // id. The callback below is chosen the same way.
        const bool read = id == ID_FACTION_LOST_MSG ? GameFlowPayloads::readFactionLost(in, factionId)
                                                    : GameFlowPayloads::readFactionWon(in, factionId);
        if (!read)
            return PacketResult::Malformed;
        if (localClient && id == ID_FACTION_LOST_MSG)
            localClient->onFactionLost(factionId);
        else if (localClient)
            localClient->onFactionWon(factionId);
        return PacketResult::Handled;
    }
    default:
        return PacketResult::NotHandled;
    }
}

// Brings timer, ready flags and round up to date before it broadcasts the phase, so listeners
// already see the new state when they are called.
RemoteServer::PacketResult RemoteServer::onPhase(BitStream& in)
{
    int32_t round = 0;
    int32_t phase = 0;
    if (!GameFlowPayloads::readPhase(in, round, phase))
        return PacketResult::Malformed;
    logNetwork("Client(RemoteServer):: got phase message. now in phase " + gamePhaseName(phase));
    // The round's time runs in strategy_main only (the server's timer follows its phase message); from the
    // round's end on the time is up, so the bar never reads the ended round's full time again.
    if (phase != PHASE_STRATEGY_MAIN)
        roundTime = 0;
    // Restarted in every phase. In strategy_main roundTime keeps its value until handleRoundTimer
    // sets the new one and starts the timer again.
    roundTimer.start();
    // Being ready holds for one phase only, so every player starts the new one as not ready.
    for (SessionPlayer* player : getPlayers())
        if (player)
            player->mReady = false;
    // Phase messages can arrive before handleGameData has built the match.
    if (mGameData)
        mGameData->round = round;
    // The round travels inside the message while the phase number serves as the channel, so a
    // listener can subscribe to a single phase.
    PhaseMessage event(round);
    phaseSource.broadcast(event, phase);
    return PacketResult::Handled;
}

// Gives the local client its identity in the session, then sends the ready message that had to
// wait for the id.
RemoteServer::PacketResult RemoteServer::onClientId(BitStream& in)
{
    ConnectionPayloads::ClientIdInfo info;
    if (!ConnectionPayloads::readClientId(in, info))
        return PacketResult::Malformed;
    logNetwork("Client(RemoteServer):: got client id " + std::to_string(info.clientId) +
               " faction id: " + std::to_string(info.factionId));
    if (localClient) {
        // A repeated id must not leave the channels of the old one behind.
        localClient->disconnectGameChannels();
        localClient->mClientId = info.clientId;
        localClient->mFactionId = info.factionId;
        localClient->mIsHost = info.host;
        localClient->connectGameChannels();
    }
    // Comes last, since the resent message goes out through the local client, whose id and
    // channels must be in place by then.
    resendCachedReady(info.clientId);
    return PacketResult::Handled;
}

// Sends a ready message that was given before the server had assigned a client id; does nothing
// when none is waiting.
void RemoteServer::resendCachedReady(int32_t clientId)
{
    if (!cachedReady)
        return;
    logNetwork("Client(RemoteServer):: ready message was cached, now sending");
    // Emptied before sending, so a repeated client id does not send it twice and the send itself
    // finds no cached message.
    cachedReady.reset();
    // Built anew with the id just assigned instead of reusing the cached message.
    PlayerReadyMessage ready(clientId);
    // With a local client the message takes the usual way through its source, where other
    // listeners hear it too; without one it goes straight to the server call.
    if (localClient)
        localClient->gameFlowSource.broadcast(ready, 0);
    else
        gameFlowClientReady(ready);
}

// Replaces the faction definitions and the player records as a whole with the server's list. The
// list is read into a local first, so a malformed one leaves the old state standing.
RemoteServer::PacketResult RemoteServer::onClientList(BitStream& in)
{
    logNetwork("Client(RemoteServer):: got client list");
    LobbyPayloads::ClientList list;
    GameCreationParameters* parameters = getGameCreationParameters();
    if (!parameters || !LobbyPayloads::readClientList(in, list))
        return PacketResult::Malformed;

    parameters->clearFactionDefinitions();
    // The entry is created under its id with filler values, and the assignment then overwrites it
    // whole, so only the id in the call matters.
    for (const auto& definition : list.definitions) {
        GameCreationParameters::DefinitionPtr entered = parameters->addFactionDefinition(
            definition->id, 0, std::wstring(), 0, 0, 0, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        *entered = *definition;
    }

    // Out of the registry first, then the records the last list made.
    for (int clientId : getClientIds())
        PlayerRegistry::removeClient(clientId);
    // The registry was given plain pointers to these records; clearing them first would leave it
    // pointing at deleted players. The local client is not among them and survives.
    listedPlayers.clear();

    logNetwork("Client(RemoteServer):: it contained " + std::to_string(list.players.size()) + " client infos");
    for (size_t index = 0; index < list.players.size(); ++index)
        enterListedPlayer(list.players[index], static_cast<int>(index));

    // Announced only once definitions and players are complete, because listeners may read both as
    // soon as they are called.
    for (const auto& definition : list.definitions) {
        TechSelectionMessage announcement(ORIGIN_FROM_SERVER, definition->id);
        lobbySource.broadcast(announcement, 1);
    }
    // The server sends the list again when a player leaves a running match; that keeps the match going.
    if (localClient && localClient->mPhase >= PHASE_INIT_SERVER)
        return PacketResult::Handled;
    // Reached by a client that is still before PHASE_INIT_SERVER, or when there is no local
    // client; -1 stands in the place of the round.
    PhaseMessage lobby(-1);
    phaseSource.broadcast(lobby, PHASE_PREGAME_LOBBY);
    return PacketResult::Handled;
}

// Registers one entry of the list. The local client's own entry updates the existing object, so
// pointers to it stay good across lists; the others get a fresh record.
void RemoteServer::enterListedPlayer(const LobbyPayloads::PlayerEntry& entry, int index)
{
    SessionPlayer* player = nullptr;
    if (localClient && entry.clientId == localClient->mClientId) {
        player = localClient;
    } else {
        // The vector holds unique_ptr, so the registered addresses stay the same while it grows.
        listedPlayers.push_back(std::make_unique<SessionPlayer>(entry.name, entry.computerPlayer));
        player = listedPlayers.back().get();
        // The index counts the local client's entry as well: in a list of A, local, B the agent
        // ids are 0 for A and 2 for B.
        player->mAgentId = index;
    }
    player->mClientId = entry.clientId;
    player->mFactionId = entry.factionId;
    player->mReady = entry.ready;
    // Comes after the ids are set, so the registry never holds a player that still has its old or
    // default ids.
    registerPlayer(player, entry.factionId);
}

// Changes one player's ready flag between two client lists and tells the lobby about it.
RemoteServer::PacketResult RemoteServer::onReadyState(BitStream& in)
{
    logNetwork("Client(RemoteServer):: got ready state update");
    int32_t clientId = -1;
    bool ready = false;
    if (!GameFlowPayloads::readReadyState(in, clientId, ready))
        return PacketResult::Malformed;
    SessionPlayer* player = findClient(clientId);
    // An update for a player who is not registered is no format error, so it is logged and counts
    // as handled.
    if (!player) {
        logNetwork("Client(RemoteServer):: ready state update for unknown client: " + std::to_string(clientId));
        return PacketResult::Handled;
    }
    player->mReady = ready;
    // The message names a client, but listeners are told the faction, as in the announcements
    // after a client list.
    TechSelectionMessage announcement(ORIGIN_FROM_SERVER, player->mFactionId);
    lobbySource.broadcast(announcement, 1);
    // The player display in the main bar is rebuilt only in strategy_main; find may return null,
    // and then there is nothing to rebuild.
    if (localClient && localClient->mPhase == PHASE_STRATEGY_MAIN)
        if (MatchScreen* screen = ClientScreens::find("MainBarAndButtons"))
            screen->buildPlayerInfo();
    return PacketResult::Handled;
}

// Steps back onto the id byte if the stream stands just behind it. With the offset at 8 it checks
// the byte at 0 and leaves the stream there; otherwise the position ends up as it was.
void RemoteServer::rewindToFrame(BitStream& in, uint8_t id)
{
    const size_t offset = in.getReadOffset();
    // Less than one byte has been read, so there is no id to step back over. This also makes a
    // second call at offset 0 harmless.
    if (offset < 8)
        return;
    in.setReadOffset(offset - 8);
    uint8_t read = 0;
    if (in.readUInt8(read) && read == id) {
        in.setReadOffset(offset - 8);
        return;
    }
    // The byte before was not the id, so the stream already stood elsewhere and goes back there.
    in.setReadOffset(offset);
}
