/*
 * Routes a speech event to the callback for its channel and returns false in every case, so the
 * event is not marked as handled.
 */
#include "audio/speech/SpeechEventReceiver.h"

#include "audio/speech/SpeechEventMessage.h"

bool SpeechEventReceiver::handleMessage(GameMessage& message)
{
    auto* event = dynamic_cast<SpeechEventMessage*>(&message);
    if (!event)
        return false;
    switch (event->channel) {
    case 0: onStopped(*event); break;
    case 1: onStarted(*event); break;
    case 2: onFinished(*event); break;
    case 3: onDropped(*event); break;
    default: break;
    }
    return false;
}
