/*
 * Runs the server's network front end: start opens a main peer for the game and, on request, a LAN
 * peer for discovery, and receivePackets drains them. handlePacket picks a handler by message id;
 * the handler decodes the payload, checks what the sender may do and passes the request to the
 * Server under the sender's own client id. In the other direction the send methods pack a stream
 * for one connection, a faction or everyone. The players map owns the RemoteClient records and
 * links connections to client ids.
 */
#include "network/RakNetServer.h"
#include "network/RefusalLog.h"

#include "network/ServerClock.h"

#include <cstdio>

#include "core/Ancestry.h"
#include "core/ChatListener.h"
#include "core/DiplomacyMessage.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/TextMessage.h"
#include "core/UserFolder.h"
#include "core/ValueMessage.h"
#include "gamedata/AncestryRules.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/SaveGameFile.h"
#include "ships/SpaceshipLayout.h"
#include "gamedata/TechSelectionMessage.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/TechnologyMessage.h"
#include "network/BattlePayloads.h"
#include "network/BattleRecord.h"
#include "network/ServerClock.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/GameStatePayloads.h"
#include "network/LobbyPayloads.h"
#include "network/ProtocolFrame.h"
#include "network/RemoteClient.h"
#include "network/SavegamePayloads.h"
#include "network/Server.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

const char* const RakNetServer::TEMP_SAVEGAME_NAME = "data\\server_temp_save.xml";

RakNetServer::RakNetServer(Server* server) : server(server) {}

// The clients go first, while the main peer can still close their connections. Removing them calls
// into the Server, so a Server given to the constructor must still be alive here.
RakNetServer::~RakNetServer()
{
    dropRemoteClients();
    shutdownPeers();
}

// Each peer is reset after its shutdown, so a second call finds nothing to do. The LAN peer
// carries no game traffic and gets a wait of 0.
void RakNetServer::shutdownPeers()
{
    if (peer) {
        peer->shutdown(SHUTDOWN_BLOCK_MS);
        peer.reset();
    }
    if (lanPeer) {
        lanPeer->shutdown(0);
        lanPeer.reset();
    }
}

// ---- start ----------------------------------------------------------------------------------------------

int RakNetServer::start(bool enableLanAnswering, const std::string* password, const PlayerProfile* profile)
{
    const GameCreationParameters* parameters = server ? server->getGameCreationParameters() : nullptr;
    const bool multiplayer = parameters && parameters->multiplayer;
    // A port from the profile below LOWEST_PORT is raised to it. Single player then replaces the
    // choice with 0, which leaves the system to pick a free port.
    uint16_t port = profile ? profile->serverPort : DEFAULT_PORT;
    if (port < LOWEST_PORT)
        port = LOWEST_PORT;
    if (!multiplayer)
        port = 0;
    const size_t maxConnections = multiplayer ? MULTIPLAYER_CONNECTIONS : SINGLE_PLAYER_CONNECTIONS;
    if (enableLanAnswering)
        startLanPeer(maxConnections);
    const int result = startMainPeer(port, maxConnections, multiplayer);
    // startMainPeer has reset peer on each of its failures, so the calls below would go through a
    // null pointer.
    if (result != 0)
        return result;
    peer->setMaximumIncomingConnections(maxConnections);
    // An empty password counts as none, and the game stays open.
    if (password && !password->empty())
        peer->setIncomingPassword(*password);
    // Asked from the peer rather than taken from port, which may be 0 or may have been replaced
    // during the start.
    boundPort = peer->boundPort();
    logNetwork("RakNetServer: started on port " + std::to_string(boundPort) + " with max connections = " +
               std::to_string(maxConnections));
    chooseServerAddress();
    peer->setTimeout(TIMEOUT_MS);
    return 0;
}

void RakNetServer::startLanPeer(size_t maxConnections)
{
    // The same conversion as in LanBroadcast::broadcastPort: the browsing client pings this port,
    // so both sides have to arrive at the same number.
    const float number = Globals::getSingleton()->getNumberOrZero("network", "connection", "broadcastport");
    const uint16_t port = number > 0.0f && number < 65536.0f ? static_cast<uint16_t>(number) : 0;
    lanPeer = std::make_unique<TransportPeer>();
    // Discovery is a convenience: a LAN peer that cannot start leaves the game reachable by address.
    if (lanPeer->start(port, maxConnections) != TransportPeer::START_OK)
        logNetwork("RakNetServer: LAN answering could not start on port " + std::to_string(port));
}

// Returns 0 with a running peer, or the transport's code with peer reset. A busy port ends a
// multiplayer start, while a single-player start with a fixed port gets one more try on port 0.
int RakNetServer::startMainPeer(uint16_t port, size_t maxConnections, bool multiplayer)
{
    peer = std::make_unique<TransportPeer>();
    // A single-player game is reached only from this machine.
    const std::string bindAddress = multiplayer ? std::string() : std::string("127.0.0.1");
    int result = peer->start(port, maxConnections, bindAddress);
    while (result == TransportPeer::START_PORT_IN_USE) {
        // The test for port 0 also ends the loop: if the second try reports a busy port too, there
        // is nothing left to fall back to.
        if (multiplayer || port == 0) {
            peer.reset();
            return TransportPeer::START_PORT_IN_USE;
        }
        port = 0;
        result = peer->start(port, maxConnections, bindAddress);
    }
    if (result != TransportPeer::START_OK) {
        peer.reset();
        return result;
    }
    return 0;
}

// Takes the first entry that another machine could use. A list that is empty, or holds just the
// wildcard and loopback entries, gives loopback.
std::string RakNetServer::firstOutsideAddress(const std::vector<std::string>& addresses)
{
    for (const std::string& address : addresses)
        if (!address.empty() && address != "0.0.0.0" && address != "127.0.0.1")
            return address;
    return "127.0.0.1";
}

void RakNetServer::chooseServerAddress()
{
    const GameCreationParameters* parameters = server ? server->getGameCreationParameters() : nullptr;
    // A single-player server listens on loopback only, so that is its address.
    if (!parameters || !parameters->multiplayer) {
        serverAddress = "127.0.0.1";
        return;
    }
    serverAddress = firstOutsideAddress(TransportPeer::localAddresses());
}

// ---- send helpers ---------------------------------------------------------------------------------------

void RakNetServer::sendToAddress(const BitStream& stream, ConnectionId target)
{
    // The guard lets callers pass on a connection without checking it, and makes sends after a
    // shutdown do nothing.
    if (peer && target != UNASSIGNED_CONNECTION_ID)
        peer->send(stream, target);
}

