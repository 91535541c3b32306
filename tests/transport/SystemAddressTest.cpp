/*
 * Checks the two forms of SystemAddress, the bits on a BitStream and the text with a | before the
 * port. Both readers leave the address unchanged when they refuse their input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/BitStream.h"
#include "transport/SystemAddress.h"

namespace {

TEST(SystemAddressTest, BitFormIsFamilyInvertedAddressAndPort) {
    BitStream stream;
    // The address is sent with all bits inverted, so 0x7F000001 travels as 80 FF FF FE. The family
    // byte 4 and the port are not inverted: 43210 is 0xA8CA.
    SystemAddress(0x7F000001, 43210).write(stream);
    EXPECT_EQ(std::vector<uint8_t>(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed()),
              (std::vector<uint8_t>{4, 0x80, 0xFF, 0xFF, 0xFE, 0xA8, 0xCA}));
    SystemAddress read;
    ASSERT_TRUE(read.read(stream));
    EXPECT_EQ(read, SystemAddress(0x7F000001, 43210));
}

TEST(SystemAddressTest, ReadRefusesOtherFamiliesAndShortStreams) {
    // The first row has the full 7 bytes, so only its family is wrong. The second lacks the last
    // byte of the port, and the third is empty.
    const std::vector<std::vector<uint8_t>> bad{{6, 0, 0, 0, 0, 0, 0}, {4, 0x80, 0xFF, 0xFF, 0xFE, 0xA8}, {}};
    for (const auto& bytes : bad) {
        BitStream stream(bytes.data(), bytes.size());
        SystemAddress address(1, 2);
        EXPECT_FALSE(address.read(stream));
        EXPECT_EQ(address, SystemAddress(1, 2));
        EXPECT_EQ(stream.getReadOffset(), 0u);
    }
}

TEST(SystemAddressTest, Texts) {
    const SystemAddress address(0xC0A8010A, 5000);
    EXPECT_EQ(address.toString(), "192.168.1.10|5000");
    EXPECT_EQ(address.toString(false), "192.168.1.10");

    struct Case {
        const char* text;
        bool ok;
        SystemAddress expected;
    };
    // A missing port reads as 0, but a | with nothing after it is refused. The bounds are 255 for
    // a number of the address and 65535 for the port.
    for (const Case& c : {Case{"10.0.0.1", true, SystemAddress(0x0A000001, 0)},
                          Case{"255.255.255.255|65535", true, SystemAddress(0xFFFFFFFF, 65535)},
                          Case{"1.2.3", false, {}}, Case{"1.2.3.256", false, {}}, Case{"1.2.3.4|65536", false, {}},
                          Case{"1.2.3.4|", false, {}}, Case{"1.2.3.4:80", false, {}}, Case{"a.b.c.d", false, {}},
                          Case{"", false, {}}}) {
        // The preset 9, 9 shows whether a refused text has changed part of the address.
        SystemAddress parsed(9, 9);
        EXPECT_EQ(parsed.fromString(c.text), c.ok) << c.text;
        EXPECT_EQ(parsed, c.ok ? c.expected : SystemAddress(9, 9)) << c.text;
    }
}

}  // namespace
