#pragma once
// The radio-signal presets of "media/audio/speech/signals.xml" by key (race ":" preset id), started,
// ended and advanced by the speech manager for its messages. Owned by the speech manager.
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/speech/Signal.h"

class ISoundEngine;

class SignalSet {
public:
    static const char* const kPath;

    // Reads the signal file; a file that cannot be read gives no signals.
    SignalSet(ISoundEngine& engine, const float& speechVolume, const std::string& path = kPath);

    Signal* find(const std::string& key) const;
    // True (nothing done) for an empty key; false for an unknown key.
    bool startSignal(const std::string& key, int mode, float volumeFactor);
    bool endSignal(const std::string& key, int mode);
    void update(float dtMs);
    void stopAll(bool removeSources = false);
    size_t size() const { return signals.size(); }

private:
    void load(const std::string& path);

    ISoundEngine& engine;
    const float& speechVolume;
    std::unordered_map<std::string, std::unique_ptr<Signal>> signals;
};
