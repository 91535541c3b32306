/*
 * Turns the stored settings into render system options, in a fixed order: select the system, set
 * its options, validate them, and only then make it current and save the settings. Each failure
 * returns early, before the settings are saved.
 */
#include "app/RendererChoice.h"

#include "core/ApplicationSettings.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"

std::string videoModeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " @ 32-bit colour";
}

RendererChoiceResult configureRenderer(ApplicationSettings& settings, RenderSystemPort& port)
{
    if (!port.selectByName(settings.renderSystem))
        return RendererChoiceResult::UnknownRenderSystem;
    port.setOption("FSAA", settings.fsaa);
    port.setOption("Full Screen", settings.fullScreen);
    // One missing side is enough to replace both: 1280 x 0 on a 1920 x 1080 desktop gives "1920 x
    // 1080 @ 32-bit colour".
    if (settings.width == 0 || settings.height == 0) {
        const DesktopRect desktop = getDesktopRect();
        if (desktop.right < 1024) {
            showMessageBox("Resolution not supported.", "An exception has occurred!");
            return RendererChoiceResult::ResolutionNotSupported;
        }
        settings.width = desktop.right;
        settings.height = desktop.bottom;
    }
    port.setOption("Video Mode", videoModeText(settings.width, settings.height));
    if (!port.validateOptions().empty())
        return RendererChoiceResult::OptionsRejected;
    port.makeCurrent();
    saveApplicationSettings(settings);
    return RendererChoiceResult::Configured;
}
