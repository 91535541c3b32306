#pragma once
// The one video manager: plays video clips into a texture and knows the subtitles of each video.
// For now it plays nothing.
#include <string>

#include "audio/VideoClip.h"
#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

namespace Ogre {
class Viewport;
}

class VideoManager : public SingletonBase, public LazySingleton<VideoManager> {
public:
    virtual ~VideoManager() { destroyClip(); }
    void setVideoFolder(const std::string& folder) { videoFolder = folder; }
    const std::string& getVideoFolder() const { return videoFolder; }
    virtual void loadSubtitleOverview() {}
    virtual void update() {}
    // The one clip, replacing an earlier one; the manager owns it.
    virtual VideoClip* createClip(const std::string& name, Ogre::Viewport*, int, int)
    {
        destroyClip();
        clip = new VideoClip(name);
        return clip;
    }
    virtual void destroyClip()
    {
        delete clip;
        clip = nullptr;
    }
    VideoClip* getClip() const { return clip; }

protected:
    VideoClip* clip = nullptr;

private:
    std::string videoFolder;
};
