/*
 * Passes the renderer choice's calls on to the engine root. selectByName stores the render system
 * it finds and the other calls work on that one, so it must succeed first.
 */
#pragma once
// The renderer choice's access to the real engine root.
#include "app/RendererChoice.h"

namespace Ogre {
class RenderSystem;
class Root;
}

class OgreRenderSystemPort : public RenderSystemPort {
public:
    explicit OgreRenderSystemPort(Ogre::Root& root) : root(root) {}
    bool selectByName(const std::string& name) override;
    void setOption(const std::string& name, const std::string& value) override;
    std::string validateOptions() override;
    void makeCurrent() override;

private:
    Ogre::Root& root;
    Ogre::RenderSystem* system = nullptr;
};
