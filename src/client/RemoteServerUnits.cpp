#include "client/RemoteServer.h"

RemoteServer::PacketResult RemoteServer::handleMatchMessage(uint8_t, BitStream&) { return PacketResult::NotHandled; }
