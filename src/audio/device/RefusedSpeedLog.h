#pragma once
// One audio-log line per file whose sound was asked for a playback speed that is not finite and above 0
// (a cue without pitch elements reads its pitch as 0); the sound keeps the speed it had.
#include <mutex>
#include <set>
#include <string>

#include "audio/device/ISoundSource.h"
#include "core/Logging.h"

inline void logRefusedPlaybackSpeed(const ISoundSource* source, float speed)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::string name = source ? source->getName() : std::string("(no file)");
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(name).second)
        logAudio("SOUND: playback speed " + std::to_string(speed) + " refused for " + name + ", keeping the sound's speed");
}
