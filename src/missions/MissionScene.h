#pragma once
// The scene change a mission instruction asks for: a request (message 204) broadcast through the
// instruction's own dispatcher to the application's scene-request receiver, registered for that call only.
#include <cstdint>

class MessageDispatcher;

// Nothing without a host or a receiver.
void requestMissionScene(MessageDispatcher& sender, int32_t sceneType, int32_t starsystemId);
