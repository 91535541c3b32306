#pragma once
// Puts one connection's split message back together from its numbered parts and refuses parts that do
// not fit (wrong message, index, total or size, or a message over the cap). Owned by the peer, one per
// connection; parts of a message arrive in order because the channel is reliable and ordered.
#include <cstddef>
#include <cstdint>
#include <vector>

class SplitMessageAssembler {
public:
    // Messages above PART_BYTES travel as parts of exactly PART_BYTES, the last one shorter or equal.
    static constexpr size_t PART_BYTES = 16 * 1024;
    static constexpr size_t MAX_MESSAGE_BYTES = 32 * 1024 * 1024;
    static constexpr uint32_t MAX_PARTS = MAX_MESSAGE_BYTES / PART_BYTES;

    enum class Result { Incomplete, Complete, Bad };

    static uint32_t partsFor(size_t messageBytes) {
        return static_cast<uint32_t>((messageBytes + PART_BYTES - 1) / PART_BYTES);
    }

    // Takes the next part. On Complete, message receives the whole message and the assembler is empty
    // again; on Bad it is emptied as well.
    Result add(uint32_t messageNumber, uint32_t index, uint32_t total, const uint8_t* bytes, size_t count,
               std::vector<uint8_t>& message);

    uint32_t partsReceived() const { return received; }
    uint32_t partsTotal() const { return expectedTotal; }

private:
    bool fits(uint32_t messageNumber, uint32_t index, uint32_t total, size_t count) const;
    void clear();

    std::vector<uint8_t> pending;
    uint32_t currentMessage = 0;
    uint32_t expectedTotal = 0;
    uint32_t received = 0;
};
