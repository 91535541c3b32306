#pragma once
// A loaded sample: the format and length of one Ogg Vorbis file read from its header. Owned by the engine
// that loaded it; the OpenAL engine keeps the decoded samples in a buffer of its own.
#include <memory>
#include <string>

#include "audio/device/ISoundSource.h"

class SoundSample : public ISoundSource {
public:
    // None (and one logAudio.txt line) when the file cannot be read.
    static std::unique_ptr<SoundSample> load(const std::string& path);

    SoundSample(const std::string& name, int channels, int rate, double lengthMs)
        : name(name), channels(channels), rate(rate), lengthMs(lengthMs)
    {
    }
    const std::string& getName() const override { return name; }
    int getChannelCount() const override { return channels; }
    int getSampleRate() const override { return rate; }
    double getPlayLength() const override { return lengthMs; }

private:
    std::string name;
    int channels;
    int rate;
    double lengthMs;
};
