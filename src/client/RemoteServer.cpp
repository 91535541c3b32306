// The proxy half of the client's server: construction and teardown, the connection attempt, and the
// listeners that turn what the client, its screens and controllers raise into messages for the real
// server. Every message leaves through sendToServer.
#include "client/RemoteServer.h"

#include "platform/Paths.h"

#include <cmath>

#include "client/Client.h"
#include "client/ClientHost.h"
#include "core/DiplomacyMessage.h"
#include "core/Logging.h"
#include "core/TextMessage.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gamedata/TechnologyMessage.h"
#include "network/BattlePayloads.h"
#include "network/ChatPayloads.h"
#include "network/CommandPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/LobbyPayloads.h"
#include "network/ProtocolFrame.h"
#include "network/SavegamePayloads.h"
#include "network/SessionPlayer.h"
#include "network/UnitPayloads.h"
#include "ships/BattleRecord.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/SpaceshipLayout.h"
#include "ships/UnitAliasAssigner.h"
#include "transport/TransportPeer.h"

namespace {

// Where an event came from (its second id).
const int32_t ORIGIN_FROM_SERVER = 3;
const int32_t ORIGIN_SHOW_LOCALLY = 4;
// ClientPhases.cpp stamps its battle orders with the same value. Sliders, commands and chat lines
// are forwarded only with this origin, which keeps confirmed events from going back to the server.
const int32_t ORIGIN_TO_SERVER = 5;

// The first participant, which the server keeps when this client leaves.
const int FIRST_CLIENT_ID = 0;

const uint32_t CONNECTION_TIMEOUT_MS = 15000;
// Together with the interval below, 12 attempts spaced 500 ms apart span about 6 seconds.
const unsigned CONNECT_ATTEMPTS = 12;
const unsigned CONNECT_INTERVAL_MS = 500;
const uint32_t SHUTDOWN_BLOCK_MS = 500;

// The guilds whose counters a new round raises, in the order they are raised.
const int ROUND_COUNTED_GUILDS[] = {1, 2, 4, 3};

// A name that could leave the savegame folder or name a drive or stream.
bool isUnsafeSaveName(const std::string& fileName)
{
    // The ".." test matches anywhere, so "a..b" is refused as well as "..\x". A separator is
    // refused only in front: "saves\x" passes, "\saves" does not.
    return fileName.empty() || fileName.find("..") != std::string::npos || fileName[0] == '\\' ||
           fileName[0] == '/' || fileName.find(':') != std::string::npos;
}

} // namespace

RemoteServer::RemoteServer(Client* localClient)
    : ownParameters(std::make_unique<GameCreationParameters>()), localClient(localClient)
{
    // mGameCreationParameters only borrows this object; ownParameters keeps it alive and frees it.
    ownParameters->multiplayer = true;
    mGameCreationParameters = ownParameters.get();
}

RemoteServer::~RemoteServer()
{
    // The proxy owns its battle records, so a pointer taken from getBattles must not outlive it.
    for (auto& entry : mBattles)
        delete entry.second;
    mBattles.clear();
    // Must run before the delete below: it compares the assigner's match with mGameData, and a
    // later call would leave the assigner holding a freed match.
    forgetAliasMatch();
    if (ownsGameData)
        delete mGameData;
    mGameData = nullptr;
    if (peer) {
        peer->shutdown(SHUTDOWN_BLOCK_MS);
        peer.reset();
    }
    // The registry only refers to the records 135 made; they go with the proxy (listedPlayers).
    for (int clientId : getClientIds())
        PlayerRegistry::removeClient(clientId);
}

// ---- connection -----------------------------------------------------------------------------------------

bool RemoteServer::connect(const std::string& host, uint16_t port, const std::string& password)
{
    // The new peer is built and started on the side, so a failed attempt leaves the present peer,
    // its connection id and the connected flag as they were.
    if (host.empty() || port == 0)
        return false;
    auto candidate = std::make_unique<TransportPeer>();
    if (candidate->start(0, 1) != TransportPeer::START_OK)
        return false;
    candidate->setTimeout(CONNECTION_TIMEOUT_MS);
    if (!candidate->connect(host, port, password, CONNECT_ATTEMPTS, CONNECT_INTERVAL_MS)) {
        candidate->shutdown(0);
        return false;
    }
    if (peer)
        peer->shutdown(0);
    // From here the old connection is gone. A true result does not yet mean that messages can be
    // sent: sendToServer refuses them until connected is set again, and a ready raised meanwhile
    // is cached.
    peer = std::move(candidate);
    connected = false;
    serverConnection = UNASSIGNED_CONNECTION_ID;
    return true;
}

