#pragma once
// The one video manager: the clips by name, the folder every video and subtitle file is read from, and the
// subtitle sets of all videos keyed by the video's file name.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/video/SubtitleSet.h"
#include "audio/video/VideoClip.h"
#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

namespace Ogre {
class Viewport;
}

class VideoManager : public SingletonBase, public LazySingleton<VideoManager> {
public:
    VideoManager();
    // Clips left in the map are not deleted here: the application destroys its clip first.
    ~VideoManager() override;

    void setVideoFolder(const std::string& folder) { videoFolder = folder; }
    const std::string& getVideoFolder() const { return videoFolder; }
    // Reads the folder's "video_overview.xml" and every subtitle file it names.
    virtual void loadSubtitleOverview();
    static std::unique_ptr<SubtitleSet> loadSubtitles(const std::string& path);
    // The set of a video, or null.
    SubtitleSet* getSubtitles(const std::string& videoFile) const;
    virtual void update();
    // Null when a clip of that name exists already; that clip is left alone.
    virtual VideoClip* createClip(const std::string& name, Ogre::Viewport* viewport, int width, int height, int x,
                                  int y);
    virtual void destroyClip(VideoClip* clip);
    VideoClip* getClip(const std::string& name) const;
    // The decoder each new clip gets (Theora on the steady clock unless replaced).
    void setDecoderFactory(VideoDecoderFactory factory) { decoderFactory = std::move(factory); }

protected:
    std::map<std::string, VideoClip*> clips;

private:
    std::string videoFolder;
    std::unordered_map<std::string, std::unique_ptr<SubtitleSet>> subtitleSets;
    VideoDecoderFactory decoderFactory;
};
