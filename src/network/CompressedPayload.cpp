/*
 * Compresses files and bit streams with bzip2 and carries them inside another bit stream as a
 * blob: two lengths followed by byte-aligned compressed data. Writers compress first and touch the
 * stream only when that worked; readers check the lengths, then decompress and compare the result
 * with the announced raw length. The file form and the bit stream form differ in the order of the
 * two lengths, chosen by rawFirst, so a blob must be read by the counterpart of its writer.
 */
#include "network/CompressedPayload.h"

#include <bzlib.h>

#include <fstream>
#include <iterator>

#include "transport/BitStream.h"

namespace {

// bzip2 counts this in units of 100,000 bytes, so 5 means blocks of 500,000; a work factor of 0
// selects the library's default.
const int kBlockSize = 5;
const int kVerbosity = 0;
const int kWorkFactor = 0;
const int kSmallMemory = 0;

}  // namespace

bool CompressedPayload::bzip2CompressBuffer(std::vector<uint8_t>& output, const uint8_t* data, size_t length) {
    output.clear();
    if (length > static_cast<size_t>(MAX_RAW_BYTES) || (data == nullptr && length > 0)) {
        return false;
    }
    // bzip2's documented worst case stays below this.
    output.resize(static_cast<size_t>(static_cast<double>(length) * 1.1 + 600));
    // Goes in as the buffer's capacity and comes back as the size used. For 1000 raw bytes the
    // capacity is 1700, and even empty input gets 600.
    unsigned int outputLength = static_cast<unsigned int>(output.size());
    char* source = const_cast<char*>(reinterpret_cast<const char*>(data));
    // An empty vector may hand over a null pointer, which bzip2 rejects as a bad parameter; this
    // byte stands in, so that empty input still compresses.
    static char empty = 0;
    const int result = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(output.data()), &outputLength,
                                                source != nullptr ? source : &empty,
                                                static_cast<unsigned int>(length), kBlockSize, kVerbosity,
                                                kWorkFactor);
    if (result != BZ_OK) {
        output.clear();
        return false;
    }
    output.resize(outputLength);
    return true;
}

bool CompressedPayload::bzip2DecompressBuffer(std::vector<uint8_t>& output, const uint8_t* input,
                                              size_t inputLength, int32_t rawLength) {
    output.clear();
    if (rawLength < 0 || rawLength > MAX_RAW_BYTES || input == nullptr || inputLength == 0 ||
        inputLength > static_cast<size_t>(MAX_RAW_BYTES)) {
        return false;
    }
    // One byte more than announced, so data that is longer than its length says cannot pass.
    output.resize(static_cast<size_t>(rawLength) + 1, 0);
    unsigned int outputLength = static_cast<unsigned int>(output.size());
    const int result = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(output.data()), &outputLength,
                                                  const_cast<char*>(reinterpret_cast<const char*>(input)),
                                                  static_cast<unsigned int>(inputLength), kSmallMemory, kVerbosity);
    // With a raw length of 100 the buffer holds 101 bytes: data of 101 bytes unpacks but fails the
    // comparison, longer data makes bzip2 report a full buffer, and shorter data fails the
    // comparison too.
    if (result != BZ_OK || outputLength != static_cast<unsigned int>(rawLength)) {
        return false;
    }
    output.resize(outputLength);
    return true;
}

bool CompressedPayload::bzip2CompressFile(std::vector<uint8_t>& output, const std::string& fileName,
                                          int32_t& rawSize) {
    // Opened at the end, so that tellg gives the size and an oversized file is refused before
    // memory is reserved; seekg then goes back to the start for the read.
    std::ifstream file(fileName, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > MAX_RAW_BYTES) {
        return false;
    }
    std::vector<uint8_t> content(static_cast<size_t>(size));
    file.seekg(0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(content.data()), size)) {
        return false;
    }
    if (!bzip2CompressBuffer(output, content.data(), content.size())) {
        return false;
    }
    rawSize = static_cast<int32_t>(size);
    return true;
}

