#pragma once
// The kind a speech message is queued as, and how a message uses its radio signal.
#include <cstdint>

// Requests, replies and infos are assembled from a persona's list of the same name; storyline and
// voice-over play one recording. A voice-over fades out when stopped; the others stop at once.
enum SpeechKind : int32_t {
    SPEECH_REQUEST = 1,
    SPEECH_REPLY = 2,
    SPEECH_INFO = 3,
    SPEECH_STORYLINE = 4,
    SPEECH_VOICEOVER = 5
};

// single: opens and closes the channel; end: continues (or opens) and closes; begin: opens, closes after the
// end delay unless held; hold: continues (or opens), closes after the delay unless held again.
enum SignalMode : int32_t {
    SIGNAL_NONE = -1,
    SIGNAL_SINGLE = 0,
    SIGNAL_END = 1,
    SIGNAL_BEGIN = 2,
    SIGNAL_HOLD = 3
};
