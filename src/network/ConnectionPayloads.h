#pragma once
// Messages that set up a connection and the lobby: the client's name and host token (133), its id and
// faction (134) and the faction it asks for or was given (190). Stateless; each writer puts the id byte
// first, each reader expects it and fills its outputs only when the whole message could be read.
#include <cstdint>
#include <string>

class BitStream;

class ConnectionPayloads {
public:
    // 134: what the server tells a newly connected client.
    struct ClientIdInfo {
        int32_t clientId = -1;
        bool host = false;  // the receiving player is the host
        int32_t factionId = -1;
        int32_t phase = 0;  // the server's current phase; the client reads it and does not use it
    };

    // The host token is 0 from a remote client.
    static void writeClientInit(BitStream& stream, const std::wstring& playerName, int64_t hostToken);
    static bool readClientInit(BitStream& stream, std::wstring& playerName, int64_t& hostToken);

    static void writeClientId(BitStream& stream, const ClientIdInfo& info);
    static bool readClientId(BitStream& stream, ClientIdInfo& info);

    static void writeClientInfo(BitStream& stream, int32_t factionId);
    static bool readClientInfo(BitStream& stream, int32_t& factionId);
};
