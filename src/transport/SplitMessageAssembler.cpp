/*
 * Collects the parts of one split message at a time. add lets fits judge a part before it touches
 * the buffer; received both counts the stored parts and names the index expected next. A bad part
 * or a finished message empties the state, so the next accepted part has index 0.
 */
#include "transport/SplitMessageAssembler.h"

#include <utility>

bool SplitMessageAssembler::fits(uint32_t messageNumber, uint32_t index, uint32_t total, size_t count) const {
    // A sender splits only what does not fit one part.
    if (total < 2 || total > MAX_PARTS || index >= total || count == 0 || count > PART_BYTES) {
        return false;
    }
    // Only the last part may be short: 40000 bytes travel as 16384, 16384 and 7232.
    if (index + 1 < total && count != PART_BYTES) {
        return false;
    }
    if (received == 0) {
        return index == 0;
    }
    return messageNumber == currentMessage && total == expectedTotal && index == received;
}

SplitMessageAssembler::Result SplitMessageAssembler::add(uint32_t messageNumber, uint32_t index, uint32_t total,
                                                         const uint8_t* bytes, size_t count,
                                                         std::vector<uint8_t>& message) {
    if (bytes == nullptr || !fits(messageNumber, index, total, count)) {
        clear();
        return Result::Bad;
    }
    if (received == 0) {
        currentMessage = messageNumber;
        expectedTotal = total;
    }
    // Grows with the parts that really arrived, never with the total a sender claims.
    pending.insert(pending.end(), bytes, bytes + count);
    ++received;
    if (received < expectedTotal) {
        return Result::Incomplete;
    }
    message = std::move(pending);
    clear();
    return Result::Complete;
}

void SplitMessageAssembler::clear() {
    // Assigning a fresh vector gives the storage back, which clear() on the vector would keep.
    pending = std::vector<uint8_t>();
    currentMessage = 0;
    expectedTotal = 0;
    received = 0;
}
