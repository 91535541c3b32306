/*
 * Adds recorded display switches, recorded volume messages and the default key bindings to the
 * menu screens. SetUp leaves the options screen unbuilt, so a test can still change the profile,
 * the settings or pendingModes; createOptions then hands the mode source over and initialises the
 * screen.
 */
#include "OptionsFixture.h"

#include <fstream>
#include <sstream>

#include <OgreException.h>

#include "audio/AudioSystemMessage.h"
#include "core/KeyConfig.h"
#include "core/UserFolder.h"
#include "frontend/OptionsControl.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"

void ListedVideoModes::setFullScreen(bool on, unsigned int width, unsigned int height)
{
    // Thrown before anything is noted, so a failed switch leaves switches and fullScreen
    // unchanged.
    if (throwOnSwitch)
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR, "no switch", "ListedVideoModes::setFullScreen");
    switches.push_back(std::string(on ? "on " : "off ") + std::to_string(width) + " " + std::to_string(height));
    fullScreen = on;
}

bool RecordingAudio::handleMessage(GameMessage& message)
{
    if (auto* volume = dynamic_cast<AudioSystemMessage*>(&message))
        volumes.push_back({message.channel, volume->value});
    return true;
}

void OptionsFixture::SetUp()
{
    MenuFixture::SetUp();
    gui->attachInput(&input);
    host.audio = &audio;
    host.settings.width = 1280;
    host.settings.height = 720;
    host.settings.fullScreen = "No";
    KeyConfig::getSingleton()->loadDefaults();
    pendingModes = std::make_unique<ListedVideoModes>();
    pendingModes->modes = {"1280 x 720", "1600 x 900", "1920 x 1080"};
    pendingModes->current = "1280 x 720 @ 32-bit colour";
    // Sharing the host's list puts engine and application writes in one sequence, so tests can
    // compare their order.
    pendingModes->writes = &host.writes;
}

void OptionsFixture::TearDown()
{
    KeyConfig::destroySingleton();
    MenuFixture::TearDown();
}

void OptionsFixture::createOptions()
{
    options = new OptionsControl(gui, gui->getOverlay("MainMenu/Options"));
    // The raw pointer must be taken before the move, which empties pendingModes; another call
    // needs a new source first.
    modes = pendingModes.get();
    options->setVideoModeSource(std::move(pendingModes));
    options->init();
}

void OptionsFixture::optionsCommand(const std::string& name, const std::string& text)
{
    ActionEvent event(name, -1, nullptr, text, std::wstring());
    // Goes straight to the options screen, so it also works when the screen has not been opened.
    options->handleAction(event);
}

void OptionsFixture::openOptions()
{
    command("blend_to_mainmenu");
    command("mainmenu_options");
}

std::string OptionsFixture::keyConfigText() const
{
    std::ifstream file(profileFilePosixPath("KeyConfig.xml"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
