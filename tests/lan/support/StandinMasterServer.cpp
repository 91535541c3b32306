/*
 * Plays the master's side of the server browser's exchange: poll drains the peer and passes each
 * packet to handle, which picks the reaction by its first byte. Publications go into a map keyed
 * by connection, and a list request is answered from that map, so a list holds what earlier
 * packets left there. Requests are answered only from within poll, so the owner calls start once
 * and then poll again and again.
 */
#include "lan/support/StandinMasterServer.h"

#include "network/ServerBrowserCLI.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"

bool StandinMasterServer::start(const std::string& password, uint16_t portNumber, const std::string& bindAddress)
{
    peer.setLogSink([](const std::string&) {});
    peer.setMaximumIncomingConnections(MAX_PUBLISHERS);
    peer.setIncomingPassword(password);
    return peer.start(portNumber, MAX_PUBLISHERS, bindAddress) == TransportPeer::START_OK;
}

void StandinMasterServer::poll()
{
    TransportPacket packet;
    while (peer.receive(packet))
        handle(packet);
}

void StandinMasterServer::handle(const TransportPacket& packet)
{
    // The switch reads the first byte, which a packet without data does not have.
    if (packet.data.empty())
        return;
    switch (packet.data[0]) {
    case ServerBrowserCLI::ID_CLIENT_VERSION:
        ++versions;
        if (mode == REJECT_VERSION) {
            BitStream answer;
            answer.writeUInt8(ServerBrowserCLI::ID_WRONG_VERSION);
            peer.send(answer, packet.connection);
        }
        break;
    case ServerBrowserCLI::ID_PUBLISH_GAME:
        publish(packet);
        break;
    case ServerBrowserCLI::ID_REQUEST_GAME_LIST:
        // Counted before the mode is looked at, so a test can still see in silent mode that the
        // request arrived.
        ++lists;
        if (mode != SILENT)
            sendList(packet.connection);
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        published.erase(packet.connection);
        break;
    default:
        break;
    }
}

void StandinMasterServer::publish(const TransportPacket& packet)
{
    GameInfoRecord record;
    BitStream stream(packet.data.data(), packet.data.size());
    // A record that cannot be read leaves the publisher's earlier entry in place.
    if (!record.read(stream))
        return;
    // A joiner outside the publisher's LAN reaches it at the address this side saw, on the game's port.
    record.mPacketId = GameInfoRecord::ID_RELAYED;
    record.mHostAddress = SystemAddress(packet.address.ip, record.mHostAddress.port);
    published[packet.connection] = record;
}

void StandinMasterServer::sendList(ConnectionId to)
{
    for (const auto& entry : published) {
        BitStream message;
        entry.second.write(message);
        peer.send(message, to);
    }
    // Sent even when no game is published, so the client can tell an empty list from a missing
    // answer.
    BitStream end;
    end.writeUInt8(ServerBrowserCLI::ID_GAME_LIST_COMPLETE);
    peer.send(end, to);
}
