/*
 * Runs message connections over one ENet host, with its own handshake on top: the connecting side
 * sends a hello with protocol and password, the other side accepts or refuses, and application
 * messages flow once a connection is Live. receive drives the incoming side: it services ENet,
 * turns events into packets in inbox, expires connections that are not Live in time and hands out
 * one packet. The connections map owns the Connection objects, while the data pointer of the ENet
 * peer refers to them, so both must be cleared together. Pings and pongs bypass connections as raw
 * datagrams on the same socket, caught by the intercept hook.
 */
#include "transport/TransportPeer.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <iostream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "transport/BitStream.h"
#include "transport/SplitMessageAssembler.h"
#include "transport/TransportMessageIds.h"

namespace {

// First byte of every ENet packet between two peers.
enum FrameKind : uint8_t {
    FRAME_HELLO = 1,    // uint32 protocol, then the password bytes
    FRAME_ACCEPT = 2,
    FRAME_REFUSE = 3,   // uint8 reason (a transport message id)
    FRAME_MESSAGE = 4,  // the application's message
    FRAME_PART = 5,     // uint32 message number, uint32 index, uint32 total, then the part's bytes
};
// One kind byte and three uint32 fields: 1 + 3 x 4 = 13.
const size_t kPartHeaderBytes = 13;

// Disconnect data: 0 is what ENet reports for a connection that timed out.
const uint32_t kReasonNotice = ID_DISCONNECTION_NOTIFICATION;

// Offline datagrams on the peer's socket: magic, kind, uint32 time, then (pong only) the response.
const uint8_t kOfflineMagic[6] = {0xFF, 'V', 'R', 'P', 'N', 'G'};
const uint8_t kOfflinePing = 1;
const uint8_t kOfflinePong = 2;
// 6 + 1 + 4 = 11 bytes. A pong repeats the ping's 11 bytes with just the kind changed.
const size_t kOfflineHeaderBytes = sizeof(kOfflineMagic) + 1 + 4;

// ENet services what is already on the socket; this caps one receive() against a flood.
const int kMaxEventsPerService = 4096;

// Appends the most significant byte first, the order getUInt32 expects: 0x01020304 becomes 01 02
// 03 04.
void putUInt32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// Does not check a length; the caller must have made sure that four bytes are there.
uint32_t getUInt32(const uint8_t* data) {
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | uint32_t(data[3]);
}

// ENet keeps the host in network byte order but the port in host order, so only the host is
// converted.
SystemAddress toSystemAddress(const ENetAddress& address) {
    return SystemAddress(ntohl(address.host), address.port);
}

// The id of a message from the network, read through a time stamp; 0 when a stamped message is too short.
uint8_t remoteMessageId(const std::vector<uint8_t>& message) {
    if (message.empty()) {
        return 0;
    }
    if (message[0] != ID_TIMESTAMP) {
        return message[0];
    }
    // A stamped message needs at least 10 bytes, with its id at index 9. The 0 for a shorter one
    // lies below ID_FIRST_APPLICATION_MESSAGE, so deliverMessage drops it.
    return message.size() > TIMESTAMP_HEADER_BYTES ? message[TIMESTAMP_HEADER_BYTES] : 0;
}

bool initialiseEnet() {
    // The static runs enet_initialize once per process, however many peers start. A failure is
    // remembered too, so later starts fail without a new try.
    static const bool initialised = enet_initialize() == 0;
    return initialised;
}

// The intercept hook gets only the ENet host; this finds the peer that owns it (main thread only).
std::map<ENetHost*, TransportPeer*>& peersByHost() {
    static std::map<ENetHost*, TransportPeer*> peers;
    return peers;
}

// ENet reports a taken port only as a failed create, so a plain bind tells "in use" apart.
bool portInUse(const ENetAddress& address) {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0) {
        // Without a probe socket the question stays open, and enet_host_create decides.
        return false;
    }
    sockaddr_in in{};
    in.sin_family = AF_INET;
    // The host is already in network byte order; the port below is not and needs htons.
    in.sin_addr.s_addr = address.host;
    in.sin_port = htons(address.port);
    const bool inUse = bind(probe, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) != 0 && errno == EADDRINUSE;
    close(probe);
    return inUse;
}

}  // namespace

