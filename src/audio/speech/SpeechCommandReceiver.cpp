/*
 * Routes a SpeechMessage to one virtual operation chosen by its channel; other message types fail
 * the cast and are ignored.
 */
#include "audio/speech/SpeechCommandReceiver.h"

#include "audio/SpeechMessage.h"

bool SpeechCommandReceiver::handleMessage(GameMessage& message)
{
    auto* speech = dynamic_cast<SpeechMessage*>(&message);
    if (!speech)
        return false;
    // Channels 0 to 3 only queue; a new channel needs its own case here, or it falls to the
    // default.
    switch (speech->channel) {
    case 0: queueKind1(*speech); break;
    case 1: queueKind2(*speech); break;
    case 2: queueKind3(*speech); break;
    case 3: queueKind4(*speech); break;
    case 4: interruptAndQueue(*speech); break;
    case 5: stopAll(*speech); break;
    case 6: stopObject(*speech); break;
    case 7: moveObject(*speech); break;
    default: break;
    }
    // Never consumed: every receiver on the sender's dispatcher hears the request.
    return false;
}
