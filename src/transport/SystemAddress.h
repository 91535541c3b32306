#pragma once
// An IPv4 address and port of a remote system, as the transport reports senders and the game shows them.
// A plain value; whoever holds one owns it.
#include <cstdint>
#include <string>

class BitStream;

class SystemAddress {
public:
    SystemAddress() = default;
    // ip in host byte order (127.0.0.1 is 0x7F000001).
    SystemAddress(uint32_t ip, uint16_t port) : ip(ip), port(port) {}

    // "a.b.c.d" or "a.b.c.d|port"; false, leaving this unchanged, for anything else.
    bool fromString(const std::string& text);
    // "a.b.c.d", with "|port" appended when withPort is set.
    std::string toString(bool withPort = true) const;
    // A distinct number per address and port, for maps keyed by sender.
    uint64_t toInteger() const { return (static_cast<uint64_t>(ip) << 16) | port; }

    // Bit form: 8 bits holding 4, the 32 address bits in network order each inverted, the 16-bit port.
    void write(BitStream& stream) const;
    // Fails (nothing consumed, this unchanged) on a short stream or another address family.
    bool read(BitStream& stream);

    bool isAssigned() const { return ip != 0 || port != 0; }
    bool operator==(const SystemAddress& other) const { return ip == other.ip && port == other.port; }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }

    uint32_t ip = 0;
    uint16_t port = 0;
};
