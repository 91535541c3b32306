/*
 * Builds camera messages and clones them as their full type, so value and position survive.
 */
#include "core/CameraMessage.h"

CameraMessage::CameraMessage(int32_t value, const Ogre::Vector3& position)
    : GameMessage(MSG_CAMERA), value(value), position(position) {}

std::unique_ptr<GameMessage> CameraMessage::clone() const {
    return std::make_unique<CameraMessage>(*this);
}
