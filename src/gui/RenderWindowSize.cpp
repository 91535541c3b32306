/*
 * Answers size questions from one shared choice: a fixed size wins, then a given window, then the
 * one OGRE created itself. Nothing is cached from a window, so a resize shows in the next answer.
 */
#include "gui/RenderWindowSize.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreViewport.h>

namespace {

struct WindowChoice {
    Ogre::RenderWindow* window = nullptr;
    // A separate flag, so that 0 by 0 can also be a fixed answer.
    bool fixed = false;
    std::pair<int, int> size{0, 0};
};

WindowChoice& choice()
{
    static WindowChoice value;
    return value;
}

// Before the OGRE root exists there is no window to fall back on, and the result is null.
Ogre::RenderWindow* guiWindow()
{
    if (choice().window)
        return choice().window;
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getAutoCreatedWindow() : nullptr;
}

std::pair<int, int> sizeOf(Ogre::RenderWindow& window)
{
    return {static_cast<int>(window.getWidth()), static_cast<int>(window.getHeight())};
}

}  // namespace

std::pair<int, int> getRenderWindowSize()
{
    if (choice().fixed)
        return choice().size;
    Ogre::RenderWindow* window = guiWindow();
    return window ? sizeOf(*window) : std::pair<int, int>{0, 0};
}

std::pair<int, int> getRenderViewportSize()
{
    if (choice().fixed)
        return choice().size;
    Ogre::RenderWindow* window = guiWindow();
    if (!window)
        return {0, 0};
    // getViewport throws on a window without viewports.
    if (window->getNumViewports() == 0)
        return sizeOf(*window);
    const Ogre::Viewport* viewport = window->getViewport(0);
    return {viewport->getActualWidth(), viewport->getActualHeight()};
}

// A fixed size has no influence here; it replaces only the measurements.
Ogre::RenderWindow* getGuiRenderWindow() { return guiWindow(); }

void setGuiRenderWindow(Ogre::RenderWindow* window) { choice().window = window; }

void setGuiRenderWindowSize(int width, int height)
{
    choice().fixed = true;
    choice().size = {width, height};
}

// The given window is left in place, so measuring resumes with it.
void clearGuiRenderWindowSize()
{
    choice().fixed = false;
    choice().size = {0, 0};
}
