#pragma once
// One radio-signal preset and its state machine: a start click, noise loops under the voice and an end
// click, with fades of the loops; idle (0), starting (1), looping (2), ending (3). The effects it lists go
// on the voice of its messages. Owned by the SignalSet; main thread only.
#include <memory>
#include <string>
#include <vector>

#include "audio/speech/SignalEffect.h"

class ISound;
class ISoundEngine;

class Signal {
public:
    enum State { IDLE = 0, STARTING = 1, LOOPING = 2, ENDING = 3 };
    static constexpr float kEndDelayMs = 1000.0f;

    Signal(ISoundEngine& engine, const float& speechVolume);
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Opens the channel anew (single, begin) or continues a looping one (end, hold); false when a sound
    // could not be opened, and then every sound of the signal is already stopped and released.
    bool start(int mode, float volumeFactor);
    // At the end of the message that used the signal.
    bool end(int mode);
    void update(float dtMs);
    void stop(bool removeSources);

    int getState() const { return state; }
    bool isActive() const { return active; }
    float getFadeGain() const { return fadeGain; }
    bool isEndPending() const { return pendingEnd; }
    const std::vector<std::shared_ptr<ISound>>& getLoopSounds() const { return loopSounds; }
    const std::shared_ptr<ISound>& getStartSound() const { return startSound; }
    const std::shared_ptr<ISound>& getEndSound() const { return endSound; }

    std::string id;
    std::string startFile;
    std::string endFile;
    std::vector<std::string> loopFiles;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    float volumeFactor = 1.0f;
    float endDelay = kEndDelayMs;
    std::vector<std::unique_ptr<SignalEffect>> effects;

private:
    bool open();
    void closeChannel();
    void stopLoops(bool release);
    void release(std::shared_ptr<ISound>& sound, bool removeSource);

    ISoundEngine& engine;
    const float& speechVolume;
    int state = IDLE;
    bool active = false;
    float fadeGain = 1.0f;
    bool fading = false;
    bool pendingEnd = false;
    float endElapsed = 0.0f;
    std::shared_ptr<ISound> startSound;
    std::shared_ptr<ISound> endSound;
    std::vector<std::shared_ptr<ISound>> loopSounds;
};
