#pragma once
// A change of a tax, trade-duty or budget slider of a faction (channels 0 to 5) or of a planet's shift
// (channels 6 to 10): the new value and the planet. The second id is the stage of its road between screen,
// client and server. Built on the stack by its sender; queued copies belong to their receiver.
#include <cstdint>
#include <memory>

#include "core/GameMessage.h"

class PlanetSliderChangeMessage : public GameMessage {
public:
    // Faction id and channel -1; the one-value form is stage 0 without a planet.
    PlanetSliderChangeMessage(int32_t stage, float value, int32_t planetId);
    explicit PlanetSliderChangeMessage(float value);

    std::unique_ptr<GameMessage> clone() const override;

    float value;
    int32_t planetId;
};
