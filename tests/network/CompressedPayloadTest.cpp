/*
 * Round-trips data through the bzip2 blobs of CompressedPayload at three levels: raw buffers, bit
 * streams and files. Each successful case packs, unpacks and compares with the source. The refusal
 * cases feed wrong lengths, non-bzip2 bytes or cut data and expect a failure result, with the read
 * offset, target file or output size left as it was where that is checked. Stream blobs put the
 * compressed length first and file blobs the raw length first, so handMadeBlob names its two
 * lengths only by position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "network/CompressedPayload.h"
#include "platform/TempFolder.h"
#include "transport/BitStream.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

BitStream sampleStream() {
    BitStream source;
    source.writeBit(true);  // leaves the rest unaligned: the blob rounds up to whole bytes
    // The values cycle through 0 to 16, so the roughly 8000 bytes are repetitive and compress
    // well.
    for (int i = 0; i < 2000; ++i) {
        source.writeInt32(i % 17);
    }
    source.writeCompressedString("Vardane \xC3\xA9");
    return source;
}

// A stream holding only the given lengths and bytes, as a hostile sender would write them.
BitStream handMadeBlob(int32_t first, int32_t second, size_t bytes) {
    BitStream stream;
    stream.writeInt32(first);
    stream.writeInt32(second);
    // 0x42 is the letter B, so the filler matches the first byte of a bzip2 header but not the
    // second, which must be Z.
    const std::vector<uint8_t> filler(bytes, 0x42);
    stream.writeAlignedBytes(filler.data(), filler.size());
    return stream;
}

TEST(CompressedPayloadTest, BufferCompressesAsBzip2BlockSizeFiveAndBack) {
    const std::string text(10000, 'a');
    std::vector<uint8_t> packed;
    ASSERT_TRUE(CompressedPayload::bzip2CompressBuffer(packed, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size()));
    ASSERT_GE(packed.size(), 4u);
    // A bzip2 stream opens with BZh and a digit for the block size in units of 100 kB, so this
    // pins block size 5.
    EXPECT_EQ(std::string(packed.begin(), packed.begin() + 4), "BZh5");
    EXPECT_LT(packed.size(), text.size());

    std::vector<uint8_t> unpacked;
    ASSERT_TRUE(CompressedPayload::bzip2DecompressBuffer(unpacked, packed.data(), packed.size(),
                                                         static_cast<int32_t>(text.size())));
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
    // A raw length that the data does not match is no success.
    EXPECT_FALSE(CompressedPayload::bzip2DecompressBuffer(unpacked, packed.data(), packed.size(), 9999));
    // With 9999 above, this brackets the true 10000 from both sides: neither a too small nor a too
    // large claim may pass.
    EXPECT_FALSE(CompressedPayload::bzip2DecompressBuffer(unpacked, packed.data(), packed.size(), 10001));
}

TEST(CompressedPayloadTest, StreamBlobRoundTripKeepsTheBytes) {
    const BitStream source = sampleStream();
    BitStream message;
    message.writeUInt8(138);
    ASSERT_TRUE(CompressedPayload::writeCompressedBitStream(message, source));

    BitStream received(message.getData(), message.getNumberOfBytesUsed());
    uint8_t id = 0;
    ASSERT_TRUE(received.readUInt8(id));
    // The id byte is already consumed, so the reader has to start at the current offset and not at
    // the front of the message.
    std::unique_ptr<BitStream> copy = CompressedPayload::readCompressedBitStream(received);
    ASSERT_NE(copy, nullptr);
    // Bytes are compared, not bits: the copy may hold up to seven padding bits more than the
    // source.
    ASSERT_EQ(copy->getNumberOfBytesUsed(), source.getNumberOfBytesUsed());
    EXPECT_EQ(std::vector<uint8_t>(copy->getData(), copy->getData() + copy->getNumberOfBytesUsed()),
              std::vector<uint8_t>(source.getData(), source.getData() + source.getNumberOfBytesUsed()));
    EXPECT_EQ(copy->getReadOffset(), 0u);
}

TEST(CompressedPayloadTest, EmptyStreamSurvives) {
    BitStream message;
    ASSERT_TRUE(CompressedPayload::writeCompressedBitStream(message, BitStream()));
    std::unique_ptr<BitStream> copy = CompressedPayload::readCompressedBitStream(message);
    // A non-null stream of zero bits is the success result here; nullptr would mean a refused
    // blob.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getNumberOfBitsUsed(), 0u);
}

TEST(CompressedPayloadTest, FileBlobRoundTripIncludingAnEmptyFile) {
    TempFolder folder;
    for (const std::string& content : {std::string(), std::string("<savegame>\n") + std::string(5000, 'z')}) {
        const std::string from = folder.write("from.xml", content);
        BitStream message;
        // One leading bit shifts the blob off the byte boundary, and the receiver has to take the
        // same bit before reading it.
        message.writeBit(false);
        ASSERT_TRUE(CompressedPayload::writeCompressedFile(from, message));
        BitStream received(message.getData(), message.getNumberOfBytesUsed());
        bool bit = true;
        ASSERT_TRUE(received.readBit(bit));
        ASSERT_TRUE(CompressedPayload::readCompressedFile(folder.at("to.xml"), received));
        // readFile also returns an empty string for a missing file, so for the empty content the
        // comparison below would pass without this check.
        EXPECT_TRUE(std::filesystem::exists(folder.at("to.xml")));
        EXPECT_EQ(readFile(folder.at("to.xml")), content);
    }
    BitStream untouched;
    EXPECT_FALSE(CompressedPayload::writeCompressedFile(folder.at("missing.xml"), untouched));
    EXPECT_EQ(untouched.getNumberOfBitsUsed(), 0u);
}

TEST(CompressedPayloadTest, FileBlobReadAsStreamBlobFails) {
    TempFolder folder;
    const std::string from = folder.write("save.xml", std::string(3000, 'q'));
    BitStream message;
    ASSERT_TRUE(CompressedPayload::writeCompressedFile(from, message));
    // The raw length 3000 stands where the stream reader expects the compressed length. The packed
    // data is far shorter than that, so the claim exceeds the bytes left.
    EXPECT_EQ(CompressedPayload::readCompressedBitStream(message), nullptr);
    EXPECT_EQ(message.getReadOffset(), 0u);
}

// One malformed blob: the two lengths in wire order, and the number of filler bytes that really
// follow them. What first and second mean depends on the reader under test.
struct BadBlob {
    const char* name;
    int32_t first;
    int32_t second;
    size_t bytes;
};

class BadStreamBlobTest : public ::testing::TestWithParam<BadBlob> {};

// Stream blob: compressed length first. Each case is refused before anything is allocated for it
// (a 1 GB claim in a few bytes would otherwise be a 1 GB allocation).
TEST_P(BadStreamBlobTest, IsRefusedAndConsumesNothing) {
    BitStream stream = handMadeBlob(GetParam().first, GetParam().second, GetParam().bytes);
    EXPECT_EQ(CompressedPayload::readCompressedBitStream(stream), nullptr);
    EXPECT_EQ(stream.getReadOffset(), 0u);
}

// 17 claims a single byte more than the 16 present. NotBzip2 has plausible lengths and can fail
// only on its content. The names become test name suffixes, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStreamBlobTest,
    ::testing::Values(BadBlob{"NegativeCompressed", -1, 10, 16}, BadBlob{"NegativeRaw", 16, -5, 16},
                      BadBlob{"CompressedBeyondTheBytesLeft", 17, 10, 16},
                      BadBlob{"GigabyteCompressed", 1 << 30, 10, 16}, BadBlob{"GigabyteRaw", 16, 1 << 30, 16},
                      BadBlob{"NotBzip2", 16, 10, 16}, BadBlob{"NothingAfterTheLengths", 0, 0, 0}),
    [](const ::testing::TestParamInfo<BadBlob>& info) { return std::string(info.param.name); });

TEST(CompressedPayloadTest, BadFileBlobsWriteNoFile) {
    TempFolder folder;
    const std::string target = folder.at("never.xml");
    // In the third blob the compressed length 17 exceeds the 16 bytes present; the last has
    // plausible lengths and fails on its content, and even then no file may be left behind.
    for (const BadBlob& blob : {BadBlob{"", -1, 16, 16}, BadBlob{"", 1 << 30, 16, 16}, BadBlob{"", 10, 17, 16},
                                BadBlob{"", 10, 16, 16}}) {
        BitStream stream = handMadeBlob(blob.first, blob.second, blob.bytes);  // raw length first here
        EXPECT_FALSE(CompressedPayload::readCompressedFile(target, stream));
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(CompressedPayloadTest, CutStreamIsRefusedAtEveryLength) {
    BitStream whole;
    ASSERT_TRUE(CompressedPayload::writeCompressedBitStream(whole, sampleStream()));
    // The loop stops one byte short of the whole blob, so cuts fall inside both lengths as well as
    // inside the data.
    for (size_t bytes = 0; bytes < whole.getNumberOfBytesUsed(); ++bytes) {
        BitStream cut(whole.getData(), bytes);
        EXPECT_EQ(CompressedPayload::readCompressedBitStream(cut), nullptr) << bytes;
    }
}

TEST(CompressedPayloadTest, FilesOverTheCapAreNotCompressed) {
    TempFolder folder;
    const std::string big = folder.at("big.bin");
    {
        // The inner scope closes the file, so its full size is on disk before the compressor opens
        // it.
        std::ofstream out(big, std::ios::binary);
        out.seekp(CompressedPayload::MAX_RAW_BYTES);
        out.put('x');  // sparse: one byte over the cap costs no disk
    }
    std::vector<uint8_t> output;
    // No file has a size of -7, so finding it afterwards shows that the failed call left the
    // output alone.
    int32_t rawSize = -7;
    EXPECT_FALSE(CompressedPayload::bzip2CompressFile(output, big, rawSize));
    EXPECT_EQ(rawSize, -7);
}

}  // namespace
