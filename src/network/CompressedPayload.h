#pragma once
// bzip2-compressed payloads inside game messages: buffers, whole files and bit streams, and the two blob
// forms that carry them (stream blob: compressed length, raw length; file blob: raw length, compressed
// length; then the bytes byte-aligned). Stateless; callers own every buffer and stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BitStream;

class CompressedPayload {
public:
    // Nothing larger is compressed or accepted as a raw length from a message.
    static constexpr int32_t MAX_RAW_BYTES = 64 * 1024 * 1024;

    // False (output empty) for data over MAX_RAW_BYTES or a library error.
    static bool bzip2CompressBuffer(std::vector<uint8_t>& output, const uint8_t* data, size_t length);
    // True with output holding the decompressed bytes; false for a raw length outside [0, MAX_RAW_BYTES]
    // (nothing allocated) or data that does not decompress into raw length bytes.
    static bool bzip2DecompressBuffer(std::vector<uint8_t>& output, const uint8_t* input, size_t inputLength,
                                      int32_t rawLength);
    // False for a file that cannot be read or is over MAX_RAW_BYTES.
    static bool bzip2CompressFile(std::vector<uint8_t>& output, const std::string& fileName, int32_t& rawSize);
    // The file is written only after the data decompressed; false when either fails.
    static bool bzip2DecompressToFile(int32_t rawLength, const std::vector<uint8_t>& compressed,
                                      const std::string& fileName);

    // Appends a file blob; false, with nothing written, when the file cannot be compressed.
    static bool writeCompressedFile(const std::string& fileName, BitStream& stream);
    // Reads a file blob into the file; false on a bad or cut blob (nothing consumed) or a failed write.
    static bool readCompressedFile(const std::string& fileName, BitStream& stream);
    // Appends a stream blob of the source's bytes; false, nothing written, when it is over the cap.
    static bool writeCompressedBitStream(BitStream& stream, const BitStream& source);
    // The decompressed stream, positioned at its start; null (nothing consumed) when the blob is bad, cut
    // or does not decompress, so no reader builds on garbage.
    static std::unique_ptr<BitStream> readCompressedBitStream(BitStream& stream);

private:
    // Reads the two lengths in the given order and the compressed bytes, checking both lengths before
    // anything is allocated.
    static bool readBlob(BitStream& stream, bool rawFirst, int32_t& rawLength, std::vector<uint8_t>& compressed);
    static void writeBlob(BitStream& stream, bool rawFirst, int32_t rawLength,
                          const std::vector<uint8_t>& compressed);
};
