#pragma once
// A message that carries one unit pose; the battle step broadcasts one with the default pose every step
// (channel 1), which marks the start of a synchronisation step. Owned by its sender. Header: no first id,
// second id 3, channel 1.
#include "core/GameMessage.h"
#include "gamedata/UnitPose.h"

class UnitPoseMessage : public GameMessage {
public:
    UnitPoseMessage() : GameMessage(MSG_UNIT_POSE, -1, 3, 1) {}
    explicit UnitPoseMessage(const UnitPose& pose) : GameMessage(MSG_UNIT_POSE, -1, 3, 1), pose(pose) {}
    std::unique_ptr<GameMessage> clone() const override
    {
        return std::unique_ptr<GameMessage>(new UnitPoseMessage(*this));
    }

    UnitPose pose;

protected:
    UnitPoseMessage(const UnitPoseMessage&) = default;
};
