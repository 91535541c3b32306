/*
 * Ties GUI drawing to the scene manager's render-queue callbacks. Both callbacks lead to one draw
 * routine, which picks the overlays of its layer, rebuilds the lists of dirty ones and hands the
 * batches to the renderer. Nothing is drawn until the hook is both attached and enabled.
 */
#include "gui/GuiRenderHook.h"

#include <OgreSceneManager.h>

#include "gui/ContentPane.h"
#include "gui/GuiRenderer.h"
#include "gui/MouseCursor.h"

namespace {

GuiRenderHook*& hookSlot()
{
    static GuiRenderHook* hook = nullptr;
    return hook;
}

}  // namespace

GuiRenderHook* GuiRenderHook::getInstance() { return hookSlot(); }

GuiRenderHook::GuiRenderHook(GuiRenderer* renderer, std::vector<ContentPane*>& overlays)
    : renderer(renderer), overlays(overlays)
{
    hookSlot() = this;
}

GuiRenderHook::~GuiRenderHook()
{
    // Detaching comes first because it still calls the renderer, which is deleted next.
    detach();
    delete renderer;
    // A newer hook may have taken the slot; it must stay registered when an older one goes.
    if (hookSlot() == this)
        hookSlot() = nullptr;
}

void GuiRenderHook::renderQueueStarted(Ogre::uint8 queueGroupId, const Ogre::String&, bool&)
{
    drawLayer(queueGroupId, false);
}

void GuiRenderHook::renderQueueEnded(Ogre::uint8 queueGroupId, const Ogre::String&, bool&)
{
    drawLayer(queueGroupId, true);
}

void GuiRenderHook::drawLayer(Ogre::uint8 queueGroupId, bool late)
{
    if (queueGroupId != GUI_QUEUE_GROUP || !enabled || !attachment || !renderer)
        return;
    renderer->prepareFrame();
    // Top batches are held back until the normal batches of the whole layer are drawn, so they
    // also cover panes later in the list.
    std::vector<GuiRenderOperation*> topLists;
    for (ContentPane* pane : overlays) {
        if (pane->late != late || !pane->isVisible())
            continue;
        if (pane->isDirty())
            pane->rebuildRenderLists();
        renderer->renderList(pane->getNormalList());
        topLists.insert(topLists.end(), pane->getTopList().begin(), pane->getTopList().end());
    }
    renderer->renderList(topLists);
    if (cursor) {
        if (cursor->isVisible())
            renderer->renderCursor(*cursor);
        // The position is updated for a hidden cursor too, and after the draw, so a change made
        // here shows at the next draw.
        cursor->updatePosition();
    }
}

void GuiRenderHook::attach(Ogre::SceneManager* sceneManager, Ogre::Viewport* viewport)
{
    // A null scene manager therefore acts as a plain detach.
    detach();
    if (!sceneManager)
        return;
    sceneManager->addRenderQueueListener(this);
    attachment = sceneManager;
    if (renderer)
        renderer->attach(sceneManager, viewport);
}

void GuiRenderHook::detach()
{
    if (attachment)
        attachment->removeRenderQueueListener(this);
    attachment = nullptr;
    if (renderer)
        renderer->attach(nullptr, nullptr);
}
