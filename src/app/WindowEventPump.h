#pragma once
// Empties the window's pending X11 events once per main-loop iteration: size and position changes,
// mapping and visibility (a minimised window is neither active nor visible), and the window manager's
// close request, which destroys the window so the main loop ends.
namespace Ogre {
class RenderWindow;
}

class WindowEventPump {
public:
    explicit WindowEventPump(Ogre::RenderWindow* window);
    void pump();

private:
    Ogre::RenderWindow* window;
    void* display = nullptr;
    unsigned long windowId = 0;
    unsigned long deleteAtom = 0;
};