void RakNetServer::sendToClient(int clientId, const BitStream& stream)
{
    // Absent players and those without an address of their own (computer players) are skipped.
    const SessionPlayer* known = server ? server->findClient(clientId) : nullptr;
    // Comparing pointers ties the connection to the record the server has registered under this
    // id. An unknown id gives null, which matches no entry, so nothing is sent.
    for (const auto& entry : players)
        if (entry.second == known && entry.second->mIsAI == 0 && entry.second->mJoined)
            sendToAddress(stream, entry.first);
}

void RakNetServer::broadcast(const BitStream& stream)
{
    // Goes by the peer's connections and not by the players map, so none of the joined, human or
    // faction tests of the other helpers apply.
    if (peer)
        peer->sendToAll(stream);
}

// Sends to each human player of the faction, since several may share one. getFactionOfClient is
// asked afresh each time, so a change of faction takes effect with the next message.
void RakNetServer::sendToFaction(int32_t factionId, const BitStream& stream)
{
    if (!server)
        return;
    for (const auto& entry : players) {
        const RemoteClient* player = entry.second;
        // A record enters players before addClient registers it; the comparison with findClient
        // keeps such a record out.
        if (player->mIsAI == 0 && player->mJoined && server->findClient(player->mClientId) == player &&
            server->getFactionOfClient(player->mClientId) == factionId)
            sendToAddress(stream, entry.first);
    }
}

// Walks the factions of the match, so nothing goes out before a match exists, and a client whose
// faction is not in the match is left out, unlike with broadcast.
void RakNetServer::sendToAllFactions(const BitStream& stream)
{
    const GameData* match = server ? server->getGameData() : nullptr;
    if (!match)
        return;
    for (const auto& entry : match->getFactions())
        sendToFaction(entry.first, stream);
}

// Restricts news about a unit to the factions that know it, so the others do not learn of it
// through the message.
void RakNetServer::sendToFactionsKnowing(const BitStream& stream, int32_t unitId)
{
    const GameData* match = server ? server->getGameData() : nullptr;
    if (!match)
        return;
    for (const auto& entry : match->getFactions())
        if (entry.second && entry.second->knowsSpaceUnit(unitId))
            sendToFaction(entry.first, stream);
}

void RakNetServer::setLanResponse(const BitStream& stream)
{
    if (lanPeer)
        lanPeer->setOfflinePingResponse(stream.getData(), stream.getNumberOfBytesUsed());
}

// ---- writers --------------------------------------------------------------------------------------------

void RakNetServer::sendGameCreationParameters(bool toAllButTarget, ConnectionId target)
{
    // The target has two meanings: with toAllButTarget false it is the one receiver, with true it
    // is the one left out. UNASSIGNED_CONNECTION_ID in the second case leaves out nobody.
    const GameCreationParameters* parameters = server ? server->getGameCreationParameters() : nullptr;
    if (!parameters || !peer)
        return;
    BitStream stream;
    LobbyPayloads::writeGameCreationParameters(stream, *parameters);
    if (!toAllButTarget) {
        sendToAddress(stream, target);
        return;
    }
    if (target == UNASSIGNED_CONNECTION_ID)
        peer->sendToAll(stream);
    else
        peer->sendToAllBut(stream, target);
    logNetwork("RakNetServer:: sent ID_GAMECREATIONPARAMETERS_MSG to all");
}

void RakNetServer::sendGameCreationParametersToAll() { sendGameCreationParameters(true, UNASSIGNED_CONNECTION_ID); }

void RakNetServer::sendClientList(ConnectionId excluded)
{
    if (!server || !peer)
        return;
    // The list is built anew from the server's tables on each call, so callers change the tables
    // first and send afterwards. Computer players are listed too. LobbyPayloads::readClientList
    // refuses more than 16 definitions or 64 players.
    LobbyPayloads::ClientList list;
    if (const GameCreationParameters* parameters = server->getGameCreationParameters())
        for (const auto& entry : parameters->getFactionDefinitions())
            if (entry.second)
                list.definitions.push_back(entry.second);
    for (SessionPlayer* player : server->getPlayers()) {
        if (!player)
            continue;
        LobbyPayloads::PlayerEntry item;
        item.clientId = player->mClientId;
        item.factionId = server->getFactionOfClient(player->mClientId);
        item.computerPlayer = player->mIsAI;
        item.ready = player->mReady;
        item.name = player->mName;
        list.players.push_back(item);
    }
    BitStream stream;
    LobbyPayloads::writeClientList(stream, list);
    if (excluded == UNASSIGNED_CONNECTION_ID)
        peer->sendToAll(stream);
    else
        peer->sendToAllBut(stream, excluded);
    logNetwork("RakNetServer:: sent ID_CLIENTS_MSG to all");
}

void RakNetServer::sendClientListToAll() { sendClientList(UNASSIGNED_CONNECTION_ID); }

void RakNetServer::sendGameData(const GameData& match, int32_t factionId)
{
    // The notice goes out first: the client shows its progress while the data is packed and sent.
    BitStream begin;
    GameStatePayloads::writeGameDataBegin(begin);
    sendToFaction(factionId, begin);
    BitStream data;
    if (!GameStatePayloads::writeGameData(data, match, factionId)) {
        logNetwork("RakNetServer:: game data of faction " + std::to_string(factionId) + " too large to send");
        return;
    }
    sendToFaction(factionId, data);
}

void RakNetServer::sendFactionTechData(const Faction& faction)
{
    BitStream stream;
    GameStatePayloads::writeFactionTech(stream, faction);
    sendToFaction(faction.id, stream);
}

void RakNetServer::sendKnownStarsystems(const Faction& faction)
{
    BitStream stream;
    GameStatePayloads::writeKnownStarsystems(stream, faction);
    sendToFaction(faction.id, stream);
}

void RakNetServer::sendSpaceUnit(int32_t factionId, const SpaceUnit& unit)
{
    BitStream stream;
    GameStatePayloads::writeSpaceUnit(stream, unit);
    sendToFaction(factionId, stream);
}

void RakNetServer::sendRemoveSpaceUnit(int32_t unitId, bool destroyed)
{
    // Removals go to every connection, while sendSpaceUnit reaches one faction; a receiver can
    // therefore be told to remove a unit it was never sent.
    BitStream stream;
    GameStatePayloads::writeRemoveSpaceUnit(stream, unitId, destroyed);
    broadcast(stream);
}

void RakNetServer::sendRoundTimer(int32_t secondsLeft)
{
    BitStream stream;
    GameFlowPayloads::writeRoundTimer(stream, secondsLeft);
    broadcast(stream);
}

void RakNetServer::sendReadyState(int32_t clientId, bool ready)
{
    BitStream stream;
    GameFlowPayloads::writeReadyState(stream, clientId, ready);
    broadcast(stream);
}

