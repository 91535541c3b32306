/*
 * Plays a minimal client over one ENet connection. connect() only starts the handshake; the rest
 * is driven by service(), which sends the hello once ENet reports the connection, the client init
 * once the hello is accepted, and a ready for each phase message it can read. A test therefore has
 * to keep calling service() for the join to advance. Outgoing messages pass through send(), which
 * wraps them in one frame or in numbered parts, and incoming ones end in handleMessage(), whole or
 * reassembled.
 */
#include "e2e/support/RawPeer.h"

#include <enet/enet.h>

#include <algorithm>

#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "transport/BitStream.h"
#include "transport/SplitMessageAssembler.h"
#include "transport/TransportPeer.h"

namespace {

// The transport's frame kinds: the first byte of every ENet packet between two peers.
enum FrameKind : uint8_t {
    FRAME_HELLO = 1,    // uint32 protocol, then the password bytes
    FRAME_ACCEPT = 2,
    FRAME_REFUSE = 3,   // uint8 reason
    FRAME_MESSAGE = 4,  // one whole message
    FRAME_PART = 5,     // uint32 message number, uint32 index, uint32 total, then the part's bytes
};
// The kind byte and three uint32 fields: 1 + 3 * 4 = 13.
const size_t kPartHeaderBytes = 13;

// Highest byte first, whatever the machine's own order: 0x01020304 goes out as 01 02 03 04.
// getUInt32() is the inverse and needs four readable bytes.
void putUInt32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t getUInt32(const uint8_t* data)
{
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) | uint32_t(data[3]);
}

bool enetReady()
{
    // The static runs ENet's initialisation once per process; a failure is remembered as well, and
    // each later connect() returns false.
    static const bool ready = enet_initialize() == 0;
    return ready;
}

} // namespace

RawPeer::RawPeer(const std::wstring& name) : name(name), assembler(std::make_unique<SplitMessageAssembler>()) {}

RawPeer::~RawPeer()
{
    // Destroying the host also frees its peer. The other side is not told and notices only by its
    // own timeout.
    if (host)
        enet_host_destroy(host);
}

bool RawPeer::connect(const std::string& hostName, uint16_t port, const std::string& secret, bool hello)
{
    // `host` stays set until the destructor, so an object connects once.
    if (host || !enetReady() || hostName.empty() || port == 0)
        return false;
    ENetAddress address{};
    // Takes a numeric address and looks up no names, so "localhost" fails here.
    if (enet_address_set_host_ip(&address, hostName.c_str()) != 0)
        return false;
    address.port = port;
    // No address to bind, since this host only connects out; one peer, one channel, no bandwidth
    // limits.
    host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host)
        return false;
    peer = enet_host_connect(host, &address, 1, TransportPeer::PROTOCOL_VERSION);
    if (!peer)
        return false;
    // Minimum and maximum are equal, so the number of resends does not matter: the connection is
    // dropped once reliable data has gone unacknowledged for timeoutMs.
    enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
    // Kept for onConnected(), because the connection completes only later, inside service().
    password = secret;
    sayHello = hello;
    return true;
}

void RawPeer::setTimeout(uint32_t milliseconds)
{
    timeoutMs = milliseconds;
    if (peer)
        enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
}

