/*
 * Maps each music request to one call on the music manager, choosing the call by channel and
 * unpacking the message's shared fields as its arguments. Messages of another type pass through
 * untouched.
 */
#include "audio/music/MusicCommandReceiver.h"

#include "audio/MusicMessage.h"
#include "audio/music/MusicManager.h"

bool MusicCommandReceiver::handleMessage(GameMessage& message)
{
    // The cast comes before the channel is looked at, because a channel number only has this
    // meaning on a MusicMessage.
    auto* music = dynamic_cast<MusicMessage*>(&message);
    if (!music)
        return false;
    switch (message.channel) {
    case MusicMessage::ADD_INTENSITY:
        manager.addIntensity(music->eventKind, music->flag != 0, music->position);
        break;
    case MusicMessage::ENTER_CUT_SCENE:
        manager.enterCutScene(music->themeId, music->intensity, music->flag != 0);
        break;
    case MusicMessage::LEAVE_CUT_SCENE:
        manager.leaveCutScene(music->flag != 0);
        break;
    case MusicMessage::TRIGGER_EVENT:
        manager.triggerEvent(music->name, music->intensity);
        break;
    case MusicMessage::TRIGGER_SHOCK_EVENT:
        // On this channel and the next two the intensity field carries a probability, which the
        // manager compares with a random draw; it is not stored as an intensity.
        manager.triggerShockEvent(music->intensity);
        break;
    case MusicMessage::TRIGGER_DRAMATIC_EVENT:
        manager.triggerDramaticEvent(music->intensity);
        break;
    case MusicMessage::TRIGGER_HIGHLIGHT_EVENT:
        manager.triggerHighlightEvent(music->intensity);
        break;
    case MusicMessage::RETURN_TO_RACE_THEME:
        manager.returnToRaceTheme(music->flag != 0);
        break;
    case MusicMessage::SET_RACE_THEME:
        manager.setRaceTheme(music->name);
        break;
    case MusicMessage::TRIGGER_THEME:
        manager.triggerTheme(music->themeId, music->intensity, music->flag != 0);
        break;
    case MusicMessage::SET_MENU_MODE:
        manager.setMenuMode(music->flag != 0, music->name);
        break;
    default:
        break;
    }
    // Other receivers on the sender's dispatcher still get the request.
    return false;
}