// What the peer keeps for one connection. An outgoing one starts in Connecting and becomes Live on
// an accept frame. An incoming one starts in AwaitingHello and becomes Live or Refused, either
// through its hello or, for a refusal, as soon as it connects.
struct TransportPeer::Connection {
    enum class State { Connecting, AwaitingHello, Live, Refused };

    ConnectionId id = UNASSIGNED_CONNECTION_ID;
    ENetPeer* peer = nullptr;
    SystemAddress address;
    State state = State::Connecting;
    bool outgoing = false;
    // Ignored once the state is Live; until then checkDeadlines drops the connection when this
    // time is reached.
    std::chrono::steady_clock::time_point deadline;
    std::string password;  // sent in the hello, then cleared
    // Numbers the split messages sent on this connection; the assembler below handles those
    // received.
    uint32_t nextMessageNumber = 0;
    SplitMessageAssembler assembler;
};

TransportPeer::TransportPeer() = default;

// A block time of 0 means destruction does not wait for queued messages to leave.
TransportPeer::~TransportPeer() { shutdown(0); }

int TransportPeer::start(uint16_t port, size_t maxConnections, const std::string& bindAddress) {
    if (host != nullptr) {
        return START_ALREADY_STARTED;
    }
    if (!initialiseEnet()) {
        return START_FAILED;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindAddress.empty() && enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
        return START_BAD_BIND_ADDRESS;
    }
    // Port 0 lets the system choose a free port, so there is nothing to probe.
    if (port != 0 && portInUse(address)) {
        return START_PORT_IN_USE;
    }
    // One peer more than the count, so a connection over the limit can still be told it is refused.
    const size_t peers = std::min<size_t>(maxConnections, ENET_PROTOCOL_MAXIMUM_PEER_ID - 1) + 1;
    // The arguments after the peer count are one channel and no bandwidth limits. All frames share
    // channel 0, since the handshake and the assembler rely on the order that ENet keeps within a
    // channel.
    host = enet_host_create(&address, peers, 1, 0, 0);
    if (host == nullptr) {
        return START_FAILED;
    }
    host->intercept = &TransportPeer::interceptDatagram;
    // The hook finds its peer through this map, so the entry must exist before the host is first
    // serviced; without it, offline datagrams would be passed on to ENet.
    peersByHost()[host] = this;
    return START_OK;
}

// Asks the socket instead of repeating the argument of start, because a start with port 0 gets its
// port from the system. Returns 0 when the peer is not started.
uint16_t TransportPeer::boundPort() const {
    ENetAddress address{};
    if (host == nullptr || enet_socket_get_address(host->socket, &address) != 0) {
        return 0;
    }
    return address.port;
}

std::vector<std::string> TransportPeer::localAddresses() {
    std::vector<std::string> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return result;
    }
    for (ifaddrs* entry = list; entry != nullptr && result.size() < MAX_LOCAL_ADDRESSES; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // The port 0 is a filler that toString(false) leaves out.
        result.push_back(SystemAddress(ntohl(in->sin_addr.s_addr), 0).toString(false));
    }
    freeifaddrs(list);
    return result;
}

bool TransportPeer::connect(const std::string& hostName, uint16_t port, const std::string& password,
                            unsigned attempts, unsigned intervalMs) {
    ENetAddress address{};
    address.port = port;
    // Resolving a host name can block, so the cheap checks come first.
    if (host == nullptr || hostName.empty() || port == 0 || enet_address_set_host(&address, hostName.c_str()) != 0) {
        return false;
    }
    // The protocol version also travels as ENet connect data, which lets handleConnect on the
    // other side refuse a mismatch before any hello arrives.
    ENetPeer* enetPeer = enet_host_connect(host, &address, 1, protocolVersion);
    if (enetPeer == nullptr) {
        return false;
    }
    // The attempts become one total wait: 12 attempts at 500 ms give 6000 ms. A zero in either
    // counts as 1.
    const uint32_t waitMs = std::max(1u, attempts) * std::max(1u, intervalMs);
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnectionId++;
    connection->peer = enetPeer;
    connection->address = toSystemAddress(address);
    connection->outgoing = true;
    connection->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    connection->password = password;
    // ENet would otherwise keep trying for about 30 s.
    applyTimeout(enetPeer, waitMs);
    // A set data pointer is how handleConnect recognises our own connect. It stays valid through
    // the move below, since the map takes over the unique_ptr and the object itself does not move.
    enetPeer->data = connection.get();
    connections[connection->id] = std::move(connection);
    return true;
}

