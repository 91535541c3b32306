#pragma once
// Reads one Ogg Vorbis file as 16-bit interleaved samples through vorbisfile: its format, length, a read
// position and the samples from there. Owned by whoever decodes (a sample, a stream).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

class OggVorbisFile {
public:
    OggVorbisFile() = default;
    ~OggVorbisFile();
    OggVorbisFile(const OggVorbisFile&) = delete;
    OggVorbisFile& operator=(const OggVorbisFile&) = delete;

    // False (and closed) for a missing file, one that is no Ogg Vorbis, or one with other than 1 or 2
    // channels or an implausible rate.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return opened; }

    int getChannels() const { return channels; }
    int getSampleRate() const { return rate; }
    int64_t getFrameCount() const { return frames; }
    double getLengthMs() const { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0.0; }

    // Up to maxFrames frames from the read position on; fewer at the end; 0 at the end or on a fault.
    size_t read(int16_t* out, size_t maxFrames);
    // Every frame from the read position on, at most maxFrames.
    std::vector<int16_t> readAll(size_t maxFrames);
    bool seekFrame(int64_t frame);

private:
    OggVorbis_File file{};
    bool opened = false;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
};