void RakNetServer::sendFactionLost(int32_t factionId)
{
    BitStream stream;
    GameFlowPayloads::writeFactionLost(stream, factionId);
    sendToAllFactions(stream);
}

void RakNetServer::sendFactionWon(int32_t factionId)
{
    BitStream stream;
    GameFlowPayloads::writeFactionWon(stream, factionId);
    sendToAllFactions(stream);
}

void RakNetServer::sendClientInfo(int32_t clientId, int32_t factionId)
{
    BitStream stream;
    ConnectionPayloads::writeClientInfo(stream, factionId);
    sendToClient(clientId, stream);
}

void RakNetServer::sendAddShipLayout(const SpaceshipLayout& layout, const std::string& category, int32_t factionId,
                                     const std::string& replacedId)
{
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = factionId;
    header.category = category;
    header.replacedLayoutId = replacedId;
    BitStream stream;
    CommandPayloads::writeAddShipLayout(stream, header, [&layout](BitStream& out) { layout.writeToBitStream(out); });
    sendToFaction(factionId, stream);
}

void RakNetServer::sendRemoveShipLayout(int32_t layoutId, int32_t factionId)
{
    BitStream stream;
    CommandPayloads::writeRemoveShipLayout(stream, layoutId, factionId);
    sendToFaction(factionId, stream);
}

void RakNetServer::sendNetworkCommand(const NetworkCommand& command)
{
    const GameData* match = server ? server->getGameData() : nullptr;
    const SpaceUnit* unit = match ? match->getSpaceUnit(command.mPlanetId) : nullptr;
    // The cast of a null pointer gives null, so an absent match, an unknown unit and a unit that
    // is no planet all end the same way: nothing is appended to the command.
    const auto* planet = dynamic_cast<const Planet*>(unit);
    BitStream stream;
    CommandPayloads::writeCommandToClient(stream, command, [planet](BitStream& out) {
        if (planet)
            planet->writeToBitStream(out);
    });
    // A planet's new name concerns everyone who knows the planet; the rest only the commanding faction.
    if (command.channel == 9)
        sendToFactionsKnowing(stream, command.mPlanetId);
    else
        sendToFaction(command.firstId, stream);
}

// In an outgoing event firstId is a faction id, because it goes to sendToFaction. On the way in,
// onTechnology fills the same field with the sender's client id, so the two directions must not be
// mixed up. The slider events follow the same pattern.
void RakNetServer::sendTechnologyEvent(const TechnologyMessage& event)
{
    CommandPayloads::Technology technology;
    technology.firstId = event.firstId;
    technology.channel = event.channel;
    technology.technology = event.value;
    technology.value = event.techCore;
    BitStream stream;
    CommandPayloads::writeTechnologyToClient(stream, technology);
    sendToFaction(event.firstId, stream);
}

void RakNetServer::sendPlanetSlider(const PlanetSliderChangeMessage& event)
{
    CommandPayloads::PlanetSlider slider;
    slider.firstId = event.firstId;
    slider.channel = event.channel;
    slider.value = event.value;
    slider.planetId = event.planetId;
    BitStream stream;
    CommandPayloads::writePlanetSlider(stream, slider);
    sendToFaction(event.firstId, stream);
}

void RakNetServer::sendFactionFlag(int32_t factionId, bool flag)
{
    BitStream stream;
    CommandPayloads::writeFactionFlag(stream, factionId, flag);
    broadcast(stream);
}

// ---- players ----------------------------------------------------------------------------------------------

RemoteClient* RakNetServer::findPlayer(ConnectionId connection) const
{
    auto it = players.find(connection);
    return it == players.end() ? nullptr : it->second;
}

// Ends a participant's stay: out of the map, out of the server, then deleted. Any pointer to the
// record is invalid afterwards, so callers copy what they still need. An unknown connection
// changes nothing, so a second notice about the same client has no effect.
void RakNetServer::removePlayer(ConnectionId connection, bool allowTakeover)
{
    auto it = players.find(connection);
    if (it == players.end())
        return;
    RemoteClient* player = it->second;
    players.erase(it);
    // allowTakeover selects which of the server's two removals runs. Both need the client id, so
    // the record is deleted after them.
    if (server) {
        if (allowTakeover)
            server->removeClient(player->mClientId);
        else
            server->removeDroppedClient(player->mClientId);
    }
    delete player;
}

void RakNetServer::removeAsOnDisconnect(ConnectionId connection)
{
    RemoteClient* player = findPlayer(connection);
    if (!player)
        return;
    // Copied before removePlayer deletes the record, because the announcement still needs both.
    const bool joined = player->mJoined;
    const std::wstring name = player->mName;
    removePlayer(connection, true);
    announceRemoval(joined, name);
}

void RakNetServer::announceRemoval(bool joined, const std::wstring& name)
{
    // Sent after the removal, so the parameters and the list show the lobby without the player.
    // The chat line follows just for someone who had really joined.
    sendGameCreationParameters(true, UNASSIGNED_CONNECTION_ID);
    sendClientList(UNASSIGNED_CONNECTION_ID);
    if (joined)
        passChatLine(name + L" [LEFT_THE_GAME]");
}

void RakNetServer::dropRemoteClients()
{
    while (!players.empty()) {
        // removePlayer erases the entry, so each pass starts again from begin() instead of keeping
        // an iterator that would be invalid. One entry goes per pass, which ends the loop.
        const ConnectionId connection = players.begin()->first;
        if (peer)
            peer->closeConnection(connection);
        removePlayer(connection, false);
    }
}

// ---- receive loop -------------------------------------------------------------------------------------------

void RakNetServer::receivePackets()
{
    if (!peer)
        return;
    TransportPacket packet;
    // The peer is tested again before each receive, so a shutdown reached from inside a handler
    // ends the loop instead of using a null pointer.
    while (peer && peer->receive(packet))
        handlePacket(packet);
    // The LAN peer answers pings only while it is serviced; nothing it receives is for the game.
    while (lanPeer && lanPeer->receive(packet)) {
    }
}

