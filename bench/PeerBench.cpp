// The transport peer on loopback: a 64-byte round trip, and the delivery of one 1 MB message
// (sent in parts and put back together). loopback_roundtrip sets the peer beside two bare ENet hosts set up
// alike (one channel, no bandwidth limits, reliable packets): the echo of 64 B, 1 KB and 64 KB (split by
// the peer) and the delivery of 1 MB. One thread services both ends, as the game's main loop does.
// loopback_ratio takes turns, one echo of the peer and one of bare ENet, so that both see the same load on
// a shared machine, and gives the ratio of their median echoes (separate runs swing with the load).
#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

// Two peers in one process, joined over loopback. Each side keeps its own ID for the shared
// connection: server.send takes serverSide and client.send takes clientSide, and they must not be
// swapped. When set-up fails or times out, ready stays false, and users must test it before
// sending.
struct LoopbackPair {
    TransportPeer server;
    TransportPeer client;
    ConnectionId serverSide = UNASSIGNED_CONNECTION_ID;
    ConnectionId clientSide = UNASSIGNED_CONNECTION_ID;
    bool ready = false;

    LoopbackPair()
    {
        // Port 0 lets the system choose a free port, so the client has to ask for boundPort()
        // after the server has started.
        if (server.start(0, 1, "127.0.0.1") != 0 || client.start(0, 0, "127.0.0.1") != 0)
            return;
        server.setMaximumIncomingConnections(1);
        if (!client.connect("127.0.0.1", server.boundPort(), "", 4, 250))
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        TransportPacket packet;
        // The tests against 0 rely on UNASSIGNED_CONNECTION_ID being 0. Both ends are polled in
        // turn, since the handshake needs answers from each and no other thread here services
        // them.
        while (std::chrono::steady_clock::now() < deadline && (serverSide == 0 || clientSide == 0)) {
            while (server.receive(packet))
                if (!packet.data.empty() && packet.data[0] == ID_NEW_INCOMING_CONNECTION)
                    serverSide = packet.connection;
            while (client.receive(packet))
                if (!packet.data.empty() && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                    clientSide = packet.connection;
        }
        // After the five seconds one side may still lack its ID; the pair then counts as not
        // ready.
        ready = serverSide != 0 && clientSide != 0;
    }
    ~LoopbackPair()
    {
        client.shutdown(0);
        server.shutdown(0);
    }

    // Services both ends until one game message (first byte >= 129) arrives at `to`; false after 10 s.
    static bool awaitMessage(TransportPeer& to, TransportPeer& other, TransportPacket& packet)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        TransportPacket ignored;
        while (std::chrono::steady_clock::now() < deadline) {
            // Messages with a lower first byte, such as connection notices, are dropped here. The
            // caller's packet is overwritten by each receive, so it is only meaningful after a
            // true result.
            while (to.receive(packet))
                if (!packet.data.empty() && packet.data[0] >= 129)
                    return true;
            // The other end must be serviced too, or it could neither send its remaining parts nor
            // acknowledge. Whatever it receives is thrown away.
            other.receive(ignored);
        }
        return false;
    }
};

// Builds a message of the given size with a first byte of 200, which passes awaitMessage's
// threshold of 129. The rest is a repeating pattern cut to eight bits: byte 1 is 31, and byte 9 is
// 279 - 256 = 23. A size of 0 still gives one byte.
BitStream messageOf(size_t bytes)
{
    BitStream stream;
    stream.writeUInt8(200);
    for (size_t i = 1; i < bytes; ++i)
        stream.writeUInt8(static_cast<uint8_t>(i * 31));
    return stream;
}

void BM_RoundTrip64Bytes(benchmark::State& state)
{
    LoopbackPair pair;
    if (!pair.ready) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    // Built once outside the loop, so filling the bytes is not timed.
    const BitStream message = messageOf(64);
    TransportPacket packet;
    for (auto _ : state) {
        pair.client.send(message, pair.clientSide);
        if (!LoopbackPair::awaitMessage(pair.server, pair.client, packet)) {
            // SkipWithError does not leave a range-based loop by itself, so a return must follow
            // it.
            state.SkipWithError("no message");
            return;
        }
        pair.server.send(message, pair.serverSide);
        if (!LoopbackPair::awaitMessage(pair.client, pair.server, packet)) {
            state.SkipWithError("no answer");
            return;
        }
    }
}
BENCHMARK(BM_RoundTrip64Bytes)->Unit(benchmark::kMicrosecond);

