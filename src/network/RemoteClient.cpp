/*
 * Turns what the server announces to its participants into network messages for one connected
 * player. The listeners build a BitStream, let a payload writer fill it and pass it to send, which
 * addresses it to the connection stored at construction. Phase changes run through forwardPhase,
 * which remembers the last phase sent and drops a repeat. A retreat takes another path: it is
 * rewritten as coming from this client and put out on the battle and event sources instead of the
 * connection.
 */
#include "network/RemoteClient.h"

#include "core/Logging.h"
#include "core/PhaseMessage.h"
#include "core/GameStartParameters.h"
#include "network/BattlePayloads.h"
#include "network/BattleRecord.h"
#include "network/ChatPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/ServerBase.h"
#include "network/SessionObserver.h"
#include "transport/BitStream.h"

namespace {
// Where a battle event stands: raised by a battle view of this process.
const int32_t ORIGIN_LOCAL_BATTLE_VIEW = 2;
const int32_t ORIGIN_FROM_CLIENT = 5;
} // namespace

RemoteClient::RemoteClient(const TransportPacket& packet, ServerBase* server, RakNetServer* network,
                           const std::wstring& name)
    : SessionPlayer(name, 0), connection(packet.connection), address(packet.address), network(network)
{
    mServer = server;
}

RemoteClient::~RemoteClient() = default;

// Without a network the message is dropped silently, so the listeners need no check of their own.
void RemoteClient::send(const BitStream& stream)
{
    if (network)
        network->sendToAddress(stream, connection);
}

bool RemoteClient::phaseHook(PhaseMessage& message)
{
    forwardPhase(message);
    return false;
}

void RemoteClient::forwardPhase(PhaseMessage& message)
{
    // The message's channel is the phase and its value the round. Only the phase is compared: the
    // same phase twice in a row goes out once, even if the round differs.
    const int phase = message.channel;
    logNetwork("Server (RemoteClient):: forwarding phase to client " + gamePhaseName(phase));
    if (phase == mPhase) {
        logNetwork("Server (RemoteClient):: phase didn't change, not sending it");
        return;
    }
    mPhase = phase;
    BitStream stream;
    GameFlowPayloads::writePhase(stream, message.value, phase);
    send(stream);
}

bool RemoteClient::BattleListenerNewBattle(ValueMessage& message)
{
    const int32_t battleId = message.value2;
    if (!mServer)
        return false;
    // The message carries only the battle's id, so the battle itself is looked up in the server's
    // table. An id that is missing there, or stands for a null entry, is not announced.
    const ServerBase::BattleMap& battles = mServer->getBattles();
    auto it = battles.find(battleId);
    if (it == battles.end() || !it->second)
        return false;
    BitStream stream;
    BattlePayloads::writeNewBattle(stream, battleId, *it->second);
    send(stream);
    return false;
}

bool RemoteClient::BattleListenerNoMoreBattles(ValueMessage&)
{
    BitStream stream;
    BattlePayloads::writeNoMoreBattles(stream);
    send(stream);
    return false;
}

void RemoteClient::sendBattleValue(const ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeBattleValue(stream, message);
    send(stream);
}

bool RemoteClient::BattleListenerInitBattle(ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeBattleInit(stream, message.value2);
    send(stream);
    return false;
}

bool RemoteClient::BattleListenerStartBattle(ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeBattleStart(stream, message.value2);
    send(stream);
    return false;
}

bool RemoteClient::BattleListenerEndBattle(ValueMessage& message)
{
    BitStream stream;
    BattlePayloads::writeBattleEnd(stream, message.value2);
    send(stream);
    return false;
}

bool RemoteClient::BattleListenerPauseBattle(ValueMessage& message)
{
    sendBattleValue(message);
    return false;
}

bool RemoteClient::BattleListenerResumeBattle(ValueMessage& message)
{
    // The player's message goes out before the observers in this process are told.
    sendBattleValue(message);
    // A copy: an observer may leave the list while it is told.
    const std::vector<SessionObserver*> told = observers;
    for (SessionObserver* observer : told) {
        // Made anew for each observer, so what one writes into it does not reach the next.
        GameStartParameters parameters;
        observer->onBattleResumed(parameters);
    }
    return false;
}

bool RemoteClient::BattleListenerFactionRetreated(ValueMessage& message)
{
    // The server's own announcements (origin 3) are not for the player.
    if (message.secondId != ORIGIN_LOCAL_BATTLE_VIEW)
        return false;
    // The message is rewritten in place, so whoever handles it afterwards sees this client's ids.
    // Origin 5 also fails the test above: a message that came back here would not be sent again.
    message.firstId = mClientId;
    message.value1 = mFactionId;
    message.secondId = ORIGIN_FROM_CLIENT;
    battleSource.sendToKey(message, message.channel, -1);
    ValueMessage sceneChange = makeSceneChangeMessage(GALAXY_MAP_SCENE, 0);
    eventSource.broadcast(sceneChange, 0);
    return false;
}

bool RemoteClient::diplomacyHook(DiplomacyMessage& message)
{
    BitStream stream;
    ChatPayloads::writeGuild(stream, message);
    send(stream);
    return false;
}

bool RemoteClient::ChatListenerRoute(TextMessage& message)
{
    BitStream stream;
    ChatPayloads::writeChat(stream, message);
    send(stream);
    return false;
}
