#pragma once
// One playing video: opened from a file, run and stopped, with its duration and position in
// 100-nanosecond units. Created and destroyed by the video manager. For now it opens no file.
#include <cstdint>
#include <string>

namespace Ogre {
class TextureUnitState;
}

class VideoClip {
public:
    explicit VideoClip(const std::string& name) : name(name) {}
    virtual ~VideoClip() = default;
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    virtual bool open(const std::string&) { return false; }
    virtual void run() { running = true; }
    virtual void stop() { running = false; }
    virtual bool isRunning() const { return running; }
    virtual int64_t getDuration() const { return 0; }
    virtual int64_t getPosition() const { return 0; }
    // The texture unit the clip is drawn with; null while nothing is drawn.
    virtual Ogre::TextureUnitState* getTextureUnit() const { return nullptr; }
    const std::string& getName() const { return name; }

private:
    std::string name;
    bool running = false;
};
