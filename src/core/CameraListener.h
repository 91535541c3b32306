#pragma once
// Receives camera messages, channels 0 to 5 to six handlers. Usually registered queued: a camera event
// that is already waiting is not queued a second time. Implemented by scene controllers, visuals and the
// panels that follow the camera; a broadcast always goes on past it.
#include "core/CameraMessage.h"
#include "core/MessageReceiver.h"

class CameraListener : public MessageReceiver {
public:
    CameraListener();
    ~CameraListener() override;

    bool handleMessage(GameMessage& message) override;
    // Drops the new message when a waiting camera message has the same type, ids, channel and value,
    // even if its position differs: the waiting one keeps its own position.
    void postMessage(std::unique_ptr<GameMessage> message) override;

    virtual bool cameraChannel0(CameraMessage& message);
    virtual bool cameraChannel1(CameraMessage& message);
    virtual bool cameraChannel2(CameraMessage& message);
    virtual bool cameraChannel3(CameraMessage& message);
    virtual bool cameraChannel4(CameraMessage& message);
    virtual bool cameraChannel5(CameraMessage& message);
};
