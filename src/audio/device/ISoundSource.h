#pragma once
// A loaded sample of the sound device: one Ogg Vorbis file, read on first use and kept until it is removed.
// Owned by its engine; callers keep the pointer only while the source is loaded.
#include <string>

class ISoundSource {
public:
    virtual ~ISoundSource() = default;
    // The path the source was loaded from, as the caller named it.
    virtual const std::string& getName() const = 0;
    virtual int getChannelCount() const = 0;
    virtual int getSampleRate() const = 0;
    // Milliseconds.
    virtual double getPlayLength() const = 0;
};