void TransportPeer::setTimeout(uint32_t milliseconds) {
    // ENet reads a timeout of 0 as its own default, so the smallest value passed on is 1.
    timeoutMs = std::max(1u, milliseconds);
    for (auto& entry : connections) {
        // An outgoing connection still in Connecting keeps its connect wait and takes timeoutMs
        // when the accept frame arrives.
        if (entry.second->state == Connection::State::Live) {
            applyTimeout(entry.second->peer, timeoutMs);
        }
    }
}

// The 0 selects ENet's default retry limit. With minimum and maximum equal, the elapsed time alone
// decides when a peer is given up, not the number of retries.
void TransportPeer::applyTimeout(ENetPeer* enetPeer, uint32_t milliseconds) {
    enet_peer_timeout(enetPeer, 0, milliseconds, milliseconds);
}

// Returns false for an unknown or not yet Live target, an empty message or one over the size
// limit. True says nothing about arrival.
bool TransportPeer::send(const BitStream& message, ConnectionId target) {
    auto found = connections.find(target);
    if (found == connections.end() || found->second->state != Connection::State::Live) {
        return false;
    }
    const bool sent = sendFrames(*found->second, message.getData(), message.getNumberOfBytesUsed());
    flushLoneSend();
    return sent;
}

// The first send after a service pass leaves at once. Later ones in the same burst stay queued in
// ENet until the next service or flush, so they can share datagrams; service opens a new burst by
// resetting burstOpen.
void TransportPeer::flushLoneSend() {
    if (burstOpen || host == nullptr) {
        return;
    }
    burstOpen = true;
    enet_host_flush(host);
}

// Connection ids count up from 1, so excluding UNASSIGNED_CONNECTION_ID (0) excludes nobody.
void TransportPeer::sendToAll(const BitStream& message) { sendToAllBut(message, UNASSIGNED_CONNECTION_ID); }

void TransportPeer::sendToAllBut(const BitStream& message, ConnectionId excluded) {
    for (auto& entry : connections) {
        if (entry.first != excluded && entry.second->state == Connection::State::Live) {
            sendFrames(*entry.second, message.getData(), message.getNumberOfBytesUsed());
        }
    }
    flushLoneSend();
}

// Sends up to PART_BYTES as one FRAME_MESSAGE and anything longer as a row of FRAME_PART frames.
// It only queues; the callers flush afterwards, so sendToAllBut flushes once for all targets.
bool TransportPeer::sendFrames(Connection& connection, const uint8_t* data, size_t bytes) {
    if (bytes == 0 || data == nullptr) {
        return false;
    }
    if (bytes > SplitMessageAssembler::MAX_MESSAGE_BYTES) {
        log("transport: message of " + std::to_string(bytes) + " bytes to " + connection.address.toString() +
            " is over the size limit, not sent");
        return false;
    }
    if (bytes <= SplitMessageAssembler::PART_BYTES) {
        // Framed straight into the ENet packet: no copy of the message on the way.
        ENetPacket* packet = enet_packet_create(nullptr, bytes + 1, ENET_PACKET_FLAG_RELIABLE);
        if (packet == nullptr) {
            return true;
        }
        packet->data[0] = FRAME_MESSAGE;
        std::memcpy(packet->data + 1, data, bytes);
        // ENet owns a queued packet. It is destroyed here only when the send failed and no queued
        // command refers to it, otherwise it would be freed twice.
        if (enet_peer_send(connection.peer, 0, packet) != 0 && packet->referenceCount == 0) {
            enet_packet_destroy(packet);
        }
        return true;
    }
    // The parts of a message share this number, which lets the receiver's assembler notice a part
    // of another message.
    const uint32_t number = connection.nextMessageNumber++;
    const uint32_t total = SplitMessageAssembler::partsFor(bytes);
    for (uint32_t index = 0; index < total; ++index) {
        // For 40000 bytes, total is 3: offsets 0, 16384 and 32768 with counts 16384, 16384 and
        // 7232, each behind a 13-byte header.
        const size_t offset = static_cast<size_t>(index) * SplitMessageAssembler::PART_BYTES;
        const size_t count = std::min(SplitMessageAssembler::PART_BYTES, bytes - offset);
        std::vector<uint8_t> frame;
        frame.reserve(kPartHeaderBytes + count);
        frame.push_back(FRAME_PART);
        putUInt32(frame, number);
        putUInt32(frame, index);
        putUInt32(frame, total);
        frame.insert(frame.end(), data + offset, data + offset + count);
        sendFrame(connection.peer, frame);
    }
    return true;
}

