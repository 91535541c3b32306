#pragma once
// Configures the renderer from the application settings: render system by name, anti-aliasing, full
// screen and video mode (the desktop size when the settings leave the resolution open). The engine is
// reached through RenderSystemPort so the choice can be checked without a display.
#include <string>

struct ApplicationSettings;

class RenderSystemPort {
public:
    virtual ~RenderSystemPort() = default;
    // Picks the render system of that name; false when the engine has none.
    virtual bool selectByName(const std::string& name) = 0;
    virtual void setOption(const std::string& name, const std::string& value) = 0;
    // Empty when the selected system accepts its options, else the reason.
    virtual std::string validateOptions() = 0;
    // Makes the selected system the engine's render system.
    virtual void makeCurrent() = 0;
};

enum class RendererChoiceResult {
    Configured,
    UnknownRenderSystem,
    OptionsRejected,
    ResolutionNotSupported
};

// Applies the settings to the port. A desktop narrower than 1024 pixels, when the settings give no
// resolution, shows "Resolution not supported." and returns ResolutionNotSupported before any option is
// set. On success the settings hold the resolution used and are written back to the profile.
RendererChoiceResult configureRenderer(ApplicationSettings& settings, RenderSystemPort& port);

// "W x H @ 32-bit colour", the engine's video-mode text.
std::string videoModeText(int width, int height);