void RakNetServer::handlePacket(const TransportPacket& packet)
{
    // Built once, with the first packet. onDisconnect and onBattleReady are each listed under two
    // ids and look at the packet's id again to tell them apart. An id without an entry is dropped
    // without a log line.
    static const std::map<uint8_t, Handler> handlers = {
        {ID_DISCONNECTION_NOTIFICATION, &RakNetServer::onDisconnect},
        {ID_CONNECTION_LOST, &RakNetServer::onDisconnect},
        {ID_GAMEFLOW_READY_MSG, &RakNetServer::onReady},
        {ID_NETWORK_COMMAND_MSG, &RakNetServer::onNetworkCommand},
        {ID_CLIENT_INIT_MSG, &RakNetServer::onClientInit},
        {ID_GAMECREATIONPARAMETERS_MSG, &RakNetServer::onGameCreationParameters},
        {ID_MOVE_UNITS_MSG, &RakNetServer::onMoveUnits},
        {ID_SELF_DESTRUCT_MSG, &RakNetServer::onSelfDestruct},
        {ID_TECHNOLOGY_MSG, &RakNetServer::onTechnology},
        {ID_ADD_SHIPLAYOUT_MSG, &RakNetServer::onAddShipLayout},
        {ID_REMOVE_SHIPLAYOUT_MSG, &RakNetServer::onRemoveShipLayout},
        {ID_BATTLE_READY_MSG, &RakNetServer::onBattleReady},
        {ID_BATTLE_FACTION_READY_MSG, &RakNetServer::onBattleReady},
        {ID_FACTIONBASE_UPDATE, &RakNetServer::onFactionBase},
        {ID_GUILD_MSG, &RakNetServer::onGuild},
        {ID_BATTLE_MSG, &RakNetServer::onBattleMessage},
        {ID_CHAT_MSG, &RakNetServer::onChat},
        {ID_PLANET_SLIDER_MSG, &RakNetServer::onPlanetSlider},
        {ID_SAVEGAME_REQUEST_MSG, &RakNetServer::onSavegameRequest},
        {ID_SAVEGAME_DATA_MSG, &RakNetServer::onSavegameUpload},
        {ID_FACTION_FLAG_MSG, &RakNetServer::onFactionFlag},
        {ID_CLIENT_INFO_MSG, &RakNetServer::onClientInfo},
    };
    if (!server)
        return;
    const uint8_t id = getMessageId(&packet);
    auto handler = handlers.find(id);
    if (handler == handlers.end())
        return;
    // The stream holds the whole packet with the id byte in front, so each handler's reader begins
    // at the frame.
    BitStream stream(packet.data.data(), packet.data.size());
    RemoteClient* sender = findPlayer(packet.connection);
    // The host's messages run without a gate, so lines they cause are not thinned out.
    if (isHost(sender)) {
        (this->*(handler->second))(stream, sender, packet);
        return;
    }
    // The refusal lines a guest's message causes in any layer (writeRefusal) go through the refusal log: a
    // peer repeating a refused message writes one line of each kind per interval. Other lines pass as they are.
    const std::string peerName = sender ? "client " + std::to_string(sender->mClientId)
                                        : "connection " + std::to_string(packet.connection);
    // The gate works with peerName, a copy made beforehand, because a handler such as onDisconnect
    // deletes the sender and may still log afterwards.
    const LogLineGate gate = [this, &peerName](std::string& line, const std::string& fileName) {
        return server->getRefusalLog().admit(peerName, RefusalLog::kindOf(line, fileName), line);
    };
    // The previous gate is kept and put back after the handler. The new one is a local object, so
    // its address must not stay installed once this function returns.
    const LogLineGate* outer = getLogLineGate();
    setLogLineGate(&gate);
    (this->*(handler->second))(stream, sender, packet);
    setLogLineGate(outer);
}

bool RakNetServer::isHost(const RemoteClient* player) const
{
    // The flag alone is not enough: it is set before addClient registers the player, and the
    // record has to be the one the server knows under that id. A null player is no host.
    return player && player->mIsHost && server->findClient(player->mClientId) == player;
}

int32_t RakNetServer::factionOf(const RemoteClient& player) const
{
    // -1 for a client that is not registered, which callers must not confuse with a real faction.
    return server->getFactionOfClient(player.mClientId);
}

bool RakNetServer::inLobbyPhase() const
{
    const int phase = server->getPhase();
    return phase == PHASE_PREGAME_LOBBY || phase == PHASE_PREGAME_RESUME_GAME;
}

void RakNetServer::logMalformed(uint8_t id, const RemoteClient* sender) const
{
    // The message id is part of the kind, so repeated errors in message 136 do not hold back the
    // first line about message 169. An unknown sender is logged as client -1.
    logRefusal(sender, "malformed " + std::to_string(id),
               "RakNetServer:: malformed message " + std::to_string(id) + " from client " +
                   std::to_string(sender ? sender->mClientId : -1));
}

void RakNetServer::logRefusal(const RemoteClient* sender, const std::string& kind, const std::string& line) const
{
    server->getRefusalLog().write("client " + std::to_string(sender ? sender->mClientId : -1), kind, line);
}

void RakNetServer::passChatLine(const std::wstring& text)
{
    TextMessage line(3, SYSTEM_CHAT_CHANNEL, -1, -1, text);
    // Server is reached through several listener bases, each with its own handleMessage. The cast
    // names the one meant, here and in the handlers below.
    static_cast<ChatListener*>(server)->handleMessage(line);
}

void RakNetServer::onDisconnect(BitStream&, RemoteClient* sender, const TransportPacket& packet)
{
    // A lost connection and a proper goodbye differ in the log text alone; the removal is the
    // same.
    const bool lost = getMessageId(&packet) == ID_CONNECTION_LOST;
    const std::string what = lost ? "connection lost notification for " : "disconnect notification for ";
    if (!sender) {
        logNetworkRefusal("RakNetServer:: " + what + "unknown client");
        return;
    }
    // Logged before the removal, which deletes the sender.
    logNetwork("RakNetServer:: " + what + "client" + std::to_string(sender->mClientId));
    removeAsOnDisconnect(packet.connection);
}

void RakNetServer::onReady(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    // The claimed id serves the log line for an unknown client. A known sender is made ready under
    // its own client id, whatever the message says.
    int32_t claimed = -1;
    const bool read = GameFlowPayloads::readGameflowReady(stream, claimed);
    if (!sender) {
        logNetworkRefusal("RakNetServer:: ignored ready message from unknown client " + std::to_string(claimed));
        return;
    }
    if (!read) {
        logMalformed(ID_GAMEFLOW_READY_MSG, sender);
        return;
    }
    logNetwork("RakNetServer:: got gameflow ready message from " + std::to_string(sender->mClientId));
    PlayerReadyMessage ready(sender->mClientId);
    ready.channel = 0;
    static_cast<ForwardingReceiver*>(server)->handleMessage(ready);
}

void RakNetServer::onNetworkCommand(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    NetworkCommand command(-1);
    if (!CommandPayloads::readCommandOnServer(stream, command)) {
        logMalformed(ID_NETWORK_COMMAND_MSG, sender);
        return;
    }
    // Set after the read, so ids carried by the payload are overwritten and the command counts as
    // the sender's own.
    command.secondId = 5;
    command.firstId = sender->mClientId;
    static_cast<NetworkCommandListener*>(server)->handleMessage(command);
}