bool RemoteServer::sendToServer(const BitStream& stream)
{
    // An observer takes the place of the network: the stream goes to it alone, counts as sent, and
    // needs neither a peer nor a connection.
    if (sendObserver) {
        sendObserver(stream);
        return true;
    }
    // A message raised without a connection is dropped, not queued. Only gameFlowClientReady keeps
    // its own for later.
    if (!peer || !connected)
        return false;
    return peer->send(stream, serverConnection);
}

// ---- ready and savegames --------------------------------------------------------------------------------

void RemoteServer::gameFlowClientReady(GameMessage& readyEvent)
{
    // On the heap because the stream may outlive this call: without a connection it moves into
    // cachedReady, replacing any earlier one.
    auto stream = std::make_unique<BitStream>();
    GameFlowPayloads::writeGameflowReady(*stream, readyEvent.firstId);
    logNetwork("Client (RemoteServer): GameFlowClientReady: phase " +
               gamePhaseName(localClient ? localClient->mPhase : 0));
    // The flag decides here, not the result of the send, so a ready whose send fails on an open
    // connection is logged but not cached.
    if (connected) {
        const bool sent = sendToServer(*stream);
        logNetwork(std::string("Client (RemoteServer): GameFlowClientReady: send result = ") + (sent ? "1" : "0"));
        return;
    }
    // Only the last ready counts: it is sent again, with the id the server gives, once 134 arrives.
    cachedReady = std::move(stream);
    logNetwork("Client (RemoteServer): GameFlowClientReady: caching event");
}

bool RemoteServer::requestSaveGame(const std::string& fileName)
{
    // Checked before any state changes, so a refused name leaves an earlier pending save as it
    // was.
    if (isUnsafeSaveName(fileName)) {
        logNetwork("Client(RemoteServer):: refused savegame name " + fileName);
        return false;
    }
    // The file name is not put into the request; it is remembered here, on the client's side.
    pendingSaveGame = fileName;
    BitStream request;
    ProtocolFrame::begin(request, ID_SAVEGAME_REQUEST_MSG);
    const bool sent = sendToServer(request);
    // The peer can be null even after a successful send, since an observer needs none.
    if (peer)
        peer->setSplitProgressInterval(1);
    downloading = true;
    return sent;
}

bool RemoteServer::uploadSaveGame(const std::string& fileName)
{
    BitStream upload;
    // The screens name files in the game's spelling ("\" separators); the file system gets the POSIX form.
    if (!SavegamePayloads::writeSavegameUpload(upload, toPosixPath(fileName))) {
        logNetwork("Client(RemoteServer):: could not read savegame " + fileName);
        return false;
    }
    return sendToServer(upload);
}

// ---- orders ---------------------------------------------------------------------------------------------

void RemoteServer::sendSelfDestruct(int32_t unitId)
{
    BitStream stream;
    CommandPayloads::writeSelfDestruct(stream, unitId);
    sendToServer(stream);
}

void RemoteServer::sendAddShipLayout(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                                     const std::string& replacedId)
{
    if (!layout)
        return;
    CommandPayloads::ShipLayoutHeader header;
    header.factionId = factionId;
    header.category = category;
    header.replacedLayoutId = replacedId;
    BitStream stream;
    // The layout writes its own data through the callback, so its format stays in SpaceshipLayout.
    // The layout is not deleted here.
    CommandPayloads::writeAddShipLayout(stream, header, [layout](BitStream& out) { layout->writeToBitStream(out); });
    sendToServer(stream);
}

void RemoteServer::sendRemoveShipLayout(int32_t layoutId, int32_t factionId)
{
    BitStream stream;
    CommandPayloads::writeRemoveShipLayout(stream, layoutId, factionId);
    sendToServer(stream);
}

// ---- the server interface -------------------------------------------------------------------------------

void RemoteServer::removeClient(int clientId) { PlayerRegistry::removeClient(clientId); }

