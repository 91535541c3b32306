/*
 * Builds the two-party message; clone copies both identifiers and the base fields into a new
 * object the caller owns.
 */
#include "core/PairNotification.h"

PairNotification::PairNotification(int32_t partyA, int32_t partyB)
    : GameMessage(MSG_PAIR_NOTIFICATION, -1, 3), partyA(partyA), partyB(partyB) {}

std::unique_ptr<GameMessage> PairNotification::clone() const {
    return std::make_unique<PairNotification>(*this);
}
