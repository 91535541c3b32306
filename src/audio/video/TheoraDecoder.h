#pragma once
// The video decoder on libtheora and libogg: the first Theora stream of an Ogg file (other streams, sound
// among them, are ignored), converted from Y'CbCr by the BT.601 matrix. The file is read whole at open; the
// duration comes from the stream's last granule position.
#include <vector>

#include "audio/video/VideoDecoder.h"

class TheoraDecoder : public VideoDecoder {
public:
    // Pictures larger than this on either side are refused.
    static const int kMaxSide = 4096;

    explicit TheoraDecoder(VideoClock clock = steadyVideoClock());
    ~TheoraDecoder() override;
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    bool open(const std::string& path) override;
    // The same from bytes already in memory; name is used in log lines.
    bool openBytes(std::vector<unsigned char> bytes, const std::string& name);
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getStride() const override { return stride; }
    void run() override;
    void pause() override;
    void stop() override;
    bool isRunning() const override { return running; }
    bool takeEndEvent() override;
    int64_t getDuration() const override { return duration; }
    int64_t getPosition() const override;
    void update() override;
    bool currentFrame(const uint8_t*& data, size_t& size) const override;
    // Index of the last decoded frame; -1 before the first.
    int64_t getFrameIndex() const { return frameIndex; }

private:
    struct State;
    bool nextPacket(void* packet);
    void convertFrame();
    void endStream(const std::string& why);
    void close();

    VideoClock clock;
    std::unique_ptr<State> state;
    std::string name;
    int width = 0;
    int height = 0;
    int stride = 0;
    int64_t duration = 0;
    int64_t playedBefore = 0;  // position accumulated before the current run
    int64_t runStart = 0;
    bool running = false;
    bool ended = false;
    bool endEvent = false;
    int64_t frameIndex = -1;
    std::vector<uint8_t> rgb;
};