void RakNetServer::onClientInit(BitStream& stream, RemoteClient* sender, const TransportPacket& packet)
{
    // A second record for the same connection would replace the first one in players, and the
    // first would then be neither reachable nor deleted.
    if (sender) {
        logRefusal(sender, "repeated init",
                   "RakNetServer:: ignored repeated ID_CLIENT_INIT_MSG from client " + std::to_string(sender->mClientId));
        return;
    }
    std::wstring name;
    int64_t token = 0;
    if (!ConnectionPayloads::readClientInit(stream, name, token)) {
        logMalformed(ID_CLIENT_INIT_MSG, nullptr);
        return;
    }
    logNetwork("RakNetServer:: got ID_CLIENT_INIT_MSG message");
    // From the next step on players holds this record; it is deleted by removePlayer, or below
    // when the server is full.
    auto* player = new RemoteClient(packet, server, this, name);
    // Host rights come from the server's secret, which only the hosting process's own client knows.
    player->mIsHost = token != 0 && token == server->getHostToken();
    players[packet.connection] = player;
    // The entry in players has to exist already, because sendToClient finds a connection there if
    // the server sends to the newcomer while adding it.
    const int clientId = server->addClient(player);
    if (clientId < 0) {
        // The notice goes straight to the connection, since the client has no id for sendToClient
        // to look up. It is sent before the connection is closed.
        player->mJoined = false;
        BitStream full;
        ProtocolFrame::begin(full, ID_SERVER_FULL_MSG);
        sendToAddress(full, packet.connection);
        if (peer)
            peer->closeConnection(packet.connection);
        // Never registered: nothing else refers to the record.
        players.erase(packet.connection);
        delete player;
        return;
    }
    // The newcomer gets its id message first and then the parameters, both addressed to it alone.
    // The client list goes to everyone, because the join has changed it for the others too.
    ConnectionPayloads::ClientIdInfo info;
    info.clientId = clientId;
    info.host = player->mIsHost;
    info.factionId = player->mFactionId;
    info.phase = server->getPhase();
    BitStream idMessage;
    ConnectionPayloads::writeClientId(idMessage, info);
    sendToAddress(idMessage, packet.connection);
    logNetwork("RakNetServer:: sent client id message for " + std::to_string(clientId));
    sendGameCreationParameters(false, packet.connection);
    sendClientList(UNASSIGNED_CONNECTION_ID);
    passChatLine(name + L" [JOINED_THE_GAME]");
}

void RakNetServer::onGameCreationParameters(BitStream& stream, RemoteClient* sender, const TransportPacket& packet)
{
    if (!sender) {
        logNetworkRefusal("! Server (RaknetServer): ID_GAMECREATIONPARAMETERS_MSG from unknown client");
        return;
    }
    if (!isHost(sender)) {
        logRefusal(sender, "not host 136",
                   "! Server (RaknetServer): ID_GAMECREATIONPARAMETERS_MSG from client that is not a host");
        return;
    }
    GameCreationParameters* current = server->getGameCreationParameters();
    if (!current)
        return;
    // Read into a copy, so a malformed message leaves the running settings alone and
    // applyGameCreationParameters can compare both versions.
    GameCreationParameters incoming = *current;
    if (!LobbyPayloads::readGameCreationParameters(stream, incoming)) {
        logMalformed(ID_GAMECREATIONPARAMETERS_MSG, sender);
        return;
    }
    applyGameCreationParameters(incoming, *current);
    // Raised after the new settings are in place, so a listener on channel 0 that looks at them
    // sees the merged result. The others are told next, with the sender's connection left out.
    TechSelectionMessage lobbyEvent(5, -1);
    server->lobbySource.broadcast(lobbyEvent, 0);
    sendGameCreationParameters(true, packet.connection);
}

// Merges the host's settings in three steps: ancestries that break the rules are replaced, slots
// held by participants get the server's definition back, and the result becomes current. If a
// guest holds slot 3 and the host sends changes for slots 3 and 4, slot 4 changes and slot 3 stays
// as it was.
void RakNetServer::applyGameCreationParameters(GameCreationParameters& incoming, GameCreationParameters& current)
{
    // A definition whose ancestry breaks the rules keeps the slot's previous one (a new slot: the plain race).
    for (const auto& entry : incoming.getFactionDefinitions()) {
        if (!entry.second || acceptDefinition(*entry.second, entry.first))
            continue;
        if (GameCreationParameters::DefinitionPtr previous = current.getFactionDefinition(entry.first)) {
            *entry.second = *previous;
        } else {
            // Reset to an empty ancestry first, then marked as not custom and given the type of
            // the definition's race, so nothing of the refused one remains.
            entry.second->ancestry = Ancestry();
            entry.second->ancestry.isCustom = 0;
            entry.second->ancestry.setRaceType(entry.second->race);
        }
    }
    // The host's copy may predate a join: a slot a participant holds changes only through its own faction
    // definitions, so it keeps the server's one.
    for (const auto& entry : players) {
        // A participant without a faction gives -1 and protects no slot.
        const int32_t factionId = entry.second ? entry.second->mFactionId : -1;
        GameCreationParameters::DefinitionPtr kept = factionId >= 0 ? current.getFactionDefinition(factionId) : nullptr;
        if (!kept)
            continue;
        GameCreationParameters::DefinitionPtr sent = incoming.getFactionDefinition(factionId);
        // The host's copy may lack the slot altogether; it is then added again, and the assignment
        // below fills in the fields the call does not take.
        if (!sent)
            sent = incoming.addFactionDefinition(factionId, kept->teamID, kept->name, kept->race, kept->primary,
                                                 kept->secondary, kept->cameraStarsystemID, kept->position,
                                                 kept->pivot);
        // The contents are copied, not the pointer, so the incoming table keeps an object of its
        // own. Identical pointers need no copy.
        if (sent && sent != kept)
            *sent = *kept;
    }
    current = incoming;
}

bool RakNetServer::acceptDefinition(const FactionDefinition& sent, int32_t factionId) const
{
    // Filled by ancestryWithinRules when it refuses, and used for the log line.
    std::string reason;
    if (ancestryWithinRules(sent.ancestry, reason))
        return true;
    logNetworkRefusal("RakNetServer:: refused faction definition " + std::to_string(factionId) + ": " + reason);
    return false;
}

void RakNetServer::onSelfDestruct(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    int32_t unitId = -1;
    if (!CommandPayloads::readSelfDestruct(stream, unitId)) {
        logMalformed(ID_SELF_DESTRUCT_MSG, sender);
        return;
    }
    // The sender's client id goes along, so the server knows who asks for the destruction.
    server->handleSelfDestruct(unitId, sender->mClientId);
}

