/*
 * Shows a pixel-sized overlay panel in one viewport only. Ogre draws a visible overlay into every
 * viewport that allows overlays, so the panel listens to the render target, shows the overlay just
 * before its own viewport is drawn and hides it afterwards.
 */
#include "audio/video/VideoPanel.h"

#include <OgreOverlay.h>
#include <OgreOverlayContainer.h>
#include <OgreOverlayManager.h>
#include <OgreRenderTarget.h>
#include <OgreViewport.h>

VideoPanel::VideoPanel(Ogre::Viewport* viewport, const std::string& name, int width, int height, int x, int y,
                       uint8_t zOrder)
    : viewport(viewport), zOrder(zOrder)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // Leaves overlay and element null, which the other methods check for.
    if (zOrder >= 100 || !overlays)
        return;
    panelElement = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", name + "Panel"));
    panelElement->setMetricsMode(Ogre::GMM_PIXELS);
    panelElement->setDimensions(static_cast<Ogre::Real>(width), static_cast<Ogre::Real>(height));
    panelElement->setPosition(static_cast<Ogre::Real>(x), static_cast<Ogre::Real>(y));
    overlay = overlays->create(name + "Overlay");
    overlay->add2D(panelElement);
    // Each layer spans 100 orders, so order 50 on layer 2 becomes 250; an order of 100 would reach
    // into the next layer.
    overlay->setZOrder(static_cast<Ogre::ushort>(zOrder + 100 * zLayer));
    if (viewport && viewport->getTarget())
        viewport->getTarget()->addListener(this);
}

VideoPanel::~VideoPanel()
{
    // The viewport must still exist here; the target would otherwise keep calling a destroyed
    // panel.
    if (viewport && viewport->getTarget())
        viewport->getTarget()->removeListener(this);
    if (overlay) {
        Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
        // The element is detached first so that the overlay holds no pointer to a destroyed
        // element.
        overlay->remove2D(panelElement);
        overlays->destroyOverlayElement(panelElement);
        overlays->destroy(overlay);
    }
}

void VideoPanel::preViewportUpdate(const Ogre::RenderTargetViewportEvent& event)
{
    if (overlay && event.source == viewport && enabled)
        overlay->show();
}

void VideoPanel::postViewportUpdate(const Ogre::RenderTargetViewportEvent&)
{
    if (overlay)
        overlay->hide();
}

// Leaves the old target before joining the new one; null detaches the panel, which then stays
// hidden.
void VideoPanel::setViewport(Ogre::Viewport* next)
{
    if (viewport && viewport->getTarget())
        viewport->getTarget()->removeListener(this);
    viewport = next;
    if (viewport && viewport->getTarget() && overlay)
        viewport->getTarget()->addListener(this);
}
