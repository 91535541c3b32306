#pragma once
// The subtitle panel shown under videos and story transmissions; owned by the application.
// For now it shows nothing.

#include <string>

class SubTitles {
public:
    virtual ~SubTitles() = default;
    virtual void createPanel() { panelCreated = true; }
    virtual void destroyPanel() { panelCreated = false; }
    bool hasPanel() const { return panelCreated; }
    // The subtitle segments of the video about to play, then the timing around it.
    virtual void setSubtitles(const std::string& videoFile) { currentVideo = videoFile; }
    virtual void start() {}
    virtual void stop() {}
    virtual void update() {}

private:
    std::string currentVideo;
    bool panelCreated = false;
};
