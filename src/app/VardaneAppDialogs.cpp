// What the campaign dialogs and the tutorial reach of the application: the speech manager for the sentences
// and its events, the input for the Escape key, and the view's camera.
#include "app/InputManager.h"
#include "app/VardaneApp.h"
#include "audio/SpeechMessage.h"
#include "scene/CameraControl.h"
#include "scene/SceneController.h"

namespace {
const int32_t kQueueStoryline = 3;
const int32_t kStopAllSpeech = 5;
} // namespace

void VardaneApp::speakStorylineSentence(const std::string& content, const std::string& signal, int32_t signalMode,
                                        float pan)
{
    SpeechMessage sentence(-1, "", "", content, "", "", "", 100, 20000, true, signal, signalMode, true, 0, false,
                           Ogre::Vector3::ZERO, pan);
    speechDispatcher.broadcast(sentence, kQueueStoryline);
}

void VardaneApp::stopAllSpeech()
{
    SpeechMessage silence("", "", "humans");
    speechDispatcher.broadcast(silence, kStopAllSpeech);
}

void VardaneApp::addKeyListener(MessageReceiver* listener)
{
    if (inputManager)
        inputManager->addKeyListener(listener);
}

void VardaneApp::removeKeyListener(MessageReceiver* listener)
{
    if (inputManager)
        inputManager->removeKeyListener(listener);
}

MessageDispatcher* VardaneApp::getCameraDispatcher() const
{
    CameraControl* camera = currentController ? currentController->getCameraControl() : nullptr;
    return camera ? &camera->getCameraEvents() : nullptr;
}
