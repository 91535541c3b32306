/*
 * Registers the receiver just before the broadcast, or it would miss the request, and removes it
 * right after, so that the sender's later messages don't reach it.
 */
#include "missions/MissionScene.h"

#include "core/MessageDispatcher.h"
#include "core/ValueMessage.h"
#include "missions/MissionHost.h"

void requestMissionScene(MessageDispatcher& sender, int32_t sceneType, int32_t starsystemId)
{
    MissionHost* host = MissionHost::get();
    MessageReceiver* receiver = host ? host->getSceneRequestReceiver() : nullptr;
    if (!receiver)
        return;
    sender.addReceiver(receiver, false);
    ValueMessage request = makeSceneChangeMessage(sceneType, starsystemId);
    sender.broadcast(request, 0);
    sender.removeReceiver(receiver);
}
