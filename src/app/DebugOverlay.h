#pragma once
// The frame statistics overlay of the "debugoverlay" switch: five text lines (current, best and worst
// frame rate, triangle and batch counts) in the top-left corner. Built from code, font from "Bootstrap".
namespace Ogre {
class Overlay;
class RenderWindow;
}

class DebugOverlay {
public:
    // Builds and shows "Core/DebugOverlay"; needs the "Bootstrap" group initialised.
    static void show();
    // Writes the window's frame statistics into the five captions; does nothing before show.
    static void update(Ogre::RenderWindow& window);
};
