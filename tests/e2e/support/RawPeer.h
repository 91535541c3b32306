#pragma once
// A client that speaks the transport's frames over a bare ENet connection and the game's messages through
// the network writers, but no more of the client: it joins (hello with the password, then 133), answers every
// 130 with 129 and otherwise sends whatever whole messages a test gives it, split as the transport splits and
// with no size cap, or never says hello at all. It records what arrives. Owned by a whole-match test.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitStream;
class SplitMessageAssembler;
struct _ENetHost;
struct _ENetPeer;

class RawPeer {
public:
    // As the game's client: a connection silent this long is lost.
    static constexpr uint32_t DEFAULT_TIMEOUT_MS = 10000;

    explicit RawPeer(const std::wstring& name = L"RawPeer");
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    // Starts connecting to host:port; with `sayHello` false the peer never introduces itself to the
    // transport. False when the address cannot be used.
    bool connect(const std::string& host, uint16_t port, const std::string& password, bool sayHello = true);
    // A connection the other side no longer answers is noticed after this long (default DEFAULT_TIMEOUT_MS).
    void setTimeout(uint32_t milliseconds);
    // Handles everything that has arrived, without blocking.
    void service();

    // One whole message (the id first; empty is an empty packet), as one frame or, above the transport's part
    // size, as its parts.
    bool send(const std::vector<uint8_t>& message);
    bool send(const BitStream& message);
    // The lobby's ready button: 129 with the client id from 134 (the lobby announces no phase to a newcomer).
    bool sendReady();
    // True when everything sent has been acknowledged by the other side.
    bool settled() const;

    bool accepted() const { return isAccepted; }        // the transport let it in
    bool joined() const { return clientId != -1; }      // 134 arrived
    bool disconnected() const { return isDisconnected; }
    uint8_t refusal() const { return refusedWith; }    // 20, 24 or 25 from the transport; 0 when none
    int32_t getClientId() const { return clientId; }
    int32_t getFactionId() const { return factionId; }
    int32_t lastPhase() const { return phase; }
    int32_t lastRound() const { return round; }
    int readiesSent() const { return readies; }
    // Ids of the messages received, in order.
    const std::vector<uint8_t>& receivedIds() const { return received; }
    size_t countReceived(uint8_t id) const;
    // The last `count` ids received and the connection's state, for failure messages.
    std::string describe(size_t count = 12) const;

private:
    void handleFrame(const uint8_t* data, size_t bytes);
    void handleMessage(const uint8_t* data, size_t bytes);
    void onConnected();
    void sendFrame(const std::vector<uint8_t>& frame);

    std::wstring name;
    std::string password;
    bool sayHello = true;
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    std::unique_ptr<SplitMessageAssembler> assembler;
    uint32_t timeoutMs = DEFAULT_TIMEOUT_MS;
    uint32_t nextMessageNumber = 0;
    bool isAccepted = false;
    bool isDisconnected = false;
    uint8_t refusedWith = 0;
    int32_t clientId = -1;
    int32_t factionId = -1;
    int32_t phase = 0;
    int32_t round = 0;
    int readies = 0;
    std::vector<uint8_t> received;
};
