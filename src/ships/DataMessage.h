#pragma once
// A message that points at a data record (a new bullet, beam, rocket or wreck) without owning it; copies
// point at the same record. Sent by the battle physics and the client's stream readers.
#include "core/GameMessage.h"

class DataMessage : public GameMessage {
public:
    explicit DataMessage(void* data) : GameMessage(MSG_DATA, -1, 3), data(data) {}
    std::unique_ptr<GameMessage> clone() const override { return std::unique_ptr<GameMessage>(new DataMessage(*this)); }

    void* data;

protected:
    DataMessage(const DataMessage&) = default;
};
