#include "core/SequenceNumber.h"

#include <atomic>

namespace {

// Starts below the first id; atomic so that a second thread could never hand out an id twice.
std::atomic<int32_t> lastSequenceNumber{-1};

} // namespace

int32_t nextSequenceNumber()
{
    const int32_t previous = lastSequenceNumber.fetch_add(1);
    // The atomic wraps; the returned value must as well, without signed overflow.
    return static_cast<int32_t>(static_cast<uint32_t>(previous) + 1u);
}
