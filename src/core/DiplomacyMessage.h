#pragma once
// A diplomatic action or event between factions (the channel names the action); a guild action carries
// the guild and an amount or level in its details. Built on the stack by screens, opponents and the server.
#include "core/GameMessage.h"

#include <cstdint>
#include <memory>

class BitStream;

class DiplomacyMessage : public GameMessage {
public:
    // A relation action between two factions; the details carry no meaning.
    explicit DiplomacyMessage(int32_t secondId = -1, int32_t party1 = -1, int32_t party2 = -1);
    // A guild action of one faction: secondId 0, party2 -1.
    static DiplomacyMessage withDetails(int32_t party1, int32_t detail1, int32_t detail2);

    std::unique_ptr<GameMessage> clone() const override;

    // Network form: secondId, firstId, channel, party1, party2, detail1, detail2 as 32-bit integers.
    // The reader changes nothing when the stream ends early.
    void writeTo(BitStream& stream) const;
    bool readFrom(BitStream& stream);

    int32_t party1;
    int32_t party2;
    int32_t detail1;
    int32_t detail2;
};
