#pragma once
// An object event (type 216): a new object of a star system (bullet, beam, rocket, wreck) announced by the
// battle physics or the client's stream readers, usually on channel 1. It points at the object without
// owning it; copies point at the same object.
#include "core/IntMessage.h"

class ObjectEventMessage : public IntMessage {
public:
    explicit ObjectEventMessage(void* object) : IntMessage(MSG_DATA, -1, 3, -1), object(object) {}

    std::unique_ptr<GameMessage> clone() const override
    {
        return std::unique_ptr<GameMessage>(new ObjectEventMessage(*this));
    }

    void* object;

protected:
    ObjectEventMessage(const ObjectEventMessage&) = default;
};
