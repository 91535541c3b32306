#pragma once
// The overlay panel a clip is drawn on: shown only while its own viewport renders, so the video covers that
// viewport and nothing else.
#include <cstdint>
#include <string>

#include <OgreRenderTargetListener.h>

namespace Ogre {
class Overlay;
class OverlayContainer;
class Viewport;
}

class VideoPanel : public Ogre::RenderTargetListener {
public:
    VideoPanel(Ogre::Viewport* viewport, const std::string& name, int width, int height, int x, int y,
               uint8_t zOrder);
    ~VideoPanel() override;
    VideoPanel(const VideoPanel&) = delete;
    VideoPanel& operator=(const VideoPanel&) = delete;

    void preViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;
    void postViewportUpdate(const Ogre::RenderTargetViewportEvent& event) override;
    // Moves the panel's listener onto another viewport's target (none: off every target).
    void setViewport(Ogre::Viewport* viewport);
    Ogre::Viewport* getViewport() const { return viewport; }
    Ogre::OverlayContainer* getElement() const { return panelElement; }
    Ogre::Overlay* getOverlay() const { return overlay; }
    bool isEnabled() const { return enabled; }

private:
    Ogre::Viewport* viewport = nullptr;
    Ogre::Overlay* overlay = nullptr;
    Ogre::OverlayContainer* panelElement = nullptr;
    uint8_t zOrder = 50;
    uint8_t zLayer = 3;
    bool enabled = true;
};
