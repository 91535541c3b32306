#include "client/RemoteServer.h"

RemoteServer::PacketResult RemoteServer::handleEventMessage(uint8_t, BitStream&) { return PacketResult::NotHandled; }
