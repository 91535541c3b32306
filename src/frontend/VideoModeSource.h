#pragma once
// What the options screen reads and changes of the display: the render system's "Video Mode" values and
// its current one, the window's full-screen state and the engine's own configuration file. The game uses
// the engine (OgreVideoModeSource); tests give a list. Owned by the options screen.
#include <string>
#include <vector>

class VideoModeSource {
public:
    virtual ~VideoModeSource();

    // Every value the render system offers for "Video Mode", in its order.
    virtual std::vector<std::string> possibleModes() const = 0;
    // The option's current value.
    virtual std::string currentMode() const = 0;
    virtual bool isFullScreen() const = 0;
    // Switches the window, with its deactivation on focus change off around the switch. May throw.
    virtual void setFullScreen(bool fullScreen, unsigned int width, unsigned int height) = 0;
    // Writes the engine's configuration file. May throw.
    virtual void saveEngineConfig() = 0;
};