bool CompressedPayload::bzip2DecompressToFile(int32_t rawLength, const std::vector<uint8_t>& compressed,
                                              const std::string& fileName) {
    std::vector<uint8_t> content;
    // Unpacked before the file is opened, because opening truncates it: a damaged blob leaves an
    // existing file as it was.
    if (!bzip2DecompressBuffer(content, compressed.data(), compressed.size(), rawLength)) {
        return false;
    }
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffered bytes, so a failure such as a full disk may show only now; the
    // state is therefore tested after it.
    file.close();
    return !file.fail();
}

bool CompressedPayload::writeCompressedFile(const std::string& fileName, BitStream& stream) {
    std::vector<uint8_t> compressed;
    int32_t rawSize = 0;
    if (!bzip2CompressFile(compressed, fileName, rawSize)) {
        return false;
    }
    writeBlob(stream, true, rawSize, compressed);
    return true;
}

bool CompressedPayload::readCompressedFile(const std::string& fileName, BitStream& stream) {
    int32_t rawLength = 0;
    std::vector<uint8_t> compressed;
    return readBlob(stream, true, rawLength, compressed) && bzip2DecompressToFile(rawLength, compressed, fileName);
}

bool CompressedPayload::writeCompressedBitStream(BitStream& stream, const BitStream& source) {
    std::vector<uint8_t> compressed;
    if (!bzip2CompressBuffer(compressed, source.getData(), source.getNumberOfBytesUsed())) {
        return false;
    }
    // The length is sent in whole bytes, so the receiver cannot tell how many bits of the last
    // byte were in use; the content has to mark its own end.
    writeBlob(stream, false, static_cast<int32_t>(source.getNumberOfBytesUsed()), compressed);
    return true;
}

std::unique_ptr<BitStream> CompressedPayload::readCompressedBitStream(BitStream& stream) {
    const size_t start = stream.getReadOffset();
    int32_t rawLength = 0;
    std::vector<uint8_t> compressed;
    std::vector<uint8_t> content;
    if (!readBlob(stream, false, rawLength, compressed) ||
        !bzip2DecompressBuffer(content, compressed.data(), compressed.size(), rawLength)) {
        // Rewinds also when the blob was read but did not unpack, so null means that nothing was
        // consumed.
        stream.setReadOffset(start);
        return nullptr;
    }
    return std::make_unique<BitStream>(content.data(), content.size());
}

void CompressedPayload::writeBlob(BitStream& stream, bool rawFirst, int32_t rawLength,
                                  const std::vector<uint8_t>& compressed) {
    const int32_t compressedLength = static_cast<int32_t>(compressed.size());
    // For 1000 raw bytes packed into 200, the file form sends 1000 then 200 and the bit stream
    // form 200 then 1000. Nothing in the stream tells which order was used.
    stream.writeInt32(rawFirst ? rawLength : compressedLength);
    stream.writeInt32(rawFirst ? compressedLength : rawLength);
    stream.writeAlignedBytes(compressed.data(), compressed.size());
}

bool CompressedPayload::readBlob(BitStream& stream, bool rawFirst, int32_t& rawLength,
                                 std::vector<uint8_t>& compressed) {
    const size_t start = stream.getReadOffset();
    int32_t first = 0;
    int32_t second = 0;
    if (!stream.readInt32(first) || !stream.readInt32(second)) {
        stream.setReadOffset(start);
        return false;
    }
    // Undoes the ordering of writeBlob, so the checks below apply to the right length whichever
    // came first. A packed length of 0 passes here but is refused by bzip2DecompressBuffer.
    const int32_t raw = rawFirst ? first : second;
    const int32_t packed = rawFirst ? second : first;
    // readAlignedBytes checks the compressed length against the bytes left before it allocates.
    if (raw < 0 || raw > MAX_RAW_BYTES || packed < 0 || !stream.alignReadToByteBoundary() ||
        !stream.readAlignedBytes(compressed, static_cast<size_t>(packed))) {
        stream.setReadOffset(start);
        return false;
    }
    rawLength = raw;
    return true;
}