void RawPeer::service()
{
    if (!host)
        return;
    ENetEvent event;
    while (!isDisconnected && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnected();
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            isDisconnected = true;
            // ENet reuses the peer's slot after a disconnect. The null pointer keeps setTimeout()
            // and send() off it and makes settled() true.
            peer = nullptr;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            handleFrame(event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
}

void RawPeer::onConnected()
{
    if (!sayHello)
        return;
    std::vector<uint8_t> hello{FRAME_HELLO};
    putUInt32(hello, TransportPeer::PROTOCOL_VERSION);
    // The password has no length field or terminator; it runs to the end of the frame.
    hello.insert(hello.end(), password.begin(), password.end());
    sendFrame(hello);
}

void RawPeer::handleFrame(const uint8_t* data, size_t bytes)
{
    if (bytes == 0)
        return;
    switch (data[0]) {
    case FRAME_ACCEPT: {
        // A repeated accept is ignored, so the client init goes out once.
        if (isAccepted)
            return;
        isAccepted = true;
        BitStream init;
        ConnectionPayloads::writeClientInit(init, name, 0);
        send(init);
        return;
    }
    case FRAME_REFUSE:
        if (bytes == 2)
            refusedWith = data[1];
        return;
    case FRAME_MESSAGE:
        if (bytes > 1)
            handleMessage(data + 1, bytes - 1);
        return;
    case FRAME_PART: {
        // Drops parts without payload, which also ensures that the three header fields can be read
        // below.
        if (bytes <= kPartHeaderBytes)
            return;
        std::vector<uint8_t> message;
        const auto result = assembler->add(getUInt32(data + 1), getUInt32(data + 5), getUInt32(data + 9),
                                           data + kPartHeaderBytes, bytes - kPartHeaderBytes, message);
        if (result == SplitMessageAssembler::Result::Complete)
            handleMessage(message.data(), message.size());
        return;
    }
    default:
        return;
    }
}

void RawPeer::handleMessage(const uint8_t* data, size_t bytes)
{
    const uint8_t id = getMessageId(data, bytes);
    // Recorded before the payload is read, so a message that fails to parse still counts as
    // received.
    received.push_back(id);
    BitStream in(data, bytes);
    if (id == ID_CLIENT_ID_MSG) {
        ConnectionPayloads::ClientIdInfo info;
        if (ConnectionPayloads::readClientId(in, info)) {
            clientId = info.clientId;
            factionId = info.factionId;
        }
    } else if (id == ID_CLIENT_INFO_MSG) {
        // Read into a local, so a failed read leaves the known faction id alone.
        int32_t faction = -1;
        if (ConnectionPayloads::readClientInfo(in, faction))
            factionId = faction;
    } else if (id == ID_PHASE_MSG) {
        if (GameFlowPayloads::readPhase(in, round, phase))
            sendReady();
    }
}

bool RawPeer::sendReady()
{
    BitStream ready;
    GameFlowPayloads::writeGameflowReady(ready, clientId);
    if (!send(ready))
        return false;
    ++readies;
    return true;
}

bool RawPeer::send(const BitStream& message)
{
    return send(std::vector<uint8_t>(message.getData(), message.getData() + message.getNumberOfBytesUsed()));
}

bool RawPeer::send(const std::vector<uint8_t>& message)
{
    if (!peer || isDisconnected)
        return false;
    const size_t partBytes = SplitMessageAssembler::PART_BYTES;
    if (message.size() <= partBytes) {
        std::vector<uint8_t> frame{FRAME_MESSAGE};
        frame.insert(frame.end(), message.begin(), message.end());
        sendFrame(frame);
        // Puts the frame on the wire now instead of at the next service().
        enet_host_flush(host);
        return true;
    }
    // Split as the transport splits, but without its cap: what a receiver does above the cap is the point.
    const uint32_t number = nextMessageNumber++;
    // Rounds up: two full parts and one byte more give total 3, and the last part carries that
    // single byte.
    const uint32_t total = static_cast<uint32_t>((message.size() + partBytes - 1) / partBytes);
    for (uint32_t index = 0; index < total; ++index) {
        const size_t offset = static_cast<size_t>(index) * partBytes;
        const size_t count = std::min(partBytes, message.size() - offset);
        std::vector<uint8_t> frame{FRAME_PART};
        putUInt32(frame, number);
        putUInt32(frame, index);
        putUInt32(frame, total);
        frame.insert(frame.end(), message.begin() + offset, message.begin() + offset + count);
        sendFrame(frame);
    }
    enet_host_flush(host);
    return true;
}

void RawPeer::sendFrame(const std::vector<uint8_t>& frame)
{
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once it is queued. After a failed send with no references left nobody
    // else would free it.
    if (packet && enet_peer_send(peer, 0, packet) != 0 && packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

bool RawPeer::settled() const
{
    if (!peer)
        return true;
    // Covers both stages of a reliable send: still queued, and sent but waiting for the
    // acknowledgement.
    return peer->reliableDataInTransit == 0 && enet_list_empty(&peer->outgoingCommands) &&
           enet_list_empty(&peer->sentReliableCommands);
}

size_t RawPeer::countReceived(uint8_t id) const
{
    return static_cast<size_t>(std::count(received.begin(), received.end(), id));
}

std::string RawPeer::describe(size_t count) const
{
    std::string text = std::string(isAccepted ? "accepted" : "not accepted") +
                       (isDisconnected ? ", disconnected" : ", connected") + ", client " +
                       std::to_string(clientId) + ", faction " + std::to_string(factionId) + ", round " +
                       std::to_string(round) + ", phase " + std::to_string(phase) + ", last ids:";
    // The sizes are unsigned, so the subtraction needs its guard: with count 12, 20 ids start at
    // index 8, while 5 ids start at 0 instead of wrapping.
    for (size_t i = received.size() > count ? received.size() - count : 0; i < received.size(); ++i)
        text += " " + std::to_string(received[i]);
    return text;
}