void RakNetServer::onTechnology(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    CommandPayloads::Technology technology;
    if (!CommandPayloads::readTechnologyOnServer(stream, technology)) {
        logMalformed(ID_TECHNOLOGY_MSG, sender);
        return;
    }
    // Every channel but the research choice grants technologies: only the host's own client may send those.
    if (technology.channel != 0 && !isHost(sender)) {
        logRefusal(sender, "technology grant",
                   "RakNetServer:: refused technology grant from client " + std::to_string(sender->mClientId));
        return;
    }
    TechnologyMessage event(5, technology.technology);
    event.firstId = sender->mClientId;
    event.channel = technology.channel;
    static_cast<TechnologyListener*>(server)->handleMessage(event);
}

void RakNetServer::onAddShipLayout(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    // The faction comes first: another faction's layout is dropped before anything is built from it.
    const size_t start = stream.getReadOffset();
    // The id byte and the faction are read by hand ahead of the real reader, which works because
    // they are the first two fields of the message.
    uint8_t id = 0;
    int32_t factionId = -1;
    if (!stream.readUInt8(id) || !stream.readInt32(factionId)) {
        logMalformed(ID_ADD_SHIPLAYOUT_MSG, sender);
        return;
    }
    if (factionId != factionOf(*sender)) {
        logRefusal(sender, "layout of another faction",
                   "RakNetServer: layout for faction " + std::to_string(factionId) + " from client " +
                   std::to_string(sender->mClientId) + " of faction " + std::to_string(factionOf(*sender)) +
                   " refused");
        return;
    }
    // readAddShipLayout expects the whole message, so the two fields read above have to be put
    // back.
    stream.setReadOffset(start);
    CommandPayloads::ShipLayoutHeader header;
    std::unique_ptr<SpaceshipLayout> layout;
    // Passed into the layout's reader, so its complaints are logged under this sender and share
    // one kind, whatever each line says.
    const std::function<void(const std::string&)> refusal = [this, sender](const std::string& line) {
        logRefusal(sender, "layout stream", line);
    };
    const bool read = CommandPayloads::readAddShipLayout(stream, header, [&layout, &refusal](BitStream& in) {
        layout.reset(SpaceshipLayout::SpaceshipLayoutFromStream(in, refusal));
        return layout != nullptr;
    });
    if (!read || !layout) {
        logMalformed(ID_ADD_SHIPLAYOUT_MSG, sender);
        return;
    }
    // The layout is deleted when this function returns, so the server must not keep the pointer.
    // The faction passed on is the one checked against the sender above.
    server->onShipLayoutAdded(layout.get(), header.category, factionId, header.replacedLayoutId);
}

void RakNetServer::onRemoveShipLayout(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    int32_t layoutId = -1;
    int32_t factionId = -1;
    if (!CommandPayloads::readRemoveShipLayout(stream, layoutId, factionId)) {
        logMalformed(ID_REMOVE_SHIPLAYOUT_MSG, sender);
        return;
    }
    // A request for another faction's layout is dropped without a log line.
    if (factionId == factionOf(*sender))
        server->onShipLayoutRemoved(layoutId, factionId);
}

// True when the battle exists and the faction takes part in it. Both battle handlers ask this
// first, so a client cannot act in a battle its faction is not in.
bool RakNetServer::battleAccepts(int32_t battleId, int32_t factionId) const
{
    const ServerBase::BattleMap& battles = server->getBattles();
    auto it = battles.find(battleId);
    return it != battles.end() && it->second && it->second->hasFaction(factionId);
}

void RakNetServer::onBattleReady(BitStream& stream, RemoteClient* sender, const TransportPacket& packet)
{
    if (!sender)
        return;
    const uint8_t id = getMessageId(&packet);
    ValueMessage body(MSG_BATTLE_VALUE);
    // The two messages have different readers but fill the same kind of body, with the battle id
    // in value2.
    const bool read = id == ID_BATTLE_READY_MSG ? BattlePayloads::readBattleReady(stream, body)
                                                : BattlePayloads::readFactionReady(stream, body);
    if (!read) {
        logMalformed(id, sender);
        return;
    }
    const int32_t battleId = body.value2;
    const int32_t faction = factionOf(*sender);
    if (!battleAccepts(battleId, faction)) {
        logRefusal(sender, "battle " + std::to_string(id), "RakNetServer:: dropped battle message " + std::to_string(id) + " from client " +
                   std::to_string(sender->mClientId) + " for battle " + std::to_string(battleId));
        return;
    }
    // Built anew from the sender's client id and faction; of the message's contents just the
    // battle id is carried over.
    ValueMessage event(MSG_BATTLE_VALUE, sender->mClientId, 5, faction, battleId);
    // readyToRumble and factionReady by the battle listener's channels.
    event.channel = id == ID_BATTLE_READY_MSG ? 2 : 3;
    static_cast<BattleListener*>(server)->handleMessage(event);
}

void RakNetServer::onBattleMessage(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender) {
        logNetworkRefusal("ID_BATTLE_MSG missing client");
        return;
    }
    ValueMessage event(MSG_BATTLE_VALUE);
    if (!BattlePayloads::readBattleValue(stream, event)) {
        logMalformed(ID_BATTLE_MSG, sender);
        return;
    }
    // From this message the server takes channels 7 and 8 alone; others are ignored without a log
    // line.
    if (event.channel != 7 && event.channel != 8)
        return;
    if (!battleAccepts(event.value2, factionOf(*sender))) {
        logRefusal(sender, "battle 177", "RakNetServer:: dropped battle message " + std::to_string(ID_BATTLE_MSG) + " from client " +
                   std::to_string(sender->mClientId) + " for battle " + std::to_string(event.value2));
        return;
    }
    // Set after the read, so the event names the real sender whatever the message held.
    event.firstId = sender->mClientId;
    event.secondId = 5;
    static_cast<BattleListener*>(server)->handleMessage(event);
}

void RakNetServer::onGuild(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    DiplomacyMessage event;
    if (!ChatPayloads::readGuild(stream, event, true)) {
        logMalformed(ID_GUILD_MSG, sender);
        return;
    }
    event.secondId = 5;
    event.firstId = sender->mClientId;
    // The acting party is always the sender's own faction.
    event.party1 = factionOf(*sender);
    static_cast<DiplomacyListener*>(server)->handleMessage(event);
}

