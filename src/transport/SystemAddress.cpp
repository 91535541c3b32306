/*
 * Converts an IPv4 address and port to and from text and a bit form in a BitStream. Both parsers
 * work on locals and assign ip and port after the last check, so a failure leaves the object as it
 * was.
 */
#include "transport/SystemAddress.h"

#include <cstdlib>

#include "transport/BitStream.h"

namespace {

const uint8_t kIpv4Family = 4;

// A decimal number of 1 to maxDigits digits within [0, maximum] at text[pos]; pos moves past it.
bool parseNumber(const std::string& text, size_t& pos, unsigned maxDigits, uint32_t maximum, uint32_t& value) {
    uint32_t result = 0;
    unsigned digits = 0;
    // The digit limit keeps result from overflowing and leaves a surplus digit for the caller:
    // "1234.0.0.1" stops after 123, and fromString then finds 4 where it needs a dot.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        result = result * 10 + static_cast<uint32_t>(text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || result > maximum) {
        return false;
    }
    value = result;
    return true;
}

}  // namespace

bool SystemAddress::fromString(const std::string& text) {
    size_t pos = 0;
    uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        uint32_t octet = 0;
        if (!parseNumber(text, pos, 3, 255, octet)) {
            return false;
        }
        address = (address << 8) | octet;
        if (part < 3) {
            if (pos >= text.size() || text[pos] != '.') {
                return false;
            }
            ++pos;
        }
    }
    uint32_t parsedPort = 0;
    if (pos < text.size()) {
        if (text[pos] != '|') {
            return false;
        }
        ++pos;
        // A bar with no digits fails in parseNumber; text after the port fails the position check.
        if (!parseNumber(text, pos, 5, 65535, parsedPort) || pos != text.size()) {
            return false;
        }
    }
    ip = address;
    port = static_cast<uint16_t>(parsedPort);
    return true;
}

std::string SystemAddress::toString(bool withPort) const {
    std::string text = std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
                       std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF);
    if (withPort) {
        text += "|" + std::to_string(port);
    }
    return text;
}

void SystemAddress::write(BitStream& stream) const {
    stream.writeUInt8(kIpv4Family);
    stream.writeUInt32(~ip);
    stream.writeUInt16(port);
}

bool SystemAddress::read(BitStream& stream) {
    const size_t start = stream.getReadOffset();
    uint8_t family = 0;
    uint32_t inverted = 0;
    uint16_t readPort = 0;
    if (!stream.readUInt8(family) || family != kIpv4Family || !stream.readUInt32(inverted) ||
        !stream.readUInt16(readPort)) {
        // The family byte may already be consumed when a later read fails, so the position goes
        // back to the start.
        stream.setReadOffset(start);
        return false;
    }
    ip = ~inverted;
    port = readPort;
    return true;
}