void BM_Deliver1MB(benchmark::State& state)
{
    LoopbackPair pair;
    if (!pair.ready) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    const BitStream message = messageOf(1 << 20);
    TransportPacket packet;
    for (auto _ : state) {
        pair.server.send(message, pair.serverSide);
        // The size is compared as well as the arrival, so a message put back together incompletely
        // ends the run instead of giving a flattering time.
        if (!LoopbackPair::awaitMessage(pair.client, pair.server, packet) || packet.data.size() != (1u << 20)) {
            state.SkipWithError("message lost or cut");
            return;
        }
    }
    // Delivery is one way, so each iteration counts 1,048,576 bytes once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_Deliver1MB)->Unit(benchmark::kMillisecond);

// Two bare ENet hosts on loopback, created as the peer creates its host: one channel, no bandwidth limits,
// bound to 127.0.0.1, room for one connection more than the count.
struct BareEnetPair {
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    // Both handles belong to their hosts and end with them. serverSide is the server's view of the
    // client and arrives with the connect event; clientSide comes from enet_host_connect.
    ENetPeer* serverSide = nullptr;
    ENetPeer* clientSide = nullptr;
    bool ready = false;

    BareEnetPair()
    {
        // The static makes ENet start once per process and keeps the result, so later pairs reuse
        // it and a failure holds for all of them.
        static const bool initialised = enet_initialize() == 0;
        if (!initialised)
            return;
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, "127.0.0.1") != 0)
            return;
        address.port = 0;
        server = enet_host_create(&address, 2, 1, 0, 0);
        client = enet_host_create(&address, 1, 1, 0, 0);
        if (server == nullptr || client == nullptr)
            return;
        ENetAddress bound{};
        // The port was requested as 0, so the real one must be read back from the socket. Only the
        // port is used: the host is set again to the loopback address.
        if (enet_socket_get_address(server->socket, &bound) != 0)
            return;
        bound.host = address.host;
        // This only begins the handshake. The connection is usable once both hosts have reported
        // their connect event, which the loop below waits for.
        clientSide = enet_host_connect(client, &bound, 1, 0);
        if (clientSide == nullptr)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool clientConnected = false;
        ENetEvent event;
        while (std::chrono::steady_clock::now() < deadline && (serverSide == nullptr || !clientConnected)) {
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    serverSide = event.peer;
            while (enet_host_service(client, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    clientConnected = true;
        }
        ready = serverSide != nullptr && clientConnected;
    }
    ~BareEnetPair()
    {
        // The constructor can return before either host exists, so each is tested first.
        if (client != nullptr)
            enet_host_destroy(client);
        if (server != nullptr)
            enet_host_destroy(server);
    }

    static void send(ENetPeer* peer, const uint8_t* data, size_t bytes)
    {
        // Without a no-allocate flag ENet copies the bytes, so the caller may free or reuse its
        // buffer as soon as send returns.
        ENetPacket* packet = enet_packet_create(data, bytes, ENET_PACKET_FLAG_RELIABLE);
        // A successful enet_peer_send takes over the packet. After a failure it is still ours, and
        // it is destroyed only when nothing refers to it any more.
        if (packet != nullptr && enet_peer_send(peer, 0, packet) != 0 && packet->referenceCount == 0)
            enet_packet_destroy(packet);
        // Sends at once; otherwise the packet would wait for the next service call on this host.
        enet_host_flush(peer->host);
    }

    // Services both hosts until a packet arrives at `to` (the caller destroys it); null after 10 s.
    static ENetPacket* awaitPacket(ENetHost* to, ENetHost* other)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        ENetEvent event;
        while (std::chrono::steady_clock::now() < deadline) {
            // Returning at the first packet loses nothing: further ones stay with the host for the
            // next call.
            while (enet_host_service(to, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    return event.packet;
            // A receive event passes the packet to the application, so an unwanted one must be
            // destroyed here or it would leak.
            if (enet_host_service(other, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        return nullptr;
    }
};

// The border between the two kinds of run: 64 B, 1 KB and 64 KB are echoed, while exactly this
// size goes one way.
const int64_t kDeliveryBytes = 1 << 20;

// The peer: the client sends, the server sends back what arrived, the client receives it. 1 MB: one way.
void peerTransfer(benchmark::State& state, size_t bytes)
{
    LoopbackPair pair;
    if (!pair.ready) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    const BitStream message = messageOf(bytes);
    const bool echo = static_cast<int64_t>(bytes) < kDeliveryBytes;
    TransportPacket packet;
    for (auto _ : state) {
        pair.client.send(message, pair.clientSide);
        if (!LoopbackPair::awaitMessage(pair.server, pair.client, packet) || packet.data.size() != bytes) {
            state.SkipWithError("message lost or cut");
            return;
        }
        if (!echo)
            continue;
        // The answer is made from the bytes that arrived, as in enetTransfer, so both transports
        // do the same steps. It must be sent before the next awaitMessage overwrites the packet.
        pair.server.send(BitStream(packet.data.data(), packet.data.size()), pair.serverSide);
        if (!LoopbackPair::awaitMessage(pair.client, pair.server, packet) || packet.data.size() != bytes) {
            state.SkipWithError("echo lost or cut");
            return;
        }
    }
    state.SetLabel("TransportPeer");
}

// The same exchange between the bare hosts.
void enetTransfer(benchmark::State& state, size_t bytes)
{
    BareEnetPair pair;
    if (!pair.ready) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    const BitStream message = messageOf(bytes);
    const bool echo = static_cast<int64_t>(bytes) < kDeliveryBytes;
    for (auto _ : state) {
        BareEnetPair::send(pair.clientSide, message.getData(), message.getNumberOfBytesUsed());
        ENetPacket* arrived = BareEnetPair::awaitPacket(pair.server, pair.client);
        // A null means the wait timed out; a packet of the wrong length is still owned here and
        // must be destroyed before leaving.
        if (arrived == nullptr || arrived->dataLength != bytes) {
            if (arrived != nullptr)
                enet_packet_destroy(arrived);
            state.SkipWithError("message lost or cut");
            return;
        }
        // The echo reads the arrived packet's data, so it has to be sent before that packet is
        // destroyed.
        if (echo)
            BareEnetPair::send(pair.serverSide, arrived->data, arrived->dataLength);
        enet_packet_destroy(arrived);
        if (!echo)
            continue;
        ENetPacket* answer = BareEnetPair::awaitPacket(pair.client, pair.server);
        // The verdict is taken while the packet still exists, so that it can be destroyed once for
        // both outcomes.
        const bool whole = answer != nullptr && answer->dataLength == bytes;
        if (answer != nullptr)
            enet_packet_destroy(answer);
        if (!whole) {
            state.SkipWithError("echo lost or cut");
            return;
        }
    }
    state.SetLabel("bare ENet");
}

// Arguments: bare (0 the peer, 1 bare ENet), bytes; below 1 MB an echo, 1 MB one way.
void BM_LoopbackRoundtrip(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(1));
    if (state.range(0) == 0)
        peerTransfer(state, bytes);
    else
        enetTransfer(state, bytes);
    // An echo carries the bytes twice and a delivery once: 64 bytes count as 128 per iteration, 1
    // MB as 1 MB.
    const int64_t perIteration = static_cast<int64_t>(bytes) * (static_cast<int64_t>(bytes) < kDeliveryBytes ? 2 : 1);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * perIteration);
}

void loopbackArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"bare", "bytes"});
    // Size is the outer loop, so the peer and bare ENet stand next to each other for each size,
    // eight runs in all.
    for (int64_t bytes : {int64_t{64}, int64_t{1024}, int64_t{64 * 1024}, kDeliveryBytes})
        for (int64_t transport : {0, 1})
            benchmark->Args({transport, bytes});
}
BENCHMARK(BM_LoopbackRoundtrip)
    ->Name("loopback_roundtrip")
    ->Apply(loopbackArguments)
    ->Unit(benchmark::kMicrosecond);