// Counts lines in a fixed window per client. The first line opens the window, and once
// CHAT_LINES_PER_INTERVAL lines have passed, the rest are refused until CHAT_INTERVAL is over, 10
// s by the refusal text. If the window opens at 0 s and fills up at 4 s, a line at 9 s is refused
// and one at 10 s opens a new window.
bool RakNetServer::chatAllowed(const RemoteClient& sender)
{
    ServerClock* clock = server->getClock();
    const double now = clock ? clock->getMicroseconds() : 0.0;
    ChatAllowance& allowance = chatAllowances[sender.mClientId];
    // The test for 0 lines covers a client seen for the first time, whose entry the lookup above
    // has just created.
    if (allowance.lines == 0 || now - allowance.start >= CHAT_INTERVAL) {
        allowance.start = now;
        allowance.lines = 0;
    }
    if (allowance.lines >= CHAT_LINES_PER_INTERVAL)
        return false;
    // Accepted lines alone are counted, so refused ones do not lengthen the wait.
    ++allowance.lines;
    return true;
}

void RakNetServer::onChat(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    TextMessage read(5, -1, -1, 0, std::wstring());
    if (!ChatPayloads::readChat(stream, read)) {
        logMalformed(ID_CHAT_MSG, sender);
        return;
    }
    // Checked after the read, so a malformed message uses up nothing of the allowance.
    if (!chatAllowed(*sender)) {
        logRefusal(sender, "chat rate",
                   "RakNetServer:: refused chat line from client " + std::to_string(sender->mClientId) + ": more than " +
                       std::to_string(CHAT_LINES_PER_INTERVAL) + " lines in 10 s");
        return;
    }
    // A new message is built with the sender's client id; channel, value and text come from the
    // one that was read.
    TextMessage line(5, read.channel, sender->mClientId, read.value, read.text);
    static_cast<ChatListener*>(server)->handleMessage(line);
}

void RakNetServer::onPlanetSlider(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    CommandPayloads::PlanetSlider slider;
    if (!CommandPayloads::readPlanetSlider(stream, slider)) {
        logMalformed(ID_PLANET_SLIDER_MSG, sender);
        return;
    }
    PlanetSliderChangeMessage event(5, slider.value, slider.planetId);
    event.firstId = sender->mClientId;
    event.channel = slider.channel;
    static_cast<PlanetSliderListener*>(server)->handleMessage(event);
}

void RakNetServer::onFactionFlag(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    // isHost is false for a null sender as well, so the inner test decides whether there is a
    // client to name in the log.
    if (!isHost(sender)) {
        if (sender)
            logRefusal(sender, "not host 187", "! Server (RaknetServer): ID_FACTION_FLAG_MSG from client that is not a host");
        return;
    }
    int32_t factionId = -1;
    bool flag = false;
    if (!CommandPayloads::readFactionFlag(stream, factionId, flag)) {
        logMalformed(ID_FACTION_FLAG_MSG, sender);
        return;
    }
    Faction* faction = server->getGameData() ? server->getGameData()->getFaction(factionId) : nullptr;
    if (!faction)
        return;
    // The server's copy changes first, then every connection gets the same flag, the host
    // included.
    faction->invulnerable = flag;
    sendFactionFlag(factionId, flag);
}

void RakNetServer::onClientInfo(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender)
        return;
    // Outside the lobby a change of faction would put the client in command of another side of a
    // running match.
    if (!inLobbyPhase()) {
        logRefusal(sender, "lobby 190",
                   "! Server (RaknetServer): lobby message " + std::to_string(ID_CLIENT_INFO_MSG) + " outside the lobby");
        return;
    }
    int32_t factionId = -1;
    if (!ConnectionPayloads::readClientInfo(stream, factionId)) {
        logMalformed(ID_CLIENT_INFO_MSG, sender);
        return;
    }
    // Sharing a faction with another player is open, but the host's own faction is the host's: a guest in it
    // would command the host's units, and the host could not send it away without leaving its own slot.
    if (!isHost(sender)) {
        for (const auto& entry : players) {
            const RemoteClient* other = entry.second;
            // -1 is exempt: a host without a faction also yields -1 here, and a guest that asks
            // for -1 must not be taken for someone joining it.
            if (other != sender && isHost(other) && factionOf(*other) == factionId && factionId >= 0) {
                logNetworkRefusal("! Server (RaknetServer): client " + std::to_string(sender->mClientId) +
                           " may not join the host's faction " + std::to_string(factionId));
                return;
            }
        }
    }
    server->changeClientFaction(sender->mClientId, factionId);
    // Sent whatever the server made of the request, so the clients see the actual assignment even
    // when nothing changed.
    sendClientList(UNASSIGNED_CONNECTION_ID);
}

void RakNetServer::onFactionBase(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    if (!sender) {
        logNetworkRefusal("! Server (RaknetServer): ID_FACTIONBASE_UPDATE from unknown client");
        return;
    }
    // In a running match a slot change would hand the sender another faction and its units.
    if (!inLobbyPhase()) {
        logRefusal(sender, "lobby 169",
                   "! Server (RaknetServer): lobby message " + std::to_string(ID_FACTIONBASE_UPDATE) + " outside the lobby");
        return;
    }
    // The faction id is read ahead to find the slot, then the stream goes back to the start,
    // because readFactionBaseUpdate expects the whole message.
    const size_t start = stream.getReadOffset();
    uint8_t frame = 0;
    int32_t factionId = -1;
    if (!stream.readUInt8(frame) || !stream.readInt32(factionId)) {
        logMalformed(ID_FACTIONBASE_UPDATE, sender);
        return;
    }
    stream.setReadOffset(start);
    GameCreationParameters* parameters = server->getGameCreationParameters();
    GameCreationParameters::DefinitionPtr current = parameters ? parameters->getFactionDefinition(factionId) : nullptr;
    if (!current)
        return;
    // A separate object, so the checks below can still refuse the message without having touched
    // the live slot.
    FactionDefinition sent(*current);
    int32_t readId = -1;
    if (!LobbyPayloads::readFactionBaseUpdate(stream, readId, sent)) {
        logMalformed(ID_FACTIONBASE_UPDATE, sender);
        return;
    }
    // The slot stays the slot it was sent for, whatever the body says.
    sent.id = factionId;
    // True when the slot has type 0 and status 2 and the message changes either of them. From 0/2
    // to status 1 (PlayerRegistry::SLOT_OPEN) is freeing; a message that keeps 0/2 and alters
    // other fields is not.
    const bool freeing = current->playerType == 0 && current->slotStatus == 2 &&
                         (sent.playerType != current->playerType || sent.slotStatus != current->slotStatus);
    const bool own = factionOf(*sender) == factionId;
    // Players may change their own slot. The host may also change one whose status is not 2, or
    // free one: renaming a guest's slot that stays at 0/2 is refused, while opening it passes.
    if (!own && !(isHost(sender) && (current->slotStatus != 2 || freeing))) {
        logNetworkRefusal("! Server (RaknetServer): ID_FACTIONBASE_UPDATE from wrong client. WTF?!");
        return;
    }
    if (!acceptDefinition(sent, factionId))
        return;
    *current = sent;
    // The slot already holds the new values at this point, and kickPlayer relies on that when it
    // saves and restores them.
    if (freeing) {
        // Collected first, because kickPlayer erases from players and would invalidate the
        // iterator of this loop. Each connection is looked up again before its kick, in case the
        // player has gone meanwhile.
        std::vector<ConnectionId> kicked;
        for (const auto& entry : players)
            if (entry.second->mIsAI == 0 && factionOf(*entry.second) == factionId)
                kicked.push_back(entry.first);
        for (ConnectionId connection : kicked)
            if (RemoteClient* player = findPlayer(connection))
                kickPlayer(*player);
        // The sender may be among those just removed, so it must not be touched any more. For each
        // player removed, announceRemoval has already sent the new list.
        return;
    }
    // Changed settings withdraw the sender's ready state, and everyone is told, so nobody counts
    // it as ready on the old settings.
    if (sender->mReady) {
        sender->mReady = false;
        sendReadyState(sender->mClientId, false);
    }
    // Channel 1 with the faction's id reaches onFactionDefinitionChanged in a LobbyListener; it is
    // raised after the slot has its new content.
    TechSelectionMessage lobbyEvent(5, factionId);
    server->lobbySource.broadcast(lobbyEvent, 1);
    sendClientList(UNASSIGNED_CONNECTION_ID);
}

