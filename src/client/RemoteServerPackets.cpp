#include "client/RemoteServer.h"

void RemoteServer::update(float) {}
void RemoteServer::handlePacket(const TransportPacket&) {}
RemoteServer::PacketResult RemoteServer::handleConnectionMessage(uint8_t, BitStream&, const TransportPacket&)
{
    return PacketResult::NotHandled;
}