// The proxy gives out no client ids, so the answer is -1 for every player; the ids come from the
// server.
int RemoteServer::addClient(SessionPlayer*) { return -1; }

int RemoteServer::getRoundTimeLeft()
{
    // Elapsed time is rounded down to whole seconds: with a roundTime of 60 and 12900 ms gone,
    // 12.9 becomes 12 and 48 is returned. The result is not held at zero; after 61000 ms it is -1.
    const double seconds = roundTimer.getElapsedMilliseconds() / 1000.0;
    return roundTime - static_cast<int>(std::floor(seconds));
}

// Raises the counters in the client's own copy of the match. Client::phaseStrategyPreUpdate calls
// this after its check for a repeated phase, which matters because each call counts one more
// round.
void RemoteServer::advanceFactionCounters()
{
    if (!mGameData)
        return;
    for (const auto& entry : mGameData->getFactions()) {
        if (!entry.second)
            continue;
        for (int guild : ROUND_COUNTED_GUILDS)
            ++entry.second->guildsAccessCounter[guild];
    }
}

void RemoteServer::onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                                     const std::string& replacedId)
{
    sendAddShipLayout(layout, category, factionId, replacedId);
}

void RemoteServer::onShipLayoutRemoved(int32_t layoutId, int32_t factionId) { sendRemoveShipLayout(layoutId, factionId); }

// ---- listeners ------------------------------------------------------------------------------------------

void RemoteServer::onNotification3(GameMessage& message)
{
    // The server keeps its first participant; the client never forgets it either.
    if (message.firstId != FIRST_CLIENT_ID)
        removeClient(message.firstId);
}

void RemoteServer::onReady(GameMessage& message) { gameFlowClientReady(message); }

void RemoteServer::onLobbyEvent(GameMessage& message)
{
    // Null for any other message type. Channel 0 can do without it, as it sends the whole
    // parameter set; channels 1 and 2 need its value.
    auto* lobbyEvent = dynamic_cast<TechSelectionMessage*>(&message);
    GameCreationParameters* parameters = getGameCreationParameters();
    BitStream stream;
    switch (message.channel) {
    case 0:
        if (!parameters)
            return;
        LobbyPayloads::writeGameCreationParameters(stream, *parameters);
        break;
    case 1: {
        if (!lobbyEvent || !parameters)
            return;
        // The event carries only the key of the definition. The content is read from the local
        // parameters, so a change must be stored there before the event is raised.
        GameCreationParameters::DefinitionPtr definition = parameters->getFactionDefinition(lobbyEvent->value);
        if (!definition) {
            logNetwork("Client(RemoteServer):: no faction definition " + std::to_string(lobbyEvent->value));
            return;
        }
        LobbyPayloads::writeFactionBaseUpdate(stream, lobbyEvent->value, *definition);
        break;
    }
    case 2:
        if (!lobbyEvent)
            return;
        ConnectionPayloads::writeClientInfo(stream, lobbyEvent->value);
        break;
    // Returning here keeps an unknown channel from sending an empty stream.
    default:
        return;
    }
    sendToServer(stream);
}

// Unlike onSliderChange, this checks no origin: whatever technology message is raised here goes to
// the server.
void RemoteServer::technologyHook(TechnologyMessage& message)
{
    CommandPayloads::Technology technology;
    technology.firstId = message.firstId;
    technology.channel = message.channel;
    technology.technology = message.value;
    BitStream stream;
    CommandPayloads::writeTechnologyToServer(stream, technology);
    sendToServer(stream);
}

void RemoteServer::onSliderChange(PlanetSliderChangeMessage& message)
{
    // The origin picks the direction: 5 goes out to the server, 3 goes to the local listeners, and
    // a change with any other origin is ignored.
    if (message.secondId == ORIGIN_TO_SERVER) {
        CommandPayloads::PlanetSlider slider;
        slider.firstId = message.firstId;
        slider.channel = message.channel;
        slider.value = message.value;
        slider.planetId = message.planetId;
        BitStream stream;
        CommandPayloads::writePlanetSlider(stream, slider);
        sendToServer(stream);
    } else if (message.secondId == ORIGIN_FROM_SERVER) {
        // Confirmed: on the source the local client is connected to, as a local server would send it.
        planetSliderSource.broadcast(message, message.channel);
    }
}

