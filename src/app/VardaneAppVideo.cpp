// The application's full-screen videos: start with their audio and music messages, the fade over the
// last milliseconds, the end, and the ESC skip.
#include "app/VardaneApp.h"

#include <OgreBlendMode.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTextureUnitState.h>

#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SpeechMessage.h"
#include "audio/video/SubTitles.h"
#include "audio/video/VideoClip.h"
#include "audio/video/VideoManager.h"
#include "audio/video/VideoPanel.h"
#include "core/KeyEventListener.h"
#include "core/KeyMessage.h"
#include "app/InputManager.h"
#include "gui/GuiManager.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "scene/Scene.h"

namespace {

// Channels of the audio, music and speech requests around a video.
const int32_t kSoundEffectFader = 6;
const int32_t kSpeechFader = 8;
const int32_t kCutSceneMusicOn = 2;
const int32_t kCutSceneMusicOff = 3;
const int32_t kSpeakNow = 4;
const int32_t kStopSpeech = 5;
const int32_t kEscapeKey = 49;

} // namespace

// Lets a running video follow the scene changes from one viewport to the next. The clip is looked
// up at each call, so the hook can be installed before any video starts. It captures this object
// and must not be called after its end.
void VardaneApp::installVideoViewportHook()
{
    Scene::setViewportHook([this](Ogre::Viewport* viewport, bool shown) {
        if (!videoClip || !videoClip->getPanel())
            return;
        // A viewport that goes away is taken from the clip only if the panel still uses it; if the
        // clip has already moved to another viewport, that one stays.
        if (shown)
            videoClip->setViewport(viewport);
        else if (videoClip->getPanel()->getViewport() == viewport)
            videoClip->setViewport(nullptr);
    });
}

// Returns true once the clip runs and the audio requests are sent; the end comes later, through
// updateVideo. The fade time is in milliseconds, with -1 for no fade, and a theme of -1 starts no
// cut-scene music.
bool VardaneApp::playVideo(const std::string& file, const std::string& voiceOverKey, int fadeTime, int theme)
{
    if (!videoManager)
        return false;
    Ogre::RenderWindow* window = root ? root->getAutoCreatedWindow() : nullptr;
    Ogre::Viewport* viewport = currentScene ? currentScene->getViewport() : nullptr;
    // Without a scene viewport the window's first one serves. If there is none either, the clip
    // starts with null and the viewport hook can supply one later.
    if (!viewport && window && window->getNumViewports() > 0)
        viewport = window->getViewport(0);
    const int width = window ? static_cast<int>(window->getWidth()) : 0;
    const int height = window ? static_cast<int>(window->getHeight()) : 0;
    VideoClip* clip = videoManager->createClip("VideoControl", viewport, width, height, 0, 0);
    // A video is playing already: it goes on.
    if (!clip)
        return false;
    videoClip = clip;
    if (!videoClip->open(file)) {
        // The member must not keep a clip that failed to open: updateVideo would take it for a
        // video that is over and call endVideo.
        videoManager->destroyClip(videoClip);
        videoClip = nullptr;
        return false;
    }
    if (subtitles)
        subtitles->setSubtitles(videoManager->getSubtitles(file));
    setVideoAlpha(1.0f);
    videoClip->run();
    if (subtitles)
        subtitles->start();
    // First among the key listeners, so that ESC skips the video before anything else sees it.
    if (inputManager)
        inputManager->addKeyListener(static_cast<KeyEventListener*>(this));

    // Speech goes to full and effects to silence, both with the flag set; restoreAudioAfterVideo
    // sends the same two channels with the flag cleared.
    AudioSystemMessage fullSpeech(1.0f, true);
    audioDispatcher.broadcast(fullSpeech, kSpeechFader);
    if (theme != -1) {
        MusicMessage cutScene(theme, 1.0f, 1);
        musicDispatcher.broadcast(cutScene, kCutSceneMusicOn);
    }
    SpeechMessage voiceOver(voiceOverKey);
    speechDispatcher.broadcast(voiceOver, kSpeakNow);
    AudioSystemMessage silentEffects(0.0f, true);
    audioDispatcher.broadcast(silentEffects, kSoundEffectFader);
    videoFadeTime = fadeTime;
    return true;
}

// Modulation multiplies the texture's alpha by the manual value, so 0.25 leaves a quarter of the
// opacity. Without a clip or texture unit nothing happens.
void VardaneApp::setVideoAlpha(float alpha)
{
    Ogre::TextureUnitState* unit = videoClip ? videoClip->getTextureUnit() : nullptr;
    if (unit)
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f, alpha);
}

// Polls the clip: it fades while running, and once it has stopped, by itself or through ESC, the
// next call here ends the video.
void VardaneApp::updateVideo()
{
    if (!videoClip)
        return;
    if (videoClip->isRunning()) {
        if (videoFadeTime != -1) {
            // Duration and position count 100-nanosecond units.
            const double restMs = static_cast<double>(videoClip->getDuration() - videoClip->getPosition()) * 0.0001;
            // With a fade time of 500 and 2,000,000 units left, restMs is 200 and alpha becomes
            // 0.4. A fade time of 0 never passes this test while time is left, so there is no
            // division by zero then.
            if (videoFadeTime > restMs)
                setVideoAlpha(static_cast<float>(restMs / videoFadeTime));
        }
    } else {
        endVideo();
    }
    if (subtitles)
        subtitles->update();
}

void VardaneApp::restoreAudioAfterVideo(bool leaveAtOnce)
{
    AudioSystemMessage effectsBack(0.0f, false);
    audioDispatcher.broadcast(effectsBack, kSoundEffectFader);
    AudioSystemMessage speechBack(1.0f, false);
    audioDispatcher.broadcast(speechBack, kSpeechFader);
    MusicMessage leave = MusicMessage::flagged(leaveAtOnce);
    musicDispatcher.broadcast(leave, kCutSceneMusicOff);
}

// The member is cleared before the mission is told, so nothing called from there can reach the
// destroyed clip.
void VardaneApp::endVideo(bool finishGoal)
{
    if (subtitles)
        subtitles->stop();
    if (videoManager)
        videoManager->destroyClip(videoClip);
    videoClip = nullptr;
    if (finishGoal)
        if (Mission* mission = MissionManager::getSingleton()->getMission())
            mission->finishVideoGoal();
    if (guiManager)
        guiManager->showMouseCursor();
    if (inputManager)
        inputManager->removeKeyListener(static_cast<KeyEventListener*>(this));
    // Not immediately: the music leaves cut-scene mode at its own pace.
    restoreAudioAfterVideo(false);
}

bool VardaneApp::keyUp(GameMessage& message)
{
    auto* key = dynamic_cast<KeyMessage*>(&message);
    if (!key || key->keyCode != kEscapeKey || !videoClip || !videoClip->isRunning())
        return false;
    // Only stops the clip. It is destroyed later, when updateVideo finds it no longer running and
    // calls endVideo, which sends the audio restore a second time.
    videoClip->stop();
    if (subtitles)
        subtitles->stop();
    SpeechMessage silence("", "", "humans");
    speechDispatcher.broadcast(silence, kStopSpeech);
    // Queued: this runs inside the key dispatch.
    if (inputManager)
        inputManager->removeKeyListener(static_cast<KeyEventListener*>(this));
    restoreAudioAfterVideo(true);
    return true;
}
