#pragma once
// The ids of the notices the transport itself delivers as the first byte of a packet (below the game's
// own ids, which start at 129). Shared by the peer and the game protocol.
#include <cstddef>
#include <cstdint>

enum TransportMessageId : uint8_t {
    ID_CONNECTION_REQUEST_ACCEPTED = 16,
    ID_CONNECTION_ATTEMPT_FAILED = 17,
    ID_ALREADY_CONNECTED = 18,
    ID_NEW_INCOMING_CONNECTION = 19,
    ID_NO_FREE_INCOMING_CONNECTIONS = 20,
    ID_DISCONNECTION_NOTIFICATION = 21,
    ID_CONNECTION_LOST = 22,
    ID_CONNECTION_BANNED = 23,
    ID_INVALID_PASSWORD = 24,
    ID_INCOMPATIBLE_PROTOCOL_VERSION = 25,
    ID_IP_RECENTLY_CONNECTED = 26,
    ID_TIMESTAMP = 27,
    ID_UNCONNECTED_PONG = 28,
    ID_DOWNLOAD_PROGRESS = 30,
};

// The first id a message from another peer may carry (after a time stamp): everything below is a notice
// that only the local peer makes.
const uint8_t ID_FIRST_APPLICATION_MESSAGE = 129;
// ID_TIMESTAMP and the eight bytes of the time stamp that stand before the id of a stamped message.
const size_t TIMESTAMP_HEADER_BYTES = 9;
