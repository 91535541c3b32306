#pragma once
// The one video manager: plays video clips into a texture and knows the subtitles of each video.
// For now it plays nothing.
#include <string>

#include "core/LazySingleton.h"

class VideoManager : public LazySingleton<VideoManager> {
public:
    virtual ~VideoManager() = default;
    void setVideoFolder(const std::string& folder) { videoFolder = folder; }
    const std::string& getVideoFolder() const { return videoFolder; }
    virtual void loadSubtitleOverview() {}
    virtual void update() {}
    virtual void destroyClip() {}

private:
    std::string videoFolder;
};
