#pragma once
// One reliable-UDP endpoint on ENet: a game server's, a client's or a LAN answerer's. It connects with a
// password and protocol handshake, sends reliable ordered messages on one channel (split above 16 KB),
// answers offline pings and delivers everything, notices included, as packets from receive(). Main thread
// only: all network work happens inside receive() and shutdown(). Owned by the network front end using it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "transport/TransportPacket.h"

class BitStream;
struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

class TransportPeer {
public:
    enum StartResult {
        START_OK = 0,
        START_ALREADY_STARTED = 1,
        START_BAD_BIND_ADDRESS = 2,
        START_FAILED = 3,
        START_PORT_IN_USE = 5,
    };
    // Peers of different builds refuse each other with ID_INCOMPATIBLE_PROTOCOL_VERSION.
    static constexpr uint32_t PROTOCOL_VERSION = 1;
    static constexpr size_t MAX_OFFLINE_PING_RESPONSE = 400;
    static constexpr size_t MAX_LOCAL_ADDRESSES = 10;
    // An incoming connection that has not said hello by then is dropped without the application seeing it.
    static constexpr uint32_t HELLO_WAIT_MS = 5000;
    // Incoming connections that have not said hello yet: at most this many from one address, and together no
    // more than half of the free slots (at least two), or a peer reconnecting in a loop keeps everyone out.
    static constexpr size_t MAX_UNGREETED_PER_ADDRESS = 4;
    static constexpr uint32_t DEFAULT_TIMEOUT_MS = 10000;

    TransportPeer();
    // Closes every connection without waiting (as shutdown(0)).
    ~TransportPeer();
    TransportPeer(const TransportPeer&) = delete;
    TransportPeer& operator=(const TransportPeer&) = delete;

    // Binds one UDP socket on port (0: any free port) and bindAddress ("a.b.c.d"; empty: all) for at most
    // maxConnections connections, incoming and outgoing together. Returns a StartResult.
    int start(uint16_t port, size_t maxConnections, const std::string& bindAddress = std::string());
    bool isStarted() const { return host != nullptr; }
    uint16_t boundPort() const;
    // The machine's IPv4 addresses as "a.b.c.d", at most MAX_LOCAL_ADDRESSES.
    static std::vector<std::string> localAddresses();

    // How many incoming connections are accepted (default 0: a client takes none).
    void setMaximumIncomingConnections(size_t limit) { incomingLimit = limit; }
    // Bytes a connecting system must send exactly; empty accepts only an empty password.
    void setIncomingPassword(const std::string& password) { incomingPassword = password; }
    // Only for showing how peers of another build are refused.
    void setProtocolVersion(uint32_t version) { protocolVersion = version; }

    // Starts connecting; false at once for an empty host, port 0, an unknown address or a peer not
    // started. The outcome arrives as a packet: 16, or 17 (no answer within attempts x intervalMs), 20,
    // 24 or 25.
    bool connect(const std::string& hostName, uint16_t port, const std::string& password, unsigned attempts = 12,
                 unsigned intervalMs = 500);
    // A connection silent for this long is lost (22); applies to every connection, now and later.
    void setTimeout(uint32_t milliseconds);

    // Reliable and ordered; false for a connection that is not open or a message over the size cap.
    bool send(const BitStream& message, ConnectionId target);
    void sendToAll(const BitStream& message);
    void sendToAllBut(const BitStream& message, ConnectionId excluded);
    // The remote gets ID_DISCONNECTION_NOTIFICATION after what was sent before; this side gets nothing.
    void closeConnection(ConnectionId connection);
    // Notices to every connection, serviced until they are acknowledged or blockMs pass; then the socket
    // is closed and queued packets are dropped.
    void shutdown(uint32_t blockMs);

    // Services the network and hands out the next packet; false when there is none.
    bool receive(TransportPacket& packet);

