#pragma once
// One playing video: its decoder, the dynamic texture and material it is copied into each frame, and the
// overlay panel that shows it over a viewport. The picture keeps its aspect ratio inside the target area: the
// texture has the target's ratio and the frame is written centred into it, the rest stays black.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OgreResource.h>
#include <OgreTexture.h>

#include "audio/video/VideoDecoder.h"

namespace Ogre {
class TextureUnitState;
class Viewport;
}
class VideoPanel;

// Texture size and the frame's place inside it.
struct VideoFit {
    int textureWidth = 0;
    int textureHeight = 0;
    unsigned left = 0, top = 0, right = 1, bottom = 1, front = 0, back = 1;
};

class VideoClip : public Ogre::ManualResourceLoader {
public:
    VideoClip(const std::string& name, Ogre::Viewport* viewport, int width, int height, int x, int y, uint8_t zOrder,
              std::unique_ptr<VideoDecoder> decoder, const std::string& folder);
    ~VideoClip() override;
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    // The video's size fitted into the target's (w × h into W × H).
    static VideoFit fit(int videoWidth, int videoHeight, int targetWidth, int targetHeight);

    virtual bool open(const std::string& fileName);
    virtual void run();
    virtual void stop();
    // Takes the decoder's end event (pausing it) and answers whether it still runs.
    virtual bool isRunning();
    virtual int64_t getDuration() const;
    virtual int64_t getPosition() const;
    // Decodes and copies the current frame into the texture.
    virtual void update();
    void loadResource(Ogre::Resource* resource) override;
    void setViewport(Ogre::Viewport* viewport);
    // The texture unit the clip is drawn with; null while nothing is drawn.
    Ogre::TextureUnitState* getTextureUnit() const { return textureUnit; }
    const std::string& getName() const { return name; }
    const VideoFit& getFit() const { return fitted; }
    int getVideoWidth() const { return videoWidth; }
    int getVideoHeight() const { return videoHeight; }
    VideoPanel* getPanel() const { return panel; }
    const Ogre::TexturePtr& getTexture() const { return texture; }
    // Frames copied into the frame buffer, and frames refused for a size that is not the video's.
    int getFramesTaken() const { return framesTaken; }
    int getFramesSkipped() const { return framesSkipped; }

protected:
    // A clip without decoder, texture or panel, for stand-ins.
    explicit VideoClip(const std::string& name);

private:
    void fitToFrame();
    void createTexture();

    std::string name;
    std::unique_ptr<VideoDecoder> decoder;
    std::string folder;
    VideoPanel* panel = nullptr;
    int targetWidth = 0, targetHeight = 0;
    int videoWidth = 0, videoHeight = 0;
    VideoFit fitted;
    Ogre::TexturePtr texture;
    Ogre::TextureUnitState* textureUnit = nullptr;
    std::string materialName;
    std::vector<uint8_t> frameBuffer;  // sized once, by the first frame
    bool scriptedRunning = false;       // the stand-in's running state
    int framesTaken = 0;
    int framesSkipped = 0;
};