void RakNetServer::kickPlayer(RemoteClient& player)
{
    // player refers to the record that removePlayer deletes below, so the connection, the joined
    // flag and the name are copied while it still exists.
    const ConnectionId connection = player.getConnection();
    BitStream kicked;
    ProtocolFrame::begin(kicked, ID_KICKED_MSG);
    // The notice has to leave before the connection is closed, or the player would not learn that
    // it was kicked.
    sendToAddress(kicked, connection);
    if (peer)
        peer->closeConnection(connection);
    // The closing side hears nothing back, so the player goes now; its slot keeps what the host set.
    FactionDefinition* slot = server->findSlot(factionOf(player));
    const int status = slot ? slot->slotStatus : 0;
    const int type = slot ? slot->playerType : 0;
    const bool joined = player.mJoined;
    const std::wstring name = player.mName;
    removePlayer(connection, true);
    // Restored before anything is sent: the others' lobbies, and the host's next settings change (it sends
    // its copy back), must see the slot as the host set it, not reopened.
    if (slot) {
        slot->slotStatus = status;
        slot->playerType = type;
    }
    announceRemoval(joined, name);
}

// The temporary savegame has three spellings: the bare name for writeSaveGame, the path from
// saveGamePath for loadSaveGame, and this converted one for direct file access.
std::string RakNetServer::tempSaveGamePosixPath() { return toPosixPath(saveGamePath(TEMP_SAVEGAME_NAME)); }

void RakNetServer::onSavegameRequest(BitStream&, RemoteClient* sender, const TransportPacket& packet)
{
    // Open to every player: a savegame holds the whole match by design, nothing one faction could not see.
    if (!sender)
        return;
    ServerClock* clock = server->getClock();
    const double now = clock ? clock->getMicroseconds() : 0.0;
    const auto last = savegameRequestTimes.find(sender->mClientId);
    // Measured from the last accepted request, since a refused one does not update the time. After
    // an accepted request at 0 s, one at 6 s is refused and one at 10 s passes. A client's first
    // request has no entry and passes.
    if (last != savegameRequestTimes.end() && now - last->second < SAVEGAME_REQUEST_INTERVAL) {
        logRefusal(sender, "savegame request",
                   "RakNetServer:: refused savegame request from client" + std::to_string(sender->mClientId) +
                   ": the last one was less than 10 s ago");
        return;
    }
    savegameRequestTimes[sender->mClientId] = now;
    logNetwork("RakNetServer:: savegame request from client" + std::to_string(sender->mClientId));
    GameData* match = server->getGameData();
    // Only a file written now is sent: a failed write must not hand out an older match.
    const std::string path = tempSaveGamePosixPath();
    std::remove(path.c_str());
    // Without a match nothing is written, and written stays false.
    const bool written = match && writeSaveGame(match, TEMP_SAVEGAME_NAME);
    BitStream answer;
    // An answer goes out in either case; the flag tells the client whether the savegame could be
    // written.
    SavegamePayloads::writeSavegameAnswer(answer, written, path);
    sendToAddress(answer, packet.connection);
}

void RakNetServer::sendLoadResult(ConnectionId target, bool success)
{
    BitStream result;
    SavegamePayloads::writeSavegameLoadResult(result, success);
    sendToAddress(result, target);
}

void RakNetServer::onSavegameUpload(BitStream& stream, RemoteClient* sender, const TransportPacket& packet)
{
    if (!sender)
        return;
    if (!isHost(sender)) {
        logRefusal(sender, "not host 184", "! Server (RaknetServer): ID_SAVEGAME_DATA_MSG from client that is not a host");
        // A refused sender gets a result too, so it is not left waiting for one.
        sendLoadResult(packet.connection, false);
        return;
    }
    const std::string gamePath = saveGamePath(TEMP_SAVEGAME_NAME);
    // The folders have to exist before readSavegameUpload stores the file in them.
    createFoldersOnPath(gamePath);
    bool loaded = false;
    // The upload is stored through the converted path and loaded through the game path; both come
    // from the same name, so it is the same file.
    if (!SavegamePayloads::readSavegameUpload(stream, tempSaveGamePosixPath())) {
        logNetwork("Server:: error saving game in file " + gamePath);
    } else {
        logNetwork("Server:: game saved in file " + gamePath);
        loaded = server->loadSaveGame(gamePath);
        if (loaded) {
            // Everyone hears first that a savegame is loaded, then gets the client list and the
            // parameters as the load left them, and last the chat line asking for a choice of
            // faction.
            BitStream notice;
            ProtocolFrame::begin(notice, ID_SAVEGAME_LOADED_MSG);
            broadcast(notice);
            sendClientList(UNASSIGNED_CONNECTION_ID);
            sendGameCreationParameters(true, UNASSIGNED_CONNECTION_ID);
            passChatLine(L"[SAVEGAME_LOADED_CHOOSE_FACTION]");
        } else {
            logNetwork("Server:: error loading game from " + gamePath);
        }
    }
    // Reached on success and on both failures, where loaded is still false, so the host gets
    // exactly one result for each upload.
    sendLoadResult(packet.connection, loaded);
}
