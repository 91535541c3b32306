#pragma once
// A camera event: one value (a unit id, 0 or -1 as the event gives it) and the camera's position or focus.
// Broadcast by the camera controller to its camera listeners.
#include "core/GameMessage.h"

#include <OgreVector.h>

#include <cstdint>
#include <memory>

class CameraMessage : public GameMessage {
public:
    explicit CameraMessage(int32_t value = -1, const Ogre::Vector3& position = Ogre::Vector3::ZERO);

    std::unique_ptr<GameMessage> clone() const override;

    int32_t value;
    Ogre::Vector3 position;
};
