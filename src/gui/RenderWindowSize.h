#pragma once
// The render window the GUI is drawn on, as the GUI manager measures it: the window's size, and the actual
// size of its first viewport (the window's own size while it has none). The window is the engine's
// automatically created one unless a window or a fixed size was given instead (windows made with
// createRenderWindow, headless tests). Stateless but for that choice.
#include <utility>

namespace Ogre {
class RenderWindow;
}

// Width and height in pixels; (0, 0) without a window.
std::pair<int, int> getRenderWindowSize();
std::pair<int, int> getRenderViewportSize();

// The window the GUI draws on (the one given, else the engine's own); the scenes put their viewports on it.
// Null without a window.
Ogre::RenderWindow* getGuiRenderWindow();
// Null returns to the engine's own window.
void setGuiRenderWindow(Ogre::RenderWindow* window);
// Fixed answers for both questions until cleared.
void setGuiRenderWindowSize(int width, int height);
void clearGuiRenderWindowSize();
