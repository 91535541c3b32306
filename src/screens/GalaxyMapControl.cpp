#include "screens/GalaxyMapControl.h"

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"

const char* const GalaxyMapControl::SCREEN = "GalaxyMap";
const char* const GalaxyMapControl::AVOID_COMMAND = "avoid_starsystems";
const char* const GalaxyMapControl::MUSIC_EVENT = "Galaxy";

GalaxyMapControl::GalaxyMapControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

void GalaxyMapControl::handleAction(ActionEvent& event)
{
    // The screen has no click actions of its own: the base is left out on purpose.
    if (event.mCommand != AVOID_COMMAND)
        return;
    const auto* button = dynamic_cast<const Button*>(event.mSource);
    mAvoidStarsystems = button && button->isToggled();
}

void GalaxyMapControl::setActive(bool active)
{
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    if (!active) {
        if (music)
            mMusicDispatcher.removeReceiver(music);
        return;
    }
    // A receiver is added once however often the screen is shown.
    if (music)
        mMusicDispatcher.addReceiver(music, false);
    MusicMessage theme;
    theme.name = MUSIC_EVENT;
    mMusicDispatcher.broadcast(theme, MusicMessage::TRIGGER_EVENT);
}