// ENet copies the bytes into the packet, so the caller's frame may go away right after the call.
void TransportPeer::sendFrame(ENetPeer* enetPeer, const std::vector<uint8_t>& frame) {
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(enetPeer, 0, packet) != 0 && packet->referenceCount == 0) {
        enet_packet_destroy(packet);
    }
}

void TransportPeer::closeConnection(ConnectionId connection) {
    auto found = connections.find(connection);
    if (found == connections.end()) {
        return;
    }
    // "Later": what was sent before the close still arrives first.
    enet_peer_disconnect_later(found->second->peer, kReasonNotice);
    // The entry goes at once: later frames from this peer find a null data pointer and are
    // dropped, and the final disconnect event gives the application no notice.
    forget(connection);
}

// Destroys the Connection, so references to it are dead afterwards. It does not end the ENet
// connection; a caller whose ENet peer is still active must disconnect or reset it as well.
void TransportPeer::forget(ConnectionId id) {
    auto found = connections.find(id);
    if (found == connections.end()) {
        return;
    }
    // ENet reuses its peer slots. A stale pointer here would make handleConnect take a later
    // incoming connection for our own connect.
    found->second->peer->data = nullptr;
    connections.erase(found);
}

// With blockMs above 0, queued messages get up to that long to leave. With 0, the disconnect
// discards them, and the flush below sends out the disconnect without waiting for an answer.
void TransportPeer::shutdown(uint32_t blockMs) {
    if (host == nullptr) {
        return;
    }
    for (auto& entry : connections) {
        ENetPeer* enetPeer = entry.second->peer;
        enetPeer->data = nullptr;
        if (blockMs > 0) {
            enet_peer_disconnect_later(enetPeer, kReasonNotice);
        } else {
            enet_peer_disconnect(enetPeer, kReasonNotice);
        }
    }
    connections.clear();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(blockMs);
    // Ends early once ENet counts no connected peer any more.
    while (blockMs > 0 && std::chrono::steady_clock::now() < end && host->connectedPeers > 0) {
        ENetEvent event;
        if (enet_host_service(host, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            // Nobody will read messages that arrive during closing, but their packets still have
            // to be freed.
            enet_packet_destroy(event.packet);
        }
    }
    enet_host_flush(host);
    // Must come before the host is destroyed, so the map does not keep a dead pointer as key.
    peersByHost().erase(host);
    enet_host_destroy(host);
    host = nullptr;
    inbox.clear();
}

// Hands out at most one packet per call, so the application calls it until it returns false. Each
// call services the network first, even when packets are already waiting.
bool TransportPeer::receive(TransportPacket& packet) {
    if (host != nullptr) {
        service();
        // Runs after service, so an accept handled in the same call still beats the deadline.
        checkDeadlines();
    }
    if (inbox.empty()) {
        return false;
    }
    packet = std::move(inbox.front());
    inbox.pop_front();
    return true;
}

void TransportPeer::service() {
    ENetEvent event;
    burstOpen = false;
    // Compared against below, so that a backlog from earlier calls does not end the pass before it
    // has brought anything new.
    const size_t waiting = inbox.size();
    for (int i = 0; i < kMaxEventsPerService && host != nullptr && enet_host_service(host, &event, 0) > 0; ++i) {
        handleEvent(event);
        // One more packet to hand out ends this call: the caller's next receive() services on, so a message
        // is not held back by one more pass over the socket. Its acknowledgement leaves with the next send
        // or service.
        if (inbox.size() > waiting) {
            return;
        }
    }
    if (host != nullptr) {
        // Reached when the pass produced no packet for the application: replies queued while
        // handling events, such as a hello or an accept, leave now.
        enet_host_flush(host);
    }
}

void TransportPeer::handleEvent(ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            handleConnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            handleDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            auto* connection = static_cast<Connection*>(event.peer->data);
            if (connection != nullptr) {
                // This may erase the connection (a refusal or a bad part), so the pointer must not
                // be used after the call.
                handleFrame(*connection, event.packet->data, event.packet->dataLength);
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void TransportPeer::handleConnect(ENetPeer* enetPeer, uint32_t connectData) {
    // connect sets the data pointer before this event can occur, so null means that a remote peer
    // connected to us.
    auto* existing = static_cast<Connection*>(enetPeer->data);
    if (existing != nullptr) {
        // Our own connect went through: introduce ourselves; the answer decides.
        std::vector<uint8_t> hello{FRAME_HELLO};
        putUInt32(hello, protocolVersion);
        hello.insert(hello.end(), existing->password.begin(), existing->password.end());
        existing->password.clear();
        sendFrame(enetPeer, hello);
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnectionId++;
    connection->peer = enetPeer;
    connection->address = toSystemAddress(enetPeer->address);
    connection->state = Connection::State::AwaitingHello;
    connection->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HELLO_WAIT_MS);
    applyTimeout(enetPeer, timeoutMs);
    enetPeer->data = connection.get();
    // The reference stays valid after the move, because only the owning pointer changes place.
    Connection& added = *connection;
    connections[connection->id] = std::move(connection);
    // The entry has to be in the map by now, since ungreetedOverLimit counts it. When neither test
    // refuses, nothing is sent and the connection waits for its hello.
    if (connectData != protocolVersion) {
        refuse(added, ID_INCOMPATIBLE_PROTOCOL_VERSION);
    } else if (ungreetedOverLimit(added.address)) {
        refuse(added, ID_NO_FREE_INCOMING_CONNECTIONS);
    }
}

void TransportPeer::handleDisconnect(ENetPeer* enetPeer, uint32_t reason) {
    auto* connection = static_cast<Connection*>(enetPeer->data);
    if (connection == nullptr) {
        return;
    }
    // Connections in AwaitingHello or Refused end without a notice, because the application never
    // heard of them.
    if (connection->state == Connection::State::Live) {
        deliver(reason == kReasonNotice ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST, *connection);
    } else if (connection->state == Connection::State::Connecting) {
        // Three refusal reasons pass through unchanged. Any other value, including the 0 of a
        // timeout, becomes ID_CONNECTION_ATTEMPT_FAILED.
        const bool refusal = reason == ID_NO_FREE_INCOMING_CONNECTIONS || reason == ID_INVALID_PASSWORD ||
                             reason == ID_INCOMPATIBLE_PROTOCOL_VERSION;
        deliver(static_cast<uint8_t>(refusal ? reason : uint32_t(ID_CONNECTION_ATTEMPT_FAILED)), *connection);
    }
    forget(connection->id);
}

void TransportPeer::handleFrame(Connection& connection, const uint8_t* data, size_t bytes) {
    if (bytes == 0) {
        return;
    }
    switch (data[0]) {
        case FRAME_HELLO:
            handleHello(connection, data, bytes);
            break;
        case FRAME_ACCEPT:
            // A repeated accept finds the state already Live and so does not produce a second
            // notice.
            if (connection.outgoing && connection.state == Connection::State::Connecting) {
                connection.state = Connection::State::Live;
                applyTimeout(connection.peer, timeoutMs);
                deliver(ID_CONNECTION_REQUEST_ACCEPTED, connection);
            }
            break;
        case FRAME_REFUSE:
            handleRefusal(connection, data, bytes);
            break;
        case FRAME_MESSAGE:
            // A frame of one byte holds the kind and no message.
            if (connection.state == Connection::State::Live && bytes > 1) {
                deliverMessage(connection, std::vector<uint8_t>(data + 1, data + bytes));
            }
            break;
        case FRAME_PART:
            if (connection.state == Connection::State::Live) {
                handlePart(connection, data, bytes);
            }
            break;
        default:
            break;  // a frame kind of a later build: nothing to do with it
    }
}

void TransportPeer::handleHello(Connection& connection, const uint8_t* data, size_t bytes) {
    // A second hello, or one from our own outgoing side, changes nothing.
    if (connection.outgoing || connection.state != Connection::State::AwaitingHello || bytes < 5) {
        return;
    }
    const std::string password(reinterpret_cast<const char*>(data + 5), bytes - 5);
    // The order decides which reason the other side hears: a wrong password is reported as such
    // even when all slots are taken.
    if (getUInt32(data + 1) != protocolVersion) {
        refuse(connection, ID_INCOMPATIBLE_PROTOCOL_VERSION);
    } else if (password != incomingPassword) {
        refuse(connection, ID_INVALID_PASSWORD);
    } else if (liveIncomingCount() >= incomingLimit) {
        refuse(connection, ID_NO_FREE_INCOMING_CONNECTIONS);
    } else {
        accept(connection);
    }
}

void TransportPeer::handleRefusal(Connection& connection, const uint8_t* data, size_t bytes) {
    // A refusal is exactly two bytes, the kind and the reason, and counts only while our own
    // connect is still undecided.
    if (!connection.outgoing || connection.state != Connection::State::Connecting || bytes != 2) {
        return;
    }
    const uint8_t reason = data[1];
    if (reason != ID_NO_FREE_INCOMING_CONNECTIONS && reason != ID_INVALID_PASSWORD &&
        reason != ID_INCOMPATIBLE_PROTOCOL_VERSION) {
        return;
    }
    deliver(reason, connection);
    // The application has its notice by now. As forget clears the data pointer, the disconnect
    // event that follows does not produce a second one.
    enet_peer_disconnect(connection.peer, 0);
    forget(connection.id);
}

void TransportPeer::handlePart(Connection& connection, const uint8_t* data, size_t bytes) {
    std::vector<uint8_t> message;
    // Starting as Bad sends a frame without payload down the same path as a part the assembler
    // rejects.
    SplitMessageAssembler::Result result = SplitMessageAssembler::Result::Bad;
    uint32_t index = 0;
    uint32_t total = 0;
    if (bytes > kPartHeaderBytes) {
        // The number stands at offset 1, the index at 5, the total at 9 and the payload at 13.
        index = getUInt32(data + 5);
        total = getUInt32(data + 9);
        result = connection.assembler.add(getUInt32(data + 1), index, total, data + kPartHeaderBytes,
                                          bytes - kPartHeaderBytes, message);
    }
    if (result == SplitMessageAssembler::Result::Bad) {
        log("transport: bad split part from " + connection.address.toString());
        // The application knew this connection, so it hears that it is gone.
        deliver(ID_CONNECTION_LOST, connection);
        // Erases the connection, so the reference is dead from here and the function must return.
        closeConnection(connection.id);
        return;
    }
    const uint32_t soFar = index + 1;
    // With an interval of 10 and 25 parts, progress is reported at 10, 20 and 25. An interval of 0
    // turns it off, and the test for it also prevents a division by zero.
    if (progressInterval > 0 && (soFar % progressInterval == 0 || soFar == total)) {
        deliverProgress(connection, soFar, total);
    }
    // Comes after the progress notice, so the application sees the last progress before the
    // message itself.
    if (result == SplitMessageAssembler::Result::Complete) {
        deliverMessage(connection, std::move(message));
    }
}

void TransportPeer::accept(Connection& connection) {
    connection.state = Connection::State::Live;
    // Queued before the application learns of the connection, so on the ordered channel the accept
    // precedes the first message it sends.
    sendFrame(connection.peer, std::vector<uint8_t>{FRAME_ACCEPT});
    deliver(ID_NEW_INCOMING_CONNECTION, connection);
}

// Leaves the entry in the map until the disconnect event or the new deadline removes it. The
// Refused state makes a later hello ineffective and takes the connection out of the ungreeted
// counts.
void TransportPeer::refuse(Connection& connection, uint8_t reason) {
    connection.state = Connection::State::Refused;
    connection.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HELLO_WAIT_MS);
    // The refusal goes as a packet first: a disconnect alone, right after connecting, can get lost.
    sendFrame(connection.peer, std::vector<uint8_t>{FRAME_REFUSE, reason});
    enet_peer_disconnect_later(connection.peer, reason);
}

void TransportPeer::checkDeadlines() {
    const auto now = std::chrono::steady_clock::now();
    // The ids are gathered first, because forget erases from the map that the loop walks through.
    std::vector<ConnectionId> expired;
    for (auto& entry : connections) {
        if (entry.second->state != Connection::State::Live && now >= entry.second->deadline) {
            expired.push_back(entry.first);
        }
    }
    for (ConnectionId id : expired) {
        Connection& connection = *connections[id];
        if (connection.state == Connection::State::Connecting) {
            deliver(ID_CONNECTION_ATTEMPT_FAILED, connection);
        }
        // Copied out, since forget destroys the connection that holds it.
        ENetPeer* enetPeer = connection.peer;
        forget(id);
        // Frees the ENet slot at once, without a disconnect event on this side.
        enet_peer_reset(enetPeer);
    }
}

void TransportPeer::deliverMessage(const Connection& connection, std::vector<uint8_t> message) {
    // A remote peer's bytes never pass for a notice of this peer (a disconnection it did not see).
    const uint8_t id = remoteMessageId(message);
    // A first byte of 21 is dropped. A first byte of 27 passes when the message is longer than 9
    // bytes and its byte 9 is, say, 140.
    if (id < ID_FIRST_APPLICATION_MESSAGE) {
        log("transport: message with id " + std::to_string(id) + " from " + connection.address.toString() +
            " dropped: ids below " + std::to_string(ID_FIRST_APPLICATION_MESSAGE) + " are notices of this peer");
        return;
    }
    inbox.push_back(TransportPacket{std::move(message), connection.id, connection.address});
}

// Queues a packet of one byte. The id and address are copied, so the notice stays valid after the
// connection is forgotten.
void TransportPeer::deliver(uint8_t id, const Connection& connection) {
    inbox.push_back(TransportPacket{std::vector<uint8_t>{id}, connection.id, connection.address});
}

// Builds a 9-byte packet: the id, then both counts as big-endian uint32. It goes straight to
// inbox, because deliverMessage would drop an id below 129.
void TransportPeer::deliverProgress(const Connection& connection, uint32_t partsSoFar, uint32_t partsTotal) {
    BitStream progress;
    progress.writeUInt8(ID_DOWNLOAD_PROGRESS);
    progress.writeUInt32(partsSoFar);
    progress.writeUInt32(partsTotal);
    inbox.push_back(TransportPacket{
        std::vector<uint8_t>(progress.getData(), progress.getData() + progress.getNumberOfBytesUsed()),
        connection.id, connection.address});
}

// True means that the socket reported no error, not that an answer will come. The answer arrives
// through receive as ID_UNCONNECTED_PONG.
bool TransportPeer::ping(const std::string& hostName, uint16_t port) {
    ENetAddress address{};
    address.port = port;
    if (host == nullptr || hostName.empty() || enet_address_set_host(&address, hostName.c_str()) != 0) {
        return false;
    }
    const uint32_t sent = nowMs();
    std::vector<uint8_t> datagram(kOfflineMagic, kOfflineMagic + sizeof(kOfflineMagic));
    datagram.push_back(kOfflinePing);
    putUInt32(datagram, sent);
    ENetBuffer buffer{datagram.data(), datagram.size()};
    // Sent from the host's own socket, so the pong returns to where the intercept hook sees it.
    if (enet_socket_send(host->socket, &address, &buffer, 1) < 0) {
        return false;
    }
    // Pings sent within the same millisecond share one entry, as they carry the same time.
    if (pendingPings.empty() || pendingPings.back() != sent) {
        pendingPings.push_back(sent);
    }
    // Drops the oldest times first; a pong for a dropped one is no longer accepted.
    while (pendingPings.size() > MAX_PENDING_PINGS) {
        pendingPings.pop_front();
    }
    return true;
}

bool TransportPeer::answersOwnPing(uint32_t pingTime) {
    const uint32_t now = nowMs();
    // Times are added in order, so the expired ones stand in front. The unsigned difference holds
    // across the wrap of the clock: sent at 0xFFFFFFF0 and now 0x10 gives 32 ms.
    while (!pendingPings.empty() && now - pendingPings.front() > PING_ANSWER_WINDOW_MS) {
        pendingPings.pop_front();
    }
    // A match keeps its entry, so several hosts pinged in the same millisecond can all be heard
    // until the window closes.
    return std::find(pendingPings.begin(), pendingPings.end(), pingTime) != pendingPings.end();
}

void TransportPeer::setOfflinePingResponse(const uint8_t* data, size_t bytes) {
    // Null data leaves an empty response; a longer one is cut to MAX_OFFLINE_PING_RESPONSE.
    pingResponse.assign(data, data + (data == nullptr ? 0 : std::min(bytes, MAX_OFFLINE_PING_RESPONSE)));
}

// ENet calls this for a received datagram before parsing it. Returning 1 marks the datagram as
// consumed; 0 lets ENet go on with it.
int TransportPeer::interceptDatagram(ENetHost* enetHost, ENetEvent*) {
    auto found = peersByHost().find(enetHost);
    if (found == peersByHost().end()) {
        return 0;
    }
    const ENetAddress& from = enetHost->receivedAddress;
    return found->second->handleDatagram(ntohl(from.host), from.port, enetHost->receivedData,
                                         enetHost->receivedDataLength)
               ? 1
               : 0;
}

bool TransportPeer::handleDatagram(uint32_t ip, uint16_t port, const uint8_t* data, size_t bytes) {
    // The length is tested first, so the comparison and the reads below stay within the datagram.
    if (bytes < kOfflineHeaderBytes || !std::equal(kOfflineMagic, kOfflineMagic + sizeof(kOfflineMagic), data)) {
        return false;  // ENet's own, or garbage that ENet ignores
    }
    const uint8_t kind = data[sizeof(kOfflineMagic)];
    const uint8_t* time = data + sizeof(kOfflineMagic) + 1;
    // A ping must have exactly the header size; the copy then returns the sender's time unchanged
    // for it to match.
    if (kind == kOfflinePing && bytes == kOfflineHeaderBytes) {
        std::vector<uint8_t> pong(data, data + kOfflineHeaderBytes);
        pong[sizeof(kOfflineMagic)] = kOfflinePong;
        pong.insert(pong.end(), pingResponse.begin(), pingResponse.end());
        ENetAddress to{htonl(ip), port};
        ENetBuffer buffer{pong.data(), pong.size()};
        enet_socket_send(host->socket, &to, &buffer, 1);
    } else if (kind == kOfflinePong && bytes <= kOfflineHeaderBytes + MAX_OFFLINE_PING_RESPONSE &&
               answersOwnPing(getUInt32(time))) {
        std::vector<uint8_t> packet{ID_UNCONNECTED_PONG};
        // Appends the four time bytes and the response: a 20-byte pong becomes a packet of 1 + 4 +
        // 9 = 14 bytes.
        packet.insert(packet.end(), time, data + bytes);
        inbox.push_back(TransportPacket{std::move(packet), UNASSIGNED_CONNECTION_ID, SystemAddress(ip, port)});
    }
    // Anything that starts with the magic is consumed, even an unknown kind or an unexpected pong,
    // so ENet does not try to parse it.
    return true;
}

void TransportPeer::setLogSink(std::function<void(const std::string&)> sink) { logSink = std::move(sink); }

void TransportPeer::log(const std::string& line) const {
    if (logSink) {
        logSink(line);
    } else {
        std::cerr << line << '\n';
    }
}

// Counts Live connections in both directions, unlike liveIncomingCount.
size_t TransportPeer::connectionCount() const {
    return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [](const auto& entry) {
        return entry.second->state == Connection::State::Live;
    }));
}

