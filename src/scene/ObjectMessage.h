#pragma once
// A message about one scene object (type 214): selection joined and left (channels 5, 6), hover entered and
// left (0, 1), and the HUD's picks by unit id. It carries the visual (or none), the visual's unit id or a
// value, and a second value (-1 when not given). Built on the stack; copies point at the same visual.
#include <cstdint>

#include "core/GameMessage.h"

class SpaceUnitVisual;

class ObjectMessage : public GameMessage {
public:
    explicit ObjectMessage(SpaceUnitVisual* visual);
    explicit ObjectMessage(int32_t value, int32_t secondValue = -1);

    std::unique_ptr<GameMessage> clone() const override;

    SpaceUnitVisual* visual = nullptr;
    int32_t value;
    int32_t secondValue = -1;

protected:
    ObjectMessage(const ObjectMessage&) = default;
};