    // Above 0: every n parts of a split message (and at its last part) an ID_DOWNLOAD_PROGRESS packet with
    // uint32 parts so far and uint32 parts in total.
    void setSplitProgressInterval(uint32_t parts) { progressInterval = parts; }

    // An offline ping (broadcast addresses allowed); every peer that gets it answers, and the answer
    // arrives as ID_UNCONNECTED_PONG, uint32 time of the ping, the answerer's response bytes. Only answers
    // that carry the time of one of this peer's own pings, within PING_ANSWER_WINDOW_MS of it, arrive: an
    // answer nobody asked for is dropped.
    bool ping(const std::string& hostName, uint16_t port);
    static constexpr uint32_t PING_ANSWER_WINDOW_MS = 3000;
    static constexpr size_t MAX_PENDING_PINGS = 32;
    // What this peer answers pings with; cut to MAX_OFFLINE_PING_RESPONSE bytes.
    void setOfflinePingResponse(const uint8_t* data, size_t bytes);

    // Where the peer's own log lines go (default: standard error).
    void setLogSink(std::function<void(const std::string&)> sink);
    // Open (accepted) connections.
    size_t connectionCount() const;

private:
    struct Connection;

    static int interceptDatagram(_ENetHost* enetHost, _ENetEvent* event);
    bool handleDatagram(uint32_t ip, uint16_t port, const uint8_t* data, size_t bytes);

    void service();
    void handleEvent(_ENetEvent& event);
    void handleConnect(_ENetPeer* enetPeer, uint32_t connectData);
    void handleDisconnect(_ENetPeer* enetPeer, uint32_t reason);
    void handleFrame(Connection& connection, const uint8_t* data, size_t bytes);
    void handleHello(Connection& connection, const uint8_t* data, size_t bytes);
    void handleRefusal(Connection& connection, const uint8_t* data, size_t bytes);
    void handlePart(Connection& connection, const uint8_t* data, size_t bytes);
    void checkDeadlines();

    void accept(Connection& connection);
    void refuse(Connection& connection, uint8_t reason);
    void forget(ConnectionId id);
    bool sendFrames(Connection& connection, const uint8_t* data, size_t bytes);
    // A message sent while nothing else is on its way goes out now rather than at the next service.
    void flushLoneSend();
    void sendFrame(_ENetPeer* enetPeer, const std::vector<uint8_t>& frame);
    void applyTimeout(_ENetPeer* enetPeer, uint32_t milliseconds);
    // A message from the remote peer; one whose id is that of a notice is dropped with a log line.
    void deliverMessage(const Connection& connection, std::vector<uint8_t> message);
    void deliver(uint8_t id, const Connection& connection);
    void deliverProgress(const Connection& connection, uint32_t partsSoFar, uint32_t partsTotal);
    void log(const std::string& line) const;
    size_t liveIncomingCount() const;
    // Incoming connections still waiting for their hello: all of them, or those from one address (any port).
    size_t ungreetedCount() const;
    size_t ungreetedCountFrom(uint32_t ip) const;
    bool ungreetedOverLimit(const SystemAddress& address) const;
    static uint32_t nowMs();
    // True when the time is that of a ping this peer sent within the window; forgets older pings.
    bool answersOwnPing(uint32_t pingTime);

    _ENetHost* host = nullptr;
    std::map<ConnectionId, std::unique_ptr<Connection>> connections;
    std::deque<TransportPacket> inbox;
    // Set by the first send after a service: that one went out at once, later ones wait for the next service
    // and share its datagrams.
    bool burstOpen = false;
    ConnectionId nextConnectionId = 1;
    size_t incomingLimit = 0;
    std::string incomingPassword;
    uint32_t protocolVersion = PROTOCOL_VERSION;
    uint32_t timeoutMs = DEFAULT_TIMEOUT_MS;
    uint32_t progressInterval = 0;
    std::vector<uint8_t> pingResponse;
    // When this peer's recent pings went out (their time field), oldest first.
    std::deque<uint32_t> pendingPings;
    std::function<void(const std::string&)> logSink;
};
