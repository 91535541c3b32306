/*
 * Puts speech names through the same file name check that OggMusicCore offers.
 */
#include "audio/speech/SpeechPaths.h"

#include "audio/music/OggMusicCore.h"

const char* const kSpeechBaseFolder = "media/audio/speech/";

bool isSafeSpeechName(const std::string& name) { return OggMusicCore::isSafeFileName(name); }
