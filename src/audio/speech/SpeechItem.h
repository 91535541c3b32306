#pragma once
// One message in play: what the speech manager copied from the request, the recordings assembled for it,
// their paused sounds and how far they have played. Made once by the manager's pool and reused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/speech/SignalEffect.h"
#include "audio/speech/SpeechKind.h"
#include "core/HighResTimer.h"

class ISound;
class ISoundEngine;
class Persona;
class SpeechMessage;

class SpeechItem {
public:
    explicit SpeechItem(ISoundEngine& engine) : engine(engine) {}
    ~SpeechItem() { reset(); }
    SpeechItem(const SpeechItem&) = delete;
    SpeechItem& operator=(const SpeechItem&) = delete;

    // Fills the item from a message queued as the kind; the wait clock starts now.
    void start(const SpeechMessage& message, SpeechKind kind, uint64_t sequence);
    // Drops every sound and removes its source from the engine, so that recordings do not stay loaded;
    // every field back to its rest value.
    void reset();
    // Drops the sounds made so far (with their sources).
    void releaseSounds();

    float gain = 1.0f;
    bool fading = false;
    bool started = false;
    bool stopped = false;
    bool finished = false;
    uint32_t timeoutMs = 0;
    HighResTimer waitClock;
    std::vector<std::string> files;
    std::vector<std::string> names;
    std::vector<std::shared_ptr<ISound>> sounds;
    size_t soundIndex = 0;
    SpeechKind kind = SPEECH_REQUEST;
    int32_t priority = 0;
    int32_t objectId = -1;
    float volumeFactor = 1.0f;
    std::string sender;
    std::string receiver;
    std::string content;
    std::string object;
    Persona* persona = nullptr;
    std::string personaName;
    bool contentOnly = false;
    std::string signal;
    int32_t signalMode = -1;
    const std::vector<std::unique_ptr<SignalEffect>>* effects = nullptr;
    float pan = 0.0f;
    // Order of queueing: the newest of equal priority gives up its item first when the pool is empty.
    uint64_t sequence = 0;

private:
    ISoundEngine& engine;
};
