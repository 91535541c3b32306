// The transport peer on loopback: a 64-byte round trip, and the delivery of one 1 MB message
// (sent in parts and put back together). One thread services both ends, as the game's main loop does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

struct LoopbackPair {
    TransportPeer server;
    TransportPeer client;
    ConnectionId serverSide = UNASSIGNED_CONNECTION_ID;
    ConnectionId clientSide = UNASSIGNED_CONNECTION_ID;
    bool ready = false;

    LoopbackPair()
    {
        if (server.start(0, 1, "127.0.0.1") != 0 || client.start(0, 0, "127.0.0.1") != 0)
            return;
        server.setMaximumIncomingConnections(1);
        if (!client.connect("127.0.0.1", server.boundPort(), "", 4, 250))
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        TransportPacket packet;
        while (std::chrono::steady_clock::now() < deadline && (serverSide == 0 || clientSide == 0)) {
            while (server.receive(packet))
                if (!packet.data.empty() && packet.data[0] == ID_NEW_INCOMING_CONNECTION)
                    serverSide = packet.connection;
            while (client.receive(packet))
                if (!packet.data.empty() && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                    clientSide = packet.connection;
        }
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
            while (to.receive(packet))
                if (!packet.data.empty() && packet.data[0] >= 129)
                    return true;
            other.receive(ignored);
        }
        return false;
    }
};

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
    const BitStream message = messageOf(64);
    TransportPacket packet;
    for (auto _ : state) {
        pair.client.send(message, pair.clientSide);
        if (!LoopbackPair::awaitMessage(pair.server, pair.client, packet)) {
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
        if (!LoopbackPair::awaitMessage(pair.client, pair.server, packet) || packet.data.size() != (1u << 20)) {
            state.SkipWithError("message lost or cut");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_Deliver1MB)->Unit(benchmark::kMillisecond);

} // namespace
