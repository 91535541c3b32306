#pragma once
// Draws the GUI inside the engine's frame: a render-queue listener on the current scene manager that, in
// the overlay queue (group 100), draws the first layer of overlays when the queue starts and the late
// layer when it ends, each followed by the mouse cursor. Created by the GUI manager's init-overlay step,
// which keeps it; it owns the GUI renderer. The overlay list and the cursor are borrowed.
#include <vector>

#include <OgreRenderQueueListener.h>

namespace Ogre {
class SceneManager;
class Viewport;
}
class ContentPane;
class GuiRenderer;
class MouseCursor;

class GuiRenderHook : public Ogre::RenderQueueListener {
public:
    static const Ogre::uint8 GUI_QUEUE_GROUP = 100;

    // The instance that exists, or null.
    static GuiRenderHook* getInstance();

    GuiRenderHook(GuiRenderer* renderer, std::vector<ContentPane*>& overlays);
    ~GuiRenderHook() override;
    GuiRenderHook(const GuiRenderHook&) = delete;
    GuiRenderHook& operator=(const GuiRenderHook&) = delete;

    void renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool& skipThisInvocation) override;
    void renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String& invocation, bool& repeatThisInvocation) override;
    // late: the second layer.
    void drawLayer(Ogre::uint8 queueGroupId, bool late);

    // Listens on the scene manager and gives it and the viewport to the renderer; a previous attachment is
    // undone first.
    void attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport);
    void detach();
    Ogre::SceneManager* getAttachment() const { return attachment; }

    void setEnabled(bool flag) { enabled = flag; }
    bool isEnabled() const { return enabled; }
    void setCursor(MouseCursor* value) { cursor = value; }
    MouseCursor* getCursor() const { return cursor; }
    GuiRenderer* getRenderer() const { return renderer; }

private:
    Ogre::SceneManager* attachment = nullptr;
    GuiRenderer* renderer;
    bool enabled = false;
    MouseCursor* cursor = nullptr;
    std::vector<ContentPane*>& overlays;
};
