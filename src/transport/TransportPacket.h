#pragma once
// One message the transport hands to the application: its bytes (first byte the message id), the
// connection it came on and the sender's address. Returned by value from TransportPeer::receive.
#include <cstdint>
#include <vector>

#include "transport/SystemAddress.h"

// Ids of connections are assigned by the local peer, counting up from 1, and never reused; 0 is none.
using ConnectionId = uint64_t;
const ConnectionId UNASSIGNED_CONNECTION_ID = 0;

struct TransportPacket {
    std::vector<uint8_t> data;
    ConnectionId connection = UNASSIGNED_CONNECTION_ID;
    SystemAddress address;
};
