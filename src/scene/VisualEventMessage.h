#pragma once
// An object event (type 216) about a unit visual: the star-system scene hides a far spaceship (channel 5)
// and shows it again (channel 6). Points at the visual without owning it; copies point at the same one.
#include "core/IntMessage.h"

class SpaceUnitVisual;

class VisualEventMessage : public IntMessage {
public:
    explicit VisualEventMessage(SpaceUnitVisual* visual) : IntMessage(MSG_DATA, -1, 3, -1), visual(visual) {}

    std::unique_ptr<GameMessage> clone() const override
    {
        return std::unique_ptr<GameMessage>(new VisualEventMessage(*this));
    }

    SpaceUnitVisual* visual;

protected:
    VisualEventMessage(const VisualEventMessage&) = default;
};