namespace ratio {

// One peer echo without the benchmark state, so the caller can time it alone. False means a
// timeout or a wrong size in either direction.
bool peerEcho(LoopbackPair& pair, const BitStream& message, TransportPacket& packet, size_t bytes)
{
    pair.client.send(message, pair.clientSide);
    if (!LoopbackPair::awaitMessage(pair.server, pair.client, packet) || packet.data.size() != bytes)
        return false;
    pair.server.send(BitStream(packet.data.data(), packet.data.size()), pair.serverSide);
    return LoopbackPair::awaitMessage(pair.client, pair.server, packet) && packet.data.size() == bytes;
}

// The bare counterpart of peerEcho, with the same two length checks. Each packet it receives is
// destroyed on every path.
bool enetEcho(BareEnetPair& pair, const BitStream& message, size_t bytes)
{
    BareEnetPair::send(pair.clientSide, message.getData(), message.getNumberOfBytesUsed());
    ENetPacket* arrived = BareEnetPair::awaitPacket(pair.server, pair.client);
    if (arrived == nullptr || arrived->dataLength != bytes) {
        if (arrived != nullptr)
            enet_packet_destroy(arrived);
        return false;
    }
    BareEnetPair::send(pair.serverSide, arrived->data, arrived->dataLength);
    enet_packet_destroy(arrived);
    ENetPacket* answer = BareEnetPair::awaitPacket(pair.client, pair.server);
    const bool whole = answer != nullptr && answer->dataLength == bytes;
    if (answer != nullptr)
        enet_packet_destroy(answer);
    return whole;
}

// Partly reorders the vector in place, which is cheaper than a full sort. An even count gives the
// upper of the two middle values: 4, 1, 3, 2 gives 3. An empty vector gives 0.
double median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace ratio

// Argument: bytes. Each iteration is one echo through the peer and one through bare ENet, in turn first.
void BM_LoopbackRatio(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    // Both pairs are connected before the loop and kept for the whole run, so no handshake falls
    // into a timed echo.
    LoopbackPair peer;
    BareEnetPair bare;
    if (!peer.ready || !bare.ready) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    const BitStream message = messageOf(bytes);
    TransportPacket packet;
    std::vector<double> peerTimes;
    std::vector<double> bareTimes;
    bool peerFirst = true;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // With peerFirst true, turn 0 is the peer and turn 1 bare ENet; with it false, the
            // order is reversed. Swapping after each iteration keeps either from always profiting
            // from going first.
            const bool ofPeer = (turn == 0) == peerFirst;
            const Clock::time_point start = Clock::now();
            const bool echoed = ofPeer ? ratio::peerEcho(peer, message, packet, bytes) : ratio::enetEcho(bare, message, bytes);
            // The clock is read before the result is tested, so only the echo lies between the two
            // readings.
            const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (!echoed) {
                state.SkipWithError("echo lost or cut");
                return;
            }
            (ofPeer ? peerTimes : bareTimes).push_back(micros);
        }
        peerFirst = !peerFirst;
    }
    const double peerMedian = ratio::median(peerTimes);
    const double bareMedian = ratio::median(bareTimes);
    // The framework's own time covers both echoes of an iteration, so the comparison is only in
    // these counters.
    state.counters["peer_us"] = peerMedian;
    state.counters["enet_us"] = bareMedian;
    // Above 1 the peer is slower: 30 against 20 microseconds gives 1.5. Without a usable bare
    // median the ratio is 0 rather than a division by zero.
    state.counters["ratio"] = bareMedian > 0.0 ? peerMedian / bareMedian : 0.0;
}
BENCHMARK(BM_LoopbackRatio)->Name("loopback_ratio")->ArgName("bytes")->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
