/*
 * Answers questions about the display from the running engine and passes changes on to it. Every
 * call starts at the Ogre root, so a missing root, render system or window gives an empty answer
 * or leaves a change undone instead of failing.
 */
#include "frontend/OgreVideoModeSource.h"

#include <OgreConfigOptionMap.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

namespace {

const char* const kVideoMode = "Video Mode";

// The pointer leads into the render system's own option map, so callers use it at once and copy
// what they need.
const Ogre::ConfigOption* videoModeOption()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    Ogre::RenderSystem* system = root ? root->getRenderSystem() : nullptr;
    if (!system)
        return nullptr;
    const Ogre::ConfigOptionMap& options = system->getConfigOptions();
    auto found = options.find(kVideoMode);
    return found == options.end() ? nullptr : &found->second;
}

Ogre::RenderWindow* window()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root ? root->getAutoCreatedWindow() : nullptr;
}

} // namespace

std::vector<std::string> OgreVideoModeSource::possibleModes() const
{
    const Ogre::ConfigOption* option = videoModeOption();
    if (!option)
        return {};
    return std::vector<std::string>(option->possibleValues.begin(), option->possibleValues.end());
}

std::string OgreVideoModeSource::currentMode() const
{
    const Ogre::ConfigOption* option = videoModeOption();
    return option ? option->currentValue : std::string();
}

bool OgreVideoModeSource::isFullScreen() const
{
    Ogre::RenderWindow* target = window();
    return target && target->isFullScreen();
}

void OgreVideoModeSource::setFullScreen(bool fullScreen, unsigned int width, unsigned int height)
{
    Ogre::RenderWindow* target = window();
    if (!target)
        return;
    // Focus handling is switched off around the change, so a focus loss caused by the switch
    // itself does not deactivate the window.
    target->setDeactivateOnFocusChange(false);
    target->setFullscreen(fullScreen, width, height);
    target->setDeactivateOnFocusChange(true);
}

void OgreVideoModeSource::saveEngineConfig()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->saveConfig();
}