size_t TransportPeer::ungreetedCount() const {
    return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [](const auto& entry) {
        return !entry.second->outgoing && entry.second->state == Connection::State::AwaitingHello;
    }));
}

size_t TransportPeer::ungreetedCountFrom(uint32_t ip) const {
    return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [ip](const auto& entry) {
        return !entry.second->outgoing && entry.second->state == Connection::State::AwaitingHello &&
               entry.second->address.ip == ip;
    }));
}

bool TransportPeer::ungreetedOverLimit(const SystemAddress& address) const {
    // Both counts include the connection just made. Half of the free slots, rounded up, and never fewer than
    // two: one silent connection must not shut out the player who takes the last slot.
    const size_t live = liveIncomingCount();
    // The test keeps the unsigned subtraction from wrapping when more connections are live than
    // the limit allows.
    const size_t freeSlots = incomingLimit > live ? incomingLimit - live : 0;
    // With a limit of 10 and 3 live, 7 slots are free and (7 + 1) / 2 = 4 may wait together; the
    // fifth is refused. With no free slot two may still wait, and their hello gets its proper
    // answer.
    const size_t together = std::max<size_t>(2, (freeSlots + 1) / 2);
    return ungreetedCountFrom(address.ip) > MAX_UNGREETED_PER_ADDRESS || ungreetedCount() > together;
}

// Outgoing connections are left out, so they take none of the slots that incomingLimit grants.
size_t TransportPeer::liveIncomingCount() const {
    return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [](const auto& entry) {
        return !entry.second->outgoing && entry.second->state == Connection::State::Live;
    }));
}

uint32_t TransportPeer::nowMs() {
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days, so these times may be compared only by
    // unsigned difference or for equality.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