bool RemoteServer::BattleListenerReadyToRumble(ValueMessage& message)
{
    // value2 is the battle id, the key of mBattles. A ready for a battle the proxy does not hold
    // is not sent. The result is false either way, so it tells nothing about delivery.
    if (mBattles.find(message.value2) == mBattles.end())
        return false;
    BitStream stream;
    BattlePayloads::writeBattleReady(stream, message);
    sendToServer(stream);
    return false;
}

// No lookup in mBattles here, unlike the ready above: the flag is sent even for a battle the proxy
// does not hold.
bool RemoteServer::BattleListenerSetParticipantFlag(ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeFactionReady(stream, message);
    sendToServer(stream);
    return false;
}

bool RemoteServer::BattleListenerPauseBattle(ValueMessage& message)
{
    BitStream stream;
    // Pause and resume are written by the same call, so only what the message itself carries tells
    // them apart.
    BattlePayloads::writeBattleValue(stream, message);
    sendToServer(stream);
    return false;
}

bool RemoteServer::BattleListenerResumeBattle(ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeBattleValue(stream, message);
    sendToServer(stream);
    return false;
}

bool RemoteServer::networkCommandHook(NetworkCommand& command)
{
    // Commands that came from the server carry another origin and stop here; sending them on would
    // echo them back.
    if (command.secondId != ORIGIN_TO_SERVER)
        return false;
    BitStream stream;
    CommandPayloads::writeCommandToServer(stream, command);
    sendToServer(stream);
    return false;
}

void RemoteServer::onUnitCommand(GameMessage& message)
{
    // Only move orders have a payload here; other unit messages are ignored.
    auto* order = dynamic_cast<MoveUnitsMessage*>(&message);
    if (!order)
        return;
    BitStream stream;
    UnitPayloads::writeMoveUnits(stream, *order);
    sendToServer(stream);
}

bool RemoteServer::diplomacyHook(DiplomacyMessage& message)
{
    // Sent whatever its origin, as with technology messages.
    BitStream stream;
    ChatPayloads::writeGuild(stream, message);
    sendToServer(stream);
    return false;
}

bool RemoteServer::ChatListenerRoute(TextMessage& message)
{
    if (message.secondId == ORIGIN_TO_SERVER) {
        BitStream stream;
        ChatPayloads::writeChat(stream, message);
        sendToServer(stream);
    } else if (message.secondId == ORIGIN_SHOW_LOCALLY) {
        // A line for this screen only: it arrives as if the server had confirmed it.
        message.secondId = ORIGIN_FROM_SERVER;
        // The origin was changed from 4 to 3 first, so if this listener hears the line again,
        // neither branch matches and it is not broadcast in a loop. The caller's message keeps the
        // new origin.
        chatSource.broadcast(message, message.channel);
    }
    return false;
}

// ---- shared ---------------------------------------------------------------------------------------------

Scene* RemoteServer::getCurrentScene() const
{
    // Asked anew each time, so the answer follows the host's current scene and is null without a
    // host.
    ClientHost* host = ClientHost::get();
    return host ? host->getCurrentScene() : nullptr;
}

void RemoteServer::reportConnectionState(int channel, float value)
{
    // The value travels as a float inside a ready message; the channel tells listeners which
    // report it is.
    PlayerReadyMessage state = PlayerReadyMessage::withFloat(value);
    connectionStateSource.broadcast(state, channel);
}

// The alias assigner must not keep a match this proxy is about to delete.
void RemoteServer::forgetAliasMatch()
{
    UnitAliasAssigner* assigner = UnitAliasAssigner::getSingletonPtr();
    // Clears the assigner only if it holds this very match, so one already set to another match
    // keeps it.
    if (mGameData && assigner && assigner->getGameData() == mGameData)
        assigner->setGameData(nullptr);
}

void RemoteServer::setGameData(GameData* data, bool owned)
{
    // Both steps must come before the assignment below, because they work on the old match and its
    // ownership flag. Setting the same pointer again frees nothing and only changes ownership:
    // after (p, true), a call with (p, false) leaves p alive and no longer the proxy's to delete.
    if (mGameData != data)
        forgetAliasMatch();
    if (mGameData != data && ownsGameData)
        delete mGameData;
    mGameData = data;
    ownsGameData = owned;
}
