#pragma once
// A master server for tests and for trying the server browser by hand: a transport server peer with the
// connection password that keeps one game entry per publisher (129, replaced on every publication, dropped
// when the publisher goes), answers 131 with one 132 per entry and 133, and 134 with nothing or, in "reject
// version" mode, 135; in "silent" mode it never answers a list request. Owned by the test or the program.
#include <cstdint>
#include <map>
#include <string>

#include "network/GameInfoRecord.h"
#include "transport/TransportPeer.h"

class StandinMasterServer {
public:
    enum Mode { NORMAL, REJECT_VERSION, SILENT };
    static constexpr size_t MAX_PUBLISHERS = 64;

    // Binds port (0: any free one) on loopback or all addresses; false when the peer cannot start.
    bool start(const std::string& password, uint16_t port = 0, const std::string& bindAddress = "127.0.0.1");
    void setMode(Mode value) { mode = value; }
    uint16_t port() const { return peer.boundPort(); }

    // Handles every waiting packet.
    void poll();

    const std::map<ConnectionId, GameInfoRecord>& entries() const { return published; }
    int versionMessages() const { return versions; }
    int listRequests() const { return lists; }

private:
    void handle(const TransportPacket& packet);
    void publish(const TransportPacket& packet);
    void sendList(ConnectionId to);

    TransportPeer peer;
    Mode mode = NORMAL;
    std::map<ConnectionId, GameInfoRecord> published;
    int versions = 0;
    int lists = 0;
};
