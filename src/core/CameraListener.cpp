/*
 * Routes camera messages to a virtual handler by channel, and keeps repeated camera events from
 * piling up in the receiver's queue. postMessage compares a new message with those still waiting,
 * while handleMessage does the routing; the handlers do nothing until overridden.
 */
#include "core/CameraListener.h"

#include <mutex>

namespace {

bool isSameCameraEvent(const GameMessage& waiting, const GameMessage& incoming) {
    auto* waitingCamera = dynamic_cast<const CameraMessage*>(&waiting);
    auto* incomingCamera = dynamic_cast<const CameraMessage*>(&incoming);
    // Two messages match only if both are camera messages, so other types are queued even when
    // their ids and channels are equal.
    if (!waitingCamera || !incomingCamera) {
        return false;
    }
    return waiting.typeId == incoming.typeId && waiting.firstId == incoming.firstId &&
           waiting.secondId == incoming.secondId && waiting.channel == incoming.channel &&
           waitingCamera->value == incomingCamera->value;
}

}  // namespace

CameraListener::CameraListener() = default;

CameraListener::~CameraListener() = default;

bool CameraListener::handleMessage(GameMessage& message) {
    auto* camera = dynamic_cast<CameraMessage*>(&message);
    if (!camera) {
        return false;
    }
    switch (message.channel) {
        case 0: cameraChannel0(*camera); break;
        case 1: cameraChannel1(*camera); break;
        case 2: cameraChannel2(*camera); break;
        case 3: cameraChannel3(*camera); break;
        case 4: cameraChannel4(*camera); break;
        case 5: cameraChannel5(*camera); break;
        default: break;
    }
    // False whatever the handler returned, and for unknown channels too.
    return false;
}

void CameraListener::postMessage(std::unique_ptr<GameMessage> message) {
    if (!message) {
        return;
    }
    // The lock covers both the search and the insertion; otherwise two threads could each find no
    // match and queue the same event twice.
    std::lock_guard<std::mutex> lock(queueLock);
    for (const auto& waiting : queue) {
        // Two events that differ only in value are both kept, in order of arrival.
        if (isSameCameraEvent(*waiting, *message)) {
            return;  // the new one is deleted here
        }
    }
    queue.push_back(std::move(message));
}

bool CameraListener::cameraChannel0(CameraMessage&) { return false; }
bool CameraListener::cameraChannel1(CameraMessage&) { return false; }
bool CameraListener::cameraChannel2(CameraMessage&) { return false; }
bool CameraListener::cameraChannel3(CameraMessage&) { return false; }
bool CameraListener::cameraChannel4(CameraMessage&) { return false; }
bool CameraListener::cameraChannel5(CameraMessage&) { return false; }
