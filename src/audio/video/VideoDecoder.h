#pragma once
// What a video clip needs from a decoder: the picture size, run/pause/stop, an end-of-stream event, duration and
// position in 100-nanosecond units, and the frame due now as 24-bit rows (bytes blue, green, red per pixel),
// bottom row first, rows packed (stride = width × 3). Decoding happens in update, on the caller's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The clock a decoder plays by, in 100-nanosecond units; injectable so that tests can step it.
using VideoClock = std::function<int64_t()>;
VideoClock steadyVideoClock();

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual bool open(const std::string& path) = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // Bytes per row of a delivered frame.
    virtual int getStride() const = 0;
    virtual void run() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // True once after the stream has ended (its last frame shown, or the stream broke off).
    virtual bool takeEndEvent() = 0;
    virtual int64_t getDuration() const = 0;
    virtual int64_t getPosition() const = 0;
    // Decodes up to the frame due at the clock.
    virtual void update() = 0;
    // The last frame decoded; false while there is none yet.
    virtual bool currentFrame(const uint8_t*& data, size_t& size) const = 0;
};

using VideoDecoderFactory = std::function<std::unique_ptr<VideoDecoder>()>;
